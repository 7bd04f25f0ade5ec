/*
 * Tests a linear regression by shuffling Y against X and comparing the observed slope, intercept
 * and r with the shuffled ones. A session is loaded first, which picks two columns; the run then
 * checks the settings, seeds the shared generator, fits the observed pairs and repeats shuffle and
 * fit. The values gathered are summarized into texts, charts, grids and a report, and handed over
 * together. Y is shuffled in place, so whatever needs the observed order is taken before the loop.
 */
#include "core/regression/RegressionRun.h"

#include "core/toolkit/Limits.h"
#include "core/toolkit/NumberText.h"
#include "core/toolkit/SimulationWriters.h"
#include "core/toolkit/Statistics.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace tessaly {

namespace {

const StatisticWords kSlopeWords{"slope", "slopes"};
const StatisticWords kInterceptWords{"y-intercept", "y-intercepts"};
const StatisticWords kRWords{"r", "r"};

} // namespace

// Column 0 holds the row titles and is skipped, so entry k of the list is grid column k + 1. A
// grid without data columns gives an empty list.
std::vector<std::string> ColumnTitles(const StringGrid& mainGrid) {
  std::vector<std::string> titles;
  if (mainGrid.ColCount() < 2)
    return titles;
  for (int c = 1; c < mainGrid.ColCount(); ++c)
    titles.push_back(mainGrid.Cell(c, 0));
  return titles;
}

// The indexes count data columns from 0, hence the + 1 to reach the grid column. Index and title
// are set together so that reports name the column that is computed.
void SelectColumns(RegressionSettings& settings, const StringGrid& mainGrid, int xIndex,
                   int yIndex) {
  settings.xIndex = xIndex;
  settings.yIndex = yIndex;
  settings.xTitle = mainGrid.Cell(xIndex + 1, 0);
  settings.yTitle = mainGrid.Cell(yIndex + 1, 0);
}

RegressionSettings ColumnSettings(const StringGrid& mainGrid, int xIndex, int yIndex,
                                  const std::string& randomSeedText) {
  RegressionSettings s;
  SelectColumns(s, mainGrid, xIndex, yIndex);
  s.randomSeedText = randomSeedText;
  return s;
}

// Starts with the first two data columns as X and Y. When the file has too few columns the
// workspace already holds it, but the chosen columns stay as they were.
bool LoadInput(RegressionSession& session, const std::filesystem::path& dataFile,
               Messages& messages) {
  Workspace& ws = session.workspace;
  if (OpenDataFile(ws, dataFile, messages) != OpenResult::Opened)
    return false;
  ws.CurrentFileName = FullPath(dataFile.string());
  if (ColumnTitles(ws.MainGrid).size() < 2) {
    messages.Show("At least two columns required.");
    return false;
  }
  SelectColumns(session.settings, ws.MainGrid, 0, 1);
  return true;
}

// Row 0 holds the column titles, so data row k + 1 goes to entry k, and a grid of 11 rows gives 10
// pairs. The sorted copy leaves x itself in row order, which the pairing with y depends on.
void InitMatrices(const StringGrid& mainGrid, int xColumn, int yColumn, std::vector<double>& x,
                  std::vector<double>& y, std::vector<double>& sortedX) {
  const int n = std::max(0, mainGrid.RowCount() - 1);
  x.assign(static_cast<std::size_t>(n), 0.0);
  y.assign(static_cast<std::size_t>(n), 0.0);
  for (int k = 0; k < n; ++k) {
    x[static_cast<std::size_t>(k)] = LeadingRealZeroIfOutOfRange(mainGrid.Cell(xColumn, k + 1));
    y[static_cast<std::size_t>(k)] = LeadingRealZeroIfOutOfRange(mainGrid.Cell(yColumn, k + 1));
  }
  sortedX = x;
  // The bounds are inclusive; without data rows the upper one is -1.
  QuickSortReals(sortedX, 0, n - 1);
}

void Do_Regression(const std::vector<double>& x, const std::vector<double>& y, std::int32_t n,
                   double& slope, double& intercept, double& r) {
  LinearRegression(x.data(), y.data(), n, slope, intercept, r);
}

// Only swaps values, so y keeps the same set of numbers and its mean. One draw is made per entry,
// in index order; changing the number or order of draws changes the results a given seed produces.
void RandomizeLists(std::vector<double>& y, Random& rng) {
  const auto n = static_cast<std::int32_t>(y.size());
  double* values = y.data();
  for (std::int32_t k = 0; k < n; ++k)
    std::swap(values[k], values[rng.NextInt(n)]);
}

// The values are matched to the struct's fields by position, so their order here must follow its
// declaration.
RegressionStatisticTexts StatsToStrings(const StatisticSummary& s) {
  return {FormatF(s.observed),
          FormatF(s.mean),
          FormatF(s.variance),
          FormatF(s.tails.pLower),
          FormatF(s.tails.pUpper),
          std::to_string(s.tails.observedLess),
          std::to_string(s.tails.observedEqual),
          std::to_string(s.tails.observedGreater),
          FormatF(s.ses)};
}

// Derives the intercept from the means, so the line passes through (meanX, meanY) for whatever
// slope is given. That lets the same code draw the observed slope and the mean simulated one. With
// x = 1, 2, 3, y = 2, 4, 6 and slope 2, the means are 2 and 4, the intercept is 0 and the line
// runs (0, 0), (2, 4), (3, 6).
RegressionChart RegressionDisplay(const std::vector<double>& x, const std::vector<double>& y,
                                  const std::vector<double>& sortedX, double slope) {
  RegressionChart chart;
  const auto n = static_cast<std::int32_t>(x.size());
  chart.points.reserve(x.size());
  for (std::size_t k = 0; k < x.size(); ++k)
    chart.points.push_back({x[k], y[k]});
  // Only the means are used; the variance is an output the call requires, and the second call
  // overwrites it.
  double variance = 0, meanX = 0, meanY = 0;
  MeanVarianceOfReals(n, x, variance, meanX);
  MeanVarianceOfReals(n, y, variance, meanY);
  const double a = meanY - slope * meanX;
  // Without data rows there is no largest x; the line then stays at the origin's column.
  const double xMax = sortedX.empty() ? 0.0 : sortedX.back();
  chart.line = {{0.0, a}, {meanX, meanY}, {xMax, slope * xMax + a}};
  return chart;
}

std::vector<std::string> SlopeDisplay(const RegressionResults& results) {
  return StatisticTabLines(kSlopeWords, results.slope.summary);
}

std::vector<std::string> InterceptDisplay(const RegressionResults& results) {
  return StatisticTabLines(kInterceptWords, results.intercept.summary);
}

std::vector<std::string> rDisplay(const RegressionResults& results) {
  return StatisticTabLines(kRWords, results.r.summary);
}

// Reads the input name, titles, iterations, seed and statistics from the results, so those must be
// set before it is called.
std::vector<std::string> SummaryDisplay(const RegressionResults& results,
                                        const StringGrid& mainGrid) {
  std::vector<std::string> report{
      "Input file = " + VisibleText(results.inputFile),
      "XVariable = " + results.xTitle,
      "YVariable = " + results.yTitle,
      "Iterations = " + std::to_string(results.iterations),
      "Random seed = " + std::to_string(results.seed),
      kReportRule,
      "",
  };
  // The statistics are held by reference, which avoids copying them and is valid because the table
  // does not outlive the call. The slope block uses the singular for both words, unlike the slope
  // tab.
  const struct {
    const char* heading;
    StatisticWords words;
    const RegressionStatistic& statistic;
  } blocks[] = {{"Y-INTERCEPT", kInterceptWords, results.intercept},
                {"SLOPE", {"slope", "slope"}, results.slope},
                {"R", kRWords, results.r}};
  for (const auto& block : blocks) {
    AppendStatisticBlock(report, block.heading, block.words, block.statistic);
    report.insert(report.end(), {kReportRule, ""});
  }
  report.push_back("INPUT MATRIX:");
  report.push_back("");
  AppendGridRows(report, mainGrid);
  report.push_back("");
  report.push_back("");
  return report;
}

// Hands out addresses inside the given results, so these must outlive the returned list and must
// not be replaced while it is in use.
std::vector<NamedExtraStatistics> RegressionExtraStatistics(const RegressionResults& r) {
  return {{"Y-INTERCEPT", &r.intercept.extra}, {"SLOPE", &r.slope.extra}, {"R", &r.r.extra}};
}

bool ReadRegressionIterations(const std::string& text, Messages& messages,
                              std::int32_t& iterations) {
  // The tail probabilities divide by the count, and the per-iteration arrays are sized by it.
  iterations = ReadInteger(text);
  if (iterations <= 0) {
    messages.Show("Iterations must be > 0.");
    return false;
  }
  // Checked before the memory estimate below, which for 1000 iterations comes to 1000 * 3 * 3 * 8
  // = 72000 bytes.
  if (iterations > kMaxIterations) {
    messages.Show("Iterations must be < 50000.");
    return false;
  }
  // Slope, intercept and r, each in run order, sorted and as texts.
  return RunMemoryFits(std::uint64_t(iterations) * 3 * 3 * sizeof(double), messages);
}

// For callers that need just the check and the seed; the iteration plan is dropped.
bool InitRegression(const RegressionSettings& settings, Messages& messages, std::int32_t& seed) {
  IterationPlan plan;
  return InitRegression(settings, messages, seed, plan);
}

// Stops at the first failed check. Seeding comes last, so refused settings leave the generator's
// state alone.
bool InitRegression(const RegressionSettings& settings, Messages& messages, std::int32_t& seed,
                    IterationPlan& plan) {
  // Item indexes are compared, not titles: two columns may share a title.
  if (settings.xIndex == settings.yIndex) {
    messages.Show("XVariable cannot equal YVariable.");
    return false;
  }
  // Sets whether the run is automatic. The count is then passed through the ordinary iteration
  // check, which writes it back into the plan: from the planned maximum for an automatic run, from
  // the settings text for a fixed one.
  if (!ReadAutoIterations(settings.iterationsText, settings.pPrecisionText, kMaxIterations,
                          messages, plan))
    return false;
  // An automatic run is checked as a run of its most iterations.
  if (!ReadRegressionIterations(plan.automatic ? std::to_string(plan.count)
                                               : settings.iterationsText,
                                messages, plan.count))
    return false;
  // Seeds the same generator the shuffles draw from, and returns the seed used so that the report
  // can state it.
  seed = Rng().SeedFromText(settings.randomSeedText);
  return true;
}

// The results are replaced only when the simulations have finished. A failed start or an abort
// returns earlier and leaves the caller's former results in place.
RegressionOutcome Run(const RegressionSession& session, RunControl& control, Messages& shown,
                      RegressionResults& results, const std::function<void()>& onStarted) {
  const auto started = std::chrono::steady_clock::now();
  Workspace& ws = session.workspace;
  // From here on messages go through this wrapper, including those of the checks.
  BatchFileMessages messages(ws, shown);
  const RegressionSettings& settings = session.settings;
  std::int32_t seed = 0;
  IterationPlan plan;
  if (!InitRegression(settings, messages, seed, plan)) {
    messages.Show("Initialization failed.");
    ws.AbortRequested = true;
    return RegressionOutcome::InitFailed;
  }
  // A copy, because an automatic run can end early and lower it.
  std::int32_t iterations = plan.count;
  const StringGrid& grid = ws.MainGrid;
  StartSimulations(ws, control, "Regression", iterations, onStarted);

  // Built aside and moved into the results at the end, so an abort never leaves them half filled.
  RegressionResults next;
  const int xColumn = settings.xIndex + 1;
  const int yColumn = settings.yIndex + 1;
  std::vector<double> x, y, sortedX;
  InitMatrices(grid, xColumn, yColumn, x, y, sortedX);
  const auto n = static_cast<std::int32_t>(x.size());
  double observedSlope = 0, observedIntercept = 0, observedR = 0;
  Do_Regression(x, y, n, observedSlope, observedIntercept, observedR);
  // Must come before the loop, since the chart pairs x with the y order that the first shuffle
  // destroys.
  next.observedChart = RegressionDisplay(x, y, sortedX, observedSlope);

  const auto size = static_cast<std::size_t>(iterations);
  // Sized for the largest number of iterations up front, so the loop only writes entries, and the
  // addresses given to the watched list below stay valid.
  std::vector<double> slopes(size), intercepts(size), rs(size);
  const std::string xLabel = grid.Cell(xColumn, 0);
  const std::string yLabel = grid.Cell(yColumn, 0);
  Random& rng = Rng();
  std::vector<WatchedStatistic> watched{
      {&intercepts, observedIntercept}, {&slopes, observedSlope}, {&rs, observedR}};
  for (std::int32_t i = 0; i < iterations; ++i) {
    // Polled before the shuffle, so an abort falls between whole iterations. The progress display
    // is closed here because the normal ending is not reached.
    if (control.PollStep()) {
      control.CloseProgress();
      return RegressionOutcome::Aborted;
    }
    const auto at = static_cast<std::size_t>(i);
    // Shuffles the order left by the previous iteration; y is not reset to the observed order.
    RandomizeLists(y, rng);
    Do_Regression(x, y, n, slopes[at], intercepts[at], rs[at]);
    control.Advance();
    if (settings.saveSimulated)
      SaveTwoColumnsToFile(session.outputFolder, i + 1, n, x, y, xLabel, yLabel, messages);
    // Asked with the number of iterations done. If it stops the run at i = 499, the count becomes
    // 500, and that count is what the summaries and the report use.
    if (StopsAfter(plan, i + 1, watched)) {
      iterations = i + 1;
      break;
    }
  }
  next.autoIterations = RecordOf(plan, iterations, watched);
  // Drops the entries an early stop left unused; their initial zeros would otherwise pass for
  // simulated values.
  for (std::vector<double>* values : {&slopes, &intercepts, &rs})
    values->resize(static_cast<std::size_t>(iterations));

  // Copied before the summaries work on the arrays, so that the order of the shuffles is kept for
  // the CSV.
  next.simulatedSlopes = slopes;
  next.simulatedIntercepts = intercepts;
  next.simulatedRs = rs;
  SummarizeWithHistogram(slopes, iterations, observedSlope, next.slope);
  SummarizeWithHistogram(intercepts, iterations, observedIntercept, next.intercept);
  SummarizeWithHistogram(rs, iterations, observedR, next.r);
  next.slopeTexts = StatsToStrings(next.slope.summary);
  next.interceptTexts = StatsToStrings(next.intercept.summary);
  next.rTexts = StatsToStrings(next.r.summary);

  CopyTitlesAndTwoColumns(grid, next.inputGrid, next.simulationGrid, xColumn, yColumn);
  next.simulationGrid.SetRowCount(grid.RowCount());
  // Grid rows count from 1 and the vectors from 0. Here y holds the last shuffle, so column 2
  // shows that one while column 1 is the observed x.
  for (int row = 1; row <= n; ++row) {
    next.simulationGrid.SetCell(1, row, FormatF(x[static_cast<std::size_t>(row - 1)], kDataPoint));
    next.simulationGrid.SetCell(2, row, FormatF(y[static_cast<std::size_t>(row - 1)], kDataPoint));
  }
  CopyRowTitles(grid, next.simulationGrid);

  next.inputFile = ws.CurrentFileName;
  next.xTitle = settings.xTitle;
  next.yTitle = settings.yTitle;
  next.iterations = iterations;
  next.seed = seed;
  // Needs the summaries and the fields set just above, as it writes them into the report.
  next.summary = SummaryDisplay(next, grid);
  // Pairs the points of the last shuffle with a line of the mean simulated slope, so the line is
  // not the fit of the points shown.
  next.simulatedChart = RegressionDisplay(x, y, sortedX, next.slope.summary.mean);
  // Moved before the run is ended, because the ending step reads the report and statistics from
  // the results; the local copy must not be used after this.
  results = std::move(next);

  const RunEnding ending = EndCompletedRun(ws, results.summary, results.slope.summary, messages,
                                           control, session.outputFolder,
                                           {{"intercept", results.intercept.summary.observed},
                                            {"slope", results.slope.summary.observed},
                                            {"r", results.r.summary.observed}});
  // Taken after the ending step, so the time includes it.
  results.elapsedSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return ending == RunEnding::ShowResults ? RegressionOutcome::Completed
                                          : RegressionOutcome::CompletedInBatch;
}

} // namespace tessaly
