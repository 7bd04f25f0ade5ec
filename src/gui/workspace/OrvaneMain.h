#pragma once
// The main window: the current data matrix in an editable grid, the file it came from, the
// menu of file, editing, batch and analysis commands, and the run state analyses share.
#include "core/workspace/BatchWorkers.h"
#include "core/workspace/Workspace.h"
#include "gui/workspace/AppWindows.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <utility>
#include <vector>

class QAction;
class QDialog;
class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QSpinBox;
class QTextBrowser;

namespace tessaly::gui {

class StringGridView;
class TParallelProgress;

class TOrvane : public QMainWindow {
  Q_OBJECT
public:
  // The workspace must outlive the window.
  explicit TOrvane(tessaly::Workspace& ws, QWidget* parent = nullptr);

  tessaly::Workspace& State() { return ws_; }

  StringGridView* MainGrid;
  QGroupBox* BatchGroupBox;
  QPlainTextEdit* Memo1;
  // "Parallel runs:": how many files of a batch are analysed at a time, each by a worker
  // process (1: one after another in this process). Kept between sessions.
  QSpinBox* ParallelRunsEdit;
  // The progress window of a batch analysed in parallel.
  TParallelProgress* ParallelProgress;
  // The command-line program the workers run: tessaly-cli beside this program; tests
  // point it at the one built.
  QString WorkerProgram;
  QGroupBox* BatchSummaryBox;
  StringGridView* BatchGrid;

  QMenu* File1;
  QMenu* Edit1;
  QMenu* MoreAnalyses1;
  QMenu* RecentFiles1; // the last eight files opened or saved, newest first
  QAction* New1;
  QAction* Open1;
  QAction* Close1;
  QAction* Save1;
  QAction* SaveAs1;
  QAction* AboutFile1;
  QAction* N1;     // the separator before the batch items
  QAction* Batch1; // checkable: the tick shows batch mode and leaves it
  QAction* ChangeDirectory1;
  QAction* Exit1;
  QAction* LockRowTitles1;
  QAction* LockColumnTitles1;
  QAction* ResizeMatrix1;
  QAction* TransposeMatrix1;
  QAction* EditMatrixAsText1;
  QAction* Convert1;
  QAction* Analyze1;
  QAction* HelpTopics1;
  QAction* About1;
  QAction* SpatialPattern1;
  QAction* Regression1;
  QMenu* Statistics1;
  QAction* BlockEntryRegression1;
  QAction* ForwardStepwiseRegression1;
  QAction* XVersusYPlot1;
  QAction* SystemOptions1;
  QAction* DensityDependence1;

  // The status bar: the current file, the matrix size, and the last thing done.
  QLabel* StatusAction;
  QLabel* StatusFile;
  QLabel* StatusSize;

  // The help page shown inside the program when no browser can be started.
  QDialog* HelpWindow = nullptr;
  QTextBrowser* HelpBrowser = nullptr;

  // Opens a local document with the desktop's handler; false when none could be started.
  // Tests replace it.
  std::function<bool(const QString& path)> OpenDocument;
  // The program's own folder, the first place the help page is looked for; tests replace it.
  QString ExecutableFolder;

  // The caption as the program words it; the window title adds the modified mark to it.
  QString Caption() const { return caption_; }
  // The grid holds changes that are not saved.
  bool Modified() const { return modified_; }
  // The grid holds what an analysis put there (an area map as the run reads it, its "-1" and
  // "NA" cells "0"), not the file CurrentFileName names: loading or analysing a map is no
  // edit, but Save asks for a name, so that no such grid is written over a file unasked.
  bool HoldsAnalysedMap() const { return analysedMap_; }
  void SetModified(bool modified);
  // Tells the last thing done in the status bar.
  void ShowAction(const QString& what);
  // When the grid is modified, asks "Save changes to NAME?": Yes saves (and goes on only if
  // the save succeeded), No goes on without saving, Cancel stops. True: go on.
  bool AskToSaveChanges();
  // The folders searched for the help page, in order: beside the program, the installed
  // data folder, the start-up folder.
  QStringList HelpFolders() const;
  // Opens a data file as Open does after its dialog (the recent-files menu uses it).
  void OpenDataFile(const QString& path);
  QStringList RecentFiles() const;
  // Fills the recent-files menu from the stored list.
  void RebuildRecentFilesMenu();

  // File menu.
  void New1Click();
  void Open1Click();
  void Close1Click();
  void Save1Click();
  void SaveAs1Click();
  void AboutFile1Click();
  void Batch1Click();
  void ChangeDirectory1Click();
  void Exit1Click();
  // Edit menu.
  void LockRowTitles1Click(bool ticked);
  void LockColumnTitles1Click(bool ticked);
  void ResizeMatrix1Click();
  void TransposeMatrix1Click();
  void EditMatrixAsText1Click();
  // The other commands.
  void Convert1Click();
  void Analyze1Click();
  void N8Biogeography1Click();
  void SpatialPattern1Click();
  void regression1Click();
  void DensityDependence1Click();
  void About1Click();

  // Shared with the other windows.
  void RunHelp();
  void LockRowColumn();
  // Lists the current directory's ".txt" files into the batch file list, without the files an
  // earlier batch wrote (the status bar names them); the folder becomes the batch folder.
  void SetUpBatch();
  // Replaces the batch file list (the files chosen in SelectBatchFiles).
  void SetBatchFileList(const QStringList& names);
  // The batch operations no command is bound to: pick files with a multi-selection open
  // dialog into the file list, and load every listed file in turn without analysing it.
  void SelectBatchFiles();
  void LoadBatchFiles();
  // Brings the grids on screen up to date after core code changed the workspace.
  void RefreshGrids();

protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  QAction* AddCommand(QMenu* menu, const QString& text, const QString& shortcut,
                      const std::function<void()>& command);
  void Guarded(const std::function<void()>& command);
  // Fixes (one) or frees a title row or column; a grid without a row or column beyond the
  // titles refuses.
  void ToggleFixedTitles(QAction* item, int& fixed, int count, const char* refusal, bool ticked);
  void SetCaption(const std::string& caption);
  void UpdateStatus();
  // New without the save question (start-up and leaving batch mode).
  void MakeNewMatrix();
  bool SaveTo(const std::string& fileName);
  void RememberRecentFile(const QString& path);
  void ShowHelpWindow(const QString& page);
  void TakeBatchListFromMemo();
  void ShowBatchList();
  // What a single run (outside batch mode) leaves on screen besides its results.
  enum class AfterSingleRun { Nothing, ShowOptionsAgain };
  // The options dialog, then one run or the batch loop over the file list; `worker` (for the
  // analyses whose batches can be analysed apart) makes the batch's worker command line.
  void RunAnalysisCommand(AnalysisOptionsDialog* options, AnalysisRunner* runner,
                          AfterSingleRun after, const BatchWorkerFactory& worker = {},
                          const QString& modelName = {});
  // The batch by ParallelRunsEdit's number of workers. False, with the reason shown, when
  // it cannot be run so (no tessaly-cli, input the workers cannot be given): the caller then
  // runs the files one at a time.
  // `finished`: the list was done to its end.
  bool RunBatchInParallel(const BatchWorkerFactory& worker, const QString& modelName,
                          bool& finished);
  // The end of every desktop batch, however it ended: both progress windows closed and one
  // message of how many files were analysed and where "BatchSummary.txt" is.
  void EndBatch(bool finished);
  void RunOnce(AnalysisRunner* runner);
  // Disables every command (and the grid and file list) while a run goes on; the states
  // before are given back afterwards. Guarded pointers: an action may be deleted during the
  // run (the recent-files items are replaced later, when events are let through).
  using CommandStates = std::vector<std::pair<QPointer<QObject>, bool>>;
  CommandStates HoldCommands();
  void ReleaseCommands(const CommandStates& states);

  tessaly::Workspace& ws_;
  QString caption_;
  bool modified_ = false;
  bool analysedMap_ = false;
};

} // namespace tessaly::gui
