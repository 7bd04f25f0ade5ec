#pragma once
// The desktop's batch over several processes: each listed file is analysed by a worker
// (tessaly-cli, started with an argument list, never through a shell), at most `runs` at a
// time, and the workers' outputs are taken in list order, so the files, the summary grid and
// the messages are those of the sequential batch. Core's ParallelBatchScheduler schedules the
// workers; this side tells them their file and takes their turns.
#include "core/toolkit/Messages.h"
#include "core/workspace/Workspace.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tessaly::gui {

class TParallelProgress;

struct ParallelBatchSetup {
  QString program;                    // tessaly-cli
  std::vector<std::string> arguments; // the analysis and its options (BatchWorkerCommand)
  int runs = 2;                       // workers at a time
  QString modelName;                  // the progress window's model line
  // Where the analysis writes a file's outputs (Summary, "Sim" and "BatchSummary.txt"); the
  // current folder when empty.
  std::function<std::filesystem::path(const std::string& file)> outputFolder;
};

// Runs the files of ws.BatchList (up to its first empty line) as the batch loop would. The window
// stays responsive; Abort in `progress` kills the workers at once and ends the batch as an aborted
// batch ends (the files whose turn had not come get no row). `onTurn` is told after each file's
// turn (the main window refreshes its grid there). Returns true when the list ran to its end, false
// when the batch stopped, like RunBatchLoop.
bool RunParallelBatch(tessaly::Workspace& ws, const ParallelBatchSetup& setup,
                      TParallelProgress& progress, tessaly::Messages& messages,
                      const std::function<void()>& onTurn = {});

} // namespace tessaly::gui
