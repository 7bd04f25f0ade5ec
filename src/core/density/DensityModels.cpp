/*
 * Estimates growth models from a series of counts, then simulates log series from the estimates
 * and refits each one. ResetState and InitMatrices come first, then RandomizationOptions_Observed,
 * which sets the estimates, then RandomizationOptions_Simulated once per iteration, which reads
 * them. The steps pass data through shared members: Differences, Lagged and LogSeries are
 * overwritten as they go, and a regression leaves its result in the package's LastFit until the
 * next one. The order of calls inside each phase therefore matters.
 */
#include "core/density/DensityModels.h"

#include "core/density/GeneralText.h"
#include "core/toolkit/NumberText.h"

#include <cmath>

namespace tessaly {

double GaussianDraw(double mu, double sigma, Random& rng) {
  double u = 0, v = 0, s = 0;
  // A pair with s = 0 would divide by zero, and one with s > 1 would take the root of a negative
  // number. Rejected pairs use up random numbers too, so the count of draws per call varies.
  do {
    u = 2.0 * rng.NextReal() - 1.0;
    v = 2.0 * rng.NextReal() - 1.0;
    s = u * u + v * v;
  } while (!(s > 0.0 && s < 1.0));
  // With R1 = 0.75 and R2 = 0.5, u = 0.5, v = 0 and s = 0.25, so the result is mu + 1.665 * sigma.
  // The second variate that v could give is not used.
  return mu + sigma * u * std::sqrt(-2.0 * std::log(s) / s);
}

void DensityModels::ResetState() {
  RandomWalkVariance = GrowthRate = GrowthVariance = Model2Variance = NoLagSlope = 0;
  ObservedIntercept = ObservedSlope = ObservedSlope2 = ObservedRegressionVariance = 0;
  SimGrowthRate = SimGrowthVariance = SimModel2Variance = 0;
  FitCount = RankLostFits = 0;
  package_.LastFit = LastFitRecord{};
  package_.DataGrid.Resize(2, 2);
  package_.DataGrid.ClearCells();
  package_.NumberColumns.clear();
  package_.GridVariableCount = 0;
  package_.GridCaseCount = 0;
  package_.Output.Clear();
  procedure_.DepVar.clear();
  procedure_.BlockList.clear();
}

bool DensityModels::InitMatrices(const StringGrid& mainGrid, int column, Messages& messages) {
  // Row 0 holds the titles, so a grid of 11 rows has 10 counts.
  const int n = std::max(mainGrid.RowCount() - 1, 0);
  const std::size_t size = std::size_t(n);
  // N counts have N - 1 steps between them. The test keeps the unsigned subtraction from wrapping
  // round when there are no counts.
  const std::size_t pairs = n > 0 ? size - 1 : 0;
  Counts.assign(size, 0.0);
  LogSeries.assign(size, 0.0);
  SimSeries.assign(size, 0.0);
  Differences.assign(pairs, 0.0);
  Lagged.assign(pairs, 0.0);
  bool readable = n > 0;
  for (int row = 1; row <= n && readable; ++row) {
    double value = 0;
    // Zero is refused as well as text, because RandomWalk_Observed takes the log of every count.
    // The loop ends at the first bad value.
    readable = TextToReal(mainGrid.Cell(column, row), value) && value > 0.0;
    Counts[std::size_t(row - 1)] = value;
  }
  if (!readable)
    messages.Show("Zero or missing value in column!");
  return readable;
}

// A case is one step of the series, hence one fewer than the counts.
void DensityModels::SetGridCounts(int variables) {
  package_.GridVariableCount = variables;
  package_.GridCaseCount = N() - 1;
}

void DensityModels::PlainDifferences(const DblDyneVec& series) {
  for (std::size_t i = 0; i < Differences.size(); ++i)
    Differences[i] = series[i + 1] - series[i];
}

double DensityModels::MeanOfDifferences() const {
  if (Differences.empty())
    return 0.0;
  double sum = 0.0;
  for (double d : Differences)
    sum += d;
  return sum / double(Differences.size());
}

double DensityModels::SpreadAbout(double mean) const {
  if (Differences.empty())
    return 0.0;
  double sum = 0.0;
  for (double d : Differences)
    sum += (d - mean) * (d - mean);
  return sum / double(Differences.size());
}

void DensityModels::SizeGrid(int columns, std::initializer_list<int> written) {
  // The numbers go with the grid's cells: columns and rows it drops are dropped, and the
  // columns about to be written start empty.
  package_.DataGrid.Resize(columns, N());
  std::vector<std::vector<double>>& numbers = package_.NumberColumns;
  numbers.resize(std::size_t(columns));
  const std::size_t rows = std::size_t(std::max(N() - 1, 0));
  for (std::vector<double>& column : numbers)
    if (column.size() > rows)
      column.resize(rows);
  for (const int column : written)
    numbers[std::size_t(column)].clear();
}

// Appends, so values must come in row order and SizeGrid must have emptied the column first;
// otherwise the numbers of an earlier series would stay in front.
void DensityModels::PutNumber(int column, double value) {
  // The number the grid's 15-digit text of it reads back as, without the text.
  package_.NumberColumns[std::size_t(column)].push_back(RoundToGeneralDigits(value));
}

// Writes Differences as they stand, so the caller must have made them plain and not squared. Row i
// pairs predictor[i] with the change from value i to value i + 1.
void DensityModels::FillNoLagGrid(const DblDyneVec& predictor) {
  StringGrid& grid = package_.DataGrid;
  SizeGrid(3, {1, 2});
  grid.SetCell(1, 0, "counts");
  grid.SetCell(2, 0, "differences");
  procedure_.DepVar = "differences";
  procedure_.BlockList.push_back("counts");
  for (std::size_t i = 0; i < Differences.size(); ++i) {
    PutNumber(1, predictor[i]);
    PutNumber(2, Differences[i]);
  }
}

// Widens a grid that FillNoLagGrid has filled: the numbers of columns 1 and 2 are kept and only
// column 3 starts empty.
void DensityModels::AddOneLagColumn() {
  SizeGrid(4, {3});
  package_.DataGrid.SetCell(3, 0, "onelag");
  for (std::size_t i = 0; i < Lagged.size(); ++i)
    PutNumber(3, Lagged[i]);
}

// A failed regression still counts in FitCount but not in RankLostFits. Callers read the
// coefficients from LastFit before the next fit replaces them.
void DensityModels::Fit() {
  procedure_.SetUpForLag(package_);
  bool abortRequested = false; // DepVar is always named here
  const bool fitted = DoRegression(package_, procedure_, fitMessages_, &abortRequested);
  ++FitCount;
  if (fitted && procedure_.LastTrialFit.zeroedSingularValues > 0)
    ++RankLostFits;
}

// The variance is taken about zero, as a random walk has no drift: counts 10, 20, 10 give log
// steps of 0.693 and -0.693, hence 0.480. Differences are left squared, so whoever needs plain
// ones must compute them again.
void DensityModels::RandomWalk_Observed() {
  for (std::size_t i = 0; i < Counts.size(); ++i)
    LogSeries[i] = std::log(Counts[i]);
  for (std::size_t i = 0; i < Differences.size(); ++i) {
    const double d = LogSeries[i + 1] - LogSeries[i];
    Differences[i] = d * d;
  }
  RandomWalkVariance = MeanOfDifferences();
}

void DensityModels::ExponentialGrowth_Observed() {
  PlainDifferences(LogSeries);
  GrowthRate = MeanOfDifferences();
}

void DensityModels::ExponentialGrowth_ObservedVariance() {
  ExponentialGrowth_Observed();
  GrowthVariance = SpreadAbout(GrowthRate);
}

void DensityModels::DependenceNoLag_Observed() {
  FillNoLagGrid(Counts);
  Fit();
  NoLagSlope = package_.LastFit.coefficients[0];
}

// Overwrites Lagged with the predictor, which is why the one-lag steps fill it anew before they
// add their column.
double DensityModels::LaggedResidualSpread(const DblDyneVec& predictor, double constant,
                                           double slope) {
  double sum = 0.0;
  for (std::size_t i = 0; i < Lagged.size(); ++i) {
    Lagged[i] = predictor[i];
    const double r = Differences[i] - constant - slope * Lagged[i];
    sum += r * r;
  }
  return Lagged.empty() ? 0.0 : sum / double(Lagged.size());
}

// Reads LastFit, so it must come straight after the no-lag fit, while Differences still hold that
// fit's values.
void DensityModels::NoLag_ObservedModel2Variance() {
  ObservedSlope = package_.LastFit.coefficients[0];
  ObservedIntercept = package_.LastFit.constant;
  Model2Variance = LaggedResidualSpread(Counts, ObservedIntercept, ObservedSlope);
}

// Needs the "counts" and "differences" numbers that a no-lag fit left in the grid. The observed
// phase makes sure one has run, either for the null model or inside firstRandomWalk.
void DensityModels::DependenceOneLag_Observed() {
  for (std::size_t i = 0; i < Lagged.size(); ++i)
    Lagged[i] = Counts[i + 1];
  AddOneLagColumn();
  // "onelag" first: coefficient 1 of the observed fit belongs to it.
  procedure_.BlockList.push_back("onelag");
  procedure_.BlockList.push_back("counts");
  package_.GridVariableCount = 3;
  Fit();
}

template <typename Step> void DensityModels::Generate(Step step) {
  if (SimSeries.empty())
    return;
  SimSeries[0] = LogSeries[0];
  for (std::size_t i = 1; i < SimSeries.size(); ++i) {
    const double value = step(SimSeries[i - 1]);
    // A negative log is replaced by 1, not by 0, and the next step starts from the replacement: a
    // step from 0.2 to -0.3 is stored as 1.0.
    SimSeries[i] = value < 0.0 ? 1.0 : value;
  }
}

void DensityModels::RandomWalk_Exponential_Simulated() {
  const double sigma = std::sqrt(RandomWalkVariance);
  Generate([&](double x) { return x + GaussianDraw(0.0, sigma, rng_); });
}

// Differs from the random walk by the drift: each step adds GrowthRate to the noise, whose
// variance is the one measured about that rate.
void DensityModels::RandomWalk_NoLag_Simulated() {
  const double sigma = std::sqrt(GrowthVariance);
  Generate([&](double x) { return GaussianDraw(0.0, sigma, rng_) + (x + GrowthRate); });
}

void DensityModels::RandomWalk_OneLag_Simulated() {
  const double sigma = std::sqrt(Model2Variance);
  Generate([&](double x) {
    // e^x turns the simulated log back into an abundance, as the no-lag fit saw counts.
    return (GaussianDraw(0.0, sigma, rng_) + std::exp(x) * NoLagSlope) + (x + ObservedIntercept);
  });
}

void DensityModels::ExponentialGrowth_Simulated() {
  PlainDifferences(SimSeries);
  SimGrowthRate = MeanOfDifferences();
}

// Measured about SimGrowthRate, so ExponentialGrowth_Simulated must have run on the same series.
void DensityModels::ExponentialVariance_Simulated() {
  PlainDifferences(SimSeries);
  SimGrowthVariance = SpreadAbout(SimGrowthRate);
}

void DensityModels::DependenceNoLag_Simulated() {
  // The first value stays the observed first log, because Generate copied it from here; the next
  // iteration thus starts from the same point.
  LogSeries = SimSeries;
  PlainDifferences(LogSeries);
  FillNoLagGrid(SimSeries);
  Fit();
}

void DensityModels::NoLag_SimulatedModel2Variance() {
  SimModel2Variance =
      LaggedResidualSpread(SimSeries, package_.LastFit.constant, package_.LastFit.coefficients[0]);
}

void DensityModels::DependenceOneLag_Simulated() {
  LogSeries = SimSeries;
  PlainDifferences(LogSeries);
  FillNoLagGrid(SimSeries);
  for (std::size_t k = 0; k < Lagged.size(); ++k)
    Lagged[k] = Counts[k + 1];
  AddOneLagColumn();
  // After "counts": coefficient 2 of the simulated fit belongs to "onelag".
  procedure_.BlockList.push_back("onelag");
  package_.GridVariableCount = 3;
  Fit();
}

void DensityModels::RandomizationOptions_Observed() {
  // Which parameters the simulation step's generators read, and whether the fits listed for
  // the choice estimate them; the missing estimates follow the first random-walk fit.
  const bool growthGenerator = NullModel == 2 || AlternativeModel == 1;
  const bool noLagGenerator = AlternativeModel == 2;
  const bool listsGrowthVariance = NullModel == 1 || AlternativeModel == 0;
  const bool listsNoLagFit = NullModel == 2 || AlternativeModel == 1;
  // Adds only what would otherwise be lacking. With NullModel 0 and AlternativeModel 2 the
  // generator needs a no-lag slope that neither choice lists, so the no-lag fit is made here; with
  // NullModel 2 it is listed already and is not repeated.
  const auto firstRandomWalk = [&] {
    RandomWalk_Observed();
    if (growthGenerator && !listsGrowthVariance) {
      ExponentialGrowth_Observed();
      ExponentialGrowth_ObservedVariance();
    }
    if (noLagGenerator && !listsNoLagFit) {
      ExponentialGrowth_Observed(); // plain, not squared, differences for the fit
      SetGridCounts(2);
      DependenceNoLag_Observed();
      NoLag_ObservedModel2Variance();
    }
  };
  switch (NullModel) {
  case 0:
    firstRandomWalk();
    break;
  case 1:
    firstRandomWalk();
    ExponentialGrowth_Observed();
    ExponentialGrowth_ObservedVariance();
    break;
  case 2:
    SetGridCounts(2);
    firstRandomWalk();
    // Turns the squared differences of the random-walk step back into plain ones before they go
    // into the grid.
    ExponentialGrowth_Observed();
    DependenceNoLag_Observed();
    NoLag_ObservedModel2Variance();
    break;
  }
  switch (AlternativeModel) {
  case 0:
    ExponentialGrowth_Observed();
    ExponentialGrowth_ObservedVariance();
    break;
  case 1:
    SetGridCounts(2);
    // Differences are plain by now for each null model: where the null's own steps do not restore
    // them, firstRandomWalk does, because this alternative needs the growth estimates.
    DependenceNoLag_Observed();
    NoLag_ObservedModel2Variance();
    break;
  case 2:
    SetGridCounts(3);
    DependenceOneLag_Observed();
    break;
  }
}

// The alternative runs last, so SimSeries ends up as its series. The null's series is drawn first
// from the same generator, so leaving it out would change the later series for a given seed.
// NullModel 0 has no step of its own here.
void DensityModels::RandomizationOptions_Simulated() {
  switch (NullModel) {
  case 1:
    RandomWalk_Exponential_Simulated();
    ExponentialGrowth_Simulated();
    ExponentialVariance_Simulated();
    break;
  case 2:
    SetGridCounts(2);
    RandomWalk_NoLag_Simulated();
    DependenceNoLag_Simulated();
    NoLag_SimulatedModel2Variance();
    break;
  }
  switch (AlternativeModel) {
  case 0:
    RandomWalk_Exponential_Simulated();
    ExponentialGrowth_Simulated();
    ExponentialVariance_Simulated();
    break;
  case 1:
    SetGridCounts(2);
    RandomWalk_NoLag_Simulated();
    DependenceNoLag_Simulated();
    NoLag_SimulatedModel2Variance();
    break;
  case 2:
    SetGridCounts(3);
    RandomWalk_OneLag_Simulated();
    DependenceNoLag_Simulated();
    NoLag_SimulatedModel2Variance();
    DependenceOneLag_Simulated();
    break;
  }
}

} // namespace tessaly
