#pragma once
// The regression randomization test: the least-squares line of one data column (Y) on
// another (X), refitted after every shuffle of Y among the rows, with the slope, the
// y-intercept and r of the observed pairs placed among the simulated ones.
#include "core/toolkit/AutoIterations.h"
#include "core/toolkit/Histogram.h"
#include "core/toolkit/Messages.h"
#include "core/toolkit/Random.h"
#include "core/toolkit/ReportBlocks.h"
#include "core/toolkit/RunControl.h"
#include "core/toolkit/StringGrid.h"
#include "core/workspace/Workspace.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

// The column titles the X and Y boxes list: item k is the title of column k + 1. Empty
// when the grid has fewer than two columns.
std::vector<std::string> ColumnTitles(const StringGrid& mainGrid);

// The X and Y columns of the main grid's data rows, and an ascending copy of X.
void InitMatrices(const StringGrid& mainGrid, int xColumn, int yColumn, std::vector<double>& x,
                  std::vector<double>& y, std::vector<double>& sortedX);

// The least-squares line of y on x over n points.
void Do_Regression(const std::vector<double>& x, const std::vector<double>& y, std::int32_t n,
                   double& slope, double& intercept, double& r);

// Shuffles y in place: for k = 0 ... n-1, swap y[k] with y[j], j drawn in [0, n). Exactly n
// draws; the order is not restored, so each call shuffles the previous order further.
void RandomizeLists(std::vector<double>& y, Random& rng);

// The statistics block of one of the three quantities.
using RegressionStatistic = SimulatedStatistic;

// StatsToStrings: the figures of one statistics block as the windows show them.
struct RegressionStatisticTexts {
  std::string observed, mean, variance, pLower, pUpper;
  std::string observedLess, observedEqual, observedGreater;
  std::string ses;
};
RegressionStatisticTexts StatsToStrings(const StatisticSummary& s);

struct ChartPoint {
  double x = 0;
  double y = 0;
  bool operator==(const ChartPoint&) const = default;
};

// One scatter chart: the data points and the three points of the fitted line, (0, a),
// (mean x, mean y) and (largest x, b * largest x + a).
struct RegressionChart {
  std::vector<ChartPoint> points;
  std::vector<ChartPoint> line;
};

// The chart of the pairs (x[k], y[k]) with the line of slope b through their means.
RegressionChart RegressionDisplay(const std::vector<double>& x, const std::vector<double>& y,
                                  const std::vector<double>& sortedX, double slope);

struct RegressionResults {
  std::string inputFile;
  std::string xTitle, yTitle;
  std::int32_t iterations = 0; // the iterations made
  // How an automatic count was reached ("auto" typed as the iterations).
  AutoIterationsRecord autoIterations;
  std::int32_t seed = 0;
  RegressionStatistic slope, intercept, r;
  // The simulated values in the order they were simulated (entry i: shuffle i + 1).
  std::vector<double> simulatedSlopes, simulatedIntercepts, simulatedRs;
  RegressionStatisticTexts slopeTexts, interceptTexts, rTexts;
  RegressionChart observedChart;    // observed pairs, observed line
  RegressionChart simulatedChart;   // last shuffled pairs, line of the mean simulated slope
  StringGrid inputGrid{3, 1};       // row titles, X and Y column as typed
  StringGrid simulationGrid{3, 1};  // row titles, X and the last shuffled Y in F
  std::vector<std::string> summary; // SummaryDisplay
  double elapsedSeconds = 0;        // the run, from its checks to its end
};

// The three statistics under their report headings, in the report's order: "Y-INTERCEPT",
// "SLOPE", "R".
std::vector<NamedExtraStatistics> RegressionExtraStatistics(const RegressionResults& results);

// The seven lines of the slope, y-intercept and r pages.
std::vector<std::string> SlopeDisplay(const RegressionResults& results);
std::vector<std::string> InterceptDisplay(const RegressionResults& results);
std::vector<std::string> rDisplay(const RegressionResults& results);

// The complete summary report, ending with two empty lines after the input matrix.
std::vector<std::string> SummaryDisplay(const RegressionResults& results,
                                        const StringGrid& mainGrid);

// Every setting of the options dialog. The iterations, the seed and the save flag reach the
// run through this struct only.
struct RegressionSettings {
  // Item indexes of the X and Y boxes: the run reads columns xIndex + 1 and yIndex + 1.
  int xIndex = 0;
  int yIndex = 1;
  // The boxes' item texts, as the report names the variables.
  std::string xTitle;
  std::string yTitle;
  // "Number of iterations:", kept as typed and read leniently when the run starts; "auto"
  // (the "Auto" choice beside it) lets the run choose its count (AutoIterations.h).
  std::string iterationsText = "1000 ";
  // The p precision an automatic count aims at, kept as typed.
  std::string pPrecisionText = kDefaultPPrecisionText;
  // "Random number seed:": 0 or less takes the clock.
  std::string randomSeedText = "0";
  // "&Save simulated matrices".
  bool saveSimulated = false;
};

// Settings for columns xIndex + 1 and yIndex + 1 of the grid, named by their titles.
RegressionSettings ColumnSettings(const StringGrid& mainGrid, int xIndex, int yIndex,
                                  const std::string& randomSeedText);
// Chooses columns xIndex + 1 and yIndex + 1 of the grid, named by their titles.
void SelectColumns(RegressionSettings& settings, const StringGrid& mainGrid, int xIndex,
                   int yIndex);

// A regression analysis as one object: the settings the options dialog edits and the
// workspace whose main grid holds the observed data.
struct RegressionSession {
  explicit RegressionSession(Workspace& ws) : workspace(ws) {}
  Workspace& workspace;
  RegressionSettings settings;
  // Where the "Sim" files and the batch reports go (the current directory in the program).
  std::filesystem::path outputFolder = ".";
};

// Opens the data file into the main grid (named by its full path) and selects the first two
// columns. False, with the message shown, when the file cannot be opened as a data matrix or
// has fewer than two data columns ("At least two columns required.").
bool LoadInput(RegressionSession& session, const std::filesystem::path& dataFile,
               Messages& messages);

enum class RegressionOutcome {
  InitFailed,       // a message was shown, AbortRequested set, nothing changed
  Aborted,          // stopped during the simulations; the previous results stay
  Completed,        // results ready to be shown
  CompletedInBatch, // results saved as batch reports (AbortRequested set if that failed)
};

// The iteration count, read leniently: "Iterations must be > 0.", "Iterations must be <
// 50000." or the memory check's message. The options dialog refuses a typed count with it.
bool ReadRegressionIterations(const std::string& text, Messages& messages,
                              std::int32_t& iterations);

// Checks the settings and the iteration count, then seeds the generator; `seed` receives the
// state after seeding. False (with the message shown) refuses the run.
bool InitRegression(const RegressionSettings& settings, Messages& messages, std::int32_t& seed);
// The same with the iteration plan: "auto" up to kMaxIterations at the settings' p precision
// (one that is no target refused with PPrecisionMessage()), or the count typed.
bool InitRegression(const RegressionSettings& settings, Messages& messages, std::int32_t& seed,
                    IterationPlan& plan);

// One run on the workspace's main grid. `control` must watch the workspace's AbortRequested.
// `results` is replaced only by a completed run, so the last completed run's results stay
// on show after a refused or aborted one. `onStarted` is told when the simulations are about
// to start (the desktop stamps its start time there). In batch mode the messages name the file.
RegressionOutcome Run(const RegressionSession& session, RunControl& control, Messages& messages,
                      RegressionResults& results, const std::function<void()>& onStarted = {});

} // namespace tessaly
