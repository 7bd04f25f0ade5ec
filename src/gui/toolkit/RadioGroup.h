#pragma once
// A captioned group of radio buttons read and set by item index, as the options dialogs'
// choices are stored. Setting the index in code reports it like a click, so the enabling
// that hangs on a group follows a reset as it follows the user.
#include <QGroupBox>
#include <QStringList>

class QButtonGroup;

namespace tessaly::gui {

class RadioGroup : public QGroupBox {
  Q_OBJECT
public:
  RadioGroup(const QString& caption, const QStringList& items, int itemIndex,
             QWidget* parent = nullptr);

  int ItemIndex() const;
  // Checks item `index` (none for an index outside the items) and emits Clicked.
  void SetItemIndex(int index);
  int Count() const;
  QString ItemText(int index) const;
  // One tooltip per item, in item order, saying what the choice does.
  void SetItemToolTips(const QStringList& tips);

signals:
  // The item chosen, by the user or by SetItemIndex.
  void Clicked(int index);

private:
  QButtonGroup* buttons_;
};

} // namespace tessaly::gui
