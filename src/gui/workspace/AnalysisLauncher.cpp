#include "gui/workspace/AnalysisLauncher.h"

#include "core/toolkit/RunControl.h"
#include "core/workspace/WorkspaceCommands.h"
#include "gui/toolkit/LocalText.h"
#include "gui/toolkit/ParallelProgress.h"
#include "gui/toolkit/ProgressSims.h"
#include "gui/toolkit/UserDialogs.h"
#include "gui/workspace/ParallelBatchRun.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>

namespace tessaly::gui {

AnalysisLauncher::AnalysisLauncher(tessaly::Workspace& ws, AnalysisHost& host, TProgress* progress,
                                   QObject* parent)
    : QObject(parent), ws_(ws), host_(host), progress_(progress) {
  // The desktop's batches write their summary for R and Python beside "BatchSummary.txt".
  ws_.BatchCsvBeside = true;
  ParallelProgress = new TParallelProgress(host.Window());
  WorkerProgram = QDir(QCoreApplication::applicationDirPath()).filePath("tessaly-cli");
}

void AnalysisLauncher::RunOnce(AnalysisRunner* runner) {
  if (!runner)
    return;
  if (progress_) {
    ProgressRunControl control(*progress_, ws_.AbortRequested);
    runner->Run(control);
  } else {
    tessaly::RunControl control(ws_.AbortRequested);
    runner->Run(control);
  }
}

AnalysisLauncher::CommandStates AnalysisLauncher::HoldCommands() {
  CommandStates states;
  for (QAction* action : host_.Window()->findChildren<QAction*>()) {
    states.emplace_back(action, action->isEnabled());
    action->setEnabled(false);
  }
  for (QWidget* widget : host_.HeldWidgets()) {
    states.emplace_back(widget, widget->isEnabled());
    widget->setEnabled(false);
  }
  return states;
}

void AnalysisLauncher::ReleaseCommands(const CommandStates& states) {
  for (const auto& [object, enabled] : states) {
    if (!object)
      continue;
    if (auto* action = qobject_cast<QAction*>(object.data()))
      action->setEnabled(enabled);
    else if (auto* widget = qobject_cast<QWidget*>(object.data()))
      widget->setEnabled(enabled);
  }
}

bool AnalysisLauncher::RunBatchInParallel(const AnalysisEntry& entry, bool& finished) {
  QWidget* window = host_.Window();
  const QFileInfo program(WorkerProgram);
  if (!program.isFile() || !program.isExecutable()) {
    Dialogs().Message(window, "Parallel runs need tessaly-cli beside the program, and there is "
                              "none at " +
                                  QDir::toNativeSeparators(WorkerProgram) +
                                  ". The files are analysed one at a time.");
    return false;
  }
  QTemporaryDir scratch(QDir::temp().filePath("tessaly-input-XXXXXX"));
  const BatchWorker made = scratch.isValid()
                               ? entry.worker(ToPath(scratch.path()))
                               : BatchWorker{{{}, "its scratch folder cannot be made"}, {}};
  const tessaly::BatchWorkerCommand& command = made.command;
  if (!command.refusal.empty()) {
    Dialogs().Message(window,
                      "The files are analysed one at a time: " + FromLocal(command.refusal) + ".");
    return false;
  }
  ParallelBatchSetup setup;
  setup.program = program.absoluteFilePath();
  setup.arguments = command.arguments;
  setup.runs = host_.ParallelRuns();
  setup.modelName = entry.modelName;
  setup.outputFolder = made.outputFolder;
  BoxMessages messages(window);
  finished = RunParallelBatch(ws_, setup, *ParallelProgress, messages,
                              [this] { host_.WorkerTurnTaken(); });
  return true;
}

void AnalysisLauncher::EndBatch(bool finished) {
  // A batch leaves the progress window up from file to file; its end takes it away, so no
  // Abort button stays live over a batch that is over.
  if (progress_ && progress_->isVisible())
    progress_->close();
  if (ParallelProgress->isVisible())
    ParallelProgress->close();
  Dialogs().Message(host_.Window(), FromLocal(tessaly::BatchEndText(ws_, finished)));
}

void AnalysisLauncher::Launch(const AnalysisEntry& entry) {
  tessaly::ClearBatchGrid(ws_);
  ws_.BatchIndex = 0;
  ws_.AbortRequested = false;
  ws_.RunRequested = false;
  ws_.KeepRunning = false;
  if (!entry.options)
    return;
  QWidget* window = host_.Window();
  // What the grid held, to tell afterwards whether the analysis changed it (the range-map
  // analyses write their area map into it). Taking a map is no edit: the modified mark stays
  // as it was, and only Save learns that the grid is no longer its file.
  const tessaly::StringGrid before = ws_.BatchMode ? tessaly::StringGrid() : ws_.MainGrid;
  const std::string fileBefore = ws_.CurrentFileName;
  struct MarkChanges {
    tessaly::Workspace& ws;
    AnalysisHost& host;
    const tessaly::StringGrid& before;
    const std::string& fileBefore;
    ~MarkChanges() {
      if (ws.BatchMode)
        return;
      const bool renamed = ws.CurrentFileName != fileBefore;
      if (renamed || !(ws.MainGrid == before))
        host.TookAnalysedMap(renamed);
    }
  } markChanges{ws_, host_, before, fileBefore};
  window->hide();
  entry.options->ExecModal();
  window->show();
  // The dialog stored its settings in its session; Run also starts the batch loop.
  if (ws_.RunRequested)
    ws_.KeepRunning = true;
  // A run lets events through; the commands wait until it ends, so that no file is opened,
  // no grid resized and no second run started under the running one.
  const CommandStates held = HoldCommands();
  struct Release {
    const CommandStates& states;
    ~Release() { ReleaseCommands(states); }
  } release{held};
  if (ws_.KeepRunning && !ws_.BatchMode) {
    RunOnce(entry.runner);
    if (entry.showOptionsAfterRun)
      entry.options->ShowModeless();
    return;
  }
  host_.TakeBatchList();
  const bool batch = ws_.KeepRunning;
  bool finished = false;
  if (ws_.KeepRunning && entry.worker && host_.ParallelRuns() > 1 &&
      RunBatchInParallel(entry, finished)) {
    EndBatch(finished);
    window->show();
    return;
  }
  BoxMessages messages(window);
  finished = tessaly::RunBatchLoop(
      ws_, messages, [&] { RunOnce(entry.runner); },
      [&](bool loaded) { host_.BatchFileLoaded(loaded); });
  if (batch)
    EndBatch(finished);
  window->show();
}

} // namespace tessaly::gui
