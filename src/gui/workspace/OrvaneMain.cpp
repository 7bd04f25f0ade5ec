/*
 * The main window shows the workspace's matrix and turns menu commands into calls on the
 * workspace, the dialogs and the analysis runners. The grids, the file name and the batch and run
 * flags are shared through the workspace, so the views are refreshed after a command changes them,
 * while the modified flag is the window's own. Batch mode swaps the matrix for a file list and a
 * summary grid. An analysis shows its options, holds the other commands, then runs on the matrix
 * once or over the batch files, in turn or in parallel processes.
 */
#include "gui/workspace/OrvaneMain.h"

#include "gui/toolkit/BusyCursor.h"

#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/Random.h"
#include "core/workspace/MatrixEditing.h"
#include "core/workspace/WorkspaceCommands.h"
#include "gui/stats/StatsMenu.h"
#include "gui/toolkit/FileDialogs.h"
#include "gui/toolkit/ParallelProgress.h"
#include "gui/toolkit/ProgressSims.h"
#include "gui/toolkit/StringGridView.h"
#include "gui/toolkit/UserDialogs.h"
#include "gui/workspace/ChangeDirectoryDialog.h"
#include "gui/workspace/OrvaneAbout.h"
#include "gui/workspace/OrvaneAdvancedEditor.h"
#include "gui/workspace/OrvaneRestructureMatrix.h"
#include "gui/workspace/ParallelBatchRun.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QThread>
#include <QUrl>
#include <QVBoxLayout>

#include <exception>
#include <filesystem>

namespace tessaly::gui {

namespace {

const char* const kTempFileName = "ORVANE_TEMP.$$$";
const char* const kHelpPage = "MainFrame.htm";
const char* const kRecentFilesKey = "RecentFiles";
const char* const kParallelRunsKey = "ParallelRuns";
constexpr int kRecentFileCount = 8;

// The error_code form does not throw: when the current directory cannot be read, the result is an
// empty string.
std::string CurrentDirectory() {
  std::error_code ec;
  return std::filesystem::current_path(ec).string();
}

// Opens a page with the desktop's browser. xdg-open is asked directly because it reports
// through its exit status whether a browser could be started, where the desktop service
// only tells whether xdg-open itself started. A browser that keeps xdg-open waiting counts
// as started.
bool OpenWithDesktop(const QString& path) {
  const QString opener = QStandardPaths::findExecutable("xdg-open");
  if (opener.isEmpty())
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
  // Made on the heap and owned by the application, because a browser that keeps xdg-open waiting
  // outlives this call, and destroying a QProcess kills the program it runs.
  auto* process = new QProcess(qApp);
  // deleteLater waits for the event loop, so the exit status can still be read below after the
  // process has finished.
  QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
  // The path is passed as one argument and no shell splits it, so blanks in a folder name do no
  // harm.
  process->start(opener, {path});
  if (!process->waitForStarted(3000)) {
    // A process that could not start emits no finished signal, so its deletion is asked for here.
    process->deleteLater();
    return false;
  }
  if (!process->waitForFinished(3000))
    return true; // still running: the browser is up
  return process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
}

// The matrix proper: titles not counted.
QString SizeText(const tessaly::StringGrid& grid) {
  // Row 0 and column 0 hold the titles: a grid of 11 rows and 6 columns counts as 10 by 5. The
  // floor of 0 keeps an empty grid from counting as -1.
  return CellCount(std::max(0, grid.RowCount() - 1), std::max(0, grid.ColCount() - 1));
}

} // namespace

// Builds the widgets and actions first and the starting matrix last. The two grid views are given
// the addresses of the workspace's grids, so code that changes a grid directly has to call Refresh
// on its view.
TOrvane::TOrvane(tessaly::Workspace& ws, QWidget* parent) : QMainWindow(parent), ws_(ws) {
  resize(800, 560);
  OpenDocument = OpenWithDesktop;
  ExecutableFolder = QCoreApplication::applicationDirPath();
  CentreDialogsOverParents(this);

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
  ParallelRunsEdit = new QSpinBox(BatchGroupBox);
  // With 8 hardware threads the range is 1 to 8, and a stored setting of 12 is cut to 8 by the
  // spin box. The inner max keeps the range valid when the thread count is unknown.
  ParallelRunsEdit->setRange(1, std::max(1, QThread::idealThreadCount()));
  // Restored before the signal is connected, so that reading the setting does not write it back.
  ParallelRunsEdit->setValue(QSettings().value(kParallelRunsKey, 1).toInt());
  ParallelRunsEdit->setToolTip("Files analysed at a time, each by a separate process. 1 analyses "
                               "them one after another.");
  connect(ParallelRunsEdit, &QSpinBox::valueChanged, this,
          [](int runs) { QSettings().setValue(kParallelRunsKey, runs); });
  auto* runsLabel = new QLabel("Parallel runs:", BatchGroupBox);
  runsLabel->setBuddy(ParallelRunsEdit);
  auto* runsLayout = new QHBoxLayout;
  runsLayout->addWidget(runsLabel);
  runsLayout->addWidget(ParallelRunsEdit);
  runsLayout->addStretch(1);
  listLayout->addLayout(runsLayout);
  ParallelProgress = new TParallelProgress(this);
  WorkerProgram = QDir(QCoreApplication::applicationDirPath()).filePath("tessaly-cli");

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
  // The window starts outside batch mode; Batch1Click shows and hides these four together with the
  // matrix.
  BatchGroupBox->hide();
  Memo1->hide();
  BatchSummaryBox->hide();
  BatchGrid->hide();

  File1 = menuBar()->addMenu("&File");
  New1 = AddCommand(File1, "&New", "Ctrl+N", [this] { New1Click(); });
  Open1 = AddCommand(File1, "&Open", "Ctrl+O", [this] { Open1Click(); });
  RecentFiles1 = File1->addMenu("Recent files");
  Close1 = AddCommand(File1, "&Close", "", [this] { Close1Click(); });
  Save1 = AddCommand(File1, "&Save", "Ctrl+S", [this] { Save1Click(); });
  SaveAs1 = AddCommand(File1, "Save &As", "", [this] { SaveAs1Click(); });
  AboutFile1 = AddCommand(File1, "Abou&t file", "", [this] { AboutFile1Click(); });
  // Batch mode is a ticked item, so that it can be seen and left; Change Directory joins the
  // menu only in batch mode, its shortcut working as an action of the window meanwhile.
  N1 = File1->addSeparator();
  Batch1 = AddCommand(File1, "&Batch ... on/off", "Ctrl+B", [this] { Batch1Click(); });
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
  // Connected directly and not through AddCommand, because the command needs the new tick.
  // setChecked does not emit triggered, so LockRowColumn can set the ticks without coming back
  // here.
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
  // Makes the command for one statistics item. The choice is copied into the inner function, which
  // outlives this constructor, while the grid and the file name are read from the workspace when
  // the item is chosen.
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

  StatusAction = new QLabel(this);
  StatusFile = new QLabel(this);
  StatusSize = new QLabel(this);
  statusBar()->addWidget(StatusAction, 1);
  statusBar()->addPermanentWidget(StatusFile);
  statusBar()->addPermanentWidget(StatusSize);
  // This is how an edit made in the grid view marks the matrix modified; commands that change the
  // grid themselves call SetModified.
  connect(MainGrid, &StringGridView::Edited, this, [this](const QString& what) {
    SetModified(true);
    ShowAction(what);
  });
  // A reset of the model may change the row and column counts, so the size in the status bar is
  // written again.
  connect(MainGrid->Model(), &QAbstractItemModel::modelReset, this, [this] { UpdateStatus(); });
  RebuildRecentFilesMenu();

  // The create step.
  ws_.CurrentFileName = "Untitled.txt";
  SetCaption(tessaly::NewFileCaption(ws_.CurrentFileName));
  // Has to come after the menus and the status bar: it ticks the lock items and writes to the
  // status labels.
  MakeNewMatrix();
  ShowAction("Ready");
  // Noted at the start, because the change-directory dialog moves the current directory later.
  // HelpFolders searches this folder last.
  ws_.HomeDirectory = CurrentDirectory();
  ws_.BatchIndex = 0;
  ws_.BatchMode = false;
  tessaly::BuildBatchSummaryFirstRow(ws_);
  BatchGrid->Refresh();
}

// Makes an action that runs its command through Guarded. With no menu given, the action is added
// to the window itself, so that its shortcut works although no menu shows it.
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

// Qt does not support exceptions that leave a slot, so the commands connected in this window are
// run through here and end in a message box at worst.
void TOrvane::Guarded(const std::function<void()>& command) {
  // An unexpected failure of a command is told and the program goes on.
  try {
    command();
  } catch (const std::exception& e) {
    Dialogs().Error(this, QString::fromLocal8Bit(e.what()));
  }
}

void TOrvane::SetCaption(const std::string& caption) {
  caption_ = FromLocal(caption);
  // Qt puts the modified mark where "[*]" stands, and shows nothing there otherwise.
  setWindowTitle("[*]" + caption_);
  UpdateStatus();
}

void TOrvane::SetModified(bool modified) {
  modified_ = modified;
  setWindowModified(modified);
  UpdateStatus();
}

void TOrvane::ShowAction(const QString& what) { StatusAction->setText(what); }

void TOrvane::UpdateStatus() {
  if (!StatusFile)
    return;
  StatusFile->setText(FromLocal(ws_.CurrentFileName) + (modified_ ? " (modified)" : ""));
  // In batch mode the matrix is hidden and its size is left blank.
  StatusSize->setText(ws_.BatchMode ? QString() : SizeText(ws_.MainGrid));
}

// Returns true when the caller may throw the matrix away: nothing was changed, the changes were
// saved, or the user declined to save. Callers must stop on false.
bool TOrvane::AskToSaveChanges() {
  // A cell still being edited is taken over first, so that its change counts in the test below.
  MainGrid->CommitEdits();
  if (!modified_)
    return true;
  const QString name = FromLocal(tessaly::FileNamePart(ws_.CurrentFileName));
  switch (Dialogs().YesNo(this, "Save changes to " + name + "?", true)) {
  case 1:
    // May turn into Save As for a matrix without a name. SaveTo clears the modified flag on
    // success, which is what the next line reads.
    Save1Click();
    return !modified_; // a cancelled or failed save keeps the changes and the window
  case 0:
    return true;
  default:
    return false;
  }
}

void TOrvane::RefreshGrids() {
  MainGrid->Refresh();
  BatchGrid->Refresh();
}

// ---- File menu --------------------------------------------------------------------------

void TOrvane::MakeNewMatrix() {
  // Nothing is asked about unsaved changes here; New1Click asks before it calls.
  MainGrid->CommitEdits();
  tessaly::NewWorkspaceMatrix(ws_);
  // The undo steps belong to the matrix just replaced and would be applied to the wrong cells.
  MainGrid->ForgetUndo();
  SetModified(false);
  // The name is read after the workspace has made its new matrix, so the caption shows the name
  // the workspace now holds.
  SetCaption(tessaly::NewFileCaption(ws_.CurrentFileName));
  LockRowColumn();
  MainGrid->Refresh();
}

void TOrvane::New1Click() {
  if (!AskToSaveChanges())
    return;
  MakeNewMatrix();
  ShowAction("New matrix");
}

void TOrvane::Close1Click() {
  if (!AskToSaveChanges())
    return;
  tessaly::CloseWorkspaceMatrix(ws_);
  MainGrid->ForgetUndo();
  SetModified(false);
  SetCaption(tessaly::FileCaption(ws_.CurrentFileName));
  LockRowColumn();
  MainGrid->Refresh();
  ShowAction("Closed");
}

void TOrvane::Open1Click() {
  if (!AskToSaveChanges())
    return;
  const QString path = Dialogs().OpenFile(
      this, {"Select an ASCII file to open.", kTextFileFilter, QString(), QString()});
  if (path.isEmpty())
    return;
  OpenDataFile(path);
}

// Loads a file into the grid without asking about unsaved changes: Open1Click and the recent files
// menu ask first. The workspace function of the same name does the reading and has to be called
// with its namespace, since this method hides it.
void TOrvane::OpenDataFile(const QString& path) {
  FollowChosenFile(path);
  BoxMessages messages(this);
  // A file that cannot be used leaves the grid and its name as they were, so that a later
  // Save cannot write the old grid under the new name.
  const std::string fileName = ToLocal(path);
  if (tessaly::OpenDataFile(ws_, fileName, messages) == tessaly::OpenResult::Opened) {
    // Kept as a full path, so that a later change of the current directory does not make Save
    // write somewhere else.
    ws_.CurrentFileName = tessaly::FullPath(fileName);
    MainGrid->ForgetUndo();
    SetModified(false);
    SetCaption(tessaly::FileCaption(ws_.CurrentFileName));
    LockRowColumn();
    RememberRecentFile(FromLocal(ws_.CurrentFileName));
    ShowAction("Opened " + FromLocal(tessaly::FileNamePart(ws_.CurrentFileName)));
  }
  // Done after a failed load too, so that the view agrees with whatever the grid holds.
  MainGrid->Refresh();
  UpdateStatus();
}

// Writes the grid and clears the modified flag only when that worked. An exception from the writer
// becomes a message and a false result, so callers need no handler of their own.
bool TOrvane::SaveTo(const std::string& fileName) {
  bool saved = false;
  try {
    BoxMessages messages(this);
    saved = tessaly::SaveGridToFile(ws_.MainGrid, fileName, messages);
  } catch (const std::exception&) {
    Dialogs().Message(this, "Error saving file.");
  }
  if (saved) {
    SetModified(false);
    ShowAction("Saved " + FromLocal(tessaly::FileNamePart(fileName)));
  }
  return saved;
}

void TOrvane::Save1Click() {
  MainGrid->CommitEdits();
  // A matrix that has no file name of its own yet goes to Save As, which does its own saving and
  // caption.
  if (tessaly::SaveNeedsName(ws_.CurrentFileName)) {
    SaveAs1Click();
    return;
  }
  SaveTo(ws_.CurrentFileName);
  SetCaption(tessaly::FileCaption(ws_.CurrentFileName));
}

void TOrvane::SaveAs1Click() {
  MainGrid->CommitEdits();
  const QString path =
      Dialogs().SaveFile(this, {"Select a file name.", kTextFileFilter, "data.txt", QString()});
  // A cancelled dialog gives an empty path: nothing is written and the modified flag stays set,
  // which AskToSaveChanges takes as not saved.
  if (!path.isEmpty()) {
    FollowChosenFile(path);
    ws_.CurrentFileName = ToLocal(path);
    if (SaveTo(ws_.CurrentFileName))
      RememberRecentFile(FromLocal(tessaly::FullPath(ws_.CurrentFileName)));
  }
  SetCaption(tessaly::FileCaption(ws_.CurrentFileName));
}

QStringList TOrvane::RecentFiles() const {
  return QSettings().value(kRecentFilesKey).toStringList();
}

// Puts the file at the head of the stored list. Removing it first avoids duplicates: with A, B, C
// stored, opening C gives C, A, B. A ninth file pushes the last one out.
void TOrvane::RememberRecentFile(const QString& path) {
  QStringList files = RecentFiles();
  files.removeAll(path);
  files.prepend(path);
  while (files.size() > kRecentFileCount)
    files.removeLast();
  QSettings().setValue(kRecentFilesKey, files);
  RebuildRecentFilesMenu();
}

void TOrvane::RebuildRecentFilesMenu() {
  // The list changes while one of its items is being handled: the old items go later.
  for (QAction* old : RecentFiles1->actions()) {
    RecentFiles1->removeAction(old);
    old->deleteLater();
  }
  const QStringList files = RecentFiles();
  for (int i = 0; i < files.size(); ++i) {
    // Copied for the function below, which runs long after this list is gone.
    const QString path = files[i];
    // The number is the access key, "&1" for the newest file. The path is filled in last, so that
    // a "%1" within a file name is left alone.
    QAction* item = RecentFiles1->addAction(QString("&%1 %2").arg(i + 1).arg(path));
    connect(item, &QAction::triggered, this, [this, path] {
      Guarded([this, path] {
        if (!AskToSaveChanges())
          return;
        if (!QFileInfo(path).isFile()) {
          // Gone since: say so and drop it from the list.
          Dialogs().Message(this, "Error opening file.");
          QStringList kept = RecentFiles();
          kept.removeAll(path);
          QSettings().setValue(kRecentFilesKey, kept);
          RebuildRecentFilesMenu();
          return;
        }
        OpenDataFile(path);
      });
    });
  }
  // This method can also run in batch mode, when the menu has to stay disabled even though there
  // are files to list.
  RecentFiles1->setEnabled(!files.isEmpty() && !ws_.BatchMode);
}

void TOrvane::AboutFile1Click() {
  TOrvaneRedoMatrix* dialog = Windows().OrvaneRedoMatrix;
  if (!dialog)
    return;
  // The title row and the title column are left out of the counts shown.
  dialog->PrepareAbout(FromLocal(ws_.CurrentFileName), ws_.MainGrid.RowCount() - 1,
                       ws_.MainGrid.ColCount() - 1);
  dialog->exec();
}

void TOrvane::Exit1Click() { close(); }

void TOrvane::closeEvent(QCloseEvent* event) {
  // The second question is asked only when the first did not cancel. Refusing it keeps the window
  // open, with a save made in the first step already done.
  if (AskToSaveChanges() && Dialogs().Confirm(this, "Close Tessaly?"))
    event->accept();
  else
    event->ignore();
}

void TOrvane::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // A progress window still up from a run is closed when the main window comes back.
  if (TProgress* progress = Windows().Progress; progress && progress->isVisible())
    progress->close();
}

// ---- Edit menu --------------------------------------------------------------------------

void TOrvane::LockRowColumn() {
  tessaly::StringGrid& grid = ws_.MainGrid;
  // One row and one column become fixed titles, and at least one of each must remain to scroll: 2
  // by 2 is the smallest grid accepted.
  if (grid.RowCount() < 2 || grid.ColCount() < 2) {
    Dialogs().Message(this, "Unable to lock row and column titles!");
    return;
  }
  // The ticks and the fixed counts are two records of the same state and are set together.
  LockRowTitles1->setChecked(true);
  LockColumnTitles1->setChecked(true);
  grid.FixedCols = 1;
  grid.FixedRows = 1;
  MainGrid->Refresh();
}

// Shared by both lock items. `fixed` refers to the grid's own count, so assigning to it changes
// the grid. Row titles stand in column 0 and are locked through the fixed columns; column titles
// stand in row 0 and are locked through the fixed rows.
void TOrvane::ToggleFixedTitles(QAction* item, int& fixed, int count, const char* refusal,
                                bool ticked) {
  MainGrid->CommitEdits();
  // The action has already changed its tick: `ticked` is the state asked for.
  if (!ticked) {
    fixed = 0;
  } else if (count < 2) {
    // With a single row or column there would be nothing left to scroll, so the tick that Qt has
    // already set is taken back.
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
  // Noted before the restructuring, to tell afterwards whether it changed the size.
  const int cols = ws_.MainGrid.ColCount();
  const int rows = ws_.MainGrid.RowCount();
  tessaly::RestructureGrid(ws_.MainGrid, c.oldCols, c.oldRows, c.newRows, c.newCols, messages,
                           tessaly::Rng());
  // With both counts unchanged, the undo steps and the modified flag are left as they were.
  if (ws_.MainGrid.ColCount() != cols || ws_.MainGrid.RowCount() != rows) {
    MainGrid->ForgetUndo();
    SetModified(true);
    ShowAction("Resized to " + SizeText(ws_.MainGrid));
  }
  MainGrid->Refresh();
}

void TOrvane::TransposeMatrix1Click() {
  MainGrid->CommitEdits();
  tessaly::TransformMatrix(ws_.MainGrid);
  // Undo steps name cells by row and column, and these have just changed places.
  MainGrid->ForgetUndo();
  SetModified(true);
  ShowAction("Transposed");
  MainGrid->Refresh();
}

// Passes the matrix to the editor through a temporary file and takes it back from the editor's
// text. The grid is written only after the editor reports Accepted.
void TOrvane::EditMatrixAsText1Click() {
  TOrvaneEditor* editor = Windows().OrvaneEditor;
  if (!editor)
    return;
  MainGrid->CommitEdits();
  {
    // The inner block ends before the editor opens, so that the busy cursor does not stay over it.
    BusyCursor busy;
    BoxMessages messages(this);
    if (!tessaly::SaveGridToFile(ws_.MainGrid, kTempFileName, messages))
      return;
    editor->LoadFromFile(kTempFileName);
  }
  editor->RunHelp = [this] { RunHelp(); };
  // The editor is kept and used again, so the answer of the last session is cleared first.
  editor->Accepted = false;
  editor->exec();
  if (!editor->Accepted)
    return;
  BusyCursor busy;
  bool copied = false;
  try {
    // A false result and an exception are treated alike: `copied` stays false and one message is
    // shown.
    copied = tessaly::TextToGrid(tessaly::TextLines(ToLocal(editor->Text())), ws_.MainGrid);
  } catch (const std::exception&) {
  }
  if (!copied) {
    Dialogs().Message(this, "Error writing grid.");
  } else {
    MainGrid->ForgetUndo();
    SetModified(true);
    ShowAction("Edited as text");
  }
  MainGrid->Refresh();
}

// ---- Batch ------------------------------------------------------------------------------

void TOrvane::Batch1Click() {
  // The file commands that make no sense on a batch. They are disabled on entering batch mode and
  // enabled on leaving it, so both halves must work on the same list.
  const QList<QAction*> fileItems{New1,    Open1,     RecentFiles1->menuAction(), Close1, Save1,
                                  SaveAs1, AboutFile1};
  if (!ws_.BatchMode) {
    // Each file of a batch is loaded into the grid in turn: unsaved changes would be lost.
    if (!AskToSaveChanges()) {
      // The item is checkable and has ticked itself already; a refusal has to take the tick back.
      Batch1->setChecked(false);
      return;
    }
    // Set before the caption, because SetCaption updates the status bar and that leaves out the
    // matrix size in batch mode.
    ws_.BatchMode = true;
    Batch1->setChecked(true);
    ws_.WorkDirectory = CurrentDirectory();
    SetCaption(tessaly::BatchOnCaption(ws_.WorkDirectory));
    BatchGroupBox->show();
    Memo1->show();
    // Inserts the item right after Batch. Batch is at index 8 of the menu, so the item goes before
    // index 9, the separator above Exit. If nothing followed Batch, value() would give null and
    // the item would be appended.
    File1->insertAction(File1->actions().value(File1->actions().indexOf(Batch1) + 1),
                        ChangeDirectory1);
    MainGrid->hide();
    BatchSummaryBox->show();
    tessaly::ClearBatchGrid(ws_);
    BatchGrid->Refresh();
    BatchGrid->show();
    for (QAction* item : fileItems)
      item->setEnabled(false);
    // Disabling the menu's title alone would leave the shortcuts of its items working, so the
    // items are disabled one by one as well.
    for (QAction* item : Edit1->actions())
      item->setEnabled(false);
    Edit1->menuAction()->setEnabled(false);
    SetUpBatch();
    return;
  }
  Batch1->setChecked(false);
  ws_.BatchIndex = 0;
  // Cleared before MakeNewMatrix below, so that the status bar shows the matrix size again.
  ws_.BatchMode = false;
  MainGrid->show();
  BatchSummaryBox->hide();
  BatchGrid->hide();
  tessaly::ClearBatchGrid(ws_);
  BatchGrid->Refresh();
  BatchGroupBox->hide();
  Memo1->hide();
  File1->removeAction(ChangeDirectory1);
  for (QAction* item : fileItems)
    item->setEnabled(true);
  // The loop above enabled the recent files menu with the rest; with no files to list it is
  // disabled again.
  RecentFiles1->setEnabled(!RecentFiles().isEmpty());
  for (QAction* item : Edit1->actions())
    item->setEnabled(true);
  Edit1->menuAction()->setEnabled(true);
  // The grid may still hold a file of the batch, so leaving batch mode starts from a new matrix.
  MakeNewMatrix();
}

void TOrvane::SetUpBatch() {
  // Fills the workspace's list for the current directory; ShowBatchList then copies it into the
  // memo, from which a run reads it back.
  tessaly::SetUpBatch(ws_, CurrentDirectory());
  ShowBatchList();
}

// Replaces the batch list with the given names, in their order, and shows it. Names are kept in
// the local encoding in the workspace and converted back for the memo.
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

// The counterpart of ShowBatchList. It is called before the batch files are used, so the memo's
// text decides which files are taken and replaces the workspace's list.
void TOrvane::TakeBatchListFromMemo() {
  // The user may have edited the list since it was filled.
  ws_.BatchList = tessaly::TextLines(ToLocal(Memo1->toPlainText()));
}

void TOrvane::ChangeDirectory1Click() {
  if (TChangeDirectory* dialog = Windows().ChangeDirectory)
    dialog->RunModal();
  // The dialog hands its folder over as the process's current directory, so that is read back
  // here, and the file list is filled from it again.
  ws_.WorkDirectory = CurrentDirectory();
  SetCaption(tessaly::BatchFolderCaption(ws_.WorkDirectory));
  SetUpBatch();
}

void TOrvane::SelectBatchFiles() {
  const QStringList files =
      Dialogs().OpenFiles(this, {"Select files", "Text files (*.txt)|*.txt", QString(), QString()});
  SetBatchFileList(files);
  // Set to the number of files chosen: three files give 3.
  ws_.BatchIndex = static_cast<std::int32_t>(files.size());
}

void TOrvane::LoadBatchFiles() {
  TakeBatchListFromMemo();
  BoxMessages messages(this);
  for (const std::string& name : ws_.BatchList) {
    // An empty line ends the list; names after it are not loaded.
    if (name.empty())
      break;
    // The loader is given no name and finds it in the workspace, so this must be set before the
    // call.
    ws_.CurrentFileName = tessaly::FullPath(name);
    if (tessaly::OpenBatchFile(ws_, messages)) {
      SetCaption(tessaly::FileCaption(ws_.CurrentFileName));
      LockRowColumn();
    }
    // Each file takes the place of the one before it in the grid, so the undo steps go whether or
    // not the load worked.
    MainGrid->ForgetUndo();
    MainGrid->Refresh();
  }
}

// ---- Analyses ---------------------------------------------------------------------------

void TOrvane::RunOnce(AnalysisRunner* runner) {
  // Runs one analysis on the workspace as it stands. Both kinds of run control are given the
  // workspace's AbortRequested flag; the first also has the progress window to work with. The
  // grids are refreshed afterwards, since the runner may have written to them.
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

// Disables the window's actions, the grid, the file list and the parallel runs box, and returns
// their former states. Disabling an action also stops its shortcut. The caller must hand the
// result to ReleaseCommands.
TOrvane::CommandStates TOrvane::HoldCommands() {
  CommandStates states;
  // The search goes through the whole tree of children, so items in submenus are found too.
  for (QAction* action : findChildren<QAction*>()) {
    states.emplace_back(action, action->isEnabled());
    action->setEnabled(false);
  }
  states.emplace_back(MainGrid, MainGrid->isEnabled());
  states.emplace_back(Memo1, Memo1->isEnabled());
  states.emplace_back(ParallelRunsEdit, ParallelRunsEdit->isEnabled());
  MainGrid->setEnabled(false);
  Memo1->setEnabled(false);
  ParallelRunsEdit->setEnabled(false);
  return states;
}

// Puts back the recorded state instead of enabling everything: in batch mode many file and edit
// commands were disabled before the run and must stay so.
void TOrvane::ReleaseCommands(const CommandStates& states) {
  for (const auto& [object, enabled] : states) {
    // An entry may be null by now: rebuilding the recent files menu, for one, deletes its old
    // items.
    if (!object)
      continue;
    if (auto* action = qobject_cast<QAction*>(object.data()))
      action->setEnabled(enabled);
    else if (auto* widget = qobject_cast<QWidget*>(object.data()))
      widget->setEnabled(enabled);
  }
}

// Analyses the batch list with several worker processes. False means nothing was run, after a
// message giving the reason, and the caller then analyses the files one at a time. True means the
// parallel run has been through.
bool TOrvane::RunBatchInParallel(const BatchWorkerFactory& worker, const QString& modelName) {
  const QFileInfo program(WorkerProgram);
  if (!program.isFile() || !program.isExecutable()) {
    Dialogs().Message(this, "Parallel runs need tessaly-cli beside the program, and there is "
                            "none at " +
                                QDir::toNativeSeparators(WorkerProgram) +
                                ". The files are analysed one at a time.");
    return false;
  }
  // The folder and its files are deleted when this object goes out of scope, so it has to live
  // until RunParallelBatch has returned.
  QTemporaryDir scratch(QDir::temp().filePath("tessaly-input-XXXXXX"));
  // A scratch folder that could not be made is turned into a refusal like those of the factory, so
  // that one test below handles both.
  const BatchWorker made = scratch.isValid()
                               ? worker(ToPath(scratch.path()))
                               : BatchWorker{{{}, "its scratch folder cannot be made"}, {}};
  const tessaly::BatchWorkerCommand& command = made.command;
  if (!command.refusal.empty()) {
    Dialogs().Message(this,
                      "The files are analysed one at a time: " + FromLocal(command.refusal) + ".");
    return false;
  }
  ParallelBatchSetup setup;
  setup.program = program.absoluteFilePath();
  setup.arguments = command.arguments;
  setup.runs = ParallelRunsEdit->value();
  setup.modelName = modelName;
  setup.outputFolder = made.outputFolder;
  BoxMessages messages(this);
  // The function passed in lets the runner bring the caption and the summary grid up to date from
  // the workspace.
  RunParallelBatch(ws_, setup, *ParallelProgress, messages, [this] {
    SetCaption(tessaly::FileCaption(ws_.CurrentFileName));
    BatchGrid->Refresh();
  });
  return true;
}

// The course of an analysis command: clear the last results and flags, show the options with the
// main window hidden, then run on the matrix or over the batch. Two local objects do the closing
// work on the ways out after the options: the commands are released first, then changes to the
// matrix are marked.
void TOrvane::RunAnalysisCommand(AnalysisOptionsDialog* options, AnalysisRunner* runner,
                                 AfterSingleRun after, const BatchWorkerFactory& worker,
                                 const QString& modelName) {
  MainGrid->CommitEdits();
  tessaly::ClearBatchGrid(ws_);
  BatchGrid->Refresh();
  // The flags belong to the workspace and outlast a command, so a stop or a Run from an earlier
  // analysis must be cleared before the options are shown.
  ws_.BatchIndex = 0;
  ws_.AbortRequested = false;
  ws_.RunRequested = false;
  ws_.KeepRunning = false;
  if (!options)
    return;
  // What the grid held, to tell afterwards whether the analysis changed it (the
  // biogeography writes its area map into it).
  const tessaly::StringGrid before = ws_.BatchMode ? tessaly::StringGrid() : ws_.MainGrid;
  const std::string fileBefore = ws_.CurrentFileName;
  // Its destructor runs on return and on an exception alike. It refers to the two copies above,
  // which are declared earlier and so are destroyed later.
  struct MarkChanges {
    TOrvane* window;
    const tessaly::StringGrid& before;
    const std::string& fileBefore;
    ~MarkChanges() {
      tessaly::Workspace& ws = window->ws_;
      if (ws.BatchMode)
        return;
      const bool renamed = ws.CurrentFileName != fileBefore;
      // Comparing whole grids also finds an analysis that rewrote the matrix under the same name.
      // An unchanged grid keeps its undo steps.
      if (renamed || !(ws.MainGrid == before)) {
        window->MainGrid->ForgetUndo();
        window->SetModified(true);
      }
      if (renamed) {
        window->SetCaption(tessaly::FileCaption(ws.CurrentFileName));
        window->ShowAction("The grid now holds the area map " +
                           FromLocal(tessaly::FileNamePart(ws.CurrentFileName)));
      }
    }
  } markChanges{this, before, fileBefore};
  // The options stand alone on the screen; showing the window again also closes a progress window
  // left open, through showEvent.
  hide();
  options->ExecModal();
  show();
  // The dialog stored its settings in its session; Run also starts the batch loop.
  if (ws_.RunRequested)
    ws_.KeepRunning = true;
  // A run lets events through; the commands wait until it ends, so that no file is opened,
  // no grid resized and no second run started under the running one.
  const CommandStates held = HoldCommands();
  // Releases the commands however the run ends, an exception included. It must be declared after
  // `held`, so that the states still exist when they are read.
  struct Release {
    TOrvane* window;
    const CommandStates& states;
    ~Release() { window->ReleaseCommands(states); }
  } release{this, held};
  // Outside batch mode, Run means one analysis of the matrix on the screen.
  if (ws_.KeepRunning && !ws_.BatchMode) {
    RunOnce(runner);
    if (after == AfterSingleRun::ShowOptionsAgain)
      options->ShowModeless();
    return;
  }
  // Reached in batch mode, or when Run was not chosen and KeepRunning is still false.
  TakeBatchListFromMemo();
  // The tests stand in this order so that the parallel run is tried only when Run was chosen, the
  // analysis has a worker and more than one run is allowed. When it gives false, the loop below
  // does the same files one by one.
  if (ws_.KeepRunning && worker && ParallelRunsEdit->value() > 1 &&
      RunBatchInParallel(worker, modelName)) {
    RefreshGrids();
    show();
    return;
  }
  BoxMessages messages(this);
  // The workspace's loop works through the batch; the window supplies the two steps it cannot do
  // itself, running the analysis and showing a file. A file that was not loaded leaves the caption
  // and the title locks alone.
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
  RunAnalysisCommand(w.BiogeographyOptions, w.BiogeographyRunner, AfterSingleRun::Nothing,
                     w.BiogeographyWorker, "Biogeography");
}

// The same analysis as Analyze1Click, except that after a single run the options come back without
// blocking the main window, ready for another run.
void TOrvane::N8Biogeography1Click() {
  AppWindows& w = Windows();
  RunAnalysisCommand(w.BiogeographyOptions, w.BiogeographyRunner, AfterSingleRun::ShowOptionsAgain,
                     w.BiogeographyWorker, "Biogeography");
}

void TOrvane::SpatialPattern1Click() {
  AppWindows& w = Windows();
  RunAnalysisCommand(w.SpatialOptions, w.SpatialRunner, AfterSingleRun::Nothing, w.SpatialWorker,
                     "Spatial pattern");
}

void TOrvane::regression1Click() {
  AppWindows& w = Windows();
  RunAnalysisCommand(w.RegressionOptions, w.RegressionRunner, AfterSingleRun::Nothing,
                     w.RegressionWorker, "Regression");
}

void TOrvane::DensityDependence1Click() {
  AppWindows& w = Windows();
  // Unlike the other analyses, this one passes no worker factory.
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

QStringList TOrvane::HelpFolders() const {
  // The order matters: RunHelp takes the first folder that has the page, so a guide beside the
  // program wins over one in the start-up folder.
  QStringList folders;
  if (!ExecutableFolder.isEmpty()) {
    folders << ExecutableFolder;
#ifdef TESSALY_DATA_FROM_PROGRAM
    // Where the package installs the guide, relative to the program: any prefix will do.
    folders << QDir::cleanPath(ExecutableFolder + "/" + TESSALY_DATA_FROM_PROGRAM);
#endif
  }
  folders << FromLocal(ws_.HomeDirectory);
  return folders;
}

void TOrvane::RunHelp() {
  // The page is looked for by full path, so neither the current directory nor the folder the
  // program was started in matters. It is only ever opened as a document, never run.
  QString page;
  for (const QString& folder : HelpFolders()) {
    const QFileInfo info(QDir(folder).absoluteFilePath(kHelpPage));
    if (info.isFile()) {
      page = info.absoluteFilePath();
      break;
    }
  }
  if (page.isEmpty()) {
    Dialogs().Error(this, QString("Could not execute ") + kHelpPage);
    return;
  }
  // OpenDocument can be replaced or left empty; when it is empty or reports failure, the page is
  // shown in the program's own window.
  if (OpenDocument && OpenDocument(page))
    return;
  ShowHelpWindow(page);
}

void TOrvane::ShowHelpWindow(const QString& page) {
  QFile file(page);
  // Opened just to learn whether the page can be read, so that a failure gives a message and not
  // an empty window. The browser reads the page itself.
  if (!file.open(QIODevice::ReadOnly)) {
    Dialogs().Error(this, QString("Could not execute ") + kHelpPage);
    return;
  }
  // Made on first use and kept as a child of this window; later calls load the page into the same
  // window and bring it to the front.
  if (!HelpWindow) {
    HelpWindow = new QDialog(this);
    HelpWindow->setWindowTitle("Tessaly help");
    HelpWindow->resize(720, 600);
    HelpBrowser = new QTextBrowser(HelpWindow);
    HelpBrowser->setOpenExternalLinks(false);
    auto* layout = new QVBoxLayout(HelpWindow);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(HelpBrowser);
  }
  file.close();
  HelpBrowser->setSource(QUrl::fromLocalFile(page));
  HelpWindow->show();
  HelpWindow->raise();
  HelpWindow->activateWindow();
}

} // namespace tessaly::gui
