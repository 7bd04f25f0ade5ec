/*
 * Runs one analysis in two phases over a shared model: replications are summed into the expected
 * matrix, then simulated layers are scored against it. Run checks the input, builds the seeding
 * and colonization maps and picks the range sizes before either phase, since both grow their
 * layers from these. The observed index is computed between the phases, and statistics, regression
 * and report follow the second. Choosing the ranges changes the session's observed data, which is
 * put back before Run returns. Progress and aborts pass through the run control and the
 * workspace's abort flag.
 */
#include "core/rangesim/BiogeographyRun.h"

#include "core/rangesim/BiogeographySession.h"
#include "core/rangesim/DeviationIndex.h"
#include "core/rangesim/GrowthFeasibility.h"
#include "core/rangesim/MapText.h"
#include "core/rangesim/ObservedValidation.h"
#include "core/rangesim/RangeSelection.h"
#include "core/rangesim/SimulationDomain.h"
#include "core/toolkit/NumberText.h"
#include "core/toolkit/Progress.h"
#include "core/toolkit/ReportBlocks.h"
#include "core/toolkit/SecondThread.h"
#include "core/toolkit/SimulationWriters.h"

namespace tessaly {

namespace {

const char* const kRule = "______________________________________________";
const StatisticWords kIndexWords{"index", "indices"};
const char* const kObservedIndex = "Observed index = ";

} // namespace

std::vector<NamedExtraStatistics> BiogeographyExtraStatistics(const BiogeographyResults& r) {
  return {{"INDEX", &r.Index.extra}};
}

// Apart from the output folder, which is copied, the members refer to the caller's objects, so
// these must outlive the run. The settings are read again in later steps and must not change while
// it works.
BiogeographyRun::BiogeographyRun(BiogeographySession& session, BiogeographyResults& results,
                                 Messages& messages, RunControl& control)
    : session_(session), ws_(session.workspace), data_(session.data), settings_(session.settings),
      results_(results), messages_(messages), control_(control),
      outputFolder_(session.outputFolder) {}

// The number is stored before it is tested, so a refused text such as "0" still overwrites the
// caller's value.
bool ReadReplications(const std::string& text, Messages& messages, bool& abortRequested,
                      std::int32_t& replications) {
  // Without a replication the expected matrix would be all zeros and the regression empty.
  replications = ReadInteger(text);
  if (replications < 1) {
    messages.Show("Replications must be > 0.");
    abortRequested = true;
    return false;
  }
  return true;
}

std::string BiogeographyRun::TimeOfDay() const {
  return session_.timeOfDay ? session_.timeOfDay() : LocalTimeOfDay();
}

// The checks come first and stop at the first refusal. The counts, seeds and grids in the results
// are written only after the last check, so a refused run leaves those of an earlier run in place.
bool BiogeographyRun::Init() {
  const StringGrid& main = ws_.MainGrid;
  if (!CheckMapCells(main, messages_))
    return false;
  if (!ReadIterationPlan(settings_, messages_, ws_.AbortRequested, plan_))
    return false;
  const std::int32_t iterations = plan_.count;
  if (!ReadReplications(settings_.ReplicationsText, messages_, ws_.AbortRequested, replications_))
    return false;
  if (!ReadPoissonMean(settings_, messages_, ws_.AbortRequested, lambda_))
    return false;
  if (!ValidateObserved(main, data_, messages_, ws_.AbortRequested))
    return false;

  results_.Iterations = iterations;
  results_.Replications = replications_;
  results_.TypedSeed = ReadInteger(settings_.RandomSeedText);
  results_.SeedUsed = Rng().SeedFromText(settings_.RandomSeedText);

  results_.Index.summary.mean = 0;
  results_.Index.summary.variance = 0;
  // The display methods set cells without resizing, so these grids must have the map's size before
  // any of them is called.
  for (StringGrid* grid :
       {&results_.InputGrid, &results_.SpeciesRichnessGrid, &results_.SimulationGrid,
        &results_.SimulationSpeciesGrid, &results_.ObservedSpeciesGrid, &results_.ExpectedGrid})
    grid->Resize(main.ColCount(), main.RowCount());
  return true;
}

BiogeographyOutcome BiogeographyRun::Run() {
  const GrowthRunMeter meter(model_);
  // Each return of Run passes through here, so the figures are filled in for refused and aborted
  // runs as well.
  auto finish = [&](BiogeographyOutcome outcome) {
    meter.Fill(results_.Stats, counters_);
    return outcome;
  };

  // Cleared ahead of the checks, so even a refused run shows no tail probabilities from an earlier
  // one and has its own start time.
  results_.Index.summary.tails.pLower = 0;
  results_.Index.summary.tails.pUpper = 0;
  SetLine(results_.TimeLines, 0, "Start time = " + TimeOfDay());
  if (!Init())
    return finish(BiogeographyOutcome::NotStarted);

  const StringGrid& main = ws_.MainGrid;
  const int cols = main.ColCount();
  const int rows = main.RowCount();
  model_.Resize(cols, rows);
  // Ranges are usually small beside the map: each layer is cleared and listed by its cells.
  model_.TrackLayerCells(true);
  const std::int32_t replications = results_.Replications;
  const std::int32_t iterations = results_.Iterations;
  const std::string matrixText = MapSizeText(main);
  const std::string fileName = FileNamePart(ws_.CurrentFileName);

  control_.StartProgress("Biogeography", replications, matrixText);
  control_.SetCaption("Creating expected matrix..." + fileName);

  // The domain comes from the richness the dialog holds, before the species files are read
  // again.
  const int domain = static_cast<int>(settings_.Domain);
  // Both maps start from the same admitted cells; each is then prepared below with its own
  // setting.
  FillDomain(model_.SeedingMap, main, data_.SpeciesRichness, domain);
  FillDomain(model_.ColonizationMap, main, data_.SpeciesRichness, domain);
  // The species files are read again here, so data_.SpeciesRichness now counts the species of the
  // chosen quantile. A georeference that no longer fits the grid is replaced by an empty one.
  rangeSizes_ = SelectRanges(data_, static_cast<int>(settings_.Quantile), messages_,
                             ws_.MainGridGeoreference.Fits(ws_.MainGrid) ? ws_.MainGridGeoreference
                                                                         : MapGeoreference{});
  // The text grid has to follow the matrix just read, because the results grid, and through it the
  // regression, is filled from this text.
  for (int x = 0; x < data_.SpeciesRichness.XCount(); ++x)
    for (int y = 0; y < data_.SpeciesRichness.YCount(); ++y)
      data_.SpeciesRichnessGrid.SetCell(x, y, std::to_string(data_.SpeciesRichness(x, y)));

  // A failure here sets the abort flag instead of returning, which leaves the exit to the
  // replication phase and its path that restores the observed grids.
  model_.PrepareSeeding(settings_.Seeding, messages_, ws_.AbortRequested);
  model_.PrepareColonization(settings_.Colonization, messages_, ws_.AbortRequested);
  model_.WeightedColonization = UsesWeightedColonization(settings_);
  rules_ = RulesOf(settings_, lambda_);
  // Ranges no draw could complete stop the run here, as an unprepared map does.
  if (!ws_.AbortRequested &&
      !CheckRangesCanGrow(model_, rangeSizes_, settings_.DispersalAlgorithm, rules_, messages_))
    ws_.AbortRequested = true;

  // SelectRanges has changed the session's observed data, so from here on every exit must restore
  // it first.
  if (!ReplicationPhase(replications)) {
    RestoreObservedGrids(data_);
    return finish(BiogeographyOutcome::Aborted);
  }
  // Uses the richness read again for this run. Two cells with 1.5 and 0.5 expected against 2 and 0
  // observed give 0.25 + 0.25 = 0.5.
  results_.ObservedIndex = DeviationIndex(expected_, data_.SpeciesRichness);
  // Must be taken before the next phase, while the model still holds the last range of the last
  // replication.
  OccupiedDisplay(results_.ObservedSpeciesGrid);

  // Sized in full beforehand, so that a score can be written by position, from either thread,
  // without the vector growing.
  results_.SimulatedIndices.assign(static_cast<std::size_t>(iterations), 0.0);
  ws_.AbortRequested = false;
  control_.StartProgress("Biogeography", iterations, matrixText);
  control_.SetCaption("Simulating..." + fileName);
  if (!SimulationPhase(iterations)) {
    RestoreObservedGrids(data_);
    return finish(BiogeographyOutcome::Aborted);
  }

  std::vector<double>& indices = results_.SimulatedIndices;
  // The copy must come before FillStatisticBlock, which leaves the indices in ascending order and
  // so loses the order of iteration.
  results_.SimulatedIndicesByIteration = indices;
  results_.Expected = expected_;
  FillStatisticBlock(results_.Index, indices, results_.ObservedIndex, kIndexWords, kObservedIndex);
  results_.IterationsText = std::to_string(results_.Iterations);
  InputGridDisplay();
  SpeciesRichnessGridDisplay();
  SimulationDisplay();
  ExpectedDisplay();
  OccupiedDisplay(results_.SimulationSpeciesGrid);

  Regression();
  RegressionDisplay();

  // Restored before the report is written, so SPECIES LIMITS prints the list as it stood before
  // the run. The richness in the report is that of the run, because it comes from the copy in the
  // results.
  RestoreObservedGrids(data_);
  SummaryDisplay();

  SetLine(results_.TimeLines, 1, "Stop time = " + TimeOfDay());

  return finish(OutcomeOf(EndCompletedRun(ws_, results_.SummaryLines, results_.Index.summary,
                                          messages_, control_, outputFolder_,
                                          {{"index", results_.Index.summary.observed}})));
}

// The namespace must be spelled out: inside the class a bare GrowNextLayer means this member.
// False ends the phase that called it.
bool BiogeographyRun::GrowNextLayer() {
  return tessaly::GrowNextLayer(model_, rangeSizes_, settings_.DispersalAlgorithm, rules_, control_,
                                counters_, ws_.AbortRequested, messages_);
}

// For one cell, four replications with 1, 0, 2 and 1 species sum to 4, and the expected richness
// is 4 / 4 = 1. On a failed layer expected_ is left untouched.
bool BiogeographyRun::ReplicationPhase(std::int32_t replications) {
  // Only the running sum of the replications is kept: the expected matrix is their mean,
  // and a sum of whole numbers is exact, so only the layer's cells need adding.
  LayerSum sum(model_.Cols(), model_.Rows());
  std::vector<std::int32_t> cells;
  for (std::int32_t i = 0; i < replications; ++i) {
    if (!GrowNextLayer())
      return false;
    const std::int32_t* layer = model_.Layer.Data();
    std::int64_t* total = sum.Data();
    // The listed cells are flat positions used for both arrays, so the layer and the sum must
    // share one memory layout. Cells not listed would add 0.
    model_.LayerCells(cells);
    for (const std::int32_t k : cells)
      total[k] += layer[k];
    control_.Advance();
  }
  ComputeExpected(sum, replications, expected_);
  return true;
}

bool BiogeographyRun::SimulationPhase(std::int32_t iterations) {
  // Each layer is scored as soon as it is grown; only the last one stays. With a second
  // processor layer i is scored on a copy while layer i + 1 grows: the index is the same sum
  // in the same order, and its progress step follows once it is in.
  Matrix scored;
  // Made after what its jobs use, so that it waits for the job in hand before those go.
  SecondThread scorer(static_cast<long long>(model_.Cols()) * model_.Rows() >=
                      kCellsForASecondThread);
  std::int32_t inHand = -1; // the layer being scored beside, its progress step to come
  // Does nothing when no layer is in hand, so it can be called at any point. Waiting before the
  // progress step keeps the steps in the order of the layers.
  auto collect = [&] {
    if (inHand < 0)
      return;
    scorer.Wait();
    control_.Advance();
    inHand = -1;
  };
  // Refers to the index vector itself, so the stopping rule sees scores as they are written.
  // ObservedIndex must be known before this phase starts.
  std::vector<WatchedStatistic> watched{{&results_.SimulatedIndices, results_.ObservedIndex}};
  for (std::int32_t i = 0; i < iterations; ++i) {
    if (!GrowNextLayer())
      return false;
    const auto at = static_cast<std::size_t>(i);
    // Where an automatic run may stop, the rule reads every index up to layer i's before layer
    // i + 1 grows: that layer is scored here, after the one in hand.
    const bool beside = scorer.Beside() && !ChecksAfter(plan_, i + 1);
    if (!beside) {
      collect();
      results_.SimulatedIndices[at] = DeviationIndex(expected_, model_.Layer);
    }
    // The layer has to be turned into text first, because the saved file is made from the results
    // grid.
    if (settings_.SaveMatrices) {
      SimulationDisplay();
      SaveSimulation(outputFolder_, i, 0, results_.SimulationGrid, messages_, ws_.AbortRequested);
    }
    if (beside) {
      // The earlier job still reads `scored` until collect returns, so the wait must come before
      // the new layer is copied over it.
      collect();
      scored = model_.Layer;
      // The position is captured by value because the loop moves on while the job runs. The job
      // writes only its own entry, and the vector is not resized until the last job has been
      // collected.
      scorer.Start([this, at, &scored] {
        results_.SimulatedIndices[at] = DeviationIndex(expected_, scored);
      });
      inHand = i;
      continue;
    }
    control_.Advance();
    // i + 1 is the number of layers scored so far, so a stop at i = 299 makes the count 300.
    // Layers scored beside skip this test, having been chosen because no check falls after them.
    if (StopsAfter(plan_, i + 1, watched)) {
      iterations = i + 1;
      break;
    }
  }
  // The last layer may still be being scored; its index must be in before the record is made and
  // the vector is cut.
  collect();
  // A "Sim" file that could not be written after the last layer stops the run as well.
  if (ws_.AbortRequested) {
    control_.CloseProgress();
    return false;
  }
  results_.AutoIterations = RecordOf(plan_, iterations, watched);
  results_.Iterations = iterations;
  // After a stop at 300 of 1000, entries 300 to 999 still hold their initial zeros and would
  // distort the statistics.
  results_.SimulatedIndices.resize(static_cast<std::size_t>(iterations));
  return true;
}

void BiogeographyRun::InputGridDisplay() {
  const StringGrid& main = ws_.MainGrid;
  for (int r = 0; r < main.RowCount(); ++r)
    for (int c = 0; c < main.ColCount(); ++c)
      results_.InputGrid.SetCell(c, r, main.Cell(c, r));
  // The results lie where the map lay; a map edited to another size has lost its place.
  results_.Georeference =
      ws_.MainGridGeoreference.Fits(main) ? ws_.MainGridGeoreference : MapGeoreference{};
}

// The results need their own copy, as the session's grid is put back to its earlier content at the
// end of the run.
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
      results_.ExpectedGrid.SetCell(x, y, FormatF(expected_(x, y), kDataPoint));
}

// Shows the range the model holds at the moment of the call, so the same code serves the observed
// and the simulated grid depending on when Run calls it.
void BiogeographyRun::OccupiedDisplay(StringGrid& grid) {
  for (int x = 0; x < model_.Cols(); ++x)
    for (int y = 0; y < model_.Rows(); ++y)
      grid.SetCell(x, y, model_.Occupied(x, y) ? "1" : "0");
}

// Reads the observed values from the results grid, so SpeciesRichnessGridDisplay must have run
// before it.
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
  // The results outlive a run, so old values are cleared; the zeros stand when no cell has an
  // expected richness above 0.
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

// The report is built in a local list and replaces the old one only when whole. It reads the
// regression lines and display grids, so those must be filled beforehand.
void BiogeographyRun::SummaryDisplay() {
  const BiogeographyResults& r = results_;
  const StringGrid& main = ws_.MainGrid;
  std::vector<std::string> lines;
  lines.push_back("Input file = " + VisibleText(ws_.CurrentFileName));
  lines.push_back("Rows = " + std::to_string(main.RowCount() - 1) +
                  "; Columns = " + std::to_string(main.ColCount() - 1));
  lines.push_back("Iterations = " + r.IterationsText);
  lines.push_back("Random seed = " + std::to_string(r.SeedUsed));
  AppendDispersalLines(lines, settings_, {"contiguous dispersal.", "stepping stone model."});
  static const char* const kDomains[] = {"Map Limits = full map; ", "Map Limits = occupied cells; ",
                                         "Map Limits = latitude; ", "Map Limits = longitude; "};
  static const char* const kQuantiles[] = {
      " Range quantile = full data set.", " Range quantile = upper 50%.",
      " Range quantile = lower 50%.",     " Range quantile = 1-25%.",
      " Range quantile = 25-50%.",        " Range quantile = 51-75%.",
      " Range quantile = 76-100%."};
  // A value outside its table adds no text for its half of the line instead of reading past the
  // end.
  const int domain = static_cast<int>(settings_.Domain);
  const int quantile = static_cast<int>(settings_.Quantile);
  lines.push_back(std::string(domain >= 0 && domain <= 3 ? kDomains[domain] : "") +
                  (quantile >= 0 && quantile <= 6 ? kQuantiles[quantile] : ""));
  lines.push_back(SeedingLine(settings_.Seeding));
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
  AppendBlockReport(lines, r.Index, kIndexWords, kObservedIndex);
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
  // These are the values of the colonization map after its preparation, not the raw area map,
  // which follows under INPUT MAP. Rows are the outer loop so that one line holds one map row.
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

std::string SummaryBytes(const BiogeographyResults& results) {
  return JoinLinesCrLf(results.SummaryLines);
}

} // namespace tessaly
