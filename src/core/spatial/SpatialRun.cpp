#include "core/spatial/SpatialRun.h"

#include "core/spatial/SpatialEngine.h"
#include "core/toolkit/Limits.h"
#include "core/toolkit/NumberText.h"
#include "core/toolkit/SimulationWriters.h"
#include "core/toolkit/Statistics.h"

#include <chrono>

namespace tessaly {

namespace {

// The report lines of one statistics block: its five figures, an empty line, the three
// counts, SES, an empty line and the histogram block with 14 body lines.
void AppendBlock(std::vector<std::string>& lines, const SpatialBlock& block,
                 const StatisticWords& words, const std::string& observedLabel) {
  auto statistics = StatisticLines(words, block.summary);
  statistics[0] = observedLabel + block.observedText;
  lines.insert(lines.end(), statistics.begin(), statistics.begin() + 5);
  lines.push_back("");
  lines.insert(lines.end(), statistics.begin() + 5, statistics.end());
  lines.push_back("");
  const auto histogram = HistogramBlock(block.histogram, 14);
  lines.insert(lines.end(), histogram.begin(), histogram.end());
}

const StatisticWords kIndexWords{"index", "indices"};
const StatisticWords kSpreadWords{"variance", "variances"};
const StatisticWords kClumpWords{"clump number", "clump numbers"};
const char* const kObservedIndex = "Observed index = ";
const char* const kObservedSpread = "Observed variance = ";
const char* const kObservedClumps = "Observed avg. clump number = ";

} // namespace

SpatialRun::SpatialRun(Workspace& ws, SpatialSession& session, SpatialResults& results,
                       Messages& messages, RunControl& control, std::filesystem::path outputFolder)
    : TimeOfDay(LocalTimeOfDay), ws_(ws), session_(session), results_(results), messages_(messages),
      control_(control), outputFolder_(std::move(outputFolder)) {}

bool SpatialRun::Init(SpatialResults& r) {
  const StringGrid& main = ws_.MainGrid;
  const SpatialSettings& settings = session_.Settings;
  const long long cells = static_cast<long long>(main.RowCount()) * main.ColCount();
  if (cells > kCellLimit || cells < 4) {
    messages_.Show("4 < Cell limit < 241101, e.g. 301x801.");
    return false;
  }
  const std::int32_t iterations = ReadInteger(settings.IterationsText);
  if (iterations <= 0 || iterations > kMaxIterations) {
    messages_.Show(iterations <= 0 ? "Iterations must be > 0." : "Iterations must be < 50000.");
    ws_.AbortRequested = true;
    return false;
  }
  // The step length is read only by the stepping-stone walk; a text that is no number
  // refuses the run here instead of stopping it in the middle.
  if (settings.DispersalGroup == 2) {
    double lambda = 0;
    if (!TextToReal(settings.PoissonText, lambda)) {
      messages_.Show("'" + settings.PoissonText + "' is not a valid floating point value");
      ws_.AbortRequested = true;
      return false;
    }
    rules_.lambda = lambda;
  }
  if (!ValidateSpatialInput(main, session_, messages_, ws_.AbortRequested))
    return false;

  r.Iterations = iterations;
  r.SeedUsed = Rng().SeedFromText(settings.RandomSeedText);
  for (StringGrid* grid :
       {&r.InputGrid, &r.SpeciesRichnessGrid, &r.SimulationGrid, &r.ExpectedGrid})
    grid->Resize(main.ColCount(), main.RowCount());
  return true;
}

SpatialOutcome SpatialRun::Run() {
  const auto started = std::chrono::steady_clock::now();
  const std::uint64_t drawsBefore = model_.Draws();
  auto finish = [&](SpatialOutcome outcome) {
    stats_.draws = model_.Draws() - drawsBefore;
    stats_.candidateAttempts = counters_.candidateAttempts;
    stats_.layerRetries = counters_.layerRetries;
    stats_.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return outcome;
  };

  SpatialResults r;
  r.TimeMemo = results_.TimeMemo;
  SetLine(r.TimeMemo, 1, "Start time = " + TimeOfDay());
  if (!Init(r))
    return finish(SpatialOutcome::NotStarted);

  const SpatialSettings& settings = session_.Settings;
  const StringGrid& main = ws_.MainGrid;
  const int cols = main.ColCount();
  const int rows = main.RowCount();
  const std::int32_t n = r.Iterations;
  const std::string matrixText =
      std::to_string(rows - 1) + " rows; " + std::to_string(cols - 1) + " columns; ";
  model_.Resize(cols, rows);
  measure_.Resize(cols, rows);
  control_.StartProgress("SpatialPattern", n, matrixText);

  LoadAreaMaps(model_, main);
  bool prepared = model_.PrepareSeeding(settings.SimulationGroup, messages_, ws_.AbortRequested);
  prepared =
      model_.PrepareColonization(settings.ColonizationGroup, messages_, ws_.AbortRequested) &&
      prepared;
  // A weighted rule without a usable cell has nothing to draw from: the run stops here
  // rather than growing ranges from an unprepared map.
  if (!prepared) {
    control_.CloseProgress();
    return finish(SpatialOutcome::Aborted);
  }
  model_.WeightedColonization = settings.WeightedColonization;
  rules_.seeding = settings.SimulationGroup;
  rules_.colonization = settings.ColonizationGroup;
  rules_.contiguousPattern = settings.ContiguousGroup;
  rules_.steppingEdges = settings.SteppingStoneGroup;
  sizes_ = session_.RangeSizes();

  r.Statistic = settings.IndexGroup;
  const bool queenClumps = settings.ClumpingGroup == 1;
  r.Observed = ObservedSpatialIndex(session_.SpeciesRichnessGrid, cols, rows, settings.IndexGroup,
                                    queenClumps);
  const auto count = static_cast<std::size_t>(n);
  r.IndexValues.assign(count, 0.0);
  r.SpreadValues.assign(count, 0.0);
  r.ClumpCounts.assign(count, 0.0);

  ws_.AbortRequested = false;
  control_.StartProgress("SpatialPattern", n, matrixText);
  control_.SetCaption("Simulating..." + FileNamePart(ws_.CurrentFileName));
  if (!Simulate(r))
    return finish(SpatialOutcome::Aborted);

  // The blocks sort their values; the order of the iterations is kept beside them.
  r.IndexByIteration = r.IndexValues;
  r.SpreadByIteration = r.SpreadValues;
  r.ClumpCountsByIteration = r.ClumpCounts;
  r.Expected = expected_;
  r.StatisticTabCaption = "Spatial statistic";
  StatisticsBlock(r.Index, r.IndexValues, r.Observed.index, kIndexWords, kObservedIndex);
  const int statistic = settings.IndexGroup;
  r.VarianceTabVisible = statistic == NearestNeighbor || statistic == NearestEdge;
  r.ClumpNumberTabVisible = statistic == DistinctClumps;
  if (r.VarianceTabVisible)
    StatisticsBlock(r.Spread, r.SpreadValues, r.Observed.spread, kSpreadWords, kObservedSpread);
  if (r.ClumpNumberTabVisible) {
    StatisticsBlock(r.Clumps, r.ClumpCounts, r.Observed.clumpCount, kClumpWords, kObservedClumps);
    r.StatisticTabCaption = "Clump size";
  }

  // The grids of the window.
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < cols; ++x) {
      r.InputGrid.SetCell(x, y, main.Cell(x, y));
      r.SpeciesRichnessGrid.SetCell(x, y, session_.SpeciesRichnessGrid.Cell(x, y));
      r.SimulationGrid.SetCell(x, y, std::to_string(model_.Layer(x, y)));
    }
  for (int x = 0; x < cols; ++x)
    for (int y = 0; y < rows; ++y)
      r.ExpectedGrid.SetCell(x, y, FormatF(expected_(x, y)));

  SummaryDisplay(r);
  SetLine(r.TimeMemo, 0, "Stop time = " + TimeOfDay());
  r.ActivePage = "Area";
  results_ = std::move(r);

  BuildBatchSummaryFirstRow(ws_);
  BuildBatchSummaryFile(ws_, ws_.CurrentFileName, results_.Index.sesText, results_.Index.pLowerText,
                        results_.Index.pUpperText);
  if (ws_.BatchMode && ws_.KeepRunning) {
    if (!SaveBatchSummary(ws_, results_.SummaryMemo, messages_, outputFolder_)) {
      control_.CloseProgress();
      messages_.Show("Batch processing error.");
      ws_.AbortRequested = true;
      return finish(SpatialOutcome::BatchSaveFailed);
    }
    return finish(SpatialOutcome::BatchSaved);
  }
  control_.CloseProgress();
  return finish(SpatialOutcome::ShowResults);
}

Growth SpatialRun::GrowLayer() {
  switch (session_.Settings.DispersalGroup) {
  case 0:
    return PropaguleRainLayer(model_, sizes_, rules_, control_);
  case 1:
    return ContiguousLayer(model_, sizes_, rules_, control_, counters_);
  case 2:
    return SteppingStoneLayer(model_, sizes_, rules_, control_);
  default:
    return Growth::Done;
  }
}

bool SpatialRun::Simulate(SpatialResults& r) {
  const SpatialSettings& settings = session_.Settings;
  const bool queenClumps = settings.ClumpingGroup == 1;
  // Only the running sum of the layers is kept: the expected matrix is their mean, and a
  // sum of whole numbers is exact.
  LayerSum sum(model_.Cols(), model_.Rows());
  double measuring = 0;
  for (std::int32_t i = 0; i < r.Iterations; ++i) {
    for (;;) {
      if (control_.PollStep() || ws_.AbortRequested) {
        control_.CloseProgress();
        return false;
      }
      model_.ClearLayer();
      const Growth growth = GrowLayer();
      // A layer cut short by an abort is never measured or saved.
      if (growth == Growth::Aborted || ws_.AbortRequested) {
        control_.CloseProgress();
        return false;
      }
      if (growth == Growth::Done)
        break;
      // A contiguous layer that ran out of attempts is grown again with the next numbers.
      ++counters_.layerRetries;
    }
    const auto measured = std::chrono::steady_clock::now();
    const std::vector<OccupiedCell> cells = OccupiedCellsOfLayer(model_.Layer);
    const SpatialIndex index = measure_.Measure(cells, settings.IndexGroup, queenClumps);
    measuring += std::chrono::duration<double>(std::chrono::steady_clock::now() - measured).count();
    const auto at = static_cast<std::size_t>(i);
    r.IndexValues[at] = index.index;
    r.SpreadValues[at] = index.spread;
    r.ClumpCounts[at] = index.clumpCount;
    // Only the range's cells hold counts, so only they are added to the running sum.
    for (const OccupiedCell& c : cells)
      sum(c.x, c.y) += model_.Layer(c.x, c.y);
    if (settings.SaveMatrices) {
      for (int x = 0; x < model_.Cols(); ++x)
        for (int y = 0; y < model_.Rows(); ++y)
          r.SimulationGrid.SetCell(x, y, std::to_string(model_.Layer(x, y)));
      SaveSimulation(outputFolder_, i, 0, r.SimulationGrid, messages_, ws_.AbortRequested);
    }
    control_.Advance();
  }
  stats_.measureSeconds = measuring;
  // A "Sim" file that could not be written after the last layer stops the run as well.
  if (ws_.AbortRequested) {
    control_.CloseProgress();
    return false;
  }
  ComputeExpected(sum, r.Iterations, expected_);
  return true;
}

void SpatialRun::StatisticsBlock(SpatialBlock& block, std::vector<double>& values, double observed,
                                 const StatisticWords& words, const std::string& observedLabel) {
  const std::int32_t n = static_cast<std::int32_t>(values.size());
  StatisticSummary& s = block.summary;
  s.observed = observed;
  MeanVarianceOfReals(n, values, s.variance, s.mean);
  s.tails = TailProbabilities(values, n, observed);
  QuickSortReals(values, 0, n - 1);
  block.marker = block.histogram.Build(n - 1, values.data(), observed);
  block.histogram.ToStrings(block.ranges, block.counts);
  std::string columnCounts;
  block.histogram.ToColumns(block.lows, block.highs, columnCounts);
  block.counts = columnCounts;
  s.ses = StandardizedEffectSize(observed, s.mean, s.variance);

  block.observedText = FormatF(s.observed);
  block.meanText = FormatF(s.mean);
  block.varianceText = FormatF(s.variance);
  block.pLowerText = FormatF(s.tails.pLower);
  block.pUpperText = FormatF(s.tails.pUpper);
  block.sesText = FormatF(s.ses);
  block.observedLessText = std::to_string(s.tails.observedLess);
  block.observedEqualText = std::to_string(s.tails.observedEqual);
  block.observedGreaterText = std::to_string(s.tails.observedGreater);
  block.observedMemo = block.marker + block.observedText + ".................>";
  block.memo = {
      observedLabel + block.observedText,
      "",
      "Mean of simulated " + words.many + " = " + block.meanText,
      "Variance of simulated " + words.many + " = " + block.varianceText,
      "",
      "p(observed <= expected) = " + block.pLowerText,
      "p(observed >= expected) = " + block.pUpperText,
  };
}

void SpatialRun::SummaryDisplay(SpatialResults& r) const {
  const SpatialSettings& settings = session_.Settings;
  const StringGrid& main = ws_.MainGrid;
  std::vector<std::string> lines;
  lines.push_back("Area file = " + session_.AreaFileName);
  lines.push_back("Data file = " + session_.RangeFileName);
  lines.push_back("Rows = " + std::to_string(main.RowCount() - 1) +
                  "; Columns = " + std::to_string(main.ColCount() - 1));
  lines.push_back("Iterations = " + std::to_string(r.Iterations));
  lines.push_back("Random seed = " + std::to_string(r.SeedUsed));
  const std::string clumping =
      settings.ClumpingGroup == 1 ? "Clumping pattern = 8 cells " : "Clumping pattern = 4 cells ";
  switch (settings.IndexGroup) {
  case NearestNeighbor:
    lines.push_back("Spatial statistic = nearest neighbor.");
    break;
  case NearestEdge:
    lines.push_back("Spatial statistic = nearest edge");
    break;
  case DistinctClumps:
    lines.push_back("Deviation statistic = distinct clumps; " + clumping);
    break;
  case SumOfVariances:
    lines.push_back("Spatial statistic = sum of variances");
    break;
  case FreeEdges:
    lines.push_back("Spatial statistic = number of free edges");
    break;
  default:
    lines.push_back("Spatial statistic = fractal dimension; " + clumping);
    break;
  }
  switch (settings.DispersalGroup) {
  case 0:
    lines.insert(lines.end(), {"Dispersal = propagule rain.", "", ""});
    break;
  case 1:
    lines.push_back("Dispersal = Contiguous dispersal.");
    lines.push_back(settings.ContiguousGroup == 1 ? "Contiguous Pattern = 8 cells."
                                                  : "Contiguous Pattern = 4 cells.");
    lines.push_back("");
    break;
  default:
    lines.push_back("Dispersal = Stepping Stone model.");
    lines.push_back(settings.SteppingStoneGroup == 1 ? "Stepping Stone Pattern = paratrooper model."
                                                     : "Stepping Stone Pattern = lost colonists.");
    lines.push_back("Poisson Input Value = " + settings.PoissonText);
    break;
  }
  switch (settings.SimulationGroup) {
  case Equiprobable:
    lines.push_back("Seeding = first cell equiprobable.");
    break;
  case Proportional:
    lines.push_back("Seeding = first cell proportional to area map values.");
    break;
  default:
    lines.push_back("Seeding = first cell proportional to reciprocal area map values.");
    break;
  }
  switch (settings.ColonizationGroup) {
  case Equiprobable:
    lines.push_back("Colonization = equiprobable.");
    break;
  case Proportional:
    lines.push_back("Colonization = proportional to area map values.");
    break;
  default:
    lines.push_back("Colonization = proportional to reciprocal area map values.");
    break;
  }
  lines.insert(lines.end(), {kReportRule, "", "INDEX"});
  AppendBlock(lines, r.Index, kIndexWords, kObservedIndex);
  lines.insert(lines.end(), {kReportRule, ""});
  if (r.VarianceTabVisible) {
    lines.insert(lines.end(), {kReportRule, "", "VARIANCE"});
    AppendBlock(lines, r.Spread, kSpreadWords, kObservedSpread);
    lines.insert(lines.end(), {kReportRule, ""});
  } else if (r.ClumpNumberTabVisible) {
    lines.insert(lines.end(), {kReportRule, "", "CLUMP NUMBER"});
    AppendBlock(lines, r.Clumps, kClumpWords, kObservedClumps);
    lines.insert(lines.end(), {kReportRule, ""});
  }
  lines.insert(lines.end(), {"SPECIES LIMITS:", ""});
  AppendGridRows(lines, session_.SpeciesRangeInfoGrid);
  lines.insert(lines.end(), {kReportRule, "", "SPECIES RICHNESS GRID:", ""});
  AppendGridRows(lines, r.SpeciesRichnessGrid);
  lines.insert(lines.end(), {kReportRule, "", "EXPECTED MATRIX:", ""});
  AppendGridRows(lines, r.ExpectedGrid);
  lines.insert(lines.end(), {kReportRule, "", kReportRule, "", "AREA:", ""});
  AppendGridRows(lines, main);
  r.SummaryMemo = std::move(lines);
}

SpatialOutcome RunSpatialPattern(Workspace& ws, SpatialSession& session, SpatialResults& results,
                                 RunControl& control, Messages& messages,
                                 const std::filesystem::path& outputFolder) {
  SpatialRun run(ws, session, results, messages, control, outputFolder);
  return run.Run();
}

std::string SummaryBytes(const SpatialResults& results) {
  return JoinLinesCrLf(results.SummaryMemo);
}

} // namespace tessaly
