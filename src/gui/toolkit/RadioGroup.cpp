/*
 * Shows a captioned column of radio buttons addressed by their position in the item list, which is
 * also their id in the button group. Clicked reports both the user's clicks and calls of
 * SetItemIndex.
 */
#include "gui/toolkit/RadioGroup.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tessaly::gui {

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, int itemIndex,
                       QWidget* parent)
    : QGroupBox(caption, parent), buttons_(new QButtonGroup(this)) {
  auto* layout = new QVBoxLayout(this);
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i], this);
    buttons_->addButton(button, i);
    layout->addWidget(button);
  }
  layout->addStretch();
  // An index without a button, such as -1, leaves every item unchecked. The initial choice emits
  // no Clicked.
  if (QAbstractButton* button = buttons_->button(itemIndex))
    button->setChecked(true);
  connect(buttons_, &QButtonGroup::idClicked, this, &RadioGroup::Clicked);
}

void RadioGroup::SetItemToolTips(const QStringList& tips) {
  for (int i = 0; i < tips.size(); ++i)
    if (QAbstractButton* button = buttons_->button(i))
      button->setToolTip(tips[i]);
}

// Gives -1 when no item is checked.
int RadioGroup::ItemIndex() const { return buttons_->checkedId(); }

// An index without a button clears the selection. Clicked is emitted with the index as passed,
// even if the selection stays the same.
void RadioGroup::SetItemIndex(int index) {
  if (QAbstractButton* button = buttons_->button(index)) {
    button->setChecked(true);
  } else if (QAbstractButton* checked = buttons_->checkedButton()) {
    // An exclusive group cannot uncheck its last button; lift that for a moment.
    buttons_->setExclusive(false);
    checked->setChecked(false);
    buttons_->setExclusive(true);
  }
  emit Clicked(index);
}

int RadioGroup::Count() const { return static_cast<int>(buttons_->buttons().size()); }

QString RadioGroup::ItemText(int index) const {
  QAbstractButton* button = buttons_->button(index);
  return button ? button->text() : QString();
}

} // namespace tessaly::gui
