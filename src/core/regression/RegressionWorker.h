#pragma once
// The regression analysed by a worker process: its settings as tessaly-cli arguments.
#include "core/regression/RegressionRun.h"
#include "core/workspace/BatchWorkers.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tessaly {

// "regression" and the options that give these settings, the columns named by the titles of
// `columnsFile` (a data matrix, as --data of a batch only names the columns).
std::vector<std::string> RegressionArguments(const RegressionSettings& settings,
                                             const std::string& columnsFile);

// The worker of the session's batch: writes the column titles into "columns.txt" of
// `scratchFolder` and checks that what the command line reads back selects the same columns
// under the same titles; a refusal when it would not (a title a data file cannot hold).
BatchWorkerCommand RegressionBatchWorker(const RegressionSession& session,
                                         const std::filesystem::path& scratchFolder);

} // namespace tessaly
