#pragma once
// How every analysis command of the main window runs: the batch summary cleared, the options
// dialog shown modally with the main window hidden, then one run on the grid or the batch loop
// over the file list (by worker processes when "Parallel runs:" asks for more than one), with
// every command held while it runs, and the one ending of a desktop batch.
#include "core/workspace/Workspace.h"
#include "gui/workspace/AnalysisEntry.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <utility>
#include <vector>

class QWidget;

namespace tessaly::gui {

class TParallelProgress;
class TProgress;

// What a launch needs of the main window.
class AnalysisHost {
public:
  virtual ~AnalysisHost() = default;
  // The window hidden while the options dialog is up; its actions wait while a run goes on.
  virtual QWidget* Window() = 0;
  // The widgets besides the actions that wait while a run goes on (the grid, the file list).
  virtual std::vector<QWidget*> HeldWidgets() = 0;
  // The batch file list as the user left it goes into the workspace.
  virtual void TakeBatchList() = 0;
  // "Parallel runs:".
  virtual int ParallelRuns() = 0;
  // The batch loop put a file into the grid (`loaded`: a usable matrix, whose caption and
  // locked titles are shown).
  virtual void BatchFileLoaded(bool loaded) = 0;
  // A worker's turn was taken: the caption names its file.
  virtual void WorkerTurnTaken() = 0;
  // A single run changed the grid or the current file: it holds the analysed map now.
  virtual void TookAnalysedMap(bool renamed) = 0;
};

class AnalysisLauncher : public QObject {
  Q_OBJECT
public:
  // `progress` is the progress window the runs report to (none: runs report nowhere).
  AnalysisLauncher(tessaly::Workspace& ws, AnalysisHost& host, TProgress* progress,
                   QObject* parent = nullptr);

  // The analysis command of `entry`.
  void Launch(const AnalysisEntry& entry);

  // The progress window of a batch analysed in parallel.
  TParallelProgress* ParallelProgress;
  // The command-line program the workers run: tessaly-cli beside this program; tests point it
  // at the one built.
  QString WorkerProgram;

private:
  void RunOnce(AnalysisRunner* runner);
  // The batch by the host's number of workers. False, with the reason shown, when it cannot
  // be run so (no tessaly-cli, input the workers cannot be given): the caller then runs the
  // files one at a time. `finished`: the list was done to its end.
  bool RunBatchInParallel(const AnalysisEntry& entry, bool& finished);
  // The end of every desktop batch, however it ended: both progress windows closed and one
  // message of how many files were analysed and where "BatchSummary.txt" is.
  void EndBatch(bool finished);
  // Disables every command (and the held widgets) while a run goes on; the states before are
  // given back afterwards. Guarded pointers: an action may be deleted during the run (the
  // recent-files items are replaced later, when events are let through).
  using CommandStates = std::vector<std::pair<QPointer<QObject>, bool>>;
  CommandStates HoldCommands();
  static void ReleaseCommands(const CommandStates& states);

  tessaly::Workspace& ws_;
  AnalysisHost& host_;
  TProgress* progress_;
};

} // namespace tessaly::gui
