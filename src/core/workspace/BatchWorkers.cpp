/*
 * Takes what worker processes wrote into the workspace of the batch that started them. The first
 * TakeBatchWorkerTurn reads a worker's summary, CSV and file list from disk and hands them to the
 * second, which shows the messages, adds the rows, moves the files and saves the summary, in that
 * order. A result of true means the batch goes on.
 */
#include "core/workspace/BatchWorkers.h"

#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/OutputFile.h"
#include "core/workspace/BatchCsv.h"
#include "core/workspace/MatrixEditing.h"

#include <algorithm>

namespace tessaly {

namespace {

// An empty entry ends the list: "a", "b", "", "c" gives two names. The list text and the count
// both come from here, so they agree.
std::vector<std::string> ListedNames(const std::vector<std::string>& batchList) {
  const auto end = std::find(batchList.begin(), batchList.end(), std::string());
  return {batchList.begin(), end};
}

} // namespace

bool WorkerFiles(const std::filesystem::path& workerFolder,
                 std::vector<std::filesystem::path>& files) {
  std::error_code ec;
  files.clear();
  // The worker's own BatchSummary.txt is left out because the output folder gets the batch's
  // summary under that name.
  for (const auto& entry : std::filesystem::directory_iterator(workerFolder, ec))
    if (entry.is_regular_file(ec) && entry.path().filename() != "BatchSummary.txt")
      files.push_back(entry.path());
  // Directory iteration has no set order; sorting fixes the order of the moves.
  std::sort(files.begin(), files.end());
  return !ec;
}

bool MoveWorkerFiles(const std::vector<std::filesystem::path>& files,
                     const std::filesystem::path& outputFolder) {
  // Stops at the first failure; files moved before it stay in the output folder.
  for (const std::filesystem::path& file : files)
    if (!MoveFileAtomically(file, outputFolder / file.filename()))
      return false;
  return true;
}

std::string BatchListFileText(const std::vector<std::string>& batchList,
                              const std::string& folder) {
  // BatchFilePath takes the folder from a workspace, so a temporary one carries it and the batch's
  // own is not needed.
  Workspace where;
  where.WorkDirectory = folder;
  std::string text;
  for (const std::string& name : ListedNames(batchList))
    text += BatchFilePath(where, name) + "\n";
  return text;
}

std::size_t BatchListFileCount(const std::vector<std::string>& batchList) {
  return ListedNames(batchList).size();
}

std::array<std::string, 4> SplitBatchRowLine(const std::string& line) {
  std::array<std::string, 4> cells;
  std::string rest = line;
  // Cut from the right, since only the file name may hold blanks: "my file.txt 1.5 0.9 0.1" gives
  // "0.1", "0.9" and "1.5", then leaves "my file.txt" for cell 0.
  for (int cell = 3; cell >= 1; --cell) {
    const auto blank = rest.rfind(' ');
    // A line with too few parts fills the last cells and leaves the first ones empty: "a 1" ends
    // as "", "", "a", "1".
    if (blank == std::string::npos) {
      cells[cell] = rest;
      rest.clear();
      continue;
    }
    cells[cell] = rest.substr(blank + 1);
    rest.erase(blank);
  }
  cells[0] = rest;
  return cells;
}

bool TakeBatchWorkerTurn(Workspace& ws, const std::string& errorText,
                         const std::filesystem::path& workerFolder,
                         const std::filesystem::path& workerSummary,
                         const std::filesystem::path& outputFolder, Messages& messages) {
  std::string summary;
  std::error_code ec;
  // A worker leaves its --out alone when its file ended the batch.
  const bool wentOn = std::filesystem::exists(workerSummary, ec) &&
                      ReadFileBytes(workerSummary, summary) == FileReadStatus::Ok;
  std::vector<std::string> rows = TextLines(summary);
  if (!rows.empty())
    rows.erase(rows.begin()); // the title line
  std::vector<std::filesystem::path> files;
  // The folder is listed only when there are rows, because without them the other overload moves
  // nothing.
  if (wentOn && !rows.empty() && !WorkerFiles(workerFolder, files))
    files = {workerFolder / "(unreadable)"}; // moving it fails, as the folder did
  std::string csv;
  // The status is not tested, so a missing CSV does not stop the turn.
  if (wentOn)
    ReadFileBytes(WorkerCsvSummaryPath(workerSummary.string()), csv);
  return TakeBatchWorkerTurn(ws, errorText, files, rows, wentOn, outputFolder, messages, true,
                             TextLines(csv));
}

bool TakeBatchWorkerTurn(Workspace& ws, const std::string& errorText,
                         const std::vector<std::filesystem::path>& workerFiles,
                         const std::vector<std::string>& rowLines, bool wentOn,
                         const std::filesystem::path& outputFolder, Messages& messages,
                         bool saveSummary, const std::vector<std::string>& csvLines) {
  // Shown before wentOn is tested, so the messages of a worker that ended the batch still appear.
  for (const std::string& line : TextLines(errorText))
    messages.Show(line);
  if (!wentOn)
    return false;
  // These lines must come without the title line, which would otherwise be added as a row.
  for (const std::string& line : rowLines) {
    const auto cells = SplitBatchRowLine(line);
    BuildBatchSummaryFile(ws, cells[0], cells[1], cells[2], cells[3]);
  }
  if (!csvLines.empty()) {
    // The first CSV taken supplies the header. The first line of each later one is skipped, so a
    // header and two rows add two rows.
    if (ws.BatchCsvRows.empty())
      ws.BatchCsvHeader = csvLines.front();
    ws.BatchCsvRows.insert(ws.BatchCsvRows.end(), csvLines.begin() + 1, csvLines.end());
  }
  if (rowLines.empty())
    return true; // the file gave no row and the batch goes on, as the sequential loop does
  // Moved before the summary is saved, so a failed move returns without writing a summary that
  // lists this file.
  if (!MoveWorkerFiles(workerFiles, outputFolder)) {
    BatchFileMessages named(ws, messages); // as the file's own run names them
    named.Show(MessageKind::LostData, "Error saving batch summary...Aborting.");
    named.Show(MessageKind::RunStopped, "Batch processing error.");
    return false;
  }
  // With saveSummary false the rows stay in the workspace until the summary is saved separately.
  return !saveSummary || SaveWorkerBatchSummary(ws, outputFolder, messages);
}

bool SaveWorkerBatchSummary(Workspace& ws, const std::filesystem::path& outputFolder,
                            Messages& messages) {
  // Writes the whole grid, not just the new rows. The CSV follows only if asked for and only after
  // the text summary was saved.
  if (SaveGridToFile(ws.BatchGrid, outputFolder / "BatchSummary.txt", messages) &&
      (!ws.BatchCsvBeside ||
       WriteFileAtomically(outputFolder / "BatchSummary.csv", BatchCsvText(ws)))) {
    // Recorded only once every requested file is written.
    ws.BatchSummaryFile = FullPath((outputFolder / "BatchSummary.txt").string());
    return true;
  }
  BatchFileMessages named(ws, messages);
  named.Show(MessageKind::LostData, "Error saving batch summary...Aborting.");
  named.Show(MessageKind::RunStopped, "Batch processing error.");
  return false;
}

} // namespace tessaly
