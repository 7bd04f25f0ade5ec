/*
 * Builds the stepwise regression dialog and runs the procedure from it. Names go from the
 * available list to the analyzed list, from there to the dependent box, and from either back to
 * the available list. OK copies the controls into the stepwise settings of the package's session,
 * asks for matrix files where ticked, runs the procedure and shows its report, then its messages.
 * The dialog holds references to the package and the output window, so both must outlive it.
 */
#include "gui/stats/StepFwdMR.h"

#include "core/stats/MatrixFile.h"
#include "core/stats/StatsSession.h"
#include "gui/stats/MerrowMainUnit.h"
#include "gui/stats/OutPutUnit.h"
#include "gui/stats/StatsDialogParts.h"
#include "gui/toolkit/LocalText.h"
#include "gui/toolkit/UserDialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaly::gui {

TStepFwdFrm::TStepFwdFrm(TMerrowMainFrm& package, TOutputFrm& output, QWidget* parent)
    : QDialog(parent), package_(package), output_(output) {
  setWindowTitle("Forward Stepwise Multiple Regression");
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  VarList = new QListWidget;
  VarList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListBox1 = new QListWidget;
  ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  DepVar = new QLineEdit;
  DepVar->setReadOnly(true);
  InBtn = new QPushButton("->");
  OutBtn = new QPushButton("<-");
  AllBtn = new QPushButton("ALL");
  DepInBtn = new QPushButton("->");
  DepOutBtn = new QPushButton("<-");
  grid->addWidget(new QLabel("Available Variables:"), 0, 0);
  grid->addWidget(VarList, 1, 0, 5, 1);
  grid->addWidget(DepInBtn, 1, 1);
  grid->addWidget(DepOutBtn, 2, 1);
  grid->addWidget(new QLabel("Dependent Variable:"), 1, 2);
  grid->addWidget(DepVar, 2, 2);
  grid->addWidget(InBtn, 3, 1);
  grid->addWidget(OutBtn, 4, 1);
  grid->addWidget(AllBtn, 5, 1);
  grid->addWidget(new QLabel("Variables to be Analyzed:"), 3, 2);
  grid->addWidget(ListBox1, 4, 2, 2, 1);
  layout->addLayout(grid);
  auto* probabilities = new QGridLayout;
  InProb = new QLineEdit(".05");
  ProbOut = new QLineEdit(".10");
  probabilities->addWidget(new QLabel("Minimum probability to enter:"), 0, 0);
  probabilities->addWidget(InProb, 0, 1);
  probabilities->addWidget(new QLabel("Min. Probability to retain:"), 1, 0);
  probabilities->addWidget(ProbOut, 1, 1);
  layout->addLayout(probabilities);
  auto* options = new QHBoxLayout;
  Boxes = new ReportBoxGroup;
  options->addWidget(Boxes);
  auto* second = new QGroupBox("Options:");
  auto* secondLayout = new QVBoxLayout(second);
  MatInChkBox = new QCheckBox("Get data from a matrix file (max.vars.=200)");
  secondLayout->addWidget(MatInChkBox);
  AddSaveAndPredictionBoxes(secondLayout, MatSaveChkBox, PredictChkBox);
  options->addWidget(second);
  layout->addLayout(options);
  auto* buttons = new QHBoxLayout;
  ResetButton = new QPushButton("Reset");
  CancelButton = new QPushButton("Cancel");
  OKButton = new QPushButton("OK");
  buttons->addStretch();
  for (QPushButton* b : {ResetButton, CancelButton, OKButton})
    buttons->addWidget(b);
  layout->addLayout(buttons);
  OutBtn->setEnabled(false);
  // Both "<-" buttons start disabled, as the analyzed list and the dependent box are still empty.
  DepOutBtn->setEnabled(false);

  // Reads the button pointers, so it has to come after the buttons are created.
  ConnectVariableButtons(this);
  connect(ResetButton, &QPushButton::clicked, this, [this] { ResetClick(); });
  OKButton->setDefault(true);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(OKButton, &QPushButton::clicked, this, [this] { OkClick(); });
}

void TStepFwdFrm::showEvent(QShowEvent* event) {
  // Each showing starts afresh with the variable names the package holds at that moment, because
  // the grid may have been loaded again since the last time.
  ResetClick();
  QDialog::showEvent(event);
}

// The two probability fields are left alone, so they keep what was last typed while the lists and
// check boxes start over.
void TStepFwdFrm::ResetClick() {
  SetListItems(VarList, tessaly::VariableNames(package_.Package()));
  ListBox1->clear();
  MatInChkBox->setChecked(false);
  // The box is emptied without returning its name: VarList has just been refilled with every
  // variable, and ReturnDependent would add the name a second time.
  SetLocalText(DepVar, "");
  ResetBoxesAndVariableButtons(this);
}

void TStepFwdFrm::InClick() {
  MoveSelected(VarList, ListBox1);
  OutBtn->setEnabled(ListBox1->count() > 0);
}

void TStepFwdFrm::AllClick() {
  MoveAll(VarList, ListBox1);
  OutBtn->setEnabled(ListBox1->count() > 0);
}

void TStepFwdFrm::OutClick() {
  const auto selected = ListBox1->selectedItems();
  // Moves one entry per click, even when several are selected: the first selected one, or the
  // current one when nothing is selected. An empty list has neither, which leaves `item` null.
  QListWidgetItem* item = selected.isEmpty() ? ListBox1->currentItem() : selected.front();
  if (item)
    MoveItem(ListBox1, ListBox1->row(item), VarList);
  OutBtn->setEnabled(ListBox1->count() > 0);
}

// The dependent comes from the variables to be analyzed.
void TStepFwdFrm::DepInClick() { TakeDependent(this, ListBox1, DepVar, DepInBtn, DepOutBtn); }

// The name goes back to the available variables, not to the analyzed list it was taken from, so it
// must be moved in again before it can serve as a predictor.
void TStepFwdFrm::DepOutClick() { ReturnDependent(DepVar, VarList, DepInBtn, DepOutBtn); }

bool TStepFwdFrm::OkClick() {
  tessaly::StatsSession& session = package_.Session();
  tessaly::StepwiseSettings& s = session.stepwise;
  s.dependent = LocalText(DepVar);
  // The dependent is not among these names, since TakeDependent removed it from ListBox1.
  s.variables = ListItems(ListBox1);
  s.inProb = ToStd(InProb->text());
  s.probOut = ToStd(ProbOut->text());
  s.precise = package_.Package().Options.preciseFit;
  ReadReportBoxes(Boxes, MatSaveChkBox, PredictChkBox, s.boxes);
  s.matrixInput = MatInChkBox->isChecked();
  // The settings live in the session and outlast this call, so paths of an earlier run are cleared
  // before new ones are asked for.
  s.matrixInputPath.clear();
  s.matrixSavePath.clear();
  if (s.matrixInput) {
    const QString path =
        Dialogs().OpenFile(this, {"Open Matrix File", tessaly::kMatrixFileFilter, "", ""});
    // Cancelling here returns before the run and leaves the dialog open. Cancelling the save
    // dialog below does not stop the run.
    if (path.isEmpty())
      return false;
    s.matrixInputPath = ToPath(path);
  }
  if (s.boxes.saveMatrix)
    s.matrixSavePath = ToPath(
        Dialogs().SaveFile(this, {"Save Correlation Matrix", tessaly::kMatrixFileFilter, "", ""}));
  // The run's messages (a variable without variability ends it) follow its report: the
  // output window is read first, then the box says why the procedure stopped.
  tessaly::CollectedMessages messages;
  bool abort = false;
  tessaly::RunControl control(abort);
  const tessaly::StatsReportResults results = tessaly::RunStepwise(session, control, messages);
  // After a run on a matrix file the dependent and the variables are shown as the settings hold
  // them once the procedure is done, in place of what was picked from the grid.
  if (s.matrixInput) {
    SetLocalText(DepVar, s.dependent);
    SetListItems(ListBox1, s.variables);
    PredictChkBox->setChecked(false);
  }
  output_.ShowReport(results.lines);
  BoxMessages boxes(this);
  for (const std::string& text : messages.texts)
    boxes.Show(text);
  // Hiding also ends the exec() the dialog was opened with, so RunStatsCommand goes on to collect
  // the appended columns. This happens whether or not the run completed; the result tells the two
  // apart.
  hide();
  return results.completed;
}

} // namespace tessaly::gui
