/*
 * Lets the user change the statistics options on a working copy, chosen_. InitOptions fills the
 * copy and the controls on every show event, and UseClick reads the controls back and passes the
 * copy to UseOptions together with the options in force. The "ReOpen" captions are the exception:
 * they go into the package as soon as the dialog loads, and OptionsLoaded tells listeners to show
 * them.
 */
#include "gui/stats/OptionsUnit.h"

#include "gui/stats/StatsDialogParts.h"
#include "gui/toolkit/UserDialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tessaly::gui {

namespace {

// Each button's id is its position in the list, and that same number is stored as the option, so
// reordering the items changes the meaning of saved values. The group belongs to `owner`, while
// the box goes to the layout.
QButtonGroup* RadioGroup(QVBoxLayout* layout, const QString& title, const QStringList& items,
                         QWidget* owner) {
  auto* box = new QGroupBox(title);
  auto* boxLayout = new QVBoxLayout(box);
  auto* group = new QButtonGroup(owner);
  for (int i = 0; i < items.size(); ++i) {
    auto* radio = new QRadioButton(items[i]);
    group->addButton(radio, i);
    boxLayout->addWidget(radio);
  }
  layout->addWidget(box);
  return group;
}

// An unselected group reads as its first item.
int Selected(const QButtonGroup* group) { return std::max(group->checkedId(), 0); }

// An id without a button leaves the group as it was. Checking a button unchecks the others, since
// a button group is exclusive by default.
void Select(QButtonGroup* group, int id) {
  if (QAbstractButton* button = group->button(id))
    button->setChecked(true);
}

} // namespace

// The working directory is read once, at construction, because a directory put in force later can
// change it; startDirectory_ still names the one the dialog was created in.
TOptionsFrm::TOptionsFrm(tessaly::StatsPackage& package, QWidget* parent)
    : QDialog(parent), package_(package), startDirectory_(std::filesystem::current_path()) {
  setWindowTitle("System Options");
  auto* layout = new QVBoxLayout(this);
  auto* note = new QLabel(
      "Reports print decimal fractions with the mark chosen here. Data files and grid cells are "
      "always read with a period, in every language, since the comma separates their fields. A "
      "directory entered in the DIRECTORY option becomes the working directory.");
  note->setWordWrap(true);
  layout->addWidget(note);
  DecimalGroup = RadioGroup(
      layout, "For Decimal Fractions Use:",
      {"The English (American) standard period (the default.)", "The European standard comma."},
      this);
  Select(DecimalGroup, 0);
  MissingGroup = RadioGroup(
      layout, "Default Missing Values:", {"   (blank)", ".  (period)", "0 (zero)"}, this);
  JustifyGroup =
      RadioGroup(layout, "Grid Default Justification:", {"Left", "Center", "Right"}, this);
  layout->addWidget(new QLabel("My Default File Location Is:"));
  FilePathEdit = new QLineEdit;
  layout->addWidget(FilePathEdit);
  auto* fitBox = new QGroupBox("Block Entry and Stepwise Regression:");
  auto* fitLayout = new QVBoxLayout(fitBox);
  PreciseFitCheckBox = new QCheckBox("Precise fit");
  fitLayout->addWidget(PreciseFitCheckBox);
  auto* fitNote = new QLabel("Householder QR of the raw data in double-double precision (about "
                             "32 digits) in place of the correlation matrix: for polynomials "
                             "and nearly collinear variables. Slower.");
  fitNote->setWordWrap(true);
  fitLayout->addWidget(fitNote);
  layout->addWidget(fitBox);
  auto* buttons = new QHBoxLayout;
  UseButton = new QPushButton("Use");
  CancelButton = new QPushButton("Cancel");
  buttons->addStretch();
  buttons->addWidget(UseButton);
  buttons->addWidget(CancelButton);
  layout->addLayout(buttons);
  // Every choice is recorded in the copy; "Use" puts them in force together.
  connect(DecimalGroup, &QButtonGroup::idClicked, this,
          [this](int id) { chosen_.decimalOption = id; });
  // idClicked fires for user clicks but not for setChecked, so filling the controls in InitOptions
  // does not write back into chosen_ through these handlers.
  connect(MissingGroup, &QButtonGroup::idClicked, this,
          [this](int id) { chosen_.missingOption = id; });
  connect(JustifyGroup, &QButtonGroup::idClicked, this,
          [this](int id) { chosen_.justifyOption = id; });
  connect(UseButton, &QPushButton::clicked, this, [this] { UseClick(); });
  UseButton->setDefault(true);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TOptionsFrm::showEvent(QShowEvent* event) {
  // Loading on every show event discards whatever an earlier, cancelled visit left in chosen_ and
  // in the controls.
  InitOptions();
  QDialog::showEvent(event);
}

void TOptionsFrm::InitOptions() {
  chosen_ = tessaly::OptionsToShow(package_.Options, package_.HomeDirectory, startDirectory_);
  Select(DecimalGroup, chosen_.decimalOption);
  Select(MissingGroup, chosen_.missingOption);
  Select(JustifyGroup, chosen_.justifyOption);
  FilePathEdit->setText(FromStd(chosen_.directory));
  PreciseFitCheckBox->setChecked(chosen_.preciseFit);
  // The "ReOpen" entries list files, not settings: they show what the file names.
  package_.Options.reopenCaptions = chosen_.reopenCaptions;
  // The count travels with the captions so that the two agree, and both are in place before the
  // signal, since a listener may read them at once.
  package_.Options.captionCount = chosen_.captionCount;
  emit OptionsLoaded();
}

void TOptionsFrm::UseClick() {
  // The path and the check box have no change handlers, so this is where they enter the copy. The
  // groups are read again too, which turns a group with nothing checked (checkedId -1) into option
  // 0.
  chosen_.directory = ToStd(FilePathEdit->text());
  chosen_.decimalOption = Selected(DecimalGroup);
  chosen_.missingOption = Selected(MissingGroup);
  chosen_.justifyOption = Selected(JustifyGroup);
  chosen_.preciseFit = PreciseFitCheckBox->isChecked();
  BoxMessages messages(this);
  // When this returns false the dialog stays open with the user's entries still in the controls.
  if (tessaly::UseOptions(package_.Options, chosen_, package_.HomeDirectory, startDirectory_,
                          messages)) {
    // The field takes the directory as the package now holds it, in place of the typed text.
    FilePathEdit->setText(FromStd(package_.Options.directory));
    accept();
  }
}

} // namespace tessaly::gui
