#pragma once
// The workspace the main window, the batch loop and the progress display share: the current
// data matrix with its titles, the file it came from, and the flags through which options
// dialogs, runs, the progress display and the batch loop talk to each other. An analysis's
// own settings live in its session, not here.
#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/GisGrid.h"
#include "core/toolkit/Messages.h"
#include "core/toolkit/ReportBlocks.h"
#include "core/toolkit/RunControl.h"
#include "core/toolkit/StringGrid.h"
#include "core/workspace/BatchCsv.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tessaly {

struct Workspace {
  // Row 0 the column titles, column 0 the row titles; the matrix proper from (1, 1).
  StringGrid MainGrid{6, 6};
  // The place of the main grid when it was read from a raster (GeoTIFF, ESRI ASCII grid);
  // empty for a text file. Valid while it Fits the grid.
  MapGeoreference MainGridGeoreference;
  std::string CurrentFileName = "Untitled.txt";
  std::string HomeDirectory;
  std::string WorkDirectory;

  bool RunRequested = false;
  bool KeepRunning = false;
  bool BatchMode = false;
  std::int32_t BatchIndex = 0;
  bool AbortRequested = false;

  // Batch processing: the file list (one name a line, as the user may edit it; a name
  // without a folder is taken in WorkDirectory, the batch folder) and the summary grid of
  // four columns.
  std::vector<std::string> BatchList;
  StringGrid BatchGrid{4, 1};
  // The files the list left out because an earlier batch wrote them.
  std::vector<std::string> BatchSkipped;
  // The full name of the "BatchSummary.txt" the current batch wrote last (empty before).
  std::string BatchSummaryFile;
  // The same rows as CSV (BatchCsv.h): its header and one line per row of BatchGrid. The
  // desktop writes them to "BatchSummary.csv" beside "BatchSummary.txt" (BatchCsvBeside).
  std::string BatchCsvHeader;
  std::vector<std::string> BatchCsvRows;
  bool BatchCsvBeside = false;
};

// The messages of a batch name the file they are about: in batch mode each text is shown
// after the file-name part of CurrentFileName and ": ", unless it starts with the file's
// name already. Outside batch mode the texts pass unchanged.
class BatchFileMessages : public Messages {
public:
  BatchFileMessages(const Workspace& ws, Messages& messages) : ws_(ws), messages_(messages) {}
  void Tell(const Message& message) override;

private:
  const Workspace& ws_;
  Messages& messages_;
};

// The 5 x 5 matrix of zeros titled "site1".."site5" and "species1".."species5".
void MakeNewMatrix(StringGrid& grid);

enum class OpenResult { Opened, Missing, BadCounts, ReadError };

// Open: reads the file into the main grid: a data-matrix text, or a single-band raster whose
// cells become the grid's one to one (its georeference kept in MainGridGeoreference; a
// raster that cannot be read shows why and is a ReadError). Only a file that opens changes
// the grid: Missing
// shows "Error opening file."; fewer than 2 rows or columns shows "Row and Column counts
// incorrect."; ReadError shows the system's error text, TooLargeMessage() for a file that
// would give more than kMaxGridCells cells, or FileTooLargeMessage() for one of more than
// kMaxFileBytes bytes. Each leaves the grid as it was.
OpenResult OpenDataFile(Workspace& ws, const std::filesystem::path& path, Messages& messages);

// The batch loader: loads CurrentFileName into the main grid (a raster as Open reads one; a
// refused raster shows the file's name and why, and clears KeepRunning). A missing file shows
// the name + ": Error opening file." and clears KeepRunning; so does an empty file (no line
// at all: KeepRunning is the first-line-done mark), and so does a file too large to load
// (name + ": " + TooLargeMessage() or FileTooLargeMessage()). Returns true when the grid has at
// least 2 rows and 2 columns; otherwise shows the file's name + ": Row and Column counts
// incorrect.".
bool OpenBatchFile(Workspace& ws, Messages& messages);

void BuildBatchSummaryFirstRow(Workspace& ws);
// The summary grid back to its title row; BatchSummaryFile forgotten.
void ClearBatchGrid(Workspace& ws);
void BuildBatchSummaryFile(Workspace& ws, const std::string& fileName, const std::string& ses,
                           const std::string& lowerTail, const std::string& upperTail);
// The name of the report a batch writes on `file`: "Summary" + its file-name part (+ ".txt"
// after a raster's name, so that a text report never carries a raster's suffix).
std::string BatchReportName(const std::string& file);
// Writes the report to BatchReportName(CurrentFileName) and the summary grid to
// "BatchSummary.txt", both in `folder` (BatchSummaryFile names it), and with BatchCsvBeside its
// CSV to "BatchSummary.csv" there. On failure shows "Error saving batch summary...Aborting." and
// returns false.
bool SaveBatchSummary(Workspace& ws, const std::vector<std::string>& reportLines,
                      Messages& messages, const std::filesystem::path& folder = ".");
// How a completed run over the main grid ends.
enum class RunEnding {
  ShowResults,     // outside batch mode: the progress display is closed for the results
  BatchSaved,      // in batch mode: the report and the batch summary are written
  BatchSaveFailed, // in batch mode, but they could not be written ("Batch processing error."
                   // shown, AbortRequested set)
};
// The end every completed analysis shares: its row of the batch summary grid (the SES and
// the tails of its main statistic in the format F with the point, as every grid cell holds
// its numbers) and of its CSV (with the `observed` value of each statistic), then in batch
// mode the report and the batch summary saved into `folder`, otherwise the progress display
// closed.
RunEnding EndCompletedRun(Workspace& ws, const std::vector<std::string>& reportLines,
                          const StatisticSummary& main, Messages& messages, RunControl& control,
                          const std::filesystem::path& folder,
                          const std::vector<ObservedValue>& observed = {});
// Lists the "*.txt" entries of `folder` into the batch list, case-insensitive name order (with
// `maps` also its rasters, ListMapFiles, for the analyses of area and range maps), without the
// files an earlier batch wrote (BatchSkipped lists them); `folder` becomes the WorkDirectory
// the names are taken in.
void SetUpBatch(Workspace& ws, const std::filesystem::path& folder, bool maps = false);
// The batch list as the user left it (lines up to the first empty one count), without the
// files an earlier batch wrote, which join BatchSkipped.
void KeepBatchFiles(Workspace& ws, const std::vector<std::string>& lines);
// A batch run over every "*.txt" file of `folder` (listed by path, so the current directory
// may be elsewhere; with `maps` also its rasters) but the outputs of an earlier batch, from
// the first file, with an empty summary grid.
void BeginBatchRun(Workspace& ws, const std::filesystem::path& folder, bool maps = false);
// The full name of a line of the batch list: a name without a folder is taken in
// WorkDirectory (the current directory when that is empty).
std::string BatchFilePath(const Workspace& ws, const std::string& line);

// The batch loop of Analyze: while KeepRunning and not AbortRequested, take line BatchIndex
// of the list (BatchFilePath), make it CurrentFileName, load it and run the analysis. An empty
// line or the end of the list ends the loop. The loader's messages name the file. `onLoaded`
// is told after each load (the desktop updates its caption there). Returns true when the loop
// ran to the end of the list, false when it stopped (AbortRequested, or a file that cleared
// KeepRunning).
bool RunBatchLoop(Workspace& ws, Messages& messages, const std::function<void()>& runAnalysis,
                  const std::function<void(bool loaded)>& onLoaded = {});

// The start of the simulations of a run over the main grid: the progress display with the
// model name, the iteration count and the matrix size, the caption "Simulating..." and the
// file's name, one poll so the display shows, AbortRequested cleared, then `onStarted` (the
// desktop stamps its start time there).
void StartSimulations(Workspace& ws, RunControl& control, const std::string& modelName,
                      std::int32_t iterations, const std::function<void()>& onStarted);

// The one message that ends a desktop batch: how many files were analysed (the rows of the
// summary grid), where "BatchSummary.txt" is, and the files skipped as an earlier batch's
// outputs. `finished`: the list was done to its end; otherwise it stopped (at a file that
// said why, or by Abort).
std::string BatchEndText(const Workspace& ws, bool finished);

// The file-name part of a path ("map1.txt" of "/data/map1.txt").
std::string FileNamePart(const std::string& path);
// A name made absolute against the current directory.
std::string FullPath(const std::string& name);

} // namespace tessaly
