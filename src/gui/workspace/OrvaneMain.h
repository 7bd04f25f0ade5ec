#pragma once
// The main window: the current data matrix in an editable grid, the file it came from, and
// the menu of file, editing, batch and analysis commands. It only shows and edits: the grid
// is the workspace's core grid (the view follows it), the analyses come from the list of
// analysis entries and run through the AnalysisLauncher, the help pages and the recent files
// are pieces of their own, and every window it opens is given to it at start-up.
#include "core/workspace/Workspace.h"
#include "gui/stats/StatsMenu.h"
#include "gui/workspace/AnalysisEntry.h"
#include "gui/workspace/AnalysisLauncher.h"

#include <QMainWindow>

#include <functional>
#include <vector>

class QAction;
class QDialog;
class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QSpinBox;

namespace tessaly::gui {

class ElidedLabel;
class HelpPages;
class RecentFiles;
class StringGridView;
class TChangeDirectory;
class TOrvaneEditor;
class TOrvaneRedoMatrix;
class TProgress;

// The windows and pieces the main window works with, made before it (AppWindows). A null
// window's command does nothing.
struct MainWindowParts {
  HelpPages* help = nullptr; // "&Help Topics" and every Help button
  TProgress* progress = nullptr;
  TOrvaneEditor* editor = nullptr;             // "&Edit matrix as text"
  TOrvaneRedoMatrix* resize = nullptr;         // "Resize &matrix", "Abou&t file"
  TChangeDirectory* changeDirectory = nullptr; // "Change &Directory"
  QDialog* convert = nullptr;                  // "&Convert"
  QDialog* about = nullptr;                    // "&About"
  StatsWindows statistics;                     // "S&tatistics"
  // The analysis commands, in menu order.
  std::vector<AnalysisEntry> analyses;
};

class TOrvane : public QMainWindow, private AnalysisHost {
  Q_OBJECT
public:
  // The workspace and the parts must outlive the window.
  TOrvane(tessaly::Workspace& ws, MainWindowParts parts, QWidget* parent = nullptr);

  StringGridView* MainGrid;
  QGroupBox* BatchGroupBox;
  QPlainTextEdit* Memo1;
  // "Parallel runs:": how many files of a batch are analysed at a time, each by a worker
  // process (1: one after another in this process). Kept between sessions.
  QSpinBox* ParallelRunsEdit;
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
  // The analysis entries' items.
  QAction* Analyze1 = nullptr;
  QAction* SpatialPattern1 = nullptr;
  QAction* Regression1 = nullptr;
  QAction* DensityDependence1 = nullptr;
  QMenu* Statistics1;
  QAction* BlockEntryRegression1;
  QAction* ForwardStepwiseRegression1;
  QAction* XVersusYPlot1;
  QAction* VariableDictionary1;
  QAction* SystemOptions1;
  QAction* HelpTopics1;
  QAction* About1;

  // The status bar: the current file, the matrix size, and the last thing done.
  QLabel* StatusAction;
  ElidedLabel* StatusFile; // the file's path, elided in the middle when long
  QLabel* StatusSize;

  HelpPages* Help;
  RecentFiles* Recent;
  AnalysisLauncher* Launcher;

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
  // Opens a data file as Open does after its dialog (the recent-files menu uses it).
  void OpenDataFile(const QString& path);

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
  void About1Click();
  // An analysis command of the entries (the menu's items and the one without an item).
  void Launch(AnalysisCommand command);
  // The entry of `command` (tests give it other windows); null when the list has none.
  AnalysisEntry* Analysis(AnalysisCommand command);

  // Shared with the other windows.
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

protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  void BuildMenus();
  void BuildAnalysisItems();
  void BuildStatusBar();
  // A command's action; AddCommand also puts it into `menu` (none: an action of the window,
  // reached by its shortcut).
  QAction* Command(const QString& text, const QString& shortcut,
                   const std::function<void()>& command);
  QAction* AddCommand(QMenu* menu, const QString& text, const QString& shortcut,
                      const std::function<void()>& command);
  // Every command: the cell being typed is taken first, so that the command reads what the
  // user sees; an unexpected failure is told and the program goes on.
  void Guarded(const std::function<void()>& command);
  // Fixes (one) or frees a title row or column; a grid without a row or column beyond the
  // titles refuses.
  void ToggleFixedTitles(QAction* item, bool rows, int count, const char* refusal, bool ticked);
  void SetCaption(const std::string& caption);
  void UpdateStatus();
  // New without the save question (start-up and leaving batch mode).
  void MakeNewMatrix();
  // The grid now is the file named CurrentFileName (opened, new, closed): not modified.
  void TookFile(const std::string& caption);
  bool SaveTo(const std::string& fileName);
  void OpenRecentFile(const QString& path);
  void ShowBatchList();

  // AnalysisHost.
  QWidget* Window() override { return this; }
  std::vector<QWidget*> HeldWidgets() override;
  void TakeBatchList() override;
  int ParallelRuns() override;
  void BatchFileLoaded(bool loaded) override;
  void WorkerTurnTaken() override;
  void TookAnalysedMap(bool renamed) override;

  tessaly::Workspace& ws_;
  MainWindowParts parts_;
  QString caption_;
  bool modified_ = false;
  bool analysedMap_ = false;
};

} // namespace tessaly::gui
