/*
 * Runs the density-dependence test from its settings to its results: it checks the iteration
 * count, has DensityModels fit the observed series, simulates and refits once per iteration, and
 * summarizes the values collected for each statistic. LoadInput has to fill the session's
 * workspace before Run reads the grid from it. Run builds its results aside and hands them over
 * after the simulations, so a refused or aborted run leaves the caller's results untouched.
 * Statistics are indexed by DensityStatisticId throughout, which ties values, names and report
 * words together.
 */
#include "core/density/DensityRun.h"

#include "core/toolkit/Limits.h"
#include "core/toolkit/NumberText.h"
#include "core/toolkit/Random.h"
#include "core/toolkit/SimulationWriters.h"
#include "core/toolkit/Statistics.h"

#include <cctype>
#include <chrono>
#include <utility>

namespace tessaly {

namespace {

// The words of each tab's first, mean and variance lines, in DensityStatisticId order.
const std::array<StatisticWords, kDensityStatisticCount> kTabWords{{
    {"exponential growth", "exponentials"},
    {"exponential growth", "exponentials"},
    {"slope", "slopes"},
    {"slope", "slopes"},
    {"y-intercept", "y-intercepts"},
    {"regression variance", "regression variances"},
    {"regression variance", "regression variances"},
}};

std::vector<std::string> GeneralTexts(const DblDyneVec& values) {
  std::vector<std::string> texts;
  texts.reserve(values.size());
  for (double value : values)
    texts.push_back(FormatGeneral(value));
  return texts;
}

// The package's output is recorded only while the last iteration fits: nobody reads the
// reports of the others, and formatting them would cost more than the fits.
class RecordingScope {
public:
  // Recording goes off here and back on in the destructor, so each way out of Run, an abort
  // included, leaves the output recording again.
  explicit RecordingScope(OutputReport& output) : output_(output) { output_.SetRecording(false); }
  ~RecordingScope() { output_.SetRecording(true); }

private:
  OutputReport& output_;
};

} // namespace

std::string DensityRankLossWarning(int rankLostFits, int fitCount) {
  return "WARNING! " + std::to_string(rankLostFits) + " of " + std::to_string(fitCount) +
         " fits set singular values below 1e-6 to zero: their coefficients are not the "
         "least-squares solution.";
}

const std::array<std::string, kDensityStatisticCount>& DensityTabNames() {
  static const std::array<std::string, kDensityStatisticCount> names{
      "Exponential Growth", "Exponential Variance", "Slope",           "Slope 2",
      "Intercept",          "Regression Variance",  "Model 2 Variance"};
  return names;
}

std::vector<std::string> DensityTabLines(const DensityResults& results, DensityStatisticId id) {
  return StatisticTabLines(kTabWords[id], results.statistics[id].summary);
}

// Headings are the tab names in capitals ("Slope 2" gives "SLOPE 2"), except for the two that the
// summary report calls otherwise. The entries point into `r`, which must outlive the returned
// list.
std::vector<NamedExtraStatistics> DensityExtraStatistics(const DensityResults& r) {
  std::vector<NamedExtraStatistics> named;
  for (int s = 0; s < kDensityStatisticCount; ++s) {
    std::string heading = s == kGrowthRate  ? "GROWTH PARAMETER"
                          : s == kIntercept ? "Y-INTERCEPT"
                                            : DensityTabNames()[std::size_t(s)];
    for (char& c : heading)
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    named.push_back({std::move(heading), &r.statistics[std::size_t(s)].extra});
  }
  return named;
}

// Prints blocks for two statistics only; DensityTabLines and DensityExtraStatistics reach the
// others by id.
std::vector<std::string> DensitySummary(const DensityResults& results, const StringGrid& mainGrid) {
  std::vector<std::string> report{
      "Input file = " + VisibleText(results.inputFile),
      "XVariable = " + results.xTitle,
      "",
      "Iterations = " + std::to_string(results.iterations),
      "Random seed = " + std::to_string(results.seed),
      kReportRule,
      "",
  };
  AppendStatisticBlock(report, "GROWTH PARAMETER", {"growth parameter", "growth parameters"},
                       results.statistics[kGrowthRate]);
  report.insert(report.end(), {kReportRule, ""});
  AppendStatisticBlock(report, "Y-INTERCEPT", {"y-intercept", "y-intercepts"},
                       results.statistics[kIntercept]);
  report.insert(report.end(), {"INPUT MATRIX:", "", kReportRule, ""});
  AppendGridRows(report, mainGrid);
  return report;
}

// `iterations` is set even when the count is refused, so callers must go by the return value. The
// memory asked for grows with the count: 1000 iterations of 7 statistics, three times 8 bytes
// each, make 168,000 bytes. The product is formed in 64 bits.
bool ReadDensityIterations(const std::string& text, Messages& messages, std::int32_t& iterations) {
  iterations = ReadInteger(text);
  // The field holds five digits: more is a mistyped count (a lenient reading of
  // "99999999999" gives 999999999), and its arrays would exhaust memory.
  if (iterations <= 0 || iterations > kMaxDensityIterations) {
    messages.Show(iterations <= 0 ? "Iterations must be > 0." : "Iterations must be < 100000.");
    return false;
  }
  // Each statistic keeps its values in run order and sorted, and their texts.
  return RunMemoryFits(std::uint64_t(iterations) * kDensityStatisticCount * 3 * sizeof(double),
                       messages);
}

// On success plan.count holds the checked number of iterations: the typed count for a fixed run,
// the upper limit for an automatic one.
bool ReadDensityIterationPlan(const DensitySettings& settings, Messages& messages,
                              IterationPlan& plan) {
  if (!ReadAutoIterations(settings.iterationsText, settings.pPrecisionText, kMaxDensityIterations,
                          messages, plan))
    return false;
  // An automatic run is checked as a run of its most iterations.
  return ReadDensityIterations(
      plan.automatic ? std::to_string(plan.count) : settings.iterationsText, messages, plan.count);
}

// False only when the alternative is exponential growth and the null is not the no-lag model,
// since those choices need nothing beyond means of differences.
bool FitsRegression(const DensitySettings& settings) {
  // The dependence models are the ones RandomizationOptions_Observed and _Simulated fit.
  return settings.nullModel == DensityNullModel::DependenceNoLag ||
         settings.alternativeModel != DensityAlternativeModel::ExponentialGrowth;
}

// The models keep references to the session's own package, procedure and fit messages, and to the
// generator from Rng(), which Run seeds.
DensitySession::DensitySession(Workspace& ws)
    : workspace(ws), models_(package, procedure, Rng(), fitMessages_) {}

bool LoadInput(DensitySession& session, const std::filesystem::path& dataFile, Messages& messages) {
  Workspace& ws = session.workspace;
  if (OpenDataFile(ws, dataFile, messages) != OpenResult::Opened)
    return false;
  // Set only after the file has opened; Run copies it into the results as the input file's name.
  ws.CurrentFileName = FullPath(dataFile.string());
  return true;
}

DensityOutcome Run(DensitySession& session, RunControl& control, Messages& shown,
                   DensityResults& results, const std::function<void()>& onStarted) {
  const auto started = std::chrono::steady_clock::now();
  Workspace& ws = session.workspace;
  BatchFileMessages messages(ws, shown);
  // The per-iteration arrays are sized by the count and the tail probabilities divide by it.
  const DensitySettings& settings = session.settings;
  IterationPlan plan;
  if (!ReadDensityIterationPlan(settings, messages, plan)) {
    ws.AbortRequested = true;
    return DensityOutcome::InitFailed;
  }
  std::int32_t iterations = plan.count;
  // Seeded before any series is drawn. The number is kept for the results, so that a run can be
  // repeated from it.
  const std::int32_t seed = Rng().SeedFromText(settings.randomSeedText);
  const StringGrid& grid = ws.MainGrid;
  StartSimulations(ws, control, "Density Dependence", iterations, onStarted);

  DensityModels& m = session.Models();
  OnceEachMessages& once = session.FitMessages();
  once.Start(messages);
  m.ResetState();
  RecordingScope recording(session.package.Output);
  // Grid columns are one ahead of xIndex: index 0 is grid column 1.
  const int xColumn = settings.xIndex + 1;
  if (!m.InitMatrices(grid, xColumn, messages)) {
    ws.AbortRequested = true;
    control.CloseProgress();
    return DensityOutcome::InputRejected;
  }
  m.NullModel = int(settings.nullModel);
  m.AlternativeModel = int(settings.alternativeModel);
  m.GrowthRate = 0;
  m.ObservedIntercept = 0;
  m.RandomizationOptions_Observed();
  // A reference, not a copy: during the loop it shows the latest simulated fit, so the observed
  // coefficients must be copied out before the first simulation. Where no regression runs, it
  // keeps the zeros that ResetState put there.
  const LastFitRecord& fit = session.package.LastFit;
  m.ObservedSlope = fit.coefficients[0];
  m.ObservedIntercept = fit.constant;
  m.ObservedSlope2 = fit.coefficients[1];
  m.ObservedRegressionVariance = fit.residualVariance;

  DensityResults next;
  next.eVariance = {FormatGeneral(m.RandomWalkVariance)};
  next.observedLogs = GeneralTexts(m.LogSeries);

  // Must follow DensityStatisticId, because observed[s] is paired with values[s] both for the
  // stopping rule and in the summaries.
  const double observed[kDensityStatisticCount] = {
      m.GrowthRate,     m.GrowthVariance,    m.ObservedSlope,
      m.ObservedSlope2, m.ObservedIntercept, m.ObservedRegressionVariance,
      m.Model2Variance};
  std::array<std::vector<double>, kDensityStatisticCount> values;
  std::vector<WatchedStatistic> watched;
  for (int s = 0; s < kDensityStatisticCount; ++s) {
    values[std::size_t(s)].assign(std::size_t(iterations), 0.0);
    // The pointers stay good for the whole run, because `values` is a fixed array and only the
    // contents of its vectors change.
    watched.push_back({&values[std::size_t(s)], observed[s]});
  }
  const std::string xTitle = grid.Cell(xColumn, 0);
  for (std::int32_t i = 1; i <= iterations; ++i) {
    // Asked before each step, so an abort never leaves a half-recorded iteration, and `next` is
    // simply dropped.
    if (control.PollStep()) {
      control.CloseProgress();
      return DensityOutcome::Aborted;
    }
    // The fits of the run's last iteration are recorded; an automatic run does not know it
    // beforehand and records each iteration it may stop after.
    if (MayStopAfter(plan, i))
      session.package.Output.SetRecording(true);
    // Models that simulate no growth rate, such as a random walk against the no-lag alternative,
    // then record 0 for it.
    m.SimGrowthRate = 0;
    m.RandomizationOptions_Simulated();
    const std::size_t at = std::size_t(i - 1);
    values[kGrowthVariance][at] = m.SimGrowthVariance;
    values[kGrowthRate][at] = m.SimGrowthRate;
    // `fit` holds the last regression of this iteration; with the one-lag alternative that is the
    // one-lag fit, not the no-lag fit made before it.
    values[kIntercept][at] = fit.constant;
    values[kSlope][at] = fit.coefficients[0];
    values[kRegressionVariance][at] = fit.residualVariance;
    values[kSlope2][at] = fit.coefficients[1];
    values[kModel2Variance][at] = m.SimModel2Variance;
    control.Advance();
    // A folder that cannot be written says so once, not once per simulation.
    if (settings.saveSimulated)
      SaveOneColumnToFile(session.outputFolder, i, m.N(), m.SimSeries, xTitle, once);
    if (StopsAfter(plan, i, watched)) {
      // From here on the count is the number actually run: stopping after 400 of at most 5000
      // makes everything below work with 400.
      iterations = i;
      break;
    }
    if (i < iterations && session.package.Output.Recording()) {
      // Not the last after all: the output is as a run that did not record it has it.
      session.package.Output.SetRecording(false);
      session.package.Output.Clear();
    }
  }
  next.autoIterations = RecordOf(plan, iterations, watched);
  // Cuts off the zeros set aside for iterations that never ran, which would otherwise pass for
  // simulated values.
  for (auto& v : values)
    v.resize(std::size_t(iterations));
  next.simulatedLogs = GeneralTexts(m.SimSeries);
  next.fitCount = m.FitCount;
  next.rankLostFits = m.RankLostFits;
  if (m.RankLostFits > 0)
    messages.Show(MessageKind::Warning, DensityRankLossWarning(m.RankLostFits, m.FitCount));

  // This copy in run order is taken before the values go to SummarizeWithHistogram, because the
  // rows of the simulated-values CSV must stay in the order simulated.
  next.simulatedValues = values;
  for (int s = 0; s < kDensityStatisticCount; ++s)
    SummarizeWithHistogram(values[std::size_t(s)], iterations, observed[s],
                           next.statistics[std::size_t(s)]);

  CopyTitlesAndColumn(grid, next.inputGrid, next.simulationGrid, xColumn);
  // The rows must exist before the cells are set. Row 0 is the title, so SimSeries[0] goes to row
  // 1.
  next.simulationGrid.SetRowCount(grid.RowCount());
  for (int row = 1; row <= m.N(); ++row)
    next.simulationGrid.SetCell(1, row, FormatF(m.SimSeries[std::size_t(row - 1)], kDataPoint));
  CopyRowTitles(grid, next.simulationGrid);

  next.inputFile = ws.CurrentFileName;
  next.xTitle = xTitle;
  next.iterations = iterations;
  next.seed = seed;
  next.summary = DensitySummary(next, grid);
  ShowOverflow(next.summary, messages);
  // Holds the fits of the last iteration only, as the loop cleared what it recorded for iterations
  // that proved not to be the last.
  next.fitReport = session.package.Output.Lines();
  results = std::move(next);

  control.CloseProgress();
  // Written to `results` because `next` has been moved from, and measured here so that the
  // summaries are included in the time.
  results.elapsedSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // The results have been handed over by this point, so unlike the earlier failures this outcome
  // leaves them filled.
  if (ws.BatchMode && ws.KeepRunning) {
    messages.Show(MessageKind::RunStopped, "Batch processing error.");
    ws.AbortRequested = true;
    return DensityOutcome::BatchRefused;
  }
  return DensityOutcome::Completed;
}

} // namespace tessaly
