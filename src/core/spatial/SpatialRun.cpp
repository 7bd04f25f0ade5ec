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

SpatialRun::SpatialRun(SpatialSession& session, SpatialResults& results, Messages& messages,
                       RunControl& control)
    : session_(session), ws_(session.workspace), settings_(session.settings), results_(results),
      messages_(messages), control_(control) {}

std::string SpatialRun::TimeOfDay() const {
  return session_.timeOfDay ? session_.timeOfDay() : LocalTimeOfDay();
}

bool SpatialRun::Init(SpatialResults& r) {
  const StringGrid& main = ws_.MainGrid;
  const SpatialSettings& settings = settings_;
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
  if (settings.DispersalAlgorithm == Dispersal::SteppingStone) {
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
    results_.Stats = stats_;
    return outcome;
  };

  SpatialResults r;
  r.TimeLines = results_.TimeLines;
  SetLine(r.TimeLines, 1, "Start time = " + TimeOfDay());
  if (!Init(r))
    return finish(SpatialOutcome::NotStarted);

  const SpatialSettings& settings = settings_;
  const StringGrid& main = ws_.MainGrid;
  const int cols = main.ColCount();
  const int rows = main.RowCount();
  const std::int32_t n = r.Iterations;
  const std::string matrixText =
      std::to_string(rows - 1) + " rows; " + std::to_string(cols - 1) + " columns; ";
  model_.Resize(cols, rows);
  // A range is usually small beside its map: each layer is cleared and listed by its cells.
  model_.TrackLayerCells(true);
  measure_.Resize(cols, rows);
  control_.StartProgress("SpatialPattern", n, matrixText);

  LoadAreaMaps(model_, main);
  bool prepared = model_.PrepareSeeding(settings.Seeding, messages_, ws_.AbortRequested);
  prepared =
      model_.PrepareColonization(settings.Colonization, messages_, ws_.AbortRequested) && prepared;
  // A weighted rule without a usable cell has nothing to draw from: the run stops here
  // rather than growing ranges from an unprepared map.
  if (!prepared) {
    control_.CloseProgress();
    return finish(SpatialOutcome::Aborted);
  }
  model_.WeightedColonization = settings.Colonization != Equiprobable;
  rules_.seeding = settings.Seeding;
  rules_.colonization = settings.Colonization;
  rules_.contiguousPattern = static_cast<int>(settings.Contiguous);
  rules_.steppingEdges = static_cast<int>(settings.SteppingStone);
  sizes_ = session_.RangeSizes();

  r.Statistic = settings.Statistic;
  const bool queenClumps = settings.Clumping == ClumpingPattern::Queen;
  r.Observed = ObservedSpatialIndex(session_.SpeciesRichnessGrid, cols, rows, settings.Statistic,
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
  const SpatialStatistic statistic = settings.Statistic;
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
  SetLine(r.TimeLines, 0, "Stop time = " + TimeOfDay());
  results_ = std::move(r);

  BuildBatchSummaryFirstRow(ws_);
  BuildBatchSummaryFile(ws_, ws_.CurrentFileName, results_.Index.sesText, results_.Index.pLowerText,
                        results_.Index.pUpperText);
  if (ws_.BatchMode && ws_.KeepRunning) {
    if (!SaveBatchSummary(ws_, results_.SummaryLines, messages_, session_.outputFolder)) {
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
  switch (settings_.DispersalAlgorithm) {
  case Dispersal::PropaguleRain:
    return PropaguleRainLayer(model_, sizes_, rules_, control_);
  case Dispersal::Contiguous:
    return ContiguousLayer(model_, sizes_, rules_, control_, counters_);
  case Dispersal::SteppingStone:
    return SteppingStoneLayer(model_, sizes_, rules_, control_);
  }
  return Growth::Done;
}

bool SpatialRun::Simulate(SpatialResults& r) {
  const SpatialSettings& settings = settings_;
  const bool queenClumps = settings.Clumping == ClumpingPattern::Queen;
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
    // The layer's cells in scan order, from the cells its growth marked.
    model_.LayerCells(layerIndices_);
    std::vector<OccupiedCell>& cells = layerCells_;
    cells.clear();
    const std::int32_t rows = model_.Rows();
    int x = 0;
    std::int32_t columnStart = 0;
    for (const std::int32_t k : layerIndices_) {
      while (k >= columnStart + rows) {
        ++x;
        columnStart += rows;
      }
      cells.push_back({x, k - columnStart});
    }
    const SpatialIndex index = measure_.Measure(cells, settings.Statistic, queenClumps);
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
      SaveSimulation(session_.outputFolder, i, 0, r.SimulationGrid, messages_, ws_.AbortRequested);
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
  block.observedMarker = block.marker + block.observedText + ".................>";
  block.lines = {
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
  const SpatialSettings& settings = settings_;
  const StringGrid& main = ws_.MainGrid;
  std::vector<std::string> lines;
  lines.push_back("Area file = " + session_.AreaFileName);
  lines.push_back("Data file = " + session_.RangeFileName);
  lines.push_back("Rows = " + std::to_string(main.RowCount() - 1) +
                  "; Columns = " + std::to_string(main.ColCount() - 1));
  lines.push_back("Iterations = " + std::to_string(r.Iterations));
  lines.push_back("Random seed = " + std::to_string(r.SeedUsed));
  const std::string clumping = settings.Clumping == ClumpingPattern::Queen
                                   ? "Clumping pattern = 8 cells "
                                   : "Clumping pattern = 4 cells ";
  switch (settings.Statistic) {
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
  switch (settings.DispersalAlgorithm) {
  case Dispersal::PropaguleRain:
    lines.insert(lines.end(), {"Dispersal = propagule rain.", "", ""});
    break;
  case Dispersal::Contiguous:
    lines.push_back("Dispersal = Contiguous dispersal.");
    lines.push_back(settings.Contiguous == ContiguousPattern::Queen
                        ? "Contiguous Pattern = 8 cells."
                        : "Contiguous Pattern = 4 cells.");
    lines.push_back("");
    break;
  case Dispersal::SteppingStone:
    lines.push_back("Dispersal = Stepping Stone model.");
    lines.push_back(settings.SteppingStone == SteppingStoneEdges::Paratrooper
                        ? "Stepping Stone Pattern = paratrooper model."
                        : "Stepping Stone Pattern = lost colonists.");
    lines.push_back("Poisson Input Value = " + settings.PoissonText);
    break;
  }
  switch (settings.Seeding) {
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
  switch (settings.Colonization) {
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
  r.SummaryLines = std::move(lines);
}

SpatialOutcome Run(SpatialSession& session, RunControl& control, Messages& messages,
                   SpatialResults& results) {
  SpatialRun run(session, results, messages, control);
  return run.Run();
}

std::string SummaryBytes(const SpatialResults& results) {
  return JoinLinesCrLf(results.SummaryLines);
}

} // namespace tessaly
