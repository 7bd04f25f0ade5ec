#pragma once
// A batch analysed by several processes at a time: each file of the list is analysed by a
// worker (tessaly-cli, one file each, in a folder of its own), and the worker's outputs are
// taken into the batch in list order, so that the files, the summary grid and the messages
// end exactly as the sequential batch leaves them.
#include "core/toolkit/Messages.h"
#include "core/workspace/Workspace.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace tessaly {

// What a worker of one analysis runs: the command line analysing a batch file exactly as the
// session's own Run would. The batch options (--batch-list, --batch-task, --out) are added per
// worker. `refusal` says why the session cannot be analysed apart (its input differs from what
// its files give); the files are then analysed one at a time.
struct BatchWorkerCommand {
  std::vector<std::string> arguments;
  std::string refusal;
};

// The files of the batch list as a worker's --batch-list reads them: the lines up to the
// first empty one, each made a full path (against `folder`, the batch folder, or the current
// directory when it is empty), one a line.
std::string BatchListFileText(const std::vector<std::string>& batchList,
                              const std::string& folder = {});
// The number of files the batch list names (its lines up to the first empty one).
std::size_t BatchListFileCount(const std::vector<std::string>& batchList);

// A summary row line as the grid writer wrote it: the file name (which may hold blanks) and
// the three numbers.
std::array<std::string, 4> SplitBatchRowLine(const std::string& line);

// The turn of one file, after its worker ended: its messages are shown (`errorText`, one a
// line, as the worker printed them), its output files move from `workerFolder` into
// `outputFolder` (any "BatchSummary.txt" there excepted), the rows of `workerSummary` (the
// worker's --out) join the summary grid and "BatchSummary.txt" is rewritten with the grid.
// False when the batch ends with this file: the worker wrote no summary (the file stopped the
// batch, as a missing file does) or an output could not be saved ("Error saving batch
// summary...Aborting." then "Batch processing error.", as the analyses say it, after the name of
// CurrentFileName as BatchFileMessages gives it).
bool TakeBatchWorkerTurn(Workspace& ws, const std::string& errorText,
                         const std::filesystem::path& workerFolder,
                         const std::filesystem::path& workerSummary,
                         const std::filesystem::path& outputFolder, Messages& messages);
// The same turn with the worker's summary rows given (its lines after the title line), its CSV
// summary's lines (the header first; none when it wrote none), whether
// the batch went on after the file, and the files that turn moves into place. "BatchSummary.txt"
// is rewritten only when `saveSummary`: a caller taking several turns at once saves it after the
// last of them with SaveWorkerBatchSummary.
bool TakeBatchWorkerTurn(Workspace& ws, const std::string& errorText,
                         const std::vector<std::filesystem::path>& workerFiles,
                         const std::vector<std::string>& rowLines, bool wentOn,
                         const std::filesystem::path& outputFolder, Messages& messages,
                         bool saveSummary, const std::vector<std::string>& csvLines = {});
// The files a worker wrote into `workerFolder` (its reports, its "Sim" files; its own
// "BatchSummary.txt" holds only its rows and is not one of them), in name order. False when the
// folder cannot be read.
bool WorkerFiles(const std::filesystem::path& workerFolder,
                 std::vector<std::filesystem::path>& files);
// Moves each file into `outputFolder` under its name, as the sequential batch writes it there
// (MoveFileAtomically); false at the first that cannot be moved.
bool MoveWorkerFiles(const std::vector<std::filesystem::path>& files,
                     const std::filesystem::path& outputFolder);
// Writes the summary grid to "BatchSummary.txt" in `outputFolder`; on failure the messages of
// a failed batch save ("Error saving batch summary...Aborting.", "Batch processing error.",
// named as above).
bool SaveWorkerBatchSummary(Workspace& ws, const std::filesystem::path& outputFolder,
                            Messages& messages);

} // namespace tessaly
