#pragma once
// The skeleton both range-growing analyses (biogeography, spatial pattern) run on: the checks
// of the map and the typed counts, the layer loop that grows again what ran out of attempts,
// the statistics block of one simulated quantity with its texts and report lines, the lines
// of the growth settings, and the figures of a run.
#include "core/rangesim/GrowthSettings.h"
#include "core/rangesim/RangeGrowth.h"
#include "core/rangesim/RangeModel.h"
#include "core/toolkit/Histogram.h"
#include "core/toolkit/Messages.h"
#include "core/toolkit/ReportBlocks.h"
#include "core/toolkit/RunControl.h"
#include "core/toolkit/StringGrid.h"
#include "core/workspace/Workspace.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace tessaly {

// Figures of one run for --stats and the benchmarks.
struct GrowthRunStats {
  std::uint64_t draws = 0;             // random numbers consumed
  std::uint64_t candidateAttempts = 0; // contiguous candidates drawn
  std::uint64_t layerRetries = 0;      // contiguous layers grown again
  double seconds = 0;                  // elapsed time of Run
};

// How a run ended.
enum class GrowthOutcome {
  NotStarted,      // a check refused the run (its message shown)
  Aborted,         // stopped by an abort or a failed preparation; nothing new shown
  ShowResults,     // completed outside batch mode: show the results window
  BatchSaved,      // completed in batch mode; report and batch summary written
  BatchSaveFailed, // completed, but the batch files could not be written ("Batch processing
                   // error." shown, AbortRequested set)
};
GrowthOutcome OutcomeOf(RunEnding ending);

// Measures a run from its construction: the draws of the model and the time, written into
// the run's figures however the run ends.
class GrowthRunMeter {
public:
  explicit GrowthRunMeter(const RangeModel& model)
      : model_(model), started_(std::chrono::steady_clock::now()), drawsBefore_(model.Draws()) {}
  void Fill(GrowthRunStats& stats, const GrowthCounters& counters) const;

private:
  const RangeModel& model_;
  std::chrono::steady_clock::time_point started_;
  std::uint64_t drawsBefore_;
};

// The map's size: "4 < Cell limit < 241101, e.g. 301x801." (the abort flag untouched).
bool CheckMapCells(const StringGrid& mainGrid, Messages& messages);
// The iteration count, read leniently: "Iterations must be > 0." or "Iterations must be <
// 50000." set `abortRequested`.
bool ReadIterations(const std::string& text, Messages& messages, bool& abortRequested,
                    std::int32_t& iterations);
// The step length is read only by the stepping-stone walk; a text that is no number refuses
// the run before it starts instead of stopping it in the middle. Other dispersals leave
// `lambda` as it is.
bool ReadPoissonMean(const GrowthSettings& settings, Messages& messages, bool& abortRequested,
                     double& lambda);

// Maps from this many cells on score each layer on a second thread while the next one grows
// (when the process has a second processor); on smaller maps scoring takes less time than
// handing it over.
constexpr long long kCellsForASecondThread = 10000;

// One layer of ranges of `sizes` (smallest first) by the dispersal algorithm.
Growth GrowLayer(RangeModel& model, const std::vector<std::int32_t>& sizes, Dispersal dispersal,
                 const GrowthRules& rules, RunControl& control, GrowthCounters& counters);
// Polls, then grows the next complete layer into model.Layer: a contiguous layer that ran out
// of attempts is grown again with the next numbers. False (progress display closed) on an
// abort; a layer cut short by one is never used. A layer that failed kMaxLayerRetries times in a
// row, or a stepping-stone walk that stalled, stops the run the same way with its message
// (LayerRetriesMessage(), WalkStalledMessage()) and `abortRequested` set.
bool GrowNextLayer(RangeModel& model, const std::vector<std::int32_t>& sizes, Dispersal dispersal,
                   const GrowthRules& rules, RunControl& control, GrowthCounters& counters,
                   bool& abortRequested, Messages& messages);

// The statistics block of one simulated quantity (a deviation index, a spatial statistic,
// its spread or clump count) and its texts.
struct StatisticBlock : SimulatedStatistic {
  // The histogram's lows and highs texts (`counts` holds its counts column).
  std::string lows, highs;
  // The figures in the report format F, the counts as integers.
  std::string observedText, meanText, varianceText, pLowerText, pUpperText, sesText;
  std::string observedLessText, observedEqualText, observedGreaterText;
  // The seven statistics lines (observed, mean, variance, tails) and the observed value
  // under its marker (marker + observed + ".................>").
  std::vector<std::string> lines;
  std::string observedMarker;
};

// Summarizes the simulated values against `observed`, sorts them for the histogram and
// fills every text; `observedLabel` starts the first line ("Observed index = ").
void FillStatisticBlock(StatisticBlock& block, std::vector<double>& values, double observed,
                        const StatisticWords& words, const std::string& observedLabel);
// The report lines of a block: its five figures, an empty line, the three counts, SES, an
// empty line and the histogram block with 14 body lines.
void AppendBlockReport(std::vector<std::string>& lines, const StatisticBlock& block,
                       const StatisticWords& words, const std::string& observedLabel);

// The report's seeding line ("Seeding = first cell equiprobable.").
std::string SeedingLine(PlacementRule seeding);
// The report's three lines of the dispersal: "Dispersal = " + the algorithm's name (each
// analysis writes the names its own way), then its pattern and Poisson value, or blanks.
struct DispersalNames {
  const char* contiguous;    // "contiguous dispersal."
  const char* steppingStone; // "stepping stone model."
};
void AppendDispersalLines(std::vector<std::string>& lines, const GrowthSettings& settings,
                          const DispersalNames& names);

} // namespace tessaly
