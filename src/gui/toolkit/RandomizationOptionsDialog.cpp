/*
 * Builds the frame shared by the options dialogs of randomization tests and moves the General
 * tab's values between its widgets and plain strings. The constructor makes the button row and an
 * empty tab widget. A derived dialog then adds its own tab and calls AddGeneralPage, which creates
 * the fields that Run, ReadGeneral and ShowGeneral use, so it has to come before them. Run checks
 * the iteration choice first and only then lets the derived class store its settings; the outcome
 * reaches the caller through ws_.RunRequested as well as the dialog's result.
 */
#include "gui/toolkit/RandomizationOptionsDialog.h"

#include "gui/toolkit/AnalysisWidgets.h"
#include "gui/toolkit/LocalText.h"
#include "gui/toolkit/UserDialogs.h"

#include "core/toolkit/AutoIterations.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tessaly::gui {

namespace {

// The trailing blank is part of the text: with it the default is exactly five characters, which is
// all the field's length limit allows, and the field's validator accepts blanks.
const char* const kIterationsDefault = "1000 ";

} // namespace

// ResetDefaults, BeforeRun and IterationsAccepted belong to the derived class, so they are called
// from the click handlers only, when the whole object exists, and not from this constructor.
RandomizationOptionsDialog::RandomizationOptionsDialog(tessaly::Workspace& ws, const QString& title,
                                                       const QString& iterationsHint,
                                                       QWidget* parent)
    : QDialog(parent, Qt::Tool), ws_(ws), iterationsHint_(iterationsHint) {
  setWindowTitle(title);

  RunButton = new QPushButton("&Run", this);
  CancelButton = new QPushButton("&Cancel", this);
  HelpButton = new QPushButton("&Help", this);
  Button2 = new QPushButton("reset &Defaults", this);
  auto* top = new QHBoxLayout;
  // Enter runs from any field of any tab; a button that had the focus never takes it over.
  for (QPushButton* button : {RunButton, CancelButton, HelpButton, Button2}) {
    button->setAutoDefault(false);
    top->addWidget(button);
  }
  RunButton->setDefault(true);
  top->addStretch();

  PageControl1 = new QTabWidget(this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(PageControl1);

  connect(RunButton, &QPushButton::clicked, this, [this] {
    // A count the run would refuse is refused here, where it can be typed again.
    // With Auto the run chooses its count, and the p precision is what it must be able to read.
    BoxMessages messages(this);
    if (AutoIterationsBox->isChecked()) {
      if (!PPrecisionAccepted(autoIterations_, messages))
        return;
    } else {
      // The parsed number is dropped here: only the verdict matters, and the settings keep the
      // count as text.
      std::int32_t iterations = 0;
      if (!IterationsAccepted(ToLocal(IterationsEdit->text()), messages, iterations)) {
        SelectRefusedField(IterationsEdit);
        return;
      }
    }
    // BeforeRun comes before accept so that the settings are already stored when the caller sees
    // the dialog end. A refused value has returned above, so it neither stores anything nor sets
    // the flag.
    BeforeRun();
    ws_.RunRequested = true;
    accept();
  });
  connect(CancelButton, &QPushButton::clicked, this, [this] {
    // Clears the flag explicitly, since the workspace outlives the dialog and may still hold true
    // from an earlier Run.
    ws_.RunRequested = false;
    reject();
  });
  connect(HelpButton, &QPushButton::clicked, this, &RandomizationOptionsDialog::HelpRequested);
  connect(Button2, &QPushButton::clicked, this, [this] { ResetDefaults(); });
}

// Rows appear in the order they are added, so the iteration rows have to go in between the data
// file and the seed. The new page has no parent until addTab hands it to the tab widget.
void RandomizationOptionsDialog::AddGeneralPage() {
  auto* general = new QWidget;
  auto* genLayout = new QFormLayout(general);
  FileEdit = new QLineEdit("Untitled.txt", general);
  FileEdit->setReadOnly(true);
  IterationsEdit = new QLineEdit(kIterationsDefault, general);
  // At most five digits; blanks stand for empty places as in the other dialogs' fields.
  IterationsEdit->setMaxLength(5);
  // The pattern also matches an empty or all-blank field, so such a text can reach Run, where
  // IterationsAccepted decides on it.
  IterationsEdit->setValidator(
      new QRegularExpressionValidator(QRegularExpression("[0-9 ]{0,5}"), IterationsEdit));
  IterationsEdit->setToolTip(iterationsHint_);
  RandomSeedEdit = new QLineEdit("0", general);
  RandomSeedEdit->setToolTip("0 = system clock. Enter a positive integer to set a random seed. ");
  SaveMatrixCheckBox = new QCheckBox("&Save simulated matrices", general);
  genLayout->addRow("Data file:", FileEdit);
  autoIterations_ = AddIterationRows(genLayout, IterationsEdit);
  // The box and the precision field are made by AddIterationRows; these public pointers name the
  // same widgets as autoIterations_.
  AutoIterationsBox = autoIterations_.box;
  PPrecisionEdit = autoIterations_.precision;
  genLayout->addRow("Random number seed:", RandomSeedEdit);
  genLayout->addRow(SaveMatrixCheckBox);
  PageControl1->addTab(general, "General");
  // Index 0 is the first tab added, which is the analysis's own when it was added before this one.
  PageControl1->setCurrentIndex(0);
}

void RandomizationOptionsDialog::ReadGeneral(std::string& iterationsText,
                                             std::string& pPrecisionText,
                                             std::string& randomSeedText,
                                             bool& saveSimulated) const {
  ReadIterationTexts(autoIterations_, IterationsEdit, iterationsText, pPrecisionText);
  randomSeedText = ToLocal(RandomSeedEdit->text());
  saveSimulated = SaveMatrixCheckBox->isChecked();
}

void RandomizationOptionsDialog::ShowGeneral(const std::string& iterationsText,
                                             const std::string& pPrecisionText,
                                             const std::string& randomSeedText,
                                             bool saveSimulated) {
  ShowIterationTexts(autoIterations_, IterationsEdit, iterationsText, pPrecisionText);
  RandomSeedEdit->setText(FromLocal(randomSeedText));
  SaveMatrixCheckBox->setChecked(saveSimulated);
}

// Changes only the strings and the flag it is given, not the widgets: being static it has no
// dialog to reach. A caller that wants the defaults on screen passes them on to ShowGeneral.
void RandomizationOptionsDialog::ResetGeneral(std::string& iterationsText,
                                              std::string& pPrecisionText,
                                              std::string& randomSeedText, bool& saveSimulated) {
  randomSeedText = "0";
  saveSimulated = false;
  iterationsText = kIterationsDefault;
  pPrecisionText = kDefaultPPrecisionText;
}

} // namespace tessaly::gui
