#pragma once
// The statistics package's regression dialogs as analyses: their settings, the session that
// holds the package (data grid, dictionary, output) with those settings, and the entry
// points that the windows, the command line and the tests all call.
#include "core/stats/BlockEntry.h"
#include "core/stats/MatrixFile.h"
#include "core/stats/StatsPackage.h"
#include "core/stats/Stepwise.h"
#include "core/stats/XYPlot.h"
#include "core/toolkit/RunControl.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tessaly {

struct BlockEntrySettings {
  std::string dependent;          // DepVar
  std::vector<StrDyneVec> blocks; // each block as defined with "Next Block"; the last one is
                                  // the block list current when "&Run" is pressed
  std::string inProb = ".05";     // InProb
  ReportBoxes boxes;
  std::filesystem::path matrixSavePath; // used when boxes.saveMatrix is on
  bool precise = false; // the precise fit (PreciseFit.h) in place of the correlation matrix
};

class StatsSession {
public:
  StatsPackage package;
  BlockEntrySettings blockEntry;
  StepwiseSettings stepwise;
  XYPlotSettings xyPlot;

  // Reads the data file into the package as the main window's Open and a statistics command
  // would (LoadPackageFile: no grid of texts, a cap of kMaxPackageCells cells).
  bool LoadInput(const std::filesystem::path& dataFile, Messages& messages);

  // In place of a data file, the block-entry procedure can take its correlations, means,
  // standard deviations and case count from a matrix file: its labels become the package's
  // variable names (a grid of names without cases). False (message shown) when the file is
  // not a square matrix file of at least two variables.
  bool LoadMatrixInput(const std::filesystem::path& matrixFile, Messages& messages);
  std::optional<MatrixFileContent> matrixInput;
  std::filesystem::path matrixInputPath;
};

// A report run: whether it completed, and the output window's text when it ended.
struct StatsReportResults {
  bool completed = false;
  std::vector<std::string> lines;
  std::vector<FitRecord> fits; // the fits the text prints, in its order, unrounded
};

StatsReportResults RunBlockEntry(StatsSession& session, RunControl& control, Messages& messages);
StatsReportResults RunStepwise(StatsSession& session, RunControl& control, Messages& messages);

struct XYPlotResults {
  bool completed = false;
  XYPlotData data;
  std::vector<std::string> lines; // the output window's text (descriptive lines appended)
  std::string caption;            // of the plot window
};

XYPlotResults RunXYPlot(StatsSession& session, RunControl& control, Messages& messages);

// The columns a procedure appended to the package's data grid beyond the main grid's (the
// "Predictions,residuals,C.I.'s to grid" columns), appended to `mainGrid` as new columns
// with their titles, where the user sees and can save them; their number.
int TakeAppendedColumns(const StatsPackage& package, StringGrid& mainGrid);

} // namespace tessaly
