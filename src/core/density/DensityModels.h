#pragma once
// The growth models of the density-dependence analysis: the observed series and its fits,
// the series generators and the fits of each simulated series. Every regression goes
// through the statistics package: the series are written into its data grid as texts of
// the general float format (so each fit sees them rounded to 15 significant digits), the
// block-entry procedure fits them and the package's LastFit holds the result.
#include "core/stats/BlockEntry.h"
#include "core/stats/StatsPackage.h"
#include "core/toolkit/Matrix.h"
#include "core/toolkit/Messages.h"
#include "core/toolkit/Random.h"
#include "core/toolkit/StringGrid.h"

#include <initializer_list>
#include <set>
#include <string>

namespace tessaly {

// A normal variate by the polar method: u = 2 R1 - 1 and v = 2 R2 - 1 (R1 drawn first)
// until 0 < s = u^2 + v^2 < 1; then mu + sigma * u * sqrt(-2 ln s / s).
double GaussianDraw(double mu, double sigma, Random& rng);

// Passes each distinct text on once: a run of thousands of refits reports a failing fit
// once. Start() begins a run with its own target and an empty memory.
class OnceEachMessages : public Messages {
public:
  void Start(Messages& target) {
    target_ = &target;
    shown_.clear();
  }
  void Tell(const Message& message) override {
    if (target_ && shown_.insert(ShownText(message)).second)
      target_->Tell(message);
  }

private:
  Messages* target_ = nullptr;
  std::set<std::string> shown_;
};

// NullModel: 0 random walk, 1 exponential growth, 2 density dependence without lag.
// AlternativeModel: 0 exponential growth, 1 density dependence without lag, 2 with one lag.
class DensityModels {
public:
  // `fitMessages` receives the messages of the regressions.
  DensityModels(StatsPackage& package, BlockEntryProcedure& procedure, Random& rng,
                Messages& fitMessages)
      : package_(package), procedure_(procedure), rng_(rng), fitMessages_(fitMessages) {}

  DblDyneVec Counts;      // observed abundances
  DblDyneVec LogSeries;   // the working log series
  DblDyneVec Differences; // LogSeries[i + 1] - LogSeries[i] (squared by the random-walk fit)
  DblDyneVec Lagged;      // the predictor of the density fits
  DblDyneVec SimSeries;   // the simulated log series of the current iteration

  double RandomWalkVariance = 0;
  double GrowthRate = 0;
  double GrowthVariance = 0;
  double Model2Variance = 0;
  double NoLagSlope = 0;
  double ObservedIntercept = 0;
  double ObservedSlope = 0;
  double ObservedSlope2 = 0;
  double ObservedRegressionVariance = 0;
  double SimGrowthRate = 0;
  double SimGrowthVariance = 0;
  double SimModel2Variance = 0;

  int NullModel = 0;
  int AlternativeModel = 0;

  // The fits of the run so far, and those whose inversion set singular values to zero (their
  // coefficients are not the least-squares fit): a run says so once, not once per fit.
  int FitCount = 0;
  int RankLostFits = 0;

  // Every estimate and fit count 0, LastFit 0, the package's data grid emptied, DepVar and the
  // block list empty: a run depends only on its own inputs.
  void ResetState();

  // Reads data rows 1 .. N of `column` into Counts and sizes the arrays. A value that is not
  // a number greater than 0 (or a grid without data rows) shows "Zero or missing value in
  // column!" and returns false.
  bool InitMatrices(const StringGrid& mainGrid, int column, Messages& messages);

  int N() const { return int(Counts.size()); }

  // The observed phase for NullModel and AlternativeModel, including the fits that estimate
  // every parameter the simulation step's generators use.
  void RandomizationOptions_Observed();
  // One simulation step.
  void RandomizationOptions_Simulated();

  void RandomWalk_Observed();
  void ExponentialGrowth_Observed();
  void ExponentialGrowth_ObservedVariance();
  void DependenceNoLag_Observed();
  void NoLag_ObservedModel2Variance();
  void DependenceOneLag_Observed();
  void RandomWalk_Exponential_Simulated();
  void RandomWalk_NoLag_Simulated();
  void RandomWalk_OneLag_Simulated();
  void ExponentialGrowth_Simulated();
  void ExponentialVariance_Simulated();
  void DependenceNoLag_Simulated();
  void NoLag_SimulatedModel2Variance();
  void DependenceOneLag_Simulated();

private:
  void SetGridCounts(int variables);
  void PlainDifferences(const DblDyneVec& series);
  double MeanOfDifferences() const;
  double SpreadAbout(double mean) const;
  // Lagged = predictor[0 .. N - 2]; the mean squared residual of the differences about
  // constant + slope * Lagged, from the doubles themselves (not the grid's texts).
  double LaggedResidualSpread(const DblDyneVec& predictor, double constant, double slope);
  // The no-lag grid: N rows, 3 columns, "counts" (`predictor`) and "differences", DepVar
  // "differences" and "counts" appended to the block list.
  void FillNoLagGrid(const DblDyneVec& predictor);
  // Column 3 "onelag" holding Lagged.
  void AddOneLagColumn();
  void Fit();
  // The grid sized to `columns` by N() (the package's number columns with it), the columns
  // `written` emptied for PutNumber.
  void SizeGrid(int columns, std::initializer_list<int> written);
  // The next data row of `column`, as a number (the package's NumberColumns).
  void PutNumber(int column, double value);
  // The first values of each step of a generator: SimSeries[0] is the observed first log.
  template <typename Step> void Generate(Step step);

  StatsPackage& package_;
  BlockEntryProcedure& procedure_;
  Random& rng_;
  Messages& fitMessages_;
};

} // namespace tessaly
