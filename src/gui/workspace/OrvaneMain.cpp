#include "gui/workspace/OrvaneMain.h"

#include "gui/toolkit/BusyCursor.h"
#include "gui/toolkit/ElidedLabel.h"

#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/Random.h"
#include "core/workspace/BatchFiles.h"
#include "core/workspace/MatrixEditing.h"
#include "core/workspace/WorkspaceCommands.h"
#include "gui/toolkit/FileDialogs.h"
#include "gui/toolkit/ProgressSims.h"
#include "gui/toolkit/StringGridView.h"
#include "gui/toolkit/UserDialogs.h"
#include "gui/workspace/ChangeDirectoryDialog.h"
#include "gui/workspace/HelpPages.h"
#include "gui/workspace/OrvaneAdvancedEditor.h"
#include "gui/workspace/OrvaneRestructureMatrix.h"
#include "gui/workspace/RecentFiles.h"

#include <QCloseEvent>
#include <QDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSettings>
#include <QSpinBox>
#include <QStatusBar>
#include <QThread>
#include <QVBoxLayout>

#include <exception>
#include <filesystem>

namespace tessaly::gui {

namespace {

const char* const kTempFileName = "ORVANE_TEMP.$$$";
const char* const kParallelRunsKey = "ParallelRuns";

std::string CurrentDirectory() {
  std::error_code ec;
  return std::filesystem::current_path(ec).string();
}

// The matrix proper: titles not counted.
QString SizeText(const tessaly::StringGrid& grid) {
  return CellCount(std::max(0, grid.RowCount() - 1), std::max(0, grid.ColCount() - 1));
}

} // namespace

TOrvane::TOrvane(tessaly::Workspace& ws, MainWindowParts parts, QWidget* parent)
    : QMainWindow(parent), ws_(ws), parts_(std::move(parts)) {
  resize(800, 560);
  CentreDialogsOverParents(this);
  Help = parts_.help;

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
  ParallelRunsEdit->setRange(1, std::max(1, QThread::idealThreadCount()));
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
  Launcher = new AnalysisLauncher(ws_, *this, parts_.progress, this);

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

  BuildMenus();
  BuildStatusBar();

  // The create step.
  ws_.CurrentFileName = "Untitled.txt";
  SetCaption(tessaly::NewFileCaption(ws_.CurrentFileName));
  MakeNewMatrix();
  ShowAction("Ready");
  ws_.HomeDirectory = CurrentDirectory();
  ws_.BatchIndex = 0;
  ws_.BatchMode = false;
  tessaly::BuildBatchSummaryFirstRow(ws_);
}

void TOrvane::BuildMenus() {
  File1 = menuBar()->addMenu("&File");
  New1 = AddCommand(File1, "&New", "Ctrl+N", [this] { New1Click(); });
  Open1 = AddCommand(File1, "&Open", "Ctrl+O", [this] { Open1Click(); });
  RecentFiles1 = File1->addMenu("Recent files");
  Recent = new RecentFiles(RecentFiles1, this);
  connect(Recent, &RecentFiles::Chosen, this,
          [this](const QString& path) { Guarded([this, path] { OpenRecentFile(path); }); });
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
  // The grid's clipboard commands, under the keys they answer while the grid has the focus.
  Edit1->addAction(MainGrid->UndoAction);
  Edit1->addSeparator();
  Edit1->addActions(
      {MainGrid->CutAction, MainGrid->CopyAction, MainGrid->PasteAction, MainGrid->DeleteAction});
  Edit1->addSeparator();
  const auto lock = [this](const QString& text, const char* shortcut, auto click) {
    auto* item = new QAction(text, this);
    item->setShortcut(QKeySequence(shortcut));
    item->setCheckable(true);
    connect(item, &QAction::triggered, this,
            [this, click](bool ticked) { Guarded([&] { (this->*click)(ticked); }); });
    Edit1->addAction(item);
    return item;
  };
  LockRowTitles1 = lock("lock &Row titles", "Ctrl+R", &TOrvane::LockRowTitles1Click);
  LockRowTitles1->setStatusTip("Fixed titles do not scroll when the grid scrolls.");
  LockRowTitles1->setToolTip("Fixed titles do not scroll when the grid scrolls.");
  LockColumnTitles1 = lock("lock &Column titles", "Ctrl+C", &TOrvane::LockColumnTitles1Click);
  LockColumnTitles1->setChecked(true);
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

  Convert1 = Command("&Convert", "", [this] { Convert1Click(); });
  menuBar()->addAction(Convert1);
  BuildAnalysisItems();

  QMenu* help = menuBar()->addMenu("&Help");
  HelpTopics1 = AddCommand(help, "&Help Topics", "F1", [this] {
    if (Help)
      Help->RunHelp("workspace");
  });
  About1 = AddCommand(help, "&About", "", [this] { About1Click(); });
}

void TOrvane::BuildAnalysisItems() {
  // Each entry's item, where the entry puts it: the menu bar ("&Analyze"), then "&More
  // analyses" above the statistics package's commands.
  const auto items = [this](AnalysisMenuPlace place, QMenu* menu) {
    for (const AnalysisEntry& entry : parts_.analyses) {
      if (entry.place != place)
        continue;
      const AnalysisCommand command = entry.command;
      QAction* item = Command(entry.menuText, "", [this, command] { Launch(command); });
      if (menu)
        menu->addAction(item);
      else
        menuBar()->addAction(item);
      switch (command) {
      case AnalysisCommand::Biogeography:
        Analyze1 = item;
        break;
      case AnalysisCommand::SpatialPattern:
        SpatialPattern1 = item;
        break;
      case AnalysisCommand::Regression:
        Regression1 = item;
        break;
      case AnalysisCommand::DensityDependence:
        DensityDependence1 = item;
        break;
      case AnalysisCommand::BiogeographyKeepingOptions:
        break;
      }
    }
  };
  items(AnalysisMenuPlace::MenuBar, nullptr);
  MoreAnalyses1 = menuBar()->addMenu("&More analyses");
  items(AnalysisMenuPlace::MoreAnalyses, MoreAnalyses1);

  Statistics1 = MoreAnalyses1->addMenu("S&tatistics");
  const auto statistics = [this](StatsCommand command) {
    return [this, command] {
      const int added =
          RunStatsCommand(parts_.statistics, command, ws_.MainGrid, ws_.CurrentFileName);
      if (added > 0) { // the predictions: new columns the user may save
        SetModified(true);
        ShowAction(QString("Added %1 columns of predictions").arg(added));
      }
    };
  };
  BlockEntryRegression1 = AddCommand(Statistics1, "&Block entry regression...", "",
                                     statistics(StatsCommand::BlockEntry));
  ForwardStepwiseRegression1 = AddCommand(Statistics1, "&Forward stepwise regression...", "",
                                          statistics(StatsCommand::ForwardStepwise));
  XVersusYPlot1 =
      AddCommand(Statistics1, "&X versus Y plot...", "", statistics(StatsCommand::XYPlot));
  VariableDictionary1 =
      AddCommand(Statistics1, "Variable &dictionary...", "", statistics(StatsCommand::Dictionary));
  SystemOptions1 =
      AddCommand(Statistics1, "System &options...", "", statistics(StatsCommand::SystemOptions));
}

void TOrvane::BuildStatusBar() {
  StatusAction = new QLabel(this);
  StatusFile = new ElidedLabel(this);
  StatusSize = new QLabel(this);
  statusBar()->addWidget(StatusAction, 1);
  statusBar()->addPermanentWidget(StatusFile);
  statusBar()->addPermanentWidget(StatusSize);
  connect(MainGrid, &StringGridView::Edited, this, [this](const QString& what) {
    SetModified(true);
    ShowAction(what);
  });
  connect(MainGrid->Model(), &StringGridModel::ShapeChanged, this, [this] { UpdateStatus(); });
}

QAction* TOrvane::Command(const QString& text, const QString& shortcut,
                          const std::function<void()>& command) {
  auto* action = new QAction(text, this);
  if (!shortcut.isEmpty())
    action->setShortcut(QKeySequence(shortcut));
  connect(action, &QAction::triggered, this, [this, command] { Guarded(command); });
  return action;
}

QAction* TOrvane::AddCommand(QMenu* menu, const QString& text, const QString& shortcut,
                             const std::function<void()>& command) {
  QAction* action = Command(text, shortcut, command);
  if (menu)
    menu->addAction(action);
  else
    addAction(action);
  return action;
}

void TOrvane::Guarded(const std::function<void()>& command) {
  MainGrid->CommitEdits();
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
  StatusFile->SetFullText(FromLocal(ws_.CurrentFileName) + (modified_ ? " (modified)" : ""));
  StatusSize->setText(ws_.BatchMode ? QString() : SizeText(ws_.MainGrid));
}

bool TOrvane::AskToSaveChanges() {
  MainGrid->CommitEdits();
  if (!modified_)
    return true;
  const QString name = FromLocal(tessaly::FileNamePart(ws_.CurrentFileName));
  switch (Dialogs().YesNo(this, "Save changes to " + name + "?", true)) {
  case 1:
    Save1Click();
    return !modified_; // a cancelled or failed save keeps the changes and the window
  case 0:
    return true;
  default:
    return false;
  }
}

// ---- File menu --------------------------------------------------------------------------

void TOrvane::TookFile(const std::string& caption) {
  analysedMap_ = false;
  SetModified(false);
  SetCaption(caption);
  LockRowColumn();
}

void TOrvane::MakeNewMatrix() {
  tessaly::NewWorkspaceMatrix(ws_);
  TookFile(tessaly::NewFileCaption(ws_.CurrentFileName));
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
  TookFile(tessaly::FileCaption(ws_.CurrentFileName));
  ShowAction("Closed");
}

void TOrvane::Open1Click() {
  if (!AskToSaveChanges())
    return;
  const QString path = Dialogs().OpenFile(
      this, {"Select an ASCII file to open.", kDataFileFilter, QString(), QString()});
  if (path.isEmpty())
    return;
  OpenDataFile(path);
}

void TOrvane::OpenDataFile(const QString& path) {
  FollowChosenFile(path);
  BoxMessages messages(this);
  // A file that cannot be used leaves the grid and its name as they were, so that a later
  // Save cannot write the old grid under the new name.
  const std::string fileName = ToLocal(path);
  if (tessaly::OpenDataFile(ws_, fileName, messages) == tessaly::OpenResult::Opened) {
    ws_.CurrentFileName = tessaly::FullPath(fileName);
    TookFile(tessaly::FileCaption(ws_.CurrentFileName));
    Recent->Remember(FromLocal(ws_.CurrentFileName));
    ShowAction("Opened " + FromLocal(tessaly::FileNamePart(ws_.CurrentFileName)));
  }
  UpdateStatus();
}

void TOrvane::OpenRecentFile(const QString& path) {
  if (!AskToSaveChanges())
    return;
  if (!QFileInfo(path).isFile()) {
    // Gone since: say so and drop it from the list.
    Dialogs().Message(this, "Error opening file.");
    Recent->Forget(path);
    return;
  }
  OpenDataFile(path);
}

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
  // A map an analysis put into the grid is never written over a file without the user
  // choosing that file: not over the map it came from, not over the data file open before.
  if (tessaly::SaveNeedsName(ws_.CurrentFileName) || analysedMap_) {
    SaveAs1Click();
    return;
  }
  SaveTo(ws_.CurrentFileName);
  SetCaption(tessaly::FileCaption(ws_.CurrentFileName));
}

void TOrvane::SaveAs1Click() {
  const QString path =
      Dialogs().SaveFile(this, {"Select a file name.", kTextFileFilter, "data.txt", QString()});
  if (!path.isEmpty()) {
    FollowChosenFile(path);
    ws_.CurrentFileName = ToLocal(path);
    if (SaveTo(ws_.CurrentFileName)) {
      analysedMap_ = false; // the grid is now the file chosen
      Recent->Remember(FromLocal(tessaly::FullPath(ws_.CurrentFileName)));
    }
  }
  SetCaption(tessaly::FileCaption(ws_.CurrentFileName));
}

void TOrvane::AboutFile1Click() {
  TOrvaneRedoMatrix* dialog = parts_.resize;
  if (!dialog)
    return;
  dialog->PrepareAbout(FromLocal(ws_.CurrentFileName), ws_.MainGrid.RowCount() - 1,
                       ws_.MainGrid.ColCount() - 1);
  dialog->exec();
}

void TOrvane::Exit1Click() { close(); }

void TOrvane::closeEvent(QCloseEvent* event) {
  if (AskToSaveChanges() && Dialogs().Confirm(this, "Close Tessaly?"))
    event->accept();
  else
    event->ignore();
}

void TOrvane::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (TProgress* progress = parts_.progress; progress && progress->isVisible())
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
  grid.SetFixedTitles(1, 1);
}

void TOrvane::ToggleFixedTitles(QAction* item, bool rows, int count, const char* refusal,
                                bool ticked) {
  tessaly::StringGrid& grid = ws_.MainGrid;
  // The action has already changed its tick: `ticked` is the state asked for.
  if (ticked && count < 2) {
    item->setChecked(false);
    Dialogs().Error(this, refusal);
    return;
  }
  const int fixed = ticked ? 1 : 0;
  grid.SetFixedTitles(rows ? fixed : grid.FixedRows, rows ? grid.FixedCols : fixed);
}

void TOrvane::LockRowTitles1Click(bool ticked) {
  // The row titles are column 0.
  ToggleFixedTitles(LockRowTitles1, false, ws_.MainGrid.ColCount(),
                    "Fixed column count must be less than column count", ticked);
}

void TOrvane::LockColumnTitles1Click(bool ticked) {
  ToggleFixedTitles(LockColumnTitles1, true, ws_.MainGrid.RowCount(),
                    "Fixed row count must be less than row count", ticked);
}

void TOrvane::ResizeMatrix1Click() {
  TOrvaneRedoMatrix* dialog = parts_.resize;
  if (!dialog)
    return;
  BusyCursor busy;
  dialog->PrepareResize(FromLocal(ws_.CurrentFileName), ws_.MainGrid.RowCount() - 1,
                        ws_.MainGrid.ColCount() - 1);
  dialog->exec();
  const tessaly::ResizeCounts& c = dialog->Counts;
  BoxMessages messages(this);
  const int cols = ws_.MainGrid.ColCount();
  const int rows = ws_.MainGrid.RowCount();
  tessaly::RestructureGrid(ws_.MainGrid, c.oldCols, c.oldRows, c.newRows, c.newCols, messages,
                           tessaly::Rng());
  if (ws_.MainGrid.ColCount() != cols || ws_.MainGrid.RowCount() != rows) {
    SetModified(true);
    ShowAction("Resized to " + SizeText(ws_.MainGrid));
  }
}

void TOrvane::TransposeMatrix1Click() {
  tessaly::TransformMatrix(ws_.MainGrid);
  ws_.MainGridGeoreference = {}; // its rows and columns are no longer the raster's
  SetModified(true);
  ShowAction("Transposed");
}

void TOrvane::EditMatrixAsText1Click() {
  TOrvaneEditor* editor = parts_.editor;
  if (!editor)
    return;
  {
    BusyCursor busy;
    BoxMessages messages(this);
    if (!tessaly::SaveGridToFile(ws_.MainGrid, kTempFileName, messages))
      return;
    editor->LoadFromFile(kTempFileName);
  }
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
  if (!copied) {
    Dialogs().Message(this, "Error writing grid.");
  } else {
    SetModified(true);
    ShowAction("Edited as text");
  }
}

// ---- Batch ------------------------------------------------------------------------------

void TOrvane::Batch1Click() {
  const QList<QAction*> fileItems{New1,    Open1,     RecentFiles1->menuAction(), Close1, Save1,
                                  SaveAs1, AboutFile1};
  if (!ws_.BatchMode) {
    // Each file of a batch is loaded into the grid in turn: unsaved changes would be lost.
    if (!AskToSaveChanges()) {
      Batch1->setChecked(false);
      return;
    }
    ws_.BatchMode = true;
    Batch1->setChecked(true);
    ws_.WorkDirectory = CurrentDirectory();
    SetCaption(tessaly::BatchOnCaption(ws_.WorkDirectory));
    BatchGroupBox->show();
    Memo1->show();
    File1->insertAction(File1->actions().value(File1->actions().indexOf(Batch1) + 1),
                        ChangeDirectory1);
    MainGrid->hide();
    BatchSummaryBox->show();
    tessaly::ClearBatchGrid(ws_);
    BatchGrid->show();
    for (QAction* item : fileItems)
      item->setEnabled(false);
    Recent->SetAvailable(false);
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
  BatchGroupBox->hide();
  Memo1->hide();
  File1->removeAction(ChangeDirectory1);
  for (QAction* item : fileItems)
    item->setEnabled(true);
  Recent->SetAvailable(true);
  for (QAction* item : Edit1->actions())
    item->setEnabled(true);
  Edit1->menuAction()->setEnabled(true);
  MakeNewMatrix();
}

void TOrvane::SetUpBatch() {
  // Rasters are listed beside the ".txt" files: a batch of area maps may hold GeoTIFFs.
  tessaly::SetUpBatch(ws_, CurrentDirectory(), /*maps=*/true);
  ShowBatchList();
  ShowAction(FromLocal(tessaly::SkippedFilesText(ws_.BatchSkipped)));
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

void TOrvane::ChangeDirectory1Click() {
  if (TChangeDirectory* dialog = parts_.changeDirectory)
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
  TakeBatchList();
  BoxMessages messages(this);
  for (const std::string& name : ws_.BatchList) {
    if (name.empty())
      break;
    ws_.CurrentFileName = tessaly::FullPath(name);
    BatchFileLoaded(tessaly::OpenBatchFile(ws_, messages));
  }
}

// ---- Analyses ---------------------------------------------------------------------------

AnalysisEntry* TOrvane::Analysis(AnalysisCommand command) {
  for (AnalysisEntry& entry : parts_.analyses)
    if (entry.command == command)
      return &entry;
  return nullptr;
}

void TOrvane::Launch(AnalysisCommand command) {
  if (const AnalysisEntry* entry = Analysis(command))
    Launcher->Launch(*entry);
}

std::vector<QWidget*> TOrvane::HeldWidgets() { return {MainGrid, Memo1, ParallelRunsEdit}; }

void TOrvane::TakeBatchList() {
  // The user may have edited the list since it was filled; an earlier batch's outputs that
  // were typed in are left out all the same.
  tessaly::KeepBatchFiles(ws_, tessaly::TextLines(ToLocal(Memo1->toPlainText())));
}

int TOrvane::ParallelRuns() { return ParallelRunsEdit->value(); }

void TOrvane::BatchFileLoaded(bool loaded) {
  if (!loaded)
    return;
  SetCaption(tessaly::FileCaption(ws_.CurrentFileName));
  LockRowColumn();
}

void TOrvane::WorkerTurnTaken() { SetCaption(tessaly::FileCaption(ws_.CurrentFileName)); }

void TOrvane::TookAnalysedMap(bool renamed) {
  analysedMap_ = true;
  UpdateStatus();
  if (renamed) {
    SetCaption(tessaly::FileCaption(ws_.CurrentFileName));
    ShowAction("The grid now holds the area map " +
               FromLocal(tessaly::FileNamePart(ws_.CurrentFileName)));
  }
}

void TOrvane::Convert1Click() {
  if (QDialog* convert = parts_.convert)
    convert->exec();
}

void TOrvane::About1Click() {
  if (QDialog* about = parts_.about)
    about->exec();
}

} // namespace tessaly::gui
