#include "core/spatial/SpatialRun.h"
#include "core/toolkit/Progress.h"

#include "core/rangesim/GrowthFeasibility.h"
#include "core/spatial/SpatialEngine.h"
#include "core/toolkit/NumberText.h"
#include "core/toolkit/SecondThread.h"
#include "core/toolkit/SimulationWriters.h"

#include <chrono>

namespace tessaly {

namespace {

const StatisticWords kIndexWords{"index", "indices"};
const StatisticWords kSpreadWords{"variance", "variances"};
const StatisticWords kClumpWords{"clump number", "clump numbers"};
const char* const kObservedIndex = "Observed index = ";
const char* const kObservedSpread = "Observed variance = ";
const char* const kObservedClumps = "Observed avg. clump number = ";

} // namespace

std::vector<NamedExtraStatistics> SpatialExtraStatistics(const SpatialResults& r) {
  std::vector<NamedExtraStatistics> named{{"INDEX", &r.Index.extra}};
  if (r.VarianceTabVisible)
    named.push_back({"VARIANCE", &r.Spread.extra});
  if (r.ClumpNumberTabVisible)
    named.push_back({"CLUMP NUMBER", &r.Clumps.extra});
  return named;
}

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
  if (!CheckMapCells(main, messages_))
    return false;
  if (!ReadIterationPlan(settings, messages_, ws_.AbortRequested, plan_) ||
      !ReadPoissonMean(settings, messages_, ws_.AbortRequested, lambda_))
    return false;
  const std::int32_t iterations = plan_.count;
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
  const GrowthRunMeter meter(model_);
  auto finish = [&](SpatialOutcome outcome) {
    meter.Fill(stats_, counters_);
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
  const std::string matrixText = MapSizeText(main);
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
  model_.WeightedColonization = UsesWeightedColonization(settings);
  rules_ = RulesOf(settings, lambda_);
  sizes_ = session_.RangeSizes();
  // Ranges no draw could complete would keep the run drawing forever.
  if (!CheckRangesCanGrow(model_, sizes_, settings.DispersalAlgorithm, rules_, messages_)) {
    ws_.AbortRequested = true;
    control_.CloseProgress();
    return finish(SpatialOutcome::Aborted);
  }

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
  FillStatisticBlock(r.Index, r.IndexValues, r.Observed.index, kIndexWords, kObservedIndex);
  const SpatialStatistic statistic = settings.Statistic;
  r.VarianceTabVisible = statistic == NearestNeighbor || statistic == NearestEdge;
  r.ClumpNumberTabVisible = statistic == DistinctClumps;
  if (r.VarianceTabVisible)
    FillStatisticBlock(r.Spread, r.SpreadValues, r.Observed.spread, kSpreadWords, kObservedSpread);
  if (r.ClumpNumberTabVisible) {
    FillStatisticBlock(r.Clumps, r.ClumpCounts, r.Observed.clumpCount, kClumpWords,
                       kObservedClumps);
    r.StatisticTabCaption = "Clump size";
  }

  // The grids of the window, and the place of the area map they lie on.
  r.Georeference =
      ws_.MainGridGeoreference.Fits(main) ? ws_.MainGridGeoreference : MapGeoreference{};
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < cols; ++x) {
      r.InputGrid.SetCell(x, y, main.Cell(x, y));
      r.SpeciesRichnessGrid.SetCell(x, y, session_.SpeciesRichnessGrid.Cell(x, y));
      r.SimulationGrid.SetCell(x, y, std::to_string(model_.Layer(x, y)));
    }
  for (int x = 0; x < cols; ++x)
    for (int y = 0; y < rows; ++y)
      r.ExpectedGrid.SetCell(x, y, FormatF(expected_(x, y), kDataPoint));

  SummaryDisplay(r);
  SetLine(r.TimeLines, 0, "Stop time = " + TimeOfDay());
  results_ = std::move(r);

  // The CSV row of a batch: the observed value of each statistic the run computes.
  std::vector<ObservedValue> observed{{"index", results_.Index.summary.observed}};
  if (results_.VarianceTabVisible)
    observed.push_back({"variance", results_.Spread.summary.observed});
  if (results_.ClumpNumberTabVisible)
    observed.push_back({"clumpNumber", results_.Clumps.summary.observed});
  return finish(OutcomeOf(EndCompletedRun(ws_, results_.SummaryLines, results_.Index.summary,
                                          messages_, control_, session_.outputFolder, observed)));
}

namespace {

// Column-major cell indices in ascending order, as cells (x, y) of a map of `rows` rows.
const std::vector<OccupiedCell>& CellsOfIndices(const std::vector<std::int32_t>& indices,
                                                std::int32_t rows,
                                                std::vector<OccupiedCell>& cells) {
  cells.clear();
  int x = 0;
  std::int32_t columnStart = 0;
  for (const std::int32_t k : indices) {
    // x and columnStart carry over from one index to the next, which is why the indices must
    // ascend. With 4 rows, index 2 gives (0, 2); 5 moves on to column 1, starting at 4, and gives
    // (1, 1); 11 moves on to column 2, starting at 8, and gives (2, 3). The loop, rather than a
    // single step, passes over columns without cells.
    while (k >= columnStart + rows) {
      ++x;
      columnStart += rows;
    }
    cells.push_back({x, k - columnStart});
  }
  return cells;
}

} // namespace

bool SpatialRun::Simulate(SpatialResults& r) {
  const SpatialSettings& settings = settings_;
  const bool queenClumps = settings.Clumping == ClumpingPattern::Queen;
  // Only the running sum of the layers is kept: the expected matrix is their mean, and a
  // sum of whole numbers is exact.
  LayerSum sum(model_.Cols(), model_.Rows());
  // With a second processor the statistic of layer i is measured on its list of cells while
  // layer i + 1 grows: the same measure of the same cells; its progress step follows once it
  // is in.
  std::vector<OccupiedCell> measured;
  double measuring = 0;
  auto measure = [&](const std::vector<OccupiedCell>& cells, std::size_t at) {
    const auto start = std::chrono::steady_clock::now();
    const SpatialIndex index = measure_.Measure(cells, settings.Statistic, queenClumps);
    measuring += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.IndexValues[at] = index.index;
    r.SpreadValues[at] = index.spread;
    r.ClumpCounts[at] = index.clumpCount;
  };
  // Made after what its jobs use, so that it waits for the job in hand before those go.
  SecondThread measurer(static_cast<long long>(model_.Cols()) * model_.Rows() >=
                        kCellsForASecondThread);
  bool inHand = false; // a layer being measured beside, its progress step to come
  auto collect = [&] {
    if (!inHand)
      return;
    measurer.Wait();
    control_.Advance();
    inHand = false;
  };
  // An automatic count watches the statistics the report has a block of.
  std::vector<WatchedStatistic> watched{{&r.IndexValues, r.Observed.index}};
  if (settings.Statistic == NearestNeighbor || settings.Statistic == NearestEdge)
    watched.push_back({&r.SpreadValues, r.Observed.spread});
  if (settings.Statistic == DistinctClumps)
    watched.push_back({&r.ClumpCounts, r.Observed.clumpCount});
  for (std::int32_t i = 0; i < r.Iterations; ++i) {
    if (!GrowNextLayer(model_, sizes_, settings.DispersalAlgorithm, rules_, control_, counters_,
                       ws_.AbortRequested, messages_))
      return false;
    // The layer's cells in scan order, from the cells its growth marked.
    model_.LayerCells(layerIndices_);
    const std::vector<OccupiedCell>& cells =
        CellsOfIndices(layerIndices_, model_.Rows(), layerCells_);
    const auto at = static_cast<std::size_t>(i);
    // Where an automatic run may stop, the rule reads every statistic up to layer i's before
    // layer i + 1 grows: that layer is measured here, after the one in hand.
    const bool beside = measurer.Beside() && !ChecksAfter(plan_, i + 1);
    if (!beside) {
      collect();
      measure(cells, at);
    }
    // Only the range's cells hold counts, so only they are added to the running sum.
    for (const OccupiedCell& c : cells)
      sum(c.x, c.y) += model_.Layer(c.x, c.y);
    if (settings.SaveMatrices) {
      for (int x = 0; x < model_.Cols(); ++x)
        for (int y = 0; y < model_.Rows(); ++y)
          r.SimulationGrid.SetCell(x, y, std::to_string(model_.Layer(x, y)));
      SaveSimulation(session_.outputFolder, i, 0, r.SimulationGrid, messages_, ws_.AbortRequested);
    }
    if (beside) {
      collect();
      measured.swap(layerCells_);
      measurer.Start([&measure, &measured, at] { measure(measured, at); });
      inHand = true;
      continue;
    }
    control_.Advance();
    if (StopsAfter(plan_, i + 1, watched)) {
      r.Iterations = i + 1;
      break;
    }
  }
  collect();
  stats_.measureSeconds = measuring;
  // A "Sim" file that could not be written after the last layer stops the run as well.
  if (ws_.AbortRequested) {
    control_.CloseProgress();
    return false;
  }
  r.AutoIterations = RecordOf(plan_, r.Iterations, watched);
  for (std::vector<double>* values : {&r.IndexValues, &r.SpreadValues, &r.ClumpCounts})
    values->resize(static_cast<std::size_t>(r.Iterations));
  ComputeExpected(sum, r.Iterations, expected_);
  return true;
}

void SpatialRun::SummaryDisplay(SpatialResults& r) const {
  const SpatialSettings& settings = settings_;
  const StringGrid& main = ws_.MainGrid;
  std::vector<std::string> lines;
  lines.push_back("Area file = " + VisibleText(session_.AreaFileName));
  lines.push_back("Data file = " + VisibleText(session_.RangeFileName));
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
  AppendDispersalLines(lines, settings, {"Contiguous dispersal.", "Stepping Stone model."});
  lines.push_back(SeedingLine(settings.Seeding));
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
  AppendBlockReport(lines, r.Index, kIndexWords, kObservedIndex);
  lines.insert(lines.end(), {kReportRule, ""});
  if (r.VarianceTabVisible) {
    lines.insert(lines.end(), {kReportRule, "", "VARIANCE"});
    AppendBlockReport(lines, r.Spread, kSpreadWords, kObservedSpread);
    lines.insert(lines.end(), {kReportRule, ""});
  } else if (r.ClumpNumberTabVisible) {
    lines.insert(lines.end(), {kReportRule, "", "CLUMP NUMBER"});
    AppendBlockReport(lines, r.Clumps, kClumpWords, kObservedClumps);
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
  Workspace& ws = session.workspace;
  BatchFileMessages named(ws, messages);
  if (!ws.BatchMode) {
    SpatialRun run(session, results, named, control);
    return run.Run();
  }
  const StringGrid map = session.MapGrid, range = session.SpeciesRichnessGrid,
                   table = session.SpeciesRangeInfoGrid, reading = session.TemporarySpeciesGrid;
  const std::string rangeFile = session.RangeFileName, areaFile = session.AreaFileName;
  bool taken = true;
  if (session.settings.BatchFiles == SpatialBatchFiles::AreaMaps)
    session.TakeBatchMap();
  else
    taken = session.TakeBatchRange(named); // a file refused as a range gets no run
  SpatialOutcome outcome = SpatialOutcome::NotStarted;
  if (taken) {
    SpatialRun run(session, results, named, control);
    outcome = run.Run();
  }
  session.MapGrid = map;
  session.SpeciesRichnessGrid = range;
  session.SpeciesRangeInfoGrid = table;
  session.TemporarySpeciesGrid = reading;
  session.RangeFileName = rangeFile;
  session.AreaFileName = areaFile;
  return outcome;
}

std::string SummaryBytes(const SpatialResults& results) {
  return JoinLinesCrLf(results.SummaryLines);
}

} // namespace tessaly
