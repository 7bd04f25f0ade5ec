#include "core/rangesim/BiogeographyRun.h"

#include "core/rangesim/BiogeographySession.h"
#include "core/rangesim/DeviationIndex.h"
#include "core/rangesim/MapText.h"
#include "core/rangesim/ObservedValidation.h"
#include "core/rangesim/RangeSelection.h"
#include "core/rangesim/SimulationDomain.h"
#include "core/toolkit/Limits.h"
#include "core/toolkit/NumberText.h"
#include "core/toolkit/Progress.h"
#include "core/toolkit/ReportBlocks.h"
#include "core/toolkit/SimulationWriters.h"

#include <chrono>

namespace tessaly {

namespace {

const char* const kRule = "______________________________________________";

} // namespace

BiogeographyRun::BiogeographyRun(BiogeographySession& session, BiogeographyResults& results,
                                 Messages& messages, RunControl& control)
    : session_(session), ws_(session.workspace), data_(session.data), settings_(session.settings),
      results_(results), messages_(messages), control_(control),
      outputFolder_(session.outputFolder) {}

std::string BiogeographyRun::TimeOfDay() const {
  return session_.timeOfDay ? session_.timeOfDay() : LocalTimeOfDay();
}

bool BiogeographyRun::Init() {
  const StringGrid& main = ws_.MainGrid;
  const long long cells = static_cast<long long>(main.RowCount()) * main.ColCount();
  if (cells > kCellLimit || cells < 4) {
    messages_.Show("4 < Cell limit < 241101, e.g. 301x801.");
    return false;
  }
  const std::int32_t iterations = ReadInteger(settings_.IterationsText);
  if (iterations <= 0 || iterations > kMaxIterations) {
    messages_.Show(iterations <= 0 ? "Iterations must be > 0." : "Iterations must be < 50000.");
    ws_.AbortRequested = true;
    return false;
  }
  // Without a replication the expected matrix would be all zeros and the regression empty.
  replications_ = ReadInteger(settings_.ReplicationsText);
  if (replications_ < 1) {
    messages_.Show("Replications must be > 0.");
    ws_.AbortRequested = true;
    return false;
  }
  // The step length is read only by the stepping-stone walk; a text that is no number
  // refuses the run here instead of stopping it in the middle.
  if (settings_.DispersalAlgorithm == Dispersal::SteppingStone) {
    double lambda = 0;
    if (!TextToReal(settings_.PoissonText, lambda)) {
      messages_.Show("'" + settings_.PoissonText + "' is not a valid floating point value");
      ws_.AbortRequested = true;
      return false;
    }
    rules_.lambda = lambda;
  }
  if (!ValidateObserved(main, data_, messages_, ws_.AbortRequested))
    return false;

  results_.Iterations = iterations;
  results_.Replications = replications_;
  results_.TypedSeed = ReadInteger(settings_.RandomSeedText);
  results_.SeedUsed = Rng().SeedFromText(settings_.RandomSeedText);

  results_.Mean = 0;
  results_.Variance = 0;
  for (StringGrid* grid :
       {&results_.InputGrid, &results_.SpeciesRichnessGrid, &results_.SimulationGrid,
        &results_.SimulationSpeciesGrid, &results_.ObservedSpeciesGrid, &results_.ExpectedGrid})
    grid->Resize(main.ColCount(), main.RowCount());
  return true;
}

BiogeographyOutcome BiogeographyRun::Run() {
  const auto started = std::chrono::steady_clock::now();
  const std::uint64_t drawsBefore = model_.Draws();
  auto finish = [&](BiogeographyOutcome outcome) {
    BiogeographyRunStats& stats = results_.Stats;
    stats.draws = model_.Draws() - drawsBefore;
    stats.candidateAttempts = counters_.candidateAttempts;
    stats.layerRetries = counters_.layerRetries;
    stats.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return outcome;
  };

  results_.Tails.pLower = 0;
  results_.Tails.pUpper = 0;
  SetLine(results_.TimeLines, 0, "Start time = " + TimeOfDay());
  if (!Init())
    return finish(BiogeographyOutcome::NotStarted);

  const StringGrid& main = ws_.MainGrid;
  const int cols = main.ColCount();
  const int rows = main.RowCount();
  model_.Resize(cols, rows);
  const std::int32_t replications = results_.Replications;
  const std::int32_t iterations = results_.Iterations;
  const std::string matrixText = MatrixSizeText(main);
  const std::string fileName = FileNamePart(ws_.CurrentFileName);

  control_.StartProgress("Biogeography", replications, matrixText);
  control_.SetCaption("Creating expected matrix..." + fileName);

  // The domain comes from the richness the dialog holds, before the species files are read
  // again.
  const int domain = static_cast<int>(settings_.Domain);
  FillDomain(model_.SeedingMap, main, data_.SpeciesRichness, domain);
  FillDomain(model_.ColonizationMap, main, data_.SpeciesRichness, domain);
  rangeSizes_ = SelectRanges(data_, static_cast<int>(settings_.Quantile), messages_);
  for (int x = 0; x < data_.SpeciesRichness.XCount(); ++x)
    for (int y = 0; y < data_.SpeciesRichness.YCount(); ++y)
      data_.SpeciesRichnessGrid.SetCell(x, y, std::to_string(data_.SpeciesRichness(x, y)));

  model_.PrepareSeeding(settings_.Seeding, messages_, ws_.AbortRequested);
  model_.PrepareColonization(settings_.Colonization, messages_, ws_.AbortRequested);
  model_.WeightedColonization = UsesWeightedColonization(settings_);
  rules_.seeding = settings_.Seeding;
  rules_.colonization = settings_.Colonization;
  rules_.contiguousPattern = static_cast<int>(settings_.Contiguous);
  rules_.steppingEdges = static_cast<int>(settings_.SteppingStone);

  if (!ReplicationPhase(replications)) {
    RestoreObservedGrids(data_);
    return finish(BiogeographyOutcome::Aborted);
  }
  results_.ObservedIndex = DeviationIndex(expected_, data_.SpeciesRichness);
  OccupiedDisplay(results_.ObservedSpeciesGrid);

  results_.SimulatedIndices.assign(static_cast<std::size_t>(iterations), 0.0);
  ws_.AbortRequested = false;
  control_.StartProgress("Biogeography", iterations, matrixText);
  control_.SetCaption("Simulating..." + fileName);
  if (!SimulationPhase(iterations)) {
    RestoreObservedGrids(data_);
    return finish(BiogeographyOutcome::Aborted);
  }

  std::vector<double>& indices = results_.SimulatedIndices;
  results_.SimulatedIndicesByIteration = indices;
  results_.Expected = expected_;
  const StatisticSummary index = Summarize(indices, iterations, results_.ObservedIndex);
  results_.Mean = index.mean;
  results_.Variance = index.variance;
  results_.Tails = index.tails;
  results_.Ses = index.ses;
  QuickSortReals(indices, 0, iterations - 1);
  const std::string marker =
      results_.Histo.Build(iterations - 1, indices.data(), results_.ObservedIndex);
  std::string ranges, counts;
  results_.Histo.ToStrings(ranges, counts);
  std::string lows, highs, columnCounts;
  results_.Histo.ToColumns(lows, highs, columnCounts);

  StatsToStrings();
  InputGridDisplay();
  SpeciesRichnessGridDisplay();
  SimulationDisplay();
  ExpectedDisplay();
  OccupiedDisplay(results_.SimulationSpeciesGrid);

  results_.ObservedMarker = marker + results_.ObservedIndexText + ".................>";
  results_.HistogramLows = lows;
  results_.HistogramHighs = highs;
  results_.HistogramRanges = ranges;
  results_.HistogramCounts = columnCounts;
  MeanDisplay();

  Regression();
  RegressionDisplay();

  RestoreObservedGrids(data_);
  SummaryDisplay();

  SetLine(results_.TimeLines, 1, "Stop time = " + TimeOfDay());

  BuildBatchSummaryFirstRow(ws_);
  BuildBatchSummaryFile(ws_, ws_.CurrentFileName, results_.SesText, results_.PLowerText,
                        results_.PUpperText);
  if (ws_.BatchMode && ws_.KeepRunning) {
    if (!SaveBatchSummary(ws_, results_.SummaryLines, messages_, outputFolder_)) {
      control_.CloseProgress();
      messages_.Show("Batch processing error.");
      ws_.AbortRequested = true;
      return finish(BiogeographyOutcome::BatchSaveFailed);
    }
    return finish(BiogeographyOutcome::BatchSaved);
  }
  control_.CloseProgress();
  return finish(BiogeographyOutcome::ShowResults);
}

Growth BiogeographyRun::GrowLayer() {
  switch (settings_.DispersalAlgorithm) {
  case Dispersal::PropaguleRain:
    return GrowPropaguleRain(model_, rangeSizes_, rules_, control_);
  case Dispersal::Contiguous:
    return GrowContiguous(model_, rangeSizes_, rules_, control_, counters_);
  case Dispersal::SteppingStone:
    return GrowSteppingStone(model_, rangeSizes_, rules_, control_);
  }
  return Growth::Done;
}

bool BiogeographyRun::GrowNextLayer() {
  for (;;) {
    if (control_.PollStep() || ws_.AbortRequested) {
      control_.CloseProgress();
      return false;
    }
    model_.ClearLayer();
    const Growth growth = GrowLayer();
    // A layer cut short by an abort is never scored or saved.
    if (growth == Growth::Aborted || ws_.AbortRequested) {
      control_.CloseProgress();
      return false;
    }
    if (growth == Growth::Done)
      return true;
    // A contiguous layer that ran out of attempts is grown again with the next numbers.
    ++counters_.layerRetries;
  }
}

bool BiogeographyRun::ReplicationPhase(std::int32_t replications) {
  // Only the running sum of the replications is kept: the expected matrix is their mean,
  // and a sum of whole numbers is exact.
  LayerSum sum(model_.Cols(), model_.Rows());
  for (std::int32_t i = 0; i < replications; ++i) {
    if (!GrowNextLayer())
      return false;
    const std::int32_t* layer = model_.Layer.Data();
    std::int64_t* total = sum.Data();
    for (std::size_t k = 0; k < sum.Size(); ++k)
      total[k] += layer[k];
    control_.Advance();
  }
  ComputeExpected(sum, replications, expected_);
  return true;
}

bool BiogeographyRun::SimulationPhase(std::int32_t iterations) {
  for (std::int32_t i = 0; i < iterations; ++i) {
    if (!GrowNextLayer())
      return false;
    // Each layer is scored as soon as it is grown; only the last one stays.
    results_.SimulatedIndices[static_cast<std::size_t>(i)] =
        DeviationIndex(expected_, model_.Layer);
    if (settings_.SaveMatrices) {
      SimulationDisplay();
      SaveSimulation(outputFolder_, i, 0, results_.SimulationGrid, messages_, ws_.AbortRequested);
    }
    control_.Advance();
  }
  // A "Sim" file that could not be written after the last layer stops the run as well.
  if (ws_.AbortRequested) {
    control_.CloseProgress();
    return false;
  }
  return true;
}

void BiogeographyRun::StatsToStrings() {
  BiogeographyResults& r = results_;
  r.IterationsText = std::to_string(r.Iterations);
  r.ObservedLessText = std::to_string(r.Tails.observedLess);
  r.ObservedEqualText = std::to_string(r.Tails.observedEqual);
  r.ObservedGreaterText = std::to_string(r.Tails.observedGreater);
  r.ObservedIndexText = FormatF(r.ObservedIndex);
  r.MeanText = FormatF(r.Mean);
  r.VarianceText = FormatF(r.Variance);
  r.PLowerText = FormatF(r.Tails.pLower);
  r.PUpperText = FormatF(r.Tails.pUpper);
  r.SesText = FormatF(r.Ses);
}

void BiogeographyRun::InputGridDisplay() {
  const StringGrid& main = ws_.MainGrid;
  for (int r = 0; r < main.RowCount(); ++r)
    for (int c = 0; c < main.ColCount(); ++c)
      results_.InputGrid.SetCell(c, r, main.Cell(c, r));
}

void BiogeographyRun::SpeciesRichnessGridDisplay() {
  StringGrid& grid = results_.SpeciesRichnessGrid;
  for (int r = 0; r < grid.RowCount(); ++r)
    for (int c = 0; c < grid.ColCount(); ++c)
      grid.SetCell(c, r, data_.SpeciesRichnessGrid.Cell(c, r));
}

void BiogeographyRun::SimulationDisplay() {
  for (int x = 0; x < model_.Cols(); ++x)
    for (int y = 0; y < model_.Rows(); ++y)
      results_.SimulationGrid.SetCell(x, y, std::to_string(model_.Layer(x, y)));
}

void BiogeographyRun::ExpectedDisplay() {
  for (int x = 0; x < expected_.XCount(); ++x)
    for (int y = 0; y < expected_.YCount(); ++y)
      results_.ExpectedGrid.SetCell(x, y, FormatF(expected_(x, y)));
}

void BiogeographyRun::OccupiedDisplay(StringGrid& grid) {
  for (int x = 0; x < model_.Cols(); ++x)
    for (int y = 0; y < model_.Rows(); ++y)
      grid.SetCell(x, y, std::to_string(model_.Occupied(x, y)));
}

void BiogeographyRun::MeanDisplay() {
  results_.DeviationLines = {
      "Observed index = " + results_.ObservedIndexText,
      "",
      "Mean of simulated indices = " + results_.MeanText,
      "Variance of simulated indices = " + results_.VarianceText,
      "",
      "p(observed <= expected) = " + results_.PLowerText,
      "p(observed >= expected) = " + results_.PUpperText,
  };
}

void BiogeographyRun::Regression() {
  // Each point is one cell: its expected richness against its observed richness, over the
  // cells with an expected richness above 0, row by row.
  std::vector<double> expected, observed;
  for (int y = 0; y < expected_.YCount(); ++y)
    for (int x = 0; x < expected_.XCount(); ++x)
      if (expected_(x, y) > 0) {
        expected.push_back(expected_(x, y));
        observed.push_back(ReadInteger(results_.SpeciesRichnessGrid.Cell(x, y)));
      }
  results_.Slope = 0;
  results_.Intercept = 0;
  results_.R = 0;
  if (!expected.empty())
    LinearRegression(expected.data(), observed.data(), static_cast<std::int32_t>(expected.size()),
                     results_.Slope, results_.Intercept, results_.R);
}

void BiogeographyRun::RegressionDisplay() {
  results_.RegressionLines = {
      "Slope = " + FormatF(results_.Slope),
      "Y-Intercept = " + FormatF(results_.Intercept),
      "R = " + FormatF(results_.R),
      "R squared = " + FormatF(results_.R * results_.R),
  };
}

void BiogeographyRun::SummaryDisplay() {
  const BiogeographyResults& r = results_;
  const StringGrid& main = ws_.MainGrid;
  std::vector<std::string> lines;
  lines.push_back("Input file = " + ws_.CurrentFileName);
  lines.push_back("Rows = " + std::to_string(main.RowCount() - 1) +
                  "; Columns = " + std::to_string(main.ColCount() - 1));
  lines.push_back("Iterations = " + r.IterationsText);
  lines.push_back("Random seed = " + std::to_string(r.SeedUsed));
  switch (settings_.DispersalAlgorithm) {
  case Dispersal::PropaguleRain:
    lines.insert(lines.end(), {"Dispersal = propagule rain.", "", ""});
    break;
  case Dispersal::Contiguous:
    lines.push_back("Dispersal = contiguous dispersal.");
    lines.push_back(settings_.Contiguous == ContiguousPattern::Queen
                        ? "Contiguous Pattern = 8 cells."
                        : "Contiguous Pattern = 4 cells.");
    lines.push_back("");
    break;
  default:
    lines.push_back("Dispersal = stepping stone model.");
    lines.push_back(settings_.SteppingStone == SteppingStoneEdges::Paratrooper
                        ? "Stepping Stone Pattern = paratrooper model."
                        : "Stepping Stone Pattern = lost colonists.");
    lines.push_back("Poisson Input Value = " + settings_.PoissonText);
    break;
  }
  static const char* const kDomains[] = {"Map Limits = full map; ", "Map Limits = occupied cells; ",
                                         "Map Limits = latitude; ", "Map Limits = longitude; "};
  static const char* const kQuantiles[] = {
      " Range quantile = full data set.", " Range quantile = upper 50%.",
      " Range quantile = lower 50%.",     " Range quantile = 1-25%.",
      " Range quantile = 25-50%.",        " Range quantile = 51-75%.",
      " Range quantile = 76-100%."};
  const int domain = static_cast<int>(settings_.Domain);
  const int quantile = static_cast<int>(settings_.Quantile);
  lines.push_back(std::string(domain >= 0 && domain <= 3 ? kDomains[domain] : "") +
                  (quantile >= 0 && quantile <= 6 ? kQuantiles[quantile] : ""));
  switch (settings_.Seeding) {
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
  switch (settings_.Colonization) {
  case Equiprobable:
    lines.push_back("Colonization = Equiprobable.");
    break;
  case Proportional:
    lines.push_back("Colonization = Proportional to area map values.");
    break;
  default:
    lines.push_back("Colonization = proportional to reciprocal area map values.");
    break;
  }
  lines.insert(lines.end(), {kRule, "", "INDEX"});

  const auto statistics = StatisticLines({"index", "indices"}, IndexSummary(r));
  lines.insert(lines.end(), statistics.begin(), statistics.begin() + 5);
  lines.push_back("");
  lines.insert(lines.end(), statistics.begin() + 5, statistics.end());
  lines.push_back("");
  const auto histogram = HistogramBlock(r.Histo, 14);
  lines.insert(lines.end(), histogram.begin(), histogram.end());
  lines.insert(lines.end(), {kRule, "", "REGRESSION"});
  lines.insert(lines.end(), r.RegressionLines.begin(), r.RegressionLines.end());
  lines.push_back("");
  lines.insert(lines.end(), {kRule, "", "SPECIES LIMITS:", ""});
  AppendGridRows(lines, data_.SpeciesRangeInfoGrid);
  lines.insert(lines.end(), {kRule, "", "SPECIES RICHNESS GRID:", ""});
  AppendGridRows(lines, r.SpeciesRichnessGrid);
  lines.insert(lines.end(), {kRule, "", "EXPECTED MATRIX:", ""});
  AppendGridRows(lines, r.ExpectedGrid);
  lines.insert(lines.end(), {kRule, "", "MAP LIMITS:", ""});
  for (int y = 0; y < model_.Rows(); ++y) {
    std::string line;
    for (int x = 0; x < model_.Cols(); ++x)
      line += FormatScientific23(model_.ColonizationMap(x, y)) + " ";
    lines.push_back(std::move(line));
  }
  lines.insert(lines.end(), {kRule, "", "INPUT MAP:", ""});
  AppendGridRows(lines, main);
  results_.SummaryLines = std::move(lines);
}

StatisticSummary IndexSummary(const BiogeographyResults& r) {
  StatisticSummary summary;
  summary.observed = r.ObservedIndex;
  summary.mean = r.Mean;
  summary.variance = r.Variance;
  summary.tails = r.Tails;
  summary.ses = r.Ses;
  return summary;
}

std::string SummaryBytes(const BiogeographyResults& results) {
  return JoinLinesCrLf(results.SummaryLines);
}

} // namespace tessaly
