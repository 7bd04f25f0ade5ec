#pragma once
// One biogeography analysis on the main grid's area map: checks, R replications whose mean
// is the expected matrix, N simulated richness maps scored by their deviation from it, the
// statistics, the regression of observed on expected richness, every result text, the
// summary report and the batch summary row. Callers start it through Run of
// BiogeographySession.h; this is the engine behind it.
#include "core/rangesim/BiogeographyData.h"
#include "core/rangesim/BiogeographySettings.h"
#include "core/rangesim/GrowthRun.h"
#include "core/rangesim/RangeGrowth.h"
#include "core/rangesim/RangeModel.h"
#include "core/toolkit/Messages.h"
#include "core/toolkit/ReportBlocks.h"
#include "core/toolkit/RunControl.h"
#include "core/toolkit/StringGrid.h"
#include "core/workspace/Workspace.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tessaly {

// Figures of one run for --stats and the benchmarks.
using BiogeographyRunStats = GrowthRunStats;

// The results of the analysis as plain data. The results window keeps them from one run to
// the next, and a run that stops early leaves what it had already written.
struct BiogeographyResults {
  std::int32_t Iterations = 0; // N, the iterations made
  // How an automatic count was reached ("auto" typed as the iterations).
  AutoIterationsRecord AutoIterations;
  std::int32_t Replications = 0; // R
  std::int32_t TypedSeed = 0;    // the seed as typed (read leniently)
  std::int32_t SeedUsed = 0;     // the generator state after seeding
  double ObservedIndex = 0;
  std::vector<double> SimulatedIndices; // N values, ascending after the statistics
  // The same N values in the order they were simulated (entry i: iteration i + 1).
  std::vector<double> SimulatedIndicesByIteration;
  // The deviation index's statistics block: observed, mean, variance, tails, SES, histogram
  // and their texts (the "Deviation statistic" page and the report's INDEX block).
  StatisticBlock Index;
  double Slope = 0;
  double Intercept = 0;
  double R = 0;

  // The iteration count as a decimal integer, set when a run completes.
  std::string IterationsText;

  // "Area": the main grid as it is.
  StringGrid InputGrid;
  // "Observed(richness)": the observed richness after the run re-read the species files.
  StringGrid SpeciesRichnessGrid;
  // "Simulation (richness)": the last simulated layer (during the run also each saved one).
  StringGrid SimulationGrid;
  // "Observed (species)": the last range of the last replication, 1 or 0 per cell.
  StringGrid ObservedSpeciesGrid;
  // "Simulation (species)": the last range of the last simulation.
  StringGrid SimulationSpeciesGrid;
  // "Expected matrix": each cell in the report format F.
  StringGrid ExpectedGrid;
  // The expected matrix at full precision, [x][y] as the grids.
  Real_Matrix Expected;
  // The place of the area map when it came from a raster (empty for a text map): the
  // georeferenced results are written onto it.
  MapGeoreference Georeference;

  // "Slope = ", "Y-Intercept = ", "R = ", "R squared = ".
  std::vector<std::string> RegressionLines;

  // The report, one entry per line; saved with CR LF after every line.
  std::vector<std::string> SummaryLines;

  // Line 0 "Start time = ...", line 1 "Stop time = ...".
  std::vector<std::string> TimeLines;

  // The figures of the last run.
  BiogeographyRunStats Stats;
};

// The replication count, read leniently: "Replications must be > 0." sets `abortRequested`.
// The options dialog refuses a typed count with it, as the run does.
bool ReadReplications(const std::string& text, Messages& messages, bool& abortRequested,
                      std::int32_t& replications);

// The deviation index under its report heading, "INDEX".
std::vector<NamedExtraStatistics> BiogeographyExtraStatistics(const BiogeographyResults& results);

// NotStarted (a check refused the run), Aborted, ShowResults, BatchSaved, BatchSaveFailed.
using BiogeographyOutcome = GrowthOutcome;

struct BiogeographySession;

class BiogeographyRun {
public:
  // The session's output folder receives the "Sim" files and, in batch mode, the "Summary"
  // files and "BatchSummary.txt". The iteration and replication counts and the seed are read
  // from the settings' texts.
  BiogeographyRun(BiogeographySession& session, BiogeographyResults& results, Messages& messages,
                  RunControl& control);

  // The whole analysis.
  BiogeographyOutcome Run();

  // Checks before a run: the cell limit ("4 < Cell limit < 241101, e.g. 301x801.", abort
  // flag untouched), the iteration count ("Iterations must be > 0.", "Iterations must be <
  // 50000."), the replication count ("Replications must be > 0."), the Poisson text under
  // stepping-stone dispersal, the observed data; then seeds the generator and sizes the
  // result grids. False stops the run.
  bool Init();

  // The summary report into results.SummaryLines.
  void SummaryDisplay();

private:
  bool ReplicationPhase(std::int32_t replications);
  bool SimulationPhase(std::int32_t iterations);
  bool GrowNextLayer();
  void InputGridDisplay();
  void SpeciesRichnessGridDisplay();
  void SimulationDisplay();
  void ExpectedDisplay();
  void OccupiedDisplay(StringGrid& grid);
  void Regression();
  void RegressionDisplay();

  std::string TimeOfDay() const;

  BiogeographySession& session_;
  Workspace& ws_;
  BiogeographyData& data_;
  const BiogeographySettings& settings_;
  BiogeographyResults& results_;
  Messages& messages_;
  RunControl& control_;
  std::filesystem::path outputFolder_;
  std::int32_t replications_ = 0;
  IterationPlan plan_;

  RangeModel model_;
  GrowthRules rules_;
  GrowthCounters counters_;
  double lambda_ = 1.0;
  std::vector<std::int32_t> rangeSizes_;
  Real_Matrix expected_;
};

// The bytes the "Su&mmary" save writes: every line followed by CR LF.
std::string SummaryBytes(const BiogeographyResults& results);

} // namespace tessaly
