#include "core/workspace/BatchWorkers.h"

#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/OutputFile.h"
#include "core/workspace/MatrixEditing.h"

#include <algorithm>

namespace tessaly {

namespace {

std::vector<std::string> ListedNames(const std::vector<std::string>& batchList) {
  const auto end = std::find(batchList.begin(), batchList.end(), std::string());
  return {batchList.begin(), end};
}

// Moves the worker's files (its report, its "Sim" files) to where the sequential batch writes
// them. The worker's own "BatchSummary.txt" holds its row only; the batch's is written after.
bool MoveWorkerFiles(const std::filesystem::path& workerFolder,
                     const std::filesystem::path& outputFolder) {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(workerFolder, ec))
    if (entry.is_regular_file(ec) && entry.path().filename() != "BatchSummary.txt")
      files.push_back(entry.path());
  if (ec)
    return false;
  std::sort(files.begin(), files.end());
  for (const std::filesystem::path& file : files) {
    std::string bytes;
    if (ReadFileBytes(file, bytes) != FileReadStatus::Ok ||
        !WriteFileAtomically(outputFolder / file.filename(), bytes))
      return false;
    std::filesystem::remove(file, ec);
  }
  return true;
}

} // namespace

std::string BatchListFileText(const std::vector<std::string>& batchList,
                              const std::string& folder) {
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
  for (int cell = 3; cell >= 1; --cell) {
    const auto blank = rest.rfind(' ');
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
  for (const std::string& line : TextLines(errorText))
    messages.Show(line);
  std::string summary;
  std::error_code ec;
  // A worker leaves its --out alone when its file ended the batch.
  if (!std::filesystem::exists(workerSummary, ec) ||
      ReadFileBytes(workerSummary, summary) != FileReadStatus::Ok)
    return false;
  const std::vector<std::string> lines = TextLines(summary);
  for (std::size_t row = 1; row < lines.size(); ++row) {
    const auto cells = SplitBatchRowLine(lines[row]);
    BuildBatchSummaryFile(ws, cells[0], cells[1], cells[2], cells[3]);
  }
  if (lines.size() < 2)
    return true; // the file gave no row and the batch goes on, as the sequential loop does
  if (!MoveWorkerFiles(workerFolder, outputFolder) ||
      !SaveGridToFile(ws.BatchGrid, outputFolder / "BatchSummary.txt", messages)) {
    messages.Show("Error saving batch summary...Aborting.");
    messages.Show("Batch processing error.");
    return false;
  }
  ws.BatchSummaryFile = FullPath((outputFolder / "BatchSummary.txt").string());
  return true;
}

} // namespace tessaly
