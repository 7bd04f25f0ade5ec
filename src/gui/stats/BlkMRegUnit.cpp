/*
 * Builds a block-entry regression form and the two dialogs based on it, one run from its buttons
 * and one driven by code. Variables go from the available list to the dependent field or the
 * current block; NextBlockClick files that block in definedBlocks_, and Blocks adds the one still
 * on screen. TBlkMRegFrm copies these choices into the session, runs the procedure and passes the
 * report to the output window. TDensityDependenceOpts keeps a procedure of its own and runs the
 * regression on the package through it.
 */
#include "gui/stats/BlkMRegUnit.h"

#include "core/stats/MatrixFile.h"
#include "core/toolkit/NumberText.h"
#include "gui/stats/MerrowMainUnit.h"
#include "gui/stats/OutPutUnit.h"
#include "gui/stats/StatsDialogParts.h"
#include "gui/toolkit/LocalText.h"
#include "gui/toolkit/UserDialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tessaly::gui {

// Creates every control even when allTabs is false, so members that use the boxes or buttons find
// them in either dialog. Run and OK are not connected here; a derived class that wants them does
// so.
TBlockEntryForm::TBlockEntryForm(TMerrowMainFrm& package, TOutputFrm& output,
                                 const QString& caption, bool allTabs, QWidget* parent)
    : QDialog(parent), package_(package), output_(output) {
  setWindowTitle(caption);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  RunButton = new QPushButton("&Run");
  CancelButton = new QPushButton("&Cancel");
  HelpButton = new QPushButton("&Help");
  Button2 = new QPushButton("reset &Defaults");
  for (QPushButton* b : {RunButton, CancelButton, HelpButton, Button2})
    top->addWidget(b);
  layout->addLayout(top);
  auto* header = new QHBoxLayout;
  header->addWidget(new QLabel("Available Variables:"));
  header->addStretch();
  header->addWidget(new QLabel("Block No.:"));
  BlockNoEdit = new QLineEdit("1");
  header->addWidget(BlockNoEdit);
  NextBlkBtn = new QPushButton("Next Block");
  header->addWidget(NextBlkBtn);
  layout->addLayout(header);

  Tabs = new QTabWidget;
  auto* preferences = new QWidget;
  auto* grid = new QGridLayout(preferences);
  VarList = new QListWidget;
  VarList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  DepVar = new QLineEdit;
  DepVar->setReadOnly(true);
  BlockList = new QListWidget;
  BlockList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  DepInBtn = new QPushButton("->");
  DepOutBtn = new QPushButton("<-");
  InBtn = new QPushButton("->");
  OutBtn = new QPushButton("<-");
  AllBtn = new QPushButton("&All");
  grid->addWidget(VarList, 0, 0, 4, 1);
  grid->addWidget(DepInBtn, 0, 1);
  grid->addWidget(DepOutBtn, 1, 1);
  grid->addWidget(new QLabel("Dependent Variable:"), 0, 2);
  grid->addWidget(DepVar, 1, 2);
  grid->addWidget(InBtn, 2, 1);
  grid->addWidget(OutBtn, 3, 1);
  grid->addWidget(new QLabel("Independent variables:"), 2, 2);
  grid->addWidget(BlockList, 3, 2);
  Tabs->addTab(preferences, "Preferences");

  auto* general = new QWidget;
  auto* generalLayout = new QGridLayout(general);
  FileEdit = new QLineEdit("Untitled.txt");
  FileEdit->setReadOnly(true);
  IterationsEdit = new QLineEdit("1000 ");
  // A 9 in the mask admits a digit without requiring one, so 1000 fills four of the five places
  // and the last stays blank.
  IterationsEdit->setInputMask("99999");
  IterationsEdit->setText("1000 ");
  IterationsEdit->setToolTip("Iterations must be >0 and < 30,000");
  RandomSeedEdit = new QLineEdit("0");
  RandomSeedEdit->setToolTip("0 = system clock. Enter a positive integer to set a random seed. ");
  SaveMatrixCheckBox = new QCheckBox("&Save simulated matrices");
  generalLayout->addWidget(new QLabel("Data file:"), 0, 0);
  generalLayout->addWidget(FileEdit, 0, 1);
  generalLayout->addWidget(new QLabel("Number of iterations:"), 1, 0);
  generalLayout->addWidget(IterationsEdit, 1, 1);
  generalLayout->addWidget(new QLabel("Random number seed:"), 2, 0);
  generalLayout->addWidget(RandomSeedEdit, 2, 1);
  generalLayout->addWidget(SaveMatrixCheckBox, 3, 0, 1, 2);
  Tabs->addTab(general, "General");

  auto* extra = new QWidget;
  auto* extraLayout = new QVBoxLayout(extra);
  extraLayout->addWidget(new QLabel("Minimum probability to enter block:"));
  InProb = new QLineEdit(".05");
  extraLayout->addWidget(InProb);
  Boxes = new ReportBoxGroup;
  AddSaveAndPredictionBoxes(Boxes->layout(), MatSaveChkBox, PredictChkBox);
  extraLayout->addWidget(Boxes);
  auto* extraButtons = new QHBoxLayout;
  OKBtn = new QPushButton("OK");
  CancelBtn = new QPushButton("Cancel");
  ResetBtn = new QPushButton("Reset");
  for (QPushButton* b : {OKBtn, CancelBtn, ResetBtn})
    extraButtons->addWidget(b);
  extraLayout->addLayout(extraButtons);
  Tabs->addTab(extra, "Extra");
  // Index 2 is the "Extra" page, the third one added; a page inserted before it would shift this
  // number.
  Tabs->setTabVisible(2, allTabs);
  // Left out of any layout, the All button would have no parent to delete it, so the hidden page
  // is made its owner.
  if (!allTabs) {
    // Code drives these; the user cannot reach them.
    AllBtn->setParent(extra);
    AllBtn->hide();
  } else {
    grid->addWidget(AllBtn, 4, 1);
  }
  layout->addWidget(Tabs);

  ConnectVariableButtons(this);
  connect(NextBlkBtn, &QPushButton::clicked, this, [this] { NextBlockClick(); });
  connect(ResetBtn, &QPushButton::clicked, this, [this] { ResetClick(); });
  // Restores the "General" fields here and leaves the rest to ResetClick, so it also discards the
  // blocks defined so far.
  connect(Button2, &QPushButton::clicked, this, [this] {
    RandomSeedEdit->setText("0");
    SaveMatrixCheckBox->setChecked(false);
    IterationsEdit->setText("1000 ");
    RunButton->setFocus();
    ResetClick();
  });
  RunButton->setDefault(true);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpButton, &QPushButton::clicked, this, &TBlockEntryForm::HelpRequested);
  // The variable list is not filled yet; that waits for ResetClick, which TBlkMRegFrm calls on
  // show, when the data may have changed.
  SetDefaultBoxes();
}

void TBlockEntryForm::SetDefaultBoxes() { ResetBoxesAndVariableButtons(this); }

void TBlockEntryForm::ReadBoxes(ReportBoxes& boxes) const {
  ReadReportBoxes(Boxes, MatSaveChkBox, PredictChkBox, boxes);
}

// The available list is rebuilt from the package and not from the other lists, because variables
// of blocks already filed are in no list on screen. The block number and definedBlocks_ are reset
// together, as the number shown is one more than the blocks filed.
void TBlockEntryForm::ResetClick() {
  BlockList->clear();
  SetLocalText(DepVar, "");
  BlockNoEdit->setText("1");
  definedBlocks_.clear();
  SetListItems(VarList, tessaly::VariableNames(package_.Package()));
  SetDefaultBoxes();
}

void TBlockEntryForm::InClick() { MoveIntoBlock(MoveSelected); }

void TBlockEntryForm::AllClick() { MoveIntoBlock(MoveAll); }

// The test counts what is available before the move, not what is selected. With A, B and C listed,
// C and then B can be taken singly, but A alone is then refused; one move of all three is
// accepted.
void TBlockEntryForm::MoveIntoBlock(const std::function<void(QListWidget*, QListWidget*)>& move) {
  if (VarList->count() <= 1) {
    Dialogs().Message(this, "Error: at least two variables required.");
    return;
  }
  move(VarList, BlockList);
  OutBtn->setEnabled(true);
}

// Moves one entry at a time, the current one or else the first selected, even if several are
// selected. With neither, nothing moves and only the buttons are updated.
void TBlockEntryForm::OutClick() {
  QListWidgetItem* item = BlockList->currentItem();
  if (!item && BlockList->selectedItems().size() > 0)
    item = BlockList->selectedItems().front();
  if (item)
    MoveItem(BlockList, BlockList->row(item), VarList);
  InBtn->setEnabled(true);
  if (BlockList->count() == 0)
    OutBtn->setEnabled(false);
}

void TBlockEntryForm::DepInClick() { TakeDependent(this, VarList, DepVar, DepInBtn, DepOutBtn); }

void TBlockEntryForm::DepOutClick() { ReturnDependent(DepVar, VarList, DepInBtn, DepOutBtn); }

// Filed variables do not return to the available list, so a later block cannot take them again.
// With X1 and X2 in block 1, definedBlocks_ gains that pair, the number goes from 1 to 2 and the
// list is emptied. The number is for display; Blocks goes by the order of filing.
void TBlockEntryForm::NextBlockClick() {
  definedBlocks_.push_back(ListItems(BlockList));
  BlockNoEdit->setText(QString::number(tessaly::ReadInteger(ToStd(BlockNoEdit->text())) + 1));
  BlockList->clear();
}

// Works on a copy, so asking does not file the current block. That block is added even when empty:
// two filed blocks always give three entries.
std::vector<StrDyneVec> TBlockEntryForm::Blocks() const {
  std::vector<StrDyneVec> blocks = definedBlocks_;
  blocks.push_back(ListItems(BlockList));
  return blocks;
}

TBlkMRegFrm::TBlkMRegFrm(TMerrowMainFrm& package, TOutputFrm& output, QWidget* parent)
    : TBlockEntryForm(package, output, "Block Entry Multiple Regression", true, parent) {
  // Connected here and not in the base, so the dialog driven by code gets no action on these
  // buttons.
  connect(RunButton, &QPushButton::clicked, this, [this] { RunClick(); });
  connect(OKBtn, &QPushButton::clicked, this, [this] { OkClick(); });
}

// Each show starts afresh: the file name and variables are taken from the package, and blocks left
// from an earlier show are dropped.
void TBlkMRegFrm::showEvent(QShowEvent* event) {
  FileEdit->setText(FromStd(package_.Package().FileNameEdit));
  ResetClick();
  QDialog::showEvent(event);
}

// accept hides the dialog first, so the file dialog, messages and report appear without it. The
// controls still hold their values for Run to read. OkClick skips this and leaves the dialog open.
bool TBlkMRegFrm::RunClick() {
  accept();
  return Run();
}

bool TBlkMRegFrm::OkClick() { return Run(); }

bool TBlkMRegFrm::Run() {
  tessaly::StatsSession& session = package_.Session();
  tessaly::BlockEntrySettings& s = session.blockEntry;
  s.dependent = LocalText(DepVar);
  s.blocks = Blocks();
  s.inProb = ToStd(InProb->text());
  s.precise = package_.Package().Options.preciseFit;
  ReadBoxes(s.boxes);
  // Cleared first so that a path from an earlier run is not used again when the box is off.
  // Cancelling the file dialog does not stop the run.
  s.matrixSavePath.clear();
  if (s.boxes.saveMatrix) {
    const QString path =
        Dialogs().SaveFile(this, {"Save Correlation Matrix", tessaly::kMatrixFileFilter, "", ""});
    s.matrixSavePath = ToPath(path);
  }
  BoxMessages messages(this);
  bool abort = false;
  tessaly::RunControl control(abort);
  const tessaly::StatsReportResults results = tessaly::RunBlockEntry(session, control, messages);
  // Done whether or not the run completed, as the session's settings already have their own copy
  // of the blocks. The number returns to 1 to agree with the empty definedBlocks_.
  definedBlocks_.clear();
  BlockList->clear();
  BlockNoEdit->setText("1");
  if (results.completed)
    output_.ShowReport(results.lines);
  return results.completed;
}

TDensityDependenceOpts::TDensityDependenceOpts(TMerrowMainFrm& package, TOutputFrm& output,
                                               QWidget* parent)
    : TBlockEntryForm(package, output, "Orvane...Density Dependence Options", false, parent) {}

// Sets up the procedure from the package and resets the number and boxes, but leaves the dependent
// field and block list as the caller filled them.
void TDensityDependenceOpts::SetUpForLag() {
  procedure_.SetUpForLag(package_.Package());
  BlockNoEdit->setText("1");
  SetDefaultBoxes();
}

bool TDensityDependenceOpts::DoRegression(bool& abortRequested) {
  BoxMessages messages(this);
  // The regression is given the package and procedure_, not this form's lists. The abort flag goes
  // by address, so a change to it during the run can be seen there.
  const bool ok = tessaly::DoRegression(package_.Package(), procedure_, messages, &abortRequested);
  // Copied back after a failed regression too, so the field shows the block number the procedure
  // ended with.
  BlockNoEdit->setText(FromStd(procedure_.BlockNoEdit));
  return ok;
}

} // namespace tessaly::gui
