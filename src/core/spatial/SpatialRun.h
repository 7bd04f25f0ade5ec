#pragma once
// One spatial pattern analysis on the main grid's area map: checks, N ranges of the observed
// size grown at random and measured by the chosen spatial statistic, the statistics blocks
// of the index (and of the spread or the clump count), every result text, the summary
// report and the batch summary row. Callers start it through Run below; SpatialRun is the
// engine behind it.
#include "core/rangesim/GrowthRun.h"
#include "core/rangesim/RangeGrowth.h"
#include "core/rangesim/RangeModel.h"
#include "core/spatial/SpatialSession.h"
#include "core/spatial/SpatialStatistics.h"
#include "core/toolkit/GisGrid.h"
#include "core/toolkit/Messages.h"
#include "core/toolkit/ReportBlocks.h"
#include "core/toolkit/RunControl.h"
#include "core/toolkit/StringGrid.h"
#include "core/workspace/Workspace.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tessaly {

// Figures of one run for --stats and the benchmarks.
struct SpatialRunStats : GrowthRunStats {
  double measureSeconds = 0; // time spent measuring the simulated ranges
};

// The results of the analysis as plain data. A run that stops early changes none of it but
// Stats.
struct SpatialResults {
  std::int32_t Iterations = 0; // N, the iterations made
  // How an automatic count was reached ("auto" typed as the iterations).
  AutoIterationsRecord AutoIterations;
  std::int32_t SeedUsed = 0; // the seed in force
  SpatialStatistic Statistic = NearestNeighbor;
  SpatialIndex Observed;
  // Per iteration: the index, spread and clump count of the range grown in it; sorted
  // ascending by the statistics of their block.
  std::vector<double> IndexValues, SpreadValues, ClumpCounts;
  // The same values in the order they were simulated (entry i: iteration i + 1).
  std::vector<double> IndexByIteration, SpreadByIteration, ClumpCountsByIteration;
  StatisticBlock Index, Spread, Clumps;

  // "Area": the main grid. "Observed": the session's range grid. "Simulated": the last
  // simulated range (counts). "Expected matrix": the mean of the simulated ranges in F.
  StringGrid InputGrid, SpeciesRichnessGrid, SimulationGrid, ExpectedGrid;
  // The expected matrix at full precision, [x][y] as the grids.
  Real_Matrix Expected;
  // The place of the area map when it came from a raster (empty for a text map).
  MapGeoreference Georeference;

  // Which blocks the run has beyond the index, and the index block's caption ("Clump size"
  // for the clumps).
  std::string StatisticTabCaption = "Spatial statistic";
  bool VarianceTabVisible = true;
  bool ClumpNumberTabVisible = false;

  // The report, one entry per line; saved with CR LF after every line.
  std::vector<std::string> SummaryLines;
  // Line 0 "Stop time = ...", line 1 "Start time = ...".
  std::vector<std::string> TimeLines;

  // The figures of the last run, also of one that stopped early.
  SpatialRunStats Stats;
};

// The blocks of the report under its headings: "INDEX", then "VARIANCE" or "CLUMP NUMBER"
// where the statistic has that block.
std::vector<NamedExtraStatistics> SpatialExtraStatistics(const SpatialResults& results);

// NotStarted (a check refused the run), Aborted, ShowResults, BatchSaved, BatchSaveFailed.
using SpatialOutcome = GrowthOutcome;

class SpatialRun {
public:
  // The session's output folder receives the "Sim" files and, in batch mode, the "Summary"
  // files and "BatchSummary.txt". The iteration count and the seed are read from the
  // settings' texts.
  SpatialRun(SpatialSession& session, SpatialResults& results, Messages& messages,
             RunControl& control);

  // The whole analysis; `results` changes only when it completes (its Stats always).
  SpatialOutcome Run();

private:
  bool Init(SpatialResults& r);
  bool Simulate(SpatialResults& r);
  void SummaryDisplay(SpatialResults& r) const;
  std::string TimeOfDay() const;

  SpatialSession& session_;
  Workspace& ws_;
  const SpatialSettings& settings_;
  SpatialResults& results_;
  Messages& messages_;
  RunControl& control_;

  RangeModel model_;
  SpatialMeasure measure_;
  double lambda_ = 1.0;
  IterationPlan plan_;
  // The simulated layer's cells, kept between layers so measuring one allocates nothing.
  std::vector<std::int32_t> layerIndices_;
  std::vector<OccupiedCell> layerCells_;
  GrowthRules rules_;
  GrowthCounters counters_;
  std::vector<std::int32_t> sizes_;
  Real_Matrix expected_;
  SpatialRunStats stats_;
};

// One analysis of the session's main grid with its observed range and settings. In batch
// mode the file the batch loop loaded is taken first, as settings.BatchFiles says (an area
// map, or a range on the dialog's map), the messages name it, a completed run writes the
// report and the batch summary into the output folder, and the session's observed input
// (map, range, table, file names) is as it was before once the run ends: every file of a
// batch is analysed on the same observed input.
SpatialOutcome Run(SpatialSession& session, RunControl& control, Messages& messages,
                   SpatialResults& results);

// The bytes the "Su&mmary" save writes: every line followed by CR LF.
std::string SummaryBytes(const SpatialResults& results);

} // namespace tessaly
