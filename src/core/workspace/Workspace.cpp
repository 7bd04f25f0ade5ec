/*
 * Fills the shared Workspace from data files and drives a batch over it. Opening a file tries the
 * raster reader first and goes on to the text reader when the file is not GIS data; a grid that is
 * taken replaces MainGrid and its georeference together. In a batch, RunBatchLoop sets
 * CurrentFileName, loads that file and calls the analysis; a completed analysis ends in
 * EndCompletedRun, which adds a summary row and writes the output files again. KeepRunning and
 * AbortRequested are how these steps stop the loop, so both must be set before it starts, as
 * BeginBatchRun does.
 */
#include "core/workspace/Workspace.h"

#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/Limits.h"
#include "core/toolkit/NumberText.h"
#include "core/toolkit/OutputFile.h"
#include "core/toolkit/Progress.h"
#include "core/toolkit/ReportBlocks.h"
#include "core/workspace/BatchFiles.h"
#include "gis/FileSniff.h"

#include <algorithm>

namespace tessaly {

void BatchFileMessages::Tell(const Message& message) {
  if (!ws_.BatchMode) {
    messages_.Tell(message);
    return;
  }
  const std::string text = ShownText(message);
  const std::string name = FileNamePart(ws_.CurrentFileName);
  // An empty CurrentFileName is ruled out first, because rfind of an empty string at 0 matches
  // every text and would count each as named. With "/data/map1.txt" current, both "/data/map1.txt:
  // Error opening file." and "map1.txt: Row and Column counts incorrect." pass unchanged.
  const bool alreadyNamed =
      (!ws_.CurrentFileName.empty() && text.rfind(ws_.CurrentFileName, 0) == 0) ||
      text.rfind(name + ": ", 0) == 0;
  if (alreadyNamed) {
    messages_.Tell(message);
    return;
  }
  // The batch's name leads the text shown; a message about the batch's file needs no other.
  Message atFile = message;
  atFile.batchFile = name;
  if (message.file == ws_.CurrentFileName || FileNamePart(message.file) == name)
    atFile.file.clear();
  messages_.Tell(atFile);
}

void MakeNewMatrix(StringGrid& grid) {
  grid = StringGrid(6, 6);
  // SetCell takes the column first, so the species titles run down column 0 and the site titles
  // along row 0. The pass with i = 0 writes "species0" and then "site0" into the corner, which the
  // later SetCell(0, 0) replaces.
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

namespace {

// The most cells a raster opened into the main grid may have: that of the largest map read
// from text.
constexpr long long kMaxRasterCells = 4 * kCellLimit;

// A raster into the main grid (its georeference kept), read aside as every open is: NotGis
// for a text file, Refused (shown) for a raster that cannot be read, Read otherwise. A grid
// of fewer than 2 rows or columns is not taken: `badCounts` tells, and `countsText` is shown.
GisReadStatus OpenRaster(Workspace& ws, const std::filesystem::path& path, Messages& messages,
                         bool& badCounts, const std::string& countsText) {
  StringGrid raster;
  MapGeoreference georeference;
  std::string refusal;
  const GisReadStatus status = ReadRasterMap(path, kMaxRasterCells, raster, georeference, refusal);
  badCounts = false;
  if (status == GisReadStatus::Refused)
    messages.ShowAbout(path.string(), refusal);
  if (status != GisReadStatus::Read)
    return status;
  // Row 0 and column 0 are titles, so fewer than 2 of either leaves no data cell. The status stays
  // Read in that case and `badCounts` alone marks the refusal, so a caller has to test both.
  badCounts = raster.RowCount() < 2 || raster.ColCount() < 2;
  if (badCounts) {
    messages.ShowAbout(path.string(), countsText);
    return status;
  }
  raster.FixedRows = 1;
  raster.FixedCols = 1;
  ws.MainGrid = std::move(raster);
  ws.MainGridGeoreference = std::move(georeference);
  return status;
}

} // namespace

OpenResult OpenDataFile(Workspace& ws, const std::filesystem::path& path, Messages& messages) {
  bool badCounts = false;
  switch (OpenRaster(ws, path, messages, badCounts, "Row and Column counts incorrect.")) {
  case GisReadStatus::Refused:
    return OpenResult::ReadError;
  case GisReadStatus::Read:
    return badCounts ? OpenResult::BadCounts : OpenResult::Opened;
  case GisReadStatus::NotGis:
    break;
  }
  std::string bytes, error;
  const FileReadStatus status = ReadGridFileBytes(path, bytes, {}, kMaxGridCells, &error);
  if (status != FileReadStatus::Ok) {
    messages.ShowAbout(path.string(), ReadFailureMessage(status, error));
    return status == FileReadStatus::Missing ? OpenResult::Missing : OpenResult::ReadError;
  }
  // Read aside: a file refused for its counts must not cost the user the grid they have.
  StringGrid read;
  ReadGridText(bytes, read);
  if (read.RowCount() < 2 || read.ColCount() < 2) {
    messages.ShowAbout(path.string(), "Row and Column counts incorrect.");
    return OpenResult::BadCounts;
  }
  read.FixedRows = 1;
  read.FixedCols = 1;
  ws.MainGrid = std::move(read);
  ws.MainGridGeoreference = MapGeoreference{};
  return OpenResult::Opened;
}

bool OpenBatchFile(Workspace& ws, Messages& messages) {
  bool badCounts = false;
  switch (OpenRaster(ws, ws.CurrentFileName, messages, badCounts,
                     FileNamePart(ws.CurrentFileName) + ": Row and Column counts incorrect.")) {
  case GisReadStatus::Refused:
    ws.KeepRunning = false;
    return false;
  case GisReadStatus::Read:
    ws.KeepRunning = true;
    return !badCounts;
  case GisReadStatus::NotGis:
    break;
  }
  std::string bytes, error;
  const FileReadStatus status =
      ReadGridFileBytes(ws.CurrentFileName, bytes, {}, kMaxGridCells, &error);
  if (status != FileReadStatus::Ok) {
    // The batch names the file it stopped at; a missing or unreadable one reads as the
    // program's own "Error opening file.", a refused one says why.
    const bool refused =
        status == FileReadStatus::TooLarge || status == FileReadStatus::TooManyCells;
    messages.Show(MessageKind::LostData,
                  ws.CurrentFileName + ": " +
                      (refused ? ReadFailureMessage(status, error) : "Error opening file."));
    ws.KeepRunning = false;
    return false;
  }
  // Read aside and taken whole, as read: whatever shows the grid is told once.
  StringGrid grid;
  const GridReadResult read = ReadGridText(bytes, grid);
  ws.KeepRunning = read.SawLine();
  const bool usable = grid.RowCount() >= 2 && grid.ColCount() >= 2;
  if (usable) {
    grid.FixedRows = 1;
    grid.FixedCols = 1;
  }
  ws.MainGrid = std::move(grid);
  ws.MainGridGeoreference = MapGeoreference{};
  if (!usable) {
    messages.Show(FileNamePart(ws.CurrentFileName) + ": Row and Column counts incorrect.");
    return false;
  }
  return true;
}

void BuildBatchSummaryFirstRow(Workspace& ws) {
  // Only widens, and writes only row 0, so EndCompletedRun can call it on every run without losing
  // the rows already collected.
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
  // The summary name and the CSV go with the grid: BatchEndText would otherwise report an earlier
  // batch's file, and the CSV would hold rows the grid no longer has.
  ws.BatchSummaryFile.clear();
  ws.BatchCsvHeader.clear();
  ws.BatchCsvRows.clear();
}

void BuildBatchSummaryFile(Workspace& ws, const std::string& fileName, const std::string& ses,
                           const std::string& lowerTail, const std::string& upperTail) {
  // The row count before growing is the index of the new row: with the title row alone it is 1, so
  // the first file lands in row 1 and the count becomes 2.
  const int row = ws.BatchGrid.RowCount();
  ws.BatchGrid.SetRowCount(row + 1);
  // A line break in a file's name would split its row of "BatchSummary.txt".
  ws.BatchGrid.SetRow(row, {VisibleText(FileNamePart(fileName)), ses, lowerTail, upperTail});
}

// Gives "Summarymap1.txt" for "/data/map1.txt" and "Summarydem.tif.txt" for "dem.tif". The suffix
// is tested after the prefix is added, so even a file named just ".tif" gets ".txt".
std::string BatchReportName(const std::string& file) {
  std::string name = "Summary" + FileNamePart(file);
  if (gis::HasRasterSuffix(name))
    name += ".txt";
  return name;
}

bool SaveBatchSummary(Workspace& ws, const std::vector<std::string>& reportLines,
                      Messages& messages, const std::filesystem::path& folder) {
  const auto reportPath = folder / BatchReportName(ws.CurrentFileName);
  if (!SaveLinesToFile(reportLines, reportPath)) {
    messages.Show(MessageKind::LostData, "Error saving batch summary...Aborting.");
    return false;
  }
  // The whole grid is written again for each file, so a batch that stops later still leaves the
  // rows so far on disk. The CSV is tried only once the text summary is saved, and
  // BatchSummaryFile is set only when every write has succeeded.
  if (!SaveGridToFile(ws.BatchGrid, folder / "BatchSummary.txt", messages) ||
      (ws.BatchCsvBeside && !WriteFileAtomically(folder / "BatchSummary.csv", BatchCsvText(ws)))) {
    messages.Show(MessageKind::LostData, "Error saving batch summary...Aborting.");
    return false;
  }
  ws.BatchSummaryFile = FullPath((folder / "BatchSummary.txt").string());
  return true;
}

RunEnding EndCompletedRun(Workspace& ws, const std::vector<std::string>& reportLines,
                          const StatisticSummary& main, Messages& messages, RunControl& control,
                          const std::filesystem::path& folder,
                          const std::vector<ObservedValue>& observed) {
  ShowOverflow(reportLines, messages);
  BuildBatchSummaryFirstRow(ws);
  // The row goes in before the save below, so the summary written for this file includes it. Runs
  // outside batch mode add a row too.
  BuildBatchSummaryFile(ws, ws.CurrentFileName, FormatF(main.ses, kDataPoint),
                        FormatF(main.tails.pLower, kDataPoint),
                        FormatF(main.tails.pUpper, kDataPoint));
  AddBatchCsvRow(ws, ws.CurrentFileName, main, observed);
  if (ws.BatchMode && ws.KeepRunning) {
    if (!SaveBatchSummary(ws, reportLines, messages, folder)) {
      control.CloseProgress();
      messages.Show(MessageKind::RunStopped, "Batch processing error.");
      ws.AbortRequested = true;
      return RunEnding::BatchSaveFailed;
    }
    return RunEnding::BatchSaved;
  }
  control.CloseProgress();
  return RunEnding::ShowResults;
}

void SetUpBatch(Workspace& ws, const std::filesystem::path& folder, bool maps) {
  BatchListing listing = ListBatchFolder(folder, maps);
  ws.BatchList = std::move(listing.files);
  ws.BatchSkipped = std::move(listing.skipped);
  ws.WorkDirectory = folder.string();
}

void KeepBatchFiles(Workspace& ws, const std::vector<std::string>& lines) {
  BatchListing listing = DropBatchOutputs(lines);
  ws.BatchList = std::move(listing.files);
  // BatchList is replaced but BatchSkipped grows, and the search keeps a name already there from
  // being listed twice when the same list is kept again.
  for (std::string& name : listing.skipped)
    if (std::find(ws.BatchSkipped.begin(), ws.BatchSkipped.end(), name) == ws.BatchSkipped.end())
      ws.BatchSkipped.push_back(std::move(name));
}

void BeginBatchRun(Workspace& ws, const std::filesystem::path& folder, bool maps) {
  const BatchListing listing = ListBatchFolder(folder, maps);
  ws.BatchList.clear();
  for (const std::string& name : listing.files)
    ws.BatchList.push_back((folder / name).string());
  ws.BatchSkipped = listing.skipped;
  ClearBatchGrid(ws);
  ws.BatchMode = true;
  ws.BatchIndex = 0;
  ws.AbortRequested = false;
  // RunBatchLoop tests KeepRunning before it touches the list, so a value left false by the last
  // batch would end the new one at once.
  ws.KeepRunning = true;
}

// With two files, indexes 0 and 1 are loaded and the third pass finds 2 >= 2 and returns true. An
// abort during the second file gives false although no file is left, because the loop test fails
// first. An empty list returns true without loading.
bool RunBatchLoop(Workspace& ws, Messages& messages, const std::function<void()>& runAnalysis,
                  const std::function<void(bool loaded)>& onLoaded) {
  while (ws.KeepRunning && !ws.AbortRequested) {
    const auto index = static_cast<std::size_t>(ws.BatchIndex);
    if (ws.BatchIndex < 0 || index >= ws.BatchList.size() || ws.BatchList[index].empty()) {
      ws.KeepRunning = false;
      return true;
    }
    ws.CurrentFileName = BatchFilePath(ws, ws.BatchList[index]);
    BatchFileMessages named(ws, messages);
    const bool loaded = OpenBatchFile(ws, named);
    if (onLoaded)
      onLoaded(loaded);
    // Advanced before the analysis, so while that runs BatchIndex already points at the next line
    // and CurrentFileName holds the present one.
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

std::string BatchFilePath(const Workspace& ws, const std::string& line) {
  if (ws.WorkDirectory.empty())
    return FullPath(line);
  // Joining with `/` keeps an absolute line as it is: in "/data", "a.txt" becomes "/data/a.txt"
  // while "/other/b.txt" stays.
  return FullPath((std::filesystem::path(ws.WorkDirectory) / line).string());
}

std::string BatchEndText(const Workspace& ws, bool finished) {
  const int analysed = std::max(ws.BatchGrid.RowCount() - 1, 0);
  // A file that stopped the batch has named itself in its own message.
  std::string text = finished ? "Batch finished: " : "Batch stopped: ";
  text += std::to_string(analysed) + (analysed == 1 ? " file" : " files") + " analysed.";
  if (!ws.BatchSummaryFile.empty())
    text += " The batch summary is in " + ws.BatchSummaryFile + ".";
  else
    text += " No batch summary was written.";
  if (const std::string skipped = SkippedFilesText(ws.BatchSkipped); !skipped.empty())
    text += "\n" + skipped;
  return text;
}

std::string FileNamePart(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FullPath(const std::string& name) {
  // The file need not exist: the name is resolved against the current directory, and "." and ".."
  // are folded as text, without following links. If resolving fails, the name comes back
  // unchanged.
  std::error_code ec;
  auto absolute = std::filesystem::absolute(name, ec);
  if (ec)
    return name;
  return absolute.lexically_normal().string();
}

} // namespace tessaly
