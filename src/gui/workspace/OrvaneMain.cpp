#include "gui/workspace/OrvaneMain.h"

#include "gui/toolkit/BusyCursor.h"

#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/Random.h"
#include "core/workspace/MatrixEditing.h"
#include "core/workspace/WorkspaceCommands.h"
#include "gui/stats/StatsMenu.h"
#include "gui/toolkit/FileDialogs.h"
#include "gui/toolkit/ProgressSims.h"
#include "gui/toolkit/StringGridView.h"
#include "gui/toolkit/UserDialogs.h"
#include "gui/workspace/ChangeDirectoryDialog.h"
#include "gui/workspace/OrvaneAbout.h"
#include "gui/workspace/OrvaneAdvancedEditor.h"
#include "gui/workspace/OrvaneRestructureMatrix.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QUrl>
#include <QVBoxLayout>

#include <exception>
#include <filesystem>

namespace tessaly::gui {

namespace {

const char* const kTempFileName = "ORVANE_TEMP.$$$";

std::string CurrentDirectory() {
  std::error_code ec;
  return std::filesystem::current_path(ec).string();
}

bool MakeCurrent(const std::string& folder) {
  std::error_code ec;
  std::filesystem::current_path(folder, ec);
  return !ec;
}

} // namespace

TOrvane::TOrvane(tessaly::Workspace& ws, QWidget* parent) : QMainWindow(parent), ws_(ws) {
  resize(800, 560);
  OpenDocument = [](const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
  };

  MainGrid = new StringGridView(&ws_.MainGrid, this);
  MainGrid->horizontalHeader()->setDefaultSectionSize(92);
  MainGrid->verticalHeader()->setDefaultSectionSize(24);

  BatchGroupBox = new QGroupBox("Files to analyze...", this);
  BatchGroupBox->setFixedWidth(331);
  Memo1 = new QPlainTextEdit(BatchGroupBox);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto* listLayout = new QVBoxLayout(BatchGroupBox);
  listLayout->addWidget(Memo1);

  BatchSummaryBox = new QGroupBox("Batch Summary...", this);
  BatchGrid = new StringGridView(&ws_.BatchGrid, BatchSummaryBox);
  BatchGrid->Model()->SetEditable(false);
  BatchGrid->horizontalHeader()->setDefaultSectionSize(102);
  auto* summaryLayout = new QVBoxLayout(BatchSummaryBox);
  summaryLayout->addWidget(BatchGrid);

  auto* central = new QWidget(this);
  auto* layout = new QHBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(BatchGroupBox);
  layout->addWidget(MainGrid, 1);
  layout->addWidget(BatchSummaryBox, 1);
  setCentralWidget(central);
  BatchGroupBox->hide();
  Memo1->hide();
  BatchSummaryBox->hide();
  BatchGrid->hide();

  File1 = menuBar()->addMenu("&File");
  New1 = AddCommand(File1, "&New", "Ctrl+N", [this] { New1Click(); });
  Open1 = AddCommand(File1, "&Open", "Ctrl+O", [this] { Open1Click(); });
  Close1 = AddCommand(File1, "&Close", "", [this] { Close1Click(); });
  Save1 = AddCommand(File1, "&Save", "Ctrl+S", [this] { Save1Click(); });
  SaveAs1 = AddCommand(File1, "Save &As", "", [this] { SaveAs1Click(); });
  AboutFile1 = AddCommand(File1, "Abou&t file", "", [this] { AboutFile1Click(); });
  // The batch items stay out of the menu but their shortcuts work: they belong to the window.
  N1 = new QAction(this);
  N1->setSeparator(true);
  Batch1 = AddCommand(nullptr, "&Batch ... on/off", "Ctrl+B", [this] { Batch1Click(); });
  Batch1->setCheckable(true);
  ChangeDirectory1 =
      AddCommand(nullptr, "Change &Directory", "Ctrl+D", [this] { ChangeDirectory1Click(); });
  File1->addSeparator();
  Exit1 = AddCommand(File1, "E&xit", "Ctrl+X", [this] { Exit1Click(); });

  Edit1 = menuBar()->addMenu("&Edit");
  LockRowTitles1 = new QAction("lock &Row titles", this);
  LockRowTitles1->setShortcut(QKeySequence("Ctrl+R"));
  LockRowTitles1->setCheckable(true);
  LockRowTitles1->setStatusTip("Fixed titles do not scroll when the grid scrolls.");
  LockRowTitles1->setToolTip("Fixed titles do not scroll when the grid scrolls.");
  connect(LockRowTitles1, &QAction::triggered, this,
          [this](bool ticked) { Guarded([&] { LockRowTitles1Click(ticked); }); });
  Edit1->addAction(LockRowTitles1);
  LockColumnTitles1 = new QAction("lock &Column titles", this);
  LockColumnTitles1->setShortcut(QKeySequence("Ctrl+C"));
  LockColumnTitles1->setCheckable(true);
  LockColumnTitles1->setChecked(true);
  connect(LockColumnTitles1, &QAction::triggered, this,
          [this](bool ticked) { Guarded([&] { LockColumnTitles1Click(ticked); }); });
  Edit1->addAction(LockColumnTitles1);
  Edit1->addSeparator();
  ResizeMatrix1 = AddCommand(Edit1, "Resize &matrix", "Ctrl+M", [this] { ResizeMatrix1Click(); });
  TransposeMatrix1 =
      AddCommand(Edit1, "&Transpose matrix", "Ctrl+T", [this] { TransposeMatrix1Click(); });
  Edit1->addSeparator();
  EditMatrixAsText1 =
      AddCommand(Edit1, "&Edit matrix as text", "Ctrl+E", [this] { EditMatrixAsText1Click(); });
  EditMatrixAsText1->setStatusTip("Notepad-style editor for current data set.");
  EditMatrixAsText1->setToolTip("Notepad-style editor for current data set.");
  Edit1->setToolTipsVisible(true);

  Convert1 = new QAction("&Convert", this);
  connect(Convert1, &QAction::triggered, this, [this] { Guarded([this] { Convert1Click(); }); });
  menuBar()->addAction(Convert1);
  Analyze1 = new QAction("&Analyze", this);
  connect(Analyze1, &QAction::triggered, this, [this] { Guarded([this] { Analyze1Click(); }); });
  menuBar()->addAction(Analyze1);
  MoreAnalyses1 = menuBar()->addMenu("&More analyses");
  SpatialPattern1 =
      AddCommand(MoreAnalyses1, "&Spatial pattern...", "", [this] { SpatialPattern1Click(); });
  Regression1 = AddCommand(MoreAnalyses1, "&Regression...", "", [this] { regression1Click(); });
  DensityDependence1 = AddCommand(MoreAnalyses1, "&Density dependence...", "",
                                  [this] { DensityDependence1Click(); });
  Statistics1 = MoreAnalyses1->addMenu("S&tatistics");
  const auto statistics = [this](StatsCommand command) {
    return [this, command] { RunStatsCommand(command, ws_.MainGrid, ws_.CurrentFileName); };
  };
  BlockEntryRegression1 = AddCommand(Statistics1, "&Block entry regression...", "",
                                     statistics(StatsCommand::BlockEntry));
  ForwardStepwiseRegression1 = AddCommand(Statistics1, "&Forward stepwise regression...", "",
                                          statistics(StatsCommand::ForwardStepwise));
  XVersusYPlot1 =
      AddCommand(Statistics1, "&X versus Y plot...", "", statistics(StatsCommand::XYPlot));
  SystemOptions1 =
      AddCommand(Statistics1, "System &options...", "", statistics(StatsCommand::SystemOptions));
  QMenu* help = menuBar()->addMenu("&Help");
  HelpTopics1 = AddCommand(help, "&Help Topics", "F1", [this] { RunHelp(); });
  About1 = AddCommand(help, "&About", "", [this] { About1Click(); });

  // The create step.
  ws_.CurrentFileName = "Untitled.txt";
  SetCaption(tessaly::NewFileCaption(ws_.CurrentFileName));
  New1Click();
  ws_.HomeDirectory = CurrentDirectory();
  ws_.BatchIndex = 0;
  ws_.BatchMode = false;
  tessaly::BuildBatchSummaryFirstRow(ws_);
  BatchGrid->Refresh();
}

QAction* TOrvane::AddCommand(QMenu* menu, const QString& text, const QString& shortcut,
                             const std::function<void()>& command) {
  auto* action = new QAction(text, this);
  if (!shortcut.isEmpty())
    action->setShortcut(QKeySequence(shortcut));
  connect(action, &QAction::triggered, this, [this, command] { Guarded(command); });
  if (menu)
    menu->addAction(action);
  else
    addAction(action);
  return action;
}

void TOrvane::Guarded(const std::function<void()>& command) {
  // An unexpected failure of a command is told and the program goes on.
  try {
    command();
  } catch (const std::exception& e) {
    Dialogs().Error(this, QString::fromLocal8Bit(e.what()));
  }
}

void TOrvane::SetCaption(const std::string& caption) { setWindowTitle(FromLocal(caption)); }

void TOrvane::RefreshGrids() {
  MainGrid->Refresh();
  BatchGrid->Refresh();
}

// ---- File menu --------------------------------------------------------------------------

void TOrvane::New1Click() {
  MainGrid->CommitEdits();
  tessaly::NewWorkspaceMatrix(ws_);
  SetCaption(tessaly::NewFileCaption(ws_.CurrentFileName));
  LockRowColumn();
  MainGrid->Refresh();
}

void TOrvane::Close1Click() {
  MainGrid->CommitEdits();
  tessaly::CloseWorkspaceMatrix(ws_);
  SetCaption(tessaly::FileCaption(ws_.CurrentFileName));
  LockRowColumn();
  MainGrid->Refresh();
}

void TOrvane::Open1Click() {
  MainGrid->CommitEdits();
  const QString path = Dialogs().OpenFile(
      this, {"Select an ASCII file to open.", kTextFileFilter, QString(), QString()});
  if (path.isEmpty())
    return;
  FollowChosenFile(path);
  ws_.CurrentFileName = ToLocal(path);
  BoxMessages messages(this);
  switch (tessaly::OpenDataFile(ws_, ws_.CurrentFileName, messages)) {
  case tessaly::OpenResult::Opened:
    ws_.CurrentFileName = tessaly::FullPath(ws_.CurrentFileName);
    SetCaption(tessaly::FileCaption(ws_.CurrentFileName));
    LockRowColumn();
    break;
  case tessaly::OpenResult::BadCounts:
    New1Click();
    break;
  case tessaly::OpenResult::Missing:
  case tessaly::OpenResult::ReadError:
    break;
  }
  MainGrid->Refresh();
}

void TOrvane::Save1Click() {
  MainGrid->CommitEdits();
  if (tessaly::SaveNeedsName(ws_.CurrentFileName)) {
    SaveAs1Click();
    return;
  }
  try {
    BoxMessages messages(this);
    tessaly::SaveGridToFile(ws_.MainGrid, ws_.CurrentFileName, messages);
  } catch (const std::exception&) {
    Dialogs().Message(this, "Error saving file.");
  }
  SetCaption(tessaly::FileCaption(ws_.CurrentFileName));
}

void TOrvane::SaveAs1Click() {
  MainGrid->CommitEdits();
  const QString path =
      Dialogs().SaveFile(this, {"Select a file name.", kTextFileFilter, "data.txt", QString()});
  if (!path.isEmpty()) {
    try {
      FollowChosenFile(path);
      ws_.CurrentFileName = ToLocal(path);
      BoxMessages messages(this);
      tessaly::SaveGridToFile(ws_.MainGrid, ws_.CurrentFileName, messages);
    } catch (const std::exception&) {
      Dialogs().Message(this, "Error saving file.");
    }
  }
  SetCaption(tessaly::FileCaption(ws_.CurrentFileName));
}

void TOrvane::AboutFile1Click() {
  TOrvaneRedoMatrix* dialog = Windows().OrvaneRedoMatrix;
  if (!dialog)
    return;
  dialog->PrepareAbout(FromLocal(ws_.CurrentFileName), ws_.MainGrid.RowCount() - 1,
                       ws_.MainGrid.ColCount() - 1);
  dialog->exec();
}

void TOrvane::Exit1Click() { close(); }

void TOrvane::closeEvent(QCloseEvent* event) {
  if (Dialogs().Confirm(this, "Close Tessaly?"))
    event->accept();
  else
    event->ignore();
}

void TOrvane::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (TProgress* progress = Windows().Progress; progress && progress->isVisible())
    progress->close();
}

// ---- Edit menu --------------------------------------------------------------------------

void TOrvane::LockRowColumn() {
  tessaly::StringGrid& grid = ws_.MainGrid;
  if (grid.RowCount() < 2 || grid.ColCount() < 2) {
    Dialogs().Message(this, "Unable to lock row and column titles!");
    return;
  }
  LockRowTitles1->setChecked(true);
  LockColumnTitles1->setChecked(true);
  grid.FixedCols = 1;
  grid.FixedRows = 1;
  MainGrid->Refresh();
}

void TOrvane::ToggleFixedTitles(QAction* item, int& fixed, int count, const char* refusal,
                                bool ticked) {
  MainGrid->CommitEdits();
  // The action has already changed its tick: `ticked` is the state asked for.
  if (!ticked) {
    fixed = 0;
  } else if (count < 2) {
    item->setChecked(false);
    Dialogs().Error(this, refusal);
  } else {
    fixed = 1;
  }
  MainGrid->Refresh();
}

void TOrvane::LockRowTitles1Click(bool ticked) {
  ToggleFixedTitles(LockRowTitles1, ws_.MainGrid.FixedCols, ws_.MainGrid.ColCount(),
                    "Fixed column count must be less than column count", ticked);
}

void TOrvane::LockColumnTitles1Click(bool ticked) {
  ToggleFixedTitles(LockColumnTitles1, ws_.MainGrid.FixedRows, ws_.MainGrid.RowCount(),
                    "Fixed row count must be less than row count", ticked);
}

void TOrvane::ResizeMatrix1Click() {
  TOrvaneRedoMatrix* dialog = Windows().OrvaneRedoMatrix;
  if (!dialog)
    return;
  MainGrid->CommitEdits();
  BusyCursor busy;
  dialog->PrepareResize(FromLocal(ws_.CurrentFileName), ws_.MainGrid.RowCount() - 1,
                        ws_.MainGrid.ColCount() - 1);
  dialog->exec();
  const tessaly::ResizeCounts& c = dialog->Counts;
  BoxMessages messages(this);
  tessaly::RestructureGrid(ws_.MainGrid, c.oldCols, c.oldRows, c.newRows, c.newCols, messages,
                           tessaly::Rng());
  MainGrid->Refresh();
}

void TOrvane::TransposeMatrix1Click() {
  MainGrid->CommitEdits();
  tessaly::TransformMatrix(ws_.MainGrid);
  MainGrid->Refresh();
}

void TOrvane::EditMatrixAsText1Click() {
  TOrvaneEditor* editor = Windows().OrvaneEditor;
  if (!editor)
    return;
  MainGrid->CommitEdits();
  {
    BusyCursor busy;
    BoxMessages messages(this);
    if (!tessaly::SaveGridToFile(ws_.MainGrid, kTempFileName, messages))
      return;
    editor->LoadFromFile(kTempFileName);
  }
  editor->RunHelp = [this] { RunHelp(); };
  editor->Accepted = false;
  editor->exec();
  if (!editor->Accepted)
    return;
  BusyCursor busy;
  bool copied = false;
  try {
    copied = tessaly::TextToGrid(tessaly::TextLines(ToLocal(editor->Text())), ws_.MainGrid);
  } catch (const std::exception&) {
  }
  if (!copied)
    Dialogs().Message(this, "Error writing grid.");
  MainGrid->Refresh();
}

// ---- Batch ------------------------------------------------------------------------------

void TOrvane::Batch1Click() {
  const QList<QAction*> fileItems{New1, Open1, Close1, Save1, SaveAs1, AboutFile1};
  if (!ws_.BatchMode) {
    ws_.BatchMode = true;
    Batch1->setChecked(true);
    ws_.WorkDirectory = CurrentDirectory();
    SetCaption(tessaly::BatchOnCaption(ws_.WorkDirectory));
    BatchGroupBox->show();
    Memo1->show();
    File1->insertAction(Exit1, N1);
    File1->insertAction(Exit1, ChangeDirectory1);
    MainGrid->hide();
    BatchSummaryBox->show();
    tessaly::ClearBatchGrid(ws_);
    BatchGrid->Refresh();
    BatchGrid->show();
    for (QAction* item : fileItems)
      item->setEnabled(false);
    for (QAction* item : Edit1->actions())
      item->setEnabled(false);
    Edit1->menuAction()->setEnabled(false);
    SetUpBatch();
    return;
  }
  Batch1->setChecked(false);
  ws_.BatchIndex = 0;
  ws_.BatchMode = false;
  MainGrid->show();
  BatchSummaryBox->hide();
  BatchGrid->hide();
  tessaly::ClearBatchGrid(ws_);
  BatchGrid->Refresh();
  BatchGroupBox->hide();
  Memo1->hide();
  File1->removeAction(N1);
  File1->removeAction(ChangeDirectory1);
  for (QAction* item : fileItems)
    item->setEnabled(true);
  for (QAction* item : Edit1->actions())
    item->setEnabled(true);
  Edit1->menuAction()->setEnabled(true);
  New1Click();
}

void TOrvane::SetUpBatch() {
  tessaly::SetUpBatch(ws_, CurrentDirectory());
  ShowBatchList();
}

void TOrvane::SetBatchFileList(const QStringList& names) {
  ws_.BatchList.clear();
  for (const QString& name : names)
    ws_.BatchList.push_back(ToLocal(name));
  ShowBatchList();
}

void TOrvane::ShowBatchList() {
  QStringList lines;
  for (const std::string& name : ws_.BatchList)
    lines << FromLocal(name);
  Memo1->setPlainText(lines.join('\n'));
}

void TOrvane::TakeBatchListFromMemo() {
  // The user may have edited the list since it was filled.
  ws_.BatchList = tessaly::TextLines(ToLocal(Memo1->toPlainText()));
}

void TOrvane::ChangeDirectory1Click() {
  if (TChangeDirectory* dialog = Windows().ChangeDirectory)
    dialog->RunModal();
  ws_.WorkDirectory = CurrentDirectory();
  SetCaption(tessaly::BatchFolderCaption(ws_.WorkDirectory));
  SetUpBatch();
}

void TOrvane::SelectBatchFiles() {
  const QStringList files =
      Dialogs().OpenFiles(this, {"Select files", "Text files (*.txt)|*.txt", QString(), QString()});
  SetBatchFileList(files);
  ws_.BatchIndex = static_cast<std::int32_t>(files.size());
}

void TOrvane::LoadBatchFiles() {
  TakeBatchListFromMemo();
  BoxMessages messages(this);
  for (const std::string& name : ws_.BatchList) {
    if (name.empty())
      break;
    ws_.CurrentFileName = tessaly::FullPath(name);
    if (tessaly::OpenBatchFile(ws_, messages)) {
      SetCaption(tessaly::FileCaption(ws_.CurrentFileName));
      LockRowColumn();
    }
    MainGrid->Refresh();
  }
}

// ---- Analyses ---------------------------------------------------------------------------

void TOrvane::RunOnce(AnalysisRunner* runner) {
  if (!runner)
    return;
  if (TProgress* progress = Windows().Progress) {
    ProgressRunControl control(*progress, ws_.AbortRequested);
    runner->Run(control);
  } else {
    tessaly::RunControl control(ws_.AbortRequested);
    runner->Run(control);
  }
  RefreshGrids();
}

TOrvane::CommandStates TOrvane::HoldCommands() {
  CommandStates states;
  for (QAction* action : findChildren<QAction*>()) {
    states.emplace_back(action, action->isEnabled());
    action->setEnabled(false);
  }
  states.emplace_back(MainGrid, MainGrid->isEnabled());
  states.emplace_back(Memo1, Memo1->isEnabled());
  MainGrid->setEnabled(false);
  Memo1->setEnabled(false);
  return states;
}

void TOrvane::ReleaseCommands(const CommandStates& states) {
  for (const auto& [object, enabled] : states) {
    if (auto* action = qobject_cast<QAction*>(object))
      action->setEnabled(enabled);
    else if (auto* widget = qobject_cast<QWidget*>(object))
      widget->setEnabled(enabled);
  }
}

void TOrvane::RunAnalysisCommand(AnalysisOptionsDialog* options, AnalysisRunner* runner,
                                 AfterSingleRun after) {
  MainGrid->CommitEdits();
  tessaly::ClearBatchGrid(ws_);
  BatchGrid->Refresh();
  ws_.BatchIndex = 0;
  ws_.AbortRequested = false;
  ws_.RunRequested = false;
  ws_.KeepRunning = false;
  if (!options)
    return;
  hide();
  options->ExecModal();
  show();
  // The dialog stored its settings in its session; Run also starts the batch loop.
  if (ws_.RunRequested)
    ws_.KeepRunning = true;
  // A run lets events through; the commands wait until it ends, so that no file is opened,
  // no grid resized and no second run started under the running one.
  const CommandStates held = HoldCommands();
  struct Release {
    TOrvane* window;
    const CommandStates& states;
    ~Release() { window->ReleaseCommands(states); }
  } release{this, held};
  if (ws_.KeepRunning && !ws_.BatchMode) {
    RunOnce(runner);
    if (after == AfterSingleRun::ShowOptionsAgain)
      options->ShowModeless();
    return;
  }
  TakeBatchListFromMemo();
  BoxMessages messages(this);
  tessaly::RunBatchLoop(
      ws_, messages, [&] { RunOnce(runner); },
      [&](bool loaded) {
        if (loaded) {
          SetCaption(tessaly::FileCaption(ws_.CurrentFileName));
          LockRowColumn();
        }
        MainGrid->Refresh();
      });
  RefreshGrids();
  show();
}

void TOrvane::Analyze1Click() {
  AppWindows& w = Windows();
  RunAnalysisCommand(w.BiogeographyOptions, w.BiogeographyRunner, AfterSingleRun::Nothing);
}

void TOrvane::N8Biogeography1Click() {
  AppWindows& w = Windows();
  RunAnalysisCommand(w.BiogeographyOptions, w.BiogeographyRunner, AfterSingleRun::ShowOptionsAgain);
}

void TOrvane::SpatialPattern1Click() {
  AppWindows& w = Windows();
  RunAnalysisCommand(w.SpatialOptions, w.SpatialRunner, AfterSingleRun::Nothing);
}

void TOrvane::regression1Click() {
  AppWindows& w = Windows();
  RunAnalysisCommand(w.RegressionOptions, w.RegressionRunner, AfterSingleRun::Nothing);
}

void TOrvane::DensityDependence1Click() {
  AppWindows& w = Windows();
  RunAnalysisCommand(w.DensityOptions, w.DensityRunner, AfterSingleRun::Nothing);
}

void TOrvane::Convert1Click() {
  if (QDialog* convert = Windows().ConvertDialog)
    convert->exec();
}

void TOrvane::About1Click() {
  if (TTessalyAbout* about = Windows().TessalyAbout)
    about->exec();
}

// ---- Help -------------------------------------------------------------------------------

void TOrvane::RunHelp() {
  ws_.WorkDirectory = CurrentDirectory();
  if (!MakeCurrent(ws_.HomeDirectory)) {
    Dialogs().Message(this, "Unable to load Help. Directory error.");
    return;
  }
  const QString page = "MainFrame.htm";
  // Only the page beside the program is opened, as a local document, never run.
  const QFileInfo info(QDir::current().absoluteFilePath(page));
  if (!info.isFile() || !OpenDocument || !OpenDocument(info.absoluteFilePath()))
    Dialogs().Error(this, "Could not execute " + page);
  if (!MakeCurrent(ws_.WorkDirectory))
    Dialogs().Message(this, "Unable to reset Home directory. Directory error.");
}

} // namespace tessaly::gui
