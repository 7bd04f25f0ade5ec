#pragma once
// The density-dependence analysis: nested growth models fitted to the observed log series of
// one data column, series simulated under the simpler model, the same fits on each, and the
// seven fitted statistics of the observed series placed among their simulated values.
#include "core/density/DensityModels.h"
#include "core/stats/BlockEntry.h"
#include "core/stats/StatsPackage.h"
#include "core/toolkit/AutoIterations.h"
#include "core/toolkit/Histogram.h"
#include "core/toolkit/Messages.h"
#include "core/toolkit/ReportBlocks.h"
#include "core/toolkit/RunControl.h"
#include "core/toolkit/StringGrid.h"
#include "core/workspace/Workspace.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tessaly {

// Items of the "&Null Hypothesis" group.
enum class DensityNullModel { RandomWalk = 0, ExponentialGrowth = 1, DependenceNoLag = 2 };
// Items of the "&Alternative " group.
enum class DensityAlternativeModel {
  ExponentialGrowth = 0,
  DependenceNoLag = 1,
  DependenceOneLag = 2
};

// Everything the options dialog holds.
struct DensitySettings {
  int xIndex = 0; // item of the X variable box: the data column xIndex + 1
  DensityNullModel nullModel = DensityNullModel::RandomWalk;
  DensityAlternativeModel alternativeModel = DensityAlternativeModel::ExponentialGrowth;
  // The dialog's iteration field as typed, read leniently when the run starts; "auto" (the
  // "Auto" choice beside it) lets the run choose its count (AutoIterations.h).
  std::string iterationsText = "1000 ";
  // The p precision an automatic count aims at, kept as typed.
  std::string pPrecisionText = kDefaultPPrecisionText;
  std::string randomSeedText = "0";
  bool saveSimulated = false;
};

// The iteration count of the typed text, read leniently: 1 to 99999, within the memory a run
// may take; otherwise the message ("Iterations must be > 0.", "Iterations must be < 100000.")
// is shown and false returned.
bool ReadDensityIterations(const std::string& text, Messages& messages, std::int32_t& iterations);
// The iterations of the settings: "auto" up to kMaxDensityIterations at the settings' p
// precision (one that is no target refused with PPrecisionMessage()), any other text the
// count as ReadDensityIterations reads it.
bool ReadDensityIterationPlan(const DensitySettings& settings, Messages& messages,
                              IterationPlan& plan);

// Whether the models fit a regression at all (the null model or the alternative has density
// dependence): otherwise the output window of the fits stays empty.
bool FitsRegression(const DensitySettings& settings);

// The seven compared statistics, in the order of their tabs.
enum DensityStatisticId {
  kGrowthRate,
  kGrowthVariance,
  kSlope,
  kSlope2,
  kIntercept,
  kRegressionVariance,
  kModel2Variance,
  kDensityStatisticCount
};

// The tab captions, in DensityStatisticId order.
const std::array<std::string, kDensityStatisticCount>& DensityTabNames();

using DensityStatistic = SimulatedStatistic;

struct DensityResults {
  std::string inputFile;
  std::string xTitle;
  std::int32_t iterations = 0; // the iterations made
  // How an automatic count was reached ("auto" typed as the iterations).
  AutoIterationsRecord autoIterations;
  std::int32_t seed = 0;
  std::array<DensityStatistic, kDensityStatisticCount> statistics;
  // SimulatedValues: each statistic's value per iteration (index iteration - 1), unsorted.
  std::array<std::vector<double>, kDensityStatisticCount> simulatedValues;
  // "Miscellaneous": "e. variance", "observed ln(s)", "simulated ln(s)".
  std::vector<std::string> eVariance, observedLogs, simulatedLogs;
  StringGrid inputGrid{2, 1};      // row titles and the X column as typed
  StringGrid simulationGrid{2, 1}; // row titles and the last simulated series in F
  std::vector<std::string> summary;
  std::vector<std::string> fitReport; // the output window's text of the last fit
  // The regressions of the run, and those that lost rank (DensityRankLossWarning).
  int fitCount = 0;
  int rankLostFits = 0;
  double elapsedSeconds = 0; // the run, from its checks to its end
};

// The seven statistics in tab order, under the report's heading where the report has a
// block for one ("GROWTH PARAMETER", "Y-INTERCEPT") and their tab's caption in capitals
// otherwise ("EXPONENTIAL VARIANCE").
std::vector<NamedExtraStatistics> DensityExtraStatistics(const DensityResults& results);

// The run's one message when `rankLostFits` (> 0) of its `fitCount` fits set singular values
// to zero.
std::string DensityRankLossWarning(int rankLostFits, int fitCount);

// The seven lines of a statistic's tab.
std::vector<std::string> DensityTabLines(const DensityResults& results, DensityStatisticId id);
// The summary report; it ends with one line per row of the main grid.
std::vector<std::string> DensitySummary(const DensityResults& results, const StringGrid& mainGrid);

// The session of one analysis: the dialog's settings, the workspace whose main grid holds the
// observed series, the statistics package the fits go through, the block-entry procedure
// that fits them, and the model fields that a run fills.
class DensitySession {
public:
  explicit DensitySession(Workspace& ws);
  DensitySession(const DensitySession&) = delete;
  DensitySession& operator=(const DensitySession&) = delete;

  Workspace& workspace;
  DensitySettings settings;
  // Where the "Sim" files go (the current directory in the program).
  std::filesystem::path outputFolder = ".";
  StatsPackage package;
  BlockEntryProcedure procedure;
  DensityModels& Models() { return models_; }

  // The regressions' messages, each shown once per run.
  OnceEachMessages& FitMessages() { return fitMessages_; }

private:
  OnceEachMessages fitMessages_;
  DensityModels models_;
};

// Opens the data file into the workspace's main grid as Open does; the current file name
// becomes the file's absolute path. False, with the message shown, when it cannot be opened.
bool LoadInput(DensitySession& session, const std::filesystem::path& dataFile, Messages& messages);

enum class DensityOutcome {
  InitFailed,    // "Iterations must be > 0.": nothing ran, AbortRequested set
  InputRejected, // "Zero or missing value in column!": AbortRequested set, no simulation
  Aborted,       // stopped during the simulations; the previous results stay
  Completed,     // results ready to be shown
  BatchRefused,  // batch mode: "Batch processing error.", AbortRequested set
};

// One run on column settings.xIndex + 1 of the workspace's main grid, with
// settings.iterationsText simulations. `control` must watch the workspace's AbortRequested.
// Each distinct regression message is shown once per run. `onStarted` is told when the run is
// about to read the series (the desktop stamps its start time there).
DensityOutcome Run(DensitySession& session, RunControl& control, Messages& messages,
                   DensityResults& results, const std::function<void()>& onStarted = {});

} // namespace tessaly
