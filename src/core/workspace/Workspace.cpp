#include "core/workspace/Workspace.h"

#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/Progress.h"
#include "core/toolkit/ReportBlocks.h"

namespace tessaly {

void MakeNewMatrix(StringGrid& grid) {
  grid = StringGrid(6, 6);
  for (int i = 0; i <= 5; ++i) {
    grid.SetCell(0, i, "species" + std::to_string(i));
    grid.SetCell(i, 0, "site" + std::to_string(i));
  }
  for (int r = 1; r <= 5; ++r)
    for (int c = 1; c <= 5; ++c)
      grid.SetCell(c, r, "0");
  grid.SetCell(0, 0, "species");
  grid.FixedRows = 1;
  grid.FixedCols = 1;
}

OpenResult OpenDataFile(Workspace& ws, const std::filesystem::path& path, Messages& messages) {
  std::string bytes, error;
  const FileReadStatus status = ReadGridFileBytes(path, bytes, {}, kMaxGridCells, &error);
  if (status != FileReadStatus::Ok) {
    messages.Show(ReadFailureMessage(status, error));
    return status == FileReadStatus::Missing ? OpenResult::Missing : OpenResult::ReadError;
  }
  // Read aside: a file refused for its counts must not cost the user the grid they have.
  StringGrid read;
  ReadGridText(bytes, read);
  if (read.RowCount() < 2 || read.ColCount() < 2) {
    messages.Show("Row and Column counts incorrect.");
    return OpenResult::BadCounts;
  }
  read.FixedRows = 1;
  read.FixedCols = 1;
  ws.MainGrid = std::move(read);
  return OpenResult::Opened;
}

bool OpenBatchFile(Workspace& ws, Messages& messages) {
  std::string bytes, error;
  const FileReadStatus status =
      ReadGridFileBytes(ws.CurrentFileName, bytes, {}, kMaxGridCells, &error);
  if (status != FileReadStatus::Ok) {
    // The batch names the file it stopped at; a missing or unreadable one reads as the
    // program's own "Error opening file.", a refused one says why.
    const bool refused =
        status == FileReadStatus::TooLarge || status == FileReadStatus::TooManyCells;
    messages.Show(ws.CurrentFileName + ": " +
                  (refused ? ReadFailureMessage(status, error) : "Error opening file."));
    ws.KeepRunning = false;
    return false;
  }
  const GridReadResult read = ReadGridText(bytes, ws.MainGrid);
  ws.KeepRunning = read.sawLineEnd;
  if (ws.MainGrid.RowCount() < 2 || ws.MainGrid.ColCount() < 2) {
    messages.Show("Row and Column counts incorrect.");
    return false;
  }
  ws.MainGrid.FixedRows = 1;
  ws.MainGrid.FixedCols = 1;
  return true;
}

void BuildBatchSummaryFirstRow(Workspace& ws) {
  if (ws.BatchGrid.ColCount() < 4)
    ws.BatchGrid.SetColCount(4);
  ws.BatchGrid.SetCell(0, 0, "FileName");
  ws.BatchGrid.SetCell(1, 0, "Standard-Effect");
  ws.BatchGrid.SetCell(2, 0, "LowerTailP");
  ws.BatchGrid.SetCell(3, 0, "UpperTailP");
}

void ClearBatchGrid(Workspace& ws) {
  ws.BatchGrid = StringGrid(4, 1);
  BuildBatchSummaryFirstRow(ws);
}

void BuildBatchSummaryFile(Workspace& ws, const std::string& fileName, const std::string& ses,
                           const std::string& lowerTail, const std::string& upperTail) {
  const int row = ws.BatchGrid.RowCount();
  ws.BatchGrid.SetRowCount(row + 1);
  // A line break in a file's name would split its row of "BatchSummary.txt".
  ws.BatchGrid.SetRow(row, {VisibleText(FileNamePart(fileName)), ses, lowerTail, upperTail});
}

bool SaveBatchSummary(Workspace& ws, const std::vector<std::string>& reportLines,
                      Messages& messages, const std::filesystem::path& folder) {
  const auto reportPath = folder / ("Summary" + FileNamePart(ws.CurrentFileName));
  if (!SaveLinesToFile(reportLines, reportPath)) {
    messages.Show("Error saving batch summary...Aborting.");
    return false;
  }
  if (!SaveGridToFile(ws.BatchGrid, folder / "BatchSummary.txt", messages)) {
    messages.Show("Error saving batch summary...Aborting.");
    return false;
  }
  return true;
}

RunEnding EndCompletedRun(Workspace& ws, const std::vector<std::string>& reportLines,
                          const std::string& ses, const std::string& lowerTail,
                          const std::string& upperTail, Messages& messages, RunControl& control,
                          const std::filesystem::path& folder) {
  ShowOverflow(reportLines, messages);
  BuildBatchSummaryFirstRow(ws);
  BuildBatchSummaryFile(ws, ws.CurrentFileName, ses, lowerTail, upperTail);
  if (ws.BatchMode && ws.KeepRunning) {
    if (!SaveBatchSummary(ws, reportLines, messages, folder)) {
      control.CloseProgress();
      messages.Show("Batch processing error.");
      ws.AbortRequested = true;
      return RunEnding::BatchSaveFailed;
    }
    return RunEnding::BatchSaved;
  }
  control.CloseProgress();
  return RunEnding::ShowResults;
}

void SetUpBatch(Workspace& ws, const std::filesystem::path& folder) {
  ws.BatchList = ListTxtFiles(folder);
  ws.WorkDirectory = folder.string();
}

void BeginBatchRun(Workspace& ws, const std::filesystem::path& folder) {
  ws.BatchList.clear();
  for (const std::string& name : ListTxtFiles(folder))
    ws.BatchList.push_back((folder / name).string());
  ClearBatchGrid(ws);
  ws.BatchMode = true;
  ws.BatchIndex = 0;
  ws.AbortRequested = false;
  ws.KeepRunning = true;
}

bool RunBatchLoop(Workspace& ws, Messages& messages, const std::function<void()>& runAnalysis,
                  const std::function<void(bool loaded)>& onLoaded) {
  while (ws.KeepRunning && !ws.AbortRequested) {
    const auto index = static_cast<std::size_t>(ws.BatchIndex);
    if (ws.BatchIndex < 0 || index >= ws.BatchList.size() || ws.BatchList[index].empty()) {
      ws.KeepRunning = false;
      return true;
    }
    ws.CurrentFileName = FullPath(ws.BatchList[index]);
    const bool loaded = OpenBatchFile(ws, messages);
    if (onLoaded)
      onLoaded(loaded);
    ++ws.BatchIndex;
    if (ws.KeepRunning)
      runAnalysis();
  }
  return false;
}

void StartSimulations(Workspace& ws, RunControl& control, const std::string& modelName,
                      std::int32_t iterations, const std::function<void()>& onStarted) {
  control.StartProgress(modelName, iterations, MatrixSizeText(ws.MainGrid));
  control.SetCaption("Simulating..." + FileNamePart(ws.CurrentFileName));
  control.PollStep();
  ws.AbortRequested = false;
  if (onStarted)
    onStarted();
}

std::string FileNamePart(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FullPath(const std::string& name) {
  std::error_code ec;
  auto absolute = std::filesystem::absolute(name, ec);
  if (ec)
    return name;
  return absolute.lexically_normal().string();
}

} // namespace tessaly
