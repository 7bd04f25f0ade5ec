/*
 * Fills a session with data and runs the block-entry, stepwise and X-Y plot analyses on it.
 * Loading puts either a data file or the labels of a matrix file into the session's package; a run
 * then hands that package and the session's settings to a procedure, and the text left in the
 * package's output is copied into the results. A run whose opening PollStep returns true gives
 * back default results, with completed false, before it touches the package. Columns that a
 * procedure appended to the package grid reach the main grid through a separate call after the
 * run.
 */
#include "core/stats/StatsSession.h"

#include "core/stats/PackageFile.h"

#include <algorithm>

namespace tessaly {

bool StatsSession::LoadInput(const std::filesystem::path& dataFile, Messages& messages) {
  if (!LoadPackageFile(package, dataFile, messages))
    return false;
  // A matrix kept from an earlier load would still be passed to the block-entry procedure, so it
  // is dropped once the data file has loaded. A failed load returns before this and keeps it.
  matrixInput.reset();
  matrixInputPath.clear();
  return true;
}

bool StatsSession::LoadMatrixInput(const std::filesystem::path& matrixFile, Messages& messages) {
  MatrixFileContent content;
  if (!ReadRegressionMatrixFile(content, matrixFile, messages))
    return false;
  // One row of names and no case rows. Column 0 stays unnamed because variables start at column 1,
  // so 3 labels need 4 columns.
  StringGrid names(content.columns + 1, 1);
  for (int c = 0; c < content.columns; ++c)
    names.SetCell(c + 1, 0, content.columnLabels[std::size_t(c)]);
  LoadPackageGrid(package, names, matrixFile.string());
  matrixInput = std::move(content);
  matrixInputPath = matrixFile;
  return true;
}

namespace {

// A report procedure's results: whether it completed, the output window's lines and the
// fits it printed.
StatsReportResults ReportResults(const StatsPackage& package, bool completed) {
  StatsReportResults results;
  results.completed = completed;
  results.lines = package.Output.Lines();
  results.fits = package.Output.Fits();
  return results;
}

} // namespace

StatsReportResults RunBlockEntry(StatsSession& session, RunControl& control, Messages& messages) {
  if (control.PollStep())
    return {};
  const BlockEntrySettings& s = session.blockEntry;
  BlockEntryProcedure procedure;
  procedure.Reset(session.package);
  procedure.DepVar = s.dependent;
  procedure.InProb = s.inProb;
  procedure.Boxes = s.boxes;
  procedure.Precise = s.precise;
  // Writing b + 1 < size avoids size - 1, which would wrap around for an empty list. With three
  // blocks, two go through NextBlock and the third is left as the current BlockList.
  for (std::size_t b = 0; b + 1 < s.blocks.size(); ++b) {
    procedure.BlockList = s.blocks[b];
    procedure.NextBlock(session.package);
  }
  if (!s.blocks.empty())
    procedure.BlockList = s.blocks.back();
  const bool completed =
      RunBlockEntryProcedure(session.package, procedure, s.matrixSavePath, messages,
                             session.matrixInput ? &*session.matrixInput : nullptr);
  return ReportResults(session.package, completed);
}

StatsReportResults RunStepwise(StatsSession& session, RunControl& control, Messages& messages) {
  if (control.PollStep())
    return {};
  const bool completed = RunStepwiseProcedure(session.package, session.stepwise, messages);
  return ReportResults(session.package, completed);
}

XYPlotResults RunXYPlot(StatsSession& session, RunControl& control, Messages& messages) {
  XYPlotResults results;
  if (control.PollStep())
    return results;
  StatsPackage& package = session.package;
  results.completed = ComputeXYPlot(package, session.xyPlot, results.data, messages);
  if (results.completed && session.xyPlot.describe)
    for (auto& line : DescribeXYPlot(results.data, session.xyPlot, package.FileNameEdit))
      package.Output.Add(std::move(line));
  results.lines = package.Output.Lines();
  results.caption = XYPlotCaption(package.FileNameEdit);
  return results;
}

int TakeAppendedColumns(const StatsPackage& package, StringGrid& mainGrid) {
  const StringGrid& grid = package.DataGrid;
  const int first = mainGrid.ColCount();
  // With 5 columns in the main grid and 8 in the package grid, 3 are added and columns 5 to 7 are
  // copied. Row 0 is copied too and carries the titles; rows beyond the shorter grid are left out.
  const int added = grid.ColCount() - first;
  if (added <= 0)
    return 0;
  mainGrid.SetColCount(grid.ColCount());
  const int rows = std::min(grid.RowCount(), mainGrid.RowCount());
  for (int c = first; c < grid.ColCount(); ++c)
    for (int r = 0; r < rows; ++r)
      mainGrid.SetCell(c, r, grid.Cell(c, r));
  return added;
}

} // namespace tessaly
