/*
 * Runs the density simulation on small in-memory grids and checks its statistics, messages,
 * reports and saved files. Column texts become a StringGrid, a fixture puts that grid in a
 * workspace and picks the null and alternative models, and the run fills a results object and a
 * message list that the tests read. The parameterised test compares each run with a reference that
 * replays the same seed, so both sides must draw random numbers in the same order. Other tests
 * call the models directly: a column is loaded first, then observed parameters are estimated, then
 * a series is simulated.
 */
#include "core/density/DensityRun.h"
#include "core/density/DensityJson.h"

#include "core/toolkit/NumberText.h"
#include "core/toolkit/Random.h"
#include "support/AbortingControls.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace tessaly {
namespace {

// A main grid with row titles "t1".."tN" and the given columns (title first).
StringGrid SeriesGrid(const std::vector<std::vector<std::string>>& columns) {
  // The first column sets the height, title row included, so {"N", "10", "30"} gives 3 rows. The
  // other columns need at least as many texts, since they are indexed up to that height.
  const int rows = int(columns.front().size());
  // One column more than the data: column 0 is kept for the row titles, so data column c lands in
  // grid column c + 1.
  StringGrid grid(int(columns.size()) + 1, rows);
  for (int r = 1; r < rows; ++r)
    grid.SetCell(0, r, "t" + std::to_string(r));
  for (std::size_t c = 0; c < columns.size(); ++c)
    for (int r = 0; r < rows; ++r)
      grid.SetCell(int(c) + 1, r, columns[c][std::size_t(r)]);
  return grid;
}

// Puts the title in row 0 and one formatted number in each row below, the layout that SeriesGrid
// expects of a column.
std::vector<std::string> Texts(const std::string& title, const std::vector<double>& values) {
  std::vector<std::string> texts{title};
  for (double v : values)
    texts.push_back(FormatGeneral(v));
  return texts;
}

// Ten counts give nine differences, which leaves FitOne 9 - 2 = 7 and FitTwo 9 - 3 = 6 residual
// degrees of freedom. The rank-loss test also relies on this series keeping full rank.
const std::vector<double> kCounts{50, 80, 65, 72, 60, 75, 68, 70, 64, 73};

// Members are initialised in the order they are declared, so ws must stay above session, which is
// built from it. Messages and results outlive a single Run, so a test that runs twice on one
// fixture has to clear the messages itself where it counts them.
struct DensityFixture {
  Workspace ws;
  DensitySession session{ws};
  CollectedMessages messages;
  DensityResults results;

  // Settings are given as texts, as the session reads them. The seed is the same "4711" that
  // EveryCombination passes to Reference; change one and the other must follow.
  explicit DensityFixture(const StringGrid& grid, std::int32_t iterations = 20) {
    ws.MainGrid = grid;
    ws.CurrentFileName = "/data/series.txt";
    session.settings.iterationsText = std::to_string(iterations);
    session.settings.randomSeedText = "4711";
  }
  void Choose(int null, int alternative) {
    session.settings.nullModel = DensityNullModel(null);
    session.settings.alternativeModel = DensityAlternativeModel(alternative);
  }
  DensityOutcome Run() {
    // Each run gets a new control over the workspace's own abort flag, which is why tests can read
    // ws.AbortRequested afterwards.
    RunControl control(ws.AbortRequested);
    // The qualification is needed: inside the struct, the member Run hides the free function of
    // the same name.
    return tessaly::Run(session, control, messages, results);
  }
};

// ---- An independent reference: plain least squares on the texts the grid holds -----------

double AsGridText(double value) {
  // Fifteen significant digits turn ln 2 = 0.69314718055994531 into 0.693147180559945. The longest
  // such text, with sign, point and a three-digit exponent, fits well within 40 characters.
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  return std::strtod(buffer, nullptr);
}

std::vector<double> AsGridTexts(std::vector<double> values) {
  for (double& v : values)
    v = AsGridText(v);
  return values;
}

// The zeros matter: b2 stays 0 after a one-predictor fit, and a default Ols stands for "no fit was
// made" in Reference.
struct Ols {
  double b1 = 0, b2 = 0, constant = 0, variance = 0;
};

double Mean(const std::vector<double>& v) {
  double s = 0;
  for (double x : v)
    s += x;
  return v.empty() ? 0.0 : s / double(v.size());
}

// y = constant + b1 x1, residual variance SSE / (n - 2).
Ols FitOne(const std::vector<double>& x, const std::vector<double>& y) {
  // Needs x that varies, since sxx is the divisor of the slope, and more than two points, since
  // the variance divides by n - 2.
  const double mx = Mean(x), my = Mean(y);
  double sxx = 0, sxy = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    sxx += (x[i] - mx) * (x[i] - mx);
    sxy += (x[i] - mx) * (y[i] - my);
  }
  Ols f;
  f.b1 = sxy / sxx;
  f.constant = my - f.b1 * mx;
  double sse = 0;
  for (std::size_t i = 0; i < x.size(); ++i)
    sse += std::pow(y[i] - f.constant - f.b1 * x[i], 2);
  f.variance = sse / (double(x.size()) - 2);
  return f;
}

// y = constant + b1 x1 + b2 x2 by the centred normal equations, SSE / (n - 3).
Ols FitTwo(const std::vector<double>& x1, const std::vector<double>& x2,
           const std::vector<double>& y) {
  const double m1 = Mean(x1), m2 = Mean(x2), my = Mean(y);
  double s11 = 0, s22 = 0, s12 = 0, s1y = 0, s2y = 0;
  for (std::size_t i = 0; i < y.size(); ++i) {
    // Centring all three variables removes the constant from the equations and leaves a 2 by 2
    // system in b1 and b2.
    const double a = x1[i] - m1, b = x2[i] - m2, c = y[i] - my;
    s11 += a * a, s22 += b * b, s12 += a * b, s1y += a * c, s2y += b * c;
  }
  // Zero when one centred predictor is a multiple of the other, so the predictors must not lie on
  // a line. The two slopes then follow by Cramer's rule.
  const double det = s11 * s22 - s12 * s12;
  Ols f;
  f.b1 = (s22 * s1y - s12 * s2y) / det;
  f.b2 = (s11 * s2y - s12 * s1y) / det;
  f.constant = my - f.b1 * m1 - f.b2 * m2;
  double sse = 0;
  for (std::size_t i = 0; i < y.size(); ++i)
    sse += std::pow(y[i] - f.constant - f.b1 * x1[i] - f.b2 * x2[i], 2);
  f.variance = sse / (double(y.size()) - 3);
  return f;
}

// Gives one value fewer than it gets: the logs of 10, 20, 40 yield ln 2 twice. Writing the bound
// as i + 1 < size keeps an empty input from wrapping the unsigned size.
std::vector<double> Diffs(const std::vector<double>& s) {
  std::vector<double> d;
  for (std::size_t i = 0; i + 1 < s.size(); ++i)
    d.push_back(s[i + 1] - s[i]);
  return d;
}

// The seven places follow the order of the run's statistics: growth rate, growth variance, slope,
// second slope, intercept, regression variance, model 2 variance. Simulated values are indexed by
// iteration first and statistic second, the reverse of the results object.
struct Expected {
  std::array<double, 7> observed{};
  std::vector<std::array<double, 7>> simulated;
};

// What every combination of null and alternative gives, written from the models' definitions:
// the observed phase estimates every parameter its generators use, LastFit and the simulated
// variances carry over between iterations that do not refit them, fits see 15-digit texts.
Expected Reference(const std::vector<double>& counts, int null, int alt, int iterations,
                   const std::string& seed) {
  Random rng;
  rng.SeedFromText(seed);
  const std::size_t n = counts.size();
  std::vector<double> logs;
  for (double c : counts)
    logs.push_back(std::log(c));
  const std::vector<double> d = Diffs(logs);
  // Dropping the last count from one list and the first from the other lines them up with d: at
  // index 0 they hold 50, 80 and ln 80 - ln 50.
  const std::vector<double> now(counts.begin(), counts.end() - 1);
  const std::vector<double> next(counts.begin() + 1, counts.end());
  // The random walk has no drift, so its variance is the mean square about zero, while gVar below
  // is taken about the mean difference. Both divide by the number of differences, here 9.
  double rwVar = 0;
  for (double x : d)
    rwVar += x * x;
  rwVar /= double(d.size());
  const double gRate = Mean(d);
  double gVar = 0;
  // A null of 0 with alternative 2 never draws from the growth generator, so the variance is not
  // estimated and its observed value is expected to be 0.
  if (!(null == 0 && alt == 2)) {
    for (double x : d)
      gVar += (x - gRate) * (x - gRate);
    gVar /= double(d.size());
  }
  // Of the nine combinations, just (0, 0) and (1, 0) do without this fit; for them the regression
  // statistics stay at zero.
  const bool noLagFitted = null == 2 || alt >= 1;
  const Ols noLag = noLagFitted ? FitOne(AsGridTexts(now), AsGridTexts(d)) : Ols{};
  // Divides by all 9 differences, unlike the fit's own variance with its divisor of 7. The
  // residuals use the unrounded series, though the coefficients come from the rounded texts.
  double m2 = 0;
  if (noLagFitted) {
    for (std::size_t i = 0; i < d.size(); ++i)
      m2 += std::pow(d[i] - noLag.constant - noLag.b1 * now[i], 2);
    m2 /= double(d.size());
  }
  // Holds whichever fit was made latest. Under alternative 2 the two-predictor fit replaces the
  // no-lag one, with next as x1 and now as x2, so swapping them would swap b1 and b2.
  Ols last = alt == 2 ? FitTwo(AsGridTexts(next), AsGridTexts(now), AsGridTexts(d))
                      : (noLagFitted ? noLag : Ols{});
  Expected e;
  e.observed = {gRate, gVar, last.b1, last.b2, last.constant, last.variance, m2};
  // Saved before the loop because each simulated fit overwrites last, while the alternative 2
  // generator keeps using the observed intercept.
  const double intercept = last.constant;

  // Polar method: a random point is redrawn until it lies inside the unit circle and off its
  // centre, where log(s) / s has no value. Each attempt takes two numbers from rng, and the second
  // deviate that the point could give is dropped, so calls share no leftover state.
  auto gauss = [&](double sigma) {
    for (;;) {
      const double u = 2 * rng.NextReal() - 1;
      const double v = 2 * rng.NextReal() - 1;
      const double s = u * u + v * v;
      if (s > 0 && s < 1)
        return sigma * u * std::sqrt(-2 * std::log(s) / s);
    }
  };
  // Starts at the first observed log and builds each value from the one before. A negative step
  // result is replaced by 1.0 and the walk goes on from there: -0.4 is stored as 1.0, and the next
  // step starts at 1.0. Ten rows therefore take nine deviates.
  auto walk = [&](auto step) {
    std::vector<double> s(n);
    s[0] = logs[0];
    for (std::size_t i = 1; i < n; ++i) {
      const double v = step(s[i - 1]);
      s[i] = v < 0 ? 1.0 : v;
    }
    return s;
  };
  auto randomWalk = [&] { return walk([&](double x) { return x + gauss(std::sqrt(rwVar)); }); };
  auto growth = [&] {
    return walk([&](double x) { return gauss(std::sqrt(gVar)) + (x + gRate); });
  };
  // Declared outside the loop so that a statistic no generator refreshes keeps its value; the
  // growth rate alone is set back to 0 at the start of each iteration.
  double simGRate = 0, simGVar = 0, simM2 = 0;
  auto growthStats = [&](const std::vector<double>& s) {
    const auto e2 = Diffs(s);
    simGRate = Mean(e2);
    simGVar = 0;
    for (double x : e2)
      simGVar += (x - simGRate) * (x - simGRate);
    simGVar /= double(e2.size());
  };
  // Regresses the differences on the simulated logs themselves, whereas the observed fit used the
  // raw counts. It also replaces last, so what a later fit overwrites depends on the order of the
  // calls.
  auto noLagSim = [&](const std::vector<double>& s) {
    const auto e2 = Diffs(s);
    const std::vector<double> x(s.begin(), s.end() - 1);
    last = FitOne(AsGridTexts(x), AsGridTexts(e2));
    simM2 = 0;
    for (std::size_t i = 0; i < e2.size(); ++i)
      simM2 += std::pow(e2[i] - last.constant - last.b1 * s[i], 2);
    simM2 /= double(e2.size());
  };
  for (int it = 0; it < iterations; ++it) {
    simGRate = 0;
    // The null's series is simulated before the alternative's, and both draw from the one rng, so
    // this order fixes which numbers each gets. Where both set the same statistic the
    // alternative's value is recorded; with (2, 0) the fit comes from the null and the growth
    // figures from the alternative. A null of 0 draws nothing.
    if (null == 1)
      growthStats(randomWalk());
    if (null == 2)
      noLagSim(growth());
    if (alt == 0)
      growthStats(randomWalk());
    if (alt == 1)
      noLagSim(growth());
    if (alt == 2) {
      // exp turns the log back into a count, the scale on which the no-lag slope was fitted. The
      // slope comes from that fit, but the intercept comes from the two-predictor fit.
      const auto s = walk([&](double x) {
        return (gauss(std::sqrt(m2)) + std::exp(x) * noLag.b1) + (x + intercept);
      });
      // Must run before FitTwo: it leaves simM2 behind, and its own coefficients are then replaced
      // by those of the two-predictor fit.
      noLagSim(s);
      const std::vector<double> x(s.begin(), s.end() - 1);
      last = FitTwo(AsGridTexts(x), AsGridTexts(next), AsGridTexts(Diffs(s)));
    }
    e.simulated.push_back(
        {simGRate, simGVar, last.b1, last.b2, last.constant, last.variance, simM2});
  }
  return e;
}

// The tolerance is relative above 1 and absolute below it: an expected 50 allows 5e-8, an expected
// 0.3 allows 1e-9.
void ExpectClose(double actual, double expected, const std::string& what) {
  EXPECT_NEAR(actual, expected, 1e-9 * std::max(1.0, std::fabs(expected))) << what;
}

class EveryCombination : public ::testing::TestWithParam<std::pair<int, int>> {};

// Compares both the observed value and each simulated value, so a generator that draws one number
// too many shows up from that iteration on. The empty message list also shows that no fit of this
// series lost rank.
TEST_P(EveryCombination, MatchesIndependentFitsAndGenerators) {
  const auto [null, alt] = GetParam();
  const int iterations = 6;
  DensityFixture f(SeriesGrid({Texts("N", kCounts)}), iterations);
  f.Choose(null, alt);
  ASSERT_EQ(f.Run(), DensityOutcome::Completed);
  EXPECT_TRUE(f.messages.texts.empty());
  const Expected e = Reference(kCounts, null, alt, iterations, "4711");
  for (int s = 0; s < kDensityStatisticCount; ++s) {
    const std::string name = DensityTabNames()[std::size_t(s)];
    ExpectClose(f.results.statistics[std::size_t(s)].summary.observed, e.observed[std::size_t(s)],
                "observed " + name);
    for (int i = 0; i < iterations; ++i)
      ExpectClose(f.results.simulatedValues[std::size_t(s)][std::size_t(i)],
                  e.simulated[std::size_t(i)][std::size_t(s)],
                  name + " of simulation " + std::to_string(i + 1));
  }
}

INSTANTIATE_TEST_SUITE_P(NullAndAlternative, EveryCombination,
                         ::testing::Values(std::pair{0, 0}, std::pair{0, 1}, std::pair{0, 2},
                                           std::pair{1, 0}, std::pair{1, 1}, std::pair{1, 2},
                                           std::pair{2, 0}, std::pair{2, 1}, std::pair{2, 2}),
                         [](const auto& info) {
                           // Test names may not hold punctuation, so the pair is spelled out, as
                           // in Null0Alternative2.
                           return "Null" + std::to_string(info.param.first) + "Alternative" +
                                  std::to_string(info.param.second);
                         });

// ---- The models' own edge cases ------------------------------------------------------------

struct ModelsFixture {
  StatsPackage package;
  BlockEntryProcedure procedure;
  Random rng;
  CollectedMessages messages;
  DensityModels models{package, procedure, rng, messages};
  // Grid column 1 is the first data column, as column 0 holds the row titles. The estimates and
  // simulations work on what this loads, so it has to succeed first.
  bool Load(const std::vector<std::string>& column) {
    return models.InitMatrices(SeriesGrid({column}), 1, messages);
  }
};

// The single difference is ln 30 - ln 10, about 1.0986. It is its own mean, so the growth variance
// is exactly 0, while the random walk variance is its square, about 1.2069.
TEST(DensityModels, TwoRowsGiveOneDifference) {
  ModelsFixture f;
  ASSERT_TRUE(f.Load({"N", "10", "30"}));
  f.models.RandomWalk_Observed();
  EXPECT_DOUBLE_EQ(f.models.RandomWalkVariance, std::pow(std::log(30.0) - std::log(10.0), 2));
  f.models.ExponentialGrowth_ObservedVariance();
  EXPECT_DOUBLE_EQ(f.models.GrowthRate, std::log(30.0) - std::log(10.0));
  EXPECT_EQ(f.models.GrowthVariance, 0.0);
}

// Each difference is ln 2, apart from rounding in the subtraction of logs, hence the tiny
// tolerances.
TEST(DensityModels, DoublingCountsGrowAtLogTwo) {
  ModelsFixture f;
  ASSERT_TRUE(f.Load({"N", "10", "20", "40", "80"}));
  f.models.RandomWalk_Observed();
  f.models.ExponentialGrowth_ObservedVariance();
  EXPECT_NEAR(f.models.GrowthRate, std::log(2.0), 1e-15);
  EXPECT_NEAR(f.models.GrowthVariance, 0.0, 1e-30);
  EXPECT_EQ(FormatF(f.models.GrowthRate), "0.69315");
}

// One bad cell between good ones is enough to reject the column, with a single message. Spaces
// around a number and exponent notation are accepted.
TEST(DensityModels, UnreadableAbundancesStopTheReading) {
  for (const std::string bad : {"0", "-3", "", "ten", "0.0"}) {
    ModelsFixture f;
    EXPECT_FALSE(f.Load({"N", "12", bad, "15"})) << bad;
    EXPECT_EQ(f.messages.texts, std::vector<std::string>{"Zero or missing value in column!"});
  }
  ModelsFixture f;
  EXPECT_TRUE(f.Load({"N", " 12.5 ", "1e3"}));
  EXPECT_EQ(f.models.Counts, (DblDyneVec{12.5, 1000.0}));
}

TEST(DensityModels, GaussianDrawIsThePolarMethod) {
  Random a, b;
  // Both generators start in the same state, so the hand-written loop predicts each draw exactly.
  // Equal states at the end show that rejected points used up the same count of numbers too.
  a.SetState(99);
  b.SetState(99);
  for (int k = 0; k < 1000; ++k) {
    double u, v, s;
    do {
      u = 2.0 * b.NextReal() - 1.0;
      v = 2.0 * b.NextReal() - 1.0;
      s = u * u + v * v;
    } while (s >= 1.0 || s == 0.0);
    ASSERT_EQ(GaussianDraw(3.0, 0.5, a), 3.0 + 0.5 * u * std::sqrt(-2.0 * std::log(s) / s));
  }
  EXPECT_EQ(a.State(), b.State());
}

// Counts that jump between a few and several hundred give a standard deviation of about 5.4 on the
// log scale, so a walk from ln 1 = 0 soon falls below zero. The replay repeats the replacement
// rule step by step.
TEST(DensityModels, NegativeSimulatedLogsBecomeOne) {
  ModelsFixture f;
  ASSERT_TRUE(f.Load({"N", "1", "400", "2", "300", "1", "500", "3", "200"}));
  f.models.RandomWalk_Observed();
  f.rng.SetState(5);
  Random replay;
  replay.SetState(5);
  f.models.RandomWalk_Exponential_Simulated();
  const double sigma = std::sqrt(f.models.RandomWalkVariance);
  double x = 0.0; // ln 1
  int replaced = 0;
  EXPECT_EQ(f.models.SimSeries[0], 0.0);
  for (std::size_t i = 1; i < f.models.SimSeries.size(); ++i) {
    const double value = x + GaussianDraw(0.0, sigma, replay);
    replaced += value < 0.0;
    x = value < 0.0 ? 1.0 : value;
    EXPECT_EQ(f.models.SimSeries[i], x);
  }
  // Guards the test itself: without at least one replacement the rule would not have been
  // exercised.
  EXPECT_GT(replaced, 0);
}

// With zero variance each deviate is multiplied by 0, so the walk stays at ln 7 exactly. That
// value is positive, so the replacement by 1 does not apply.
TEST(DensityModels, ConstantSeriesWalksInPlace) {
  ModelsFixture f;
  ASSERT_TRUE(f.Load({"N", "7", "7", "7", "7"}));
  f.models.RandomWalk_Observed();
  EXPECT_EQ(f.models.RandomWalkVariance, 0.0);
  f.models.RandomWalk_Exponential_Simulated();
  for (double v : f.models.SimSeries)
    EXPECT_EQ(v, std::log(7.0));
}

// ---- Runs ------------------------------------------------------------------------------------

TEST(DensityRun, SameSeedSameValues) {
  // Two fixtures share no session, so equal values can come just from equal settings, seed and
  // data.
  DensityFixture a(SeriesGrid({Texts("N", kCounts)}), 50), b(SeriesGrid({Texts("N", kCounts)}), 50);
  a.Choose(2, 2);
  b.Choose(2, 2);
  ASSERT_EQ(a.Run(), DensityOutcome::Completed);
  ASSERT_EQ(b.Run(), DensityOutcome::Completed);
  EXPECT_EQ(a.results.simulatedValues, b.results.simulatedValues);
  EXPECT_EQ(a.results.summary, b.results.summary);
  EXPECT_EQ(a.results.seed, 4711);
}

// Decision 1: whatever an earlier run or fit left behind, a run gives the same results.
TEST(DensityRun, DependsOnlyOnItsOwnInputs) {
  DensityFixture fresh(SeriesGrid({Texts("N", kCounts)}), 30);
  // A telling choice, as this pair does not estimate the growth variance: a value left by the (2,
  // 1) run below would show up in the results.
  fresh.Choose(0, 2);
  ASSERT_EQ(fresh.Run(), DensityOutcome::Completed);

  DensityFixture reused(SeriesGrid({Texts("N", kCounts)}), 30);
  reused.Choose(2, 1);
  ASSERT_EQ(reused.Run(), DensityOutcome::Completed);
  // Plants leftovers that a run must clear: an old intercept and old variable names for the
  // regression.
  reused.session.package.LastFit.constant = 123.0;
  reused.session.procedure.BlockList = {"stale"};
  reused.session.procedure.DepVar = "stale";
  reused.Choose(0, 2);
  ASSERT_EQ(reused.Run(), DensityOutcome::Completed);
  EXPECT_EQ(reused.results.simulatedValues, fresh.results.simulatedValues);
  EXPECT_EQ(reused.results.summary, fresh.results.summary);
}

// A single simulated value has no variance, and the standardised effect is reported as 0 instead
// of dividing by it. Each tail probability is a count out of 1, so it can be just 0 or 1.
TEST(DensityRun, OneIterationHasNoSpread) {
  DensityFixture f(SeriesGrid({Texts("N", kCounts)}), 1);
  f.Choose(1, 1);
  ASSERT_EQ(f.Run(), DensityOutcome::Completed);
  for (const auto& statistic : f.results.statistics) {
    EXPECT_EQ(statistic.summary.variance, 0.0);
    EXPECT_EQ(statistic.summary.ses, 0.0);
    for (double p : {statistic.summary.tails.pLower, statistic.summary.tails.pUpper})
      EXPECT_TRUE(p == 0.0 || p == 1.0);
  }
}

// No regression is made for this pair, so observed and simulated values are the same zeros and all
// 25 simulations tie. Ties count in both tails, which makes both probabilities 1.
TEST(DensityRun, RandomWalkAgainstGrowthLeavesTheRegressionStatisticsEqual) {
  DensityFixture f(SeriesGrid({Texts("N", kCounts)}), 25);
  f.Choose(0, 0);
  ASSERT_EQ(f.Run(), DensityOutcome::Completed);
  for (auto id : {kSlope, kSlope2, kIntercept, kRegressionVariance, kModel2Variance}) {
    const auto& s = f.results.statistics[id].summary;
    EXPECT_EQ(s.tails.observedEqual, 25) << DensityTabNames()[id];
    EXPECT_EQ(s.tails.pLower, 1.0);
    EXPECT_EQ(s.tails.pUpper, 1.0);
  }
}

// The two refusals have different outcomes, but both raise the workspace's abort flag.
TEST(DensityRun, RefusesBadIterationsAndBadColumns) {
  DensityFixture zero(SeriesGrid({Texts("N", kCounts)}), 0);
  EXPECT_EQ(zero.Run(), DensityOutcome::InitFailed);
  EXPECT_EQ(zero.messages.texts, std::vector<std::string>{"Iterations must be > 0."});
  EXPECT_TRUE(zero.ws.AbortRequested);

  DensityFixture bad(SeriesGrid({{"N", "4", "0", "6"}}), 10);
  EXPECT_EQ(bad.Run(), DensityOutcome::InputRejected);
  EXPECT_EQ(bad.messages.texts, std::vector<std::string>{"Zero or missing value in column!"});
  EXPECT_TRUE(bad.ws.AbortRequested);
}

// Decision 3: a fit that cannot be made is reported once per run, and the run goes on.
TEST(DensityRun, RegressionMessagesShowOncePerRun) {
  DensityFixture f(SeriesGrid({{"N", "10", "30"}}), 40);
  // Two counts leave a single difference, so the predictor cannot vary. The fit fails for the
  // observed data and again in the 40 iterations, yet one message is expected.
  f.Choose(0, 1);
  ASSERT_EQ(f.Run(), DensityOutcome::Completed);
  EXPECT_EQ(f.messages.texts,
            std::vector<std::string>{"ERROR! A selected variable has no variability-run aborted."});
  for (double v : f.results.simulatedValues[kSlope])
    EXPECT_EQ(v, 0.0); // LastFit as the reset left it
  // The second run must report again, which shows that the limit holds per run and not for the
  // life of the session.
  f.messages.texts.clear();
  ASSERT_EQ(f.Run(), DensityOutcome::Completed);
  EXPECT_EQ(f.messages.texts.size(), 1u);
}

// Counts that grow by a constant step make "onelag" an exact line of "counts": the observed
// one-lag fit loses rank. The run says so once, after its iterations, and counts the fits.
TEST(DensityRun, FitsThatLostRankAreReportedOncePerRun) {
  DensityFixture f(SeriesGrid({{"N", "10", "20", "30", "40", "50", "60", "70"}}), 30);
  f.Choose(2, 2);
  ASSERT_EQ(f.Run(), DensityOutcome::Completed);
  // Each step fits the null's no-lag model, the alternative's no-lag model and the one-lag model,
  // so the total is 2 + 90 = 92, the count the JSON is checked for below.
  EXPECT_EQ(f.results.fitCount, 2 + 30 * 3); // no-lag and one-lag observed, three fits a step
  // Only a lower bound is set, for the observed one-lag fit; simulated fits may lose rank as well.
  EXPECT_GE(f.results.rankLostFits, 1);
  EXPECT_EQ(f.messages.texts, std::vector<std::string>{DensityRankLossWarning(
                                  f.results.rankLostFits, f.results.fitCount)});
  EXPECT_EQ(DensityRankLossWarning(3, 62),
            "WARNING! 3 of 62 fits set singular values below 1e-6 to zero: their coefficients "
            "are not the least-squares solution.");
  EXPECT_EQ(DensityJson(f.session.settings, f.results, "series.txt")["fits"],
            nlohmann::ordered_json({{"count", 92}, {"rankLost", f.results.rankLostFits}}));
  // A series of full rank says nothing.
  DensityFixture plain(SeriesGrid({Texts("N", kCounts)}), 30);
  plain.Choose(2, 2);
  ASSERT_EQ(plain.Run(), DensityOutcome::Completed);
  EXPECT_EQ(plain.results.rankLostFits, 0);
  EXPECT_TRUE(plain.messages.texts.empty());
}

TEST(DensityRun, BatchModeIsRefusedAfterTheRun) {
  DensityFixture f(SeriesGrid({Texts("N", kCounts)}), 5);
  f.ws.BatchMode = f.ws.KeepRunning = true;
  EXPECT_EQ(f.Run(), DensityOutcome::BatchRefused);
  // In batch mode the message names the file.
  EXPECT_EQ(f.messages.texts, std::vector<std::string>{"series.txt: Batch processing error."});
  EXPECT_TRUE(f.ws.AbortRequested);
}

TEST(DensityRun, AbortStopsWithoutResults) {
  DensityFixture f(SeriesGrid({Texts("N", kCounts)}), 100);
  // Calls the free function with its own control, as the fixture's Run would build an ordinary
  // one. The abort comes at step 10 of 100, so the run has begun but cannot finish.
  testsupport::AbortAtStep control(f.ws.AbortRequested, 10);
  EXPECT_EQ(tessaly::Run(f.session, control, f.messages, f.results), DensityOutcome::Aborted);
  EXPECT_TRUE(f.results.summary.empty());
}

TEST(DensityRun, SummaryReport) {
  // Three rows and two columns: the report ends with the three rows.
  DensityFixture f(SeriesGrid({{"N", "10", "14"}}), 3);
  ASSERT_EQ(f.Run(), DensityOutcome::Completed);
  const auto& s = f.results.summary;
  ASSERT_GT(s.size(), 60u);
  // The report is checked by line position, so adding or removing a line near the top shifts the
  // indices below. The growth parameter is ln 14 - ln 10 = 0.33647.
  const std::vector<std::string> head(s.begin(), s.begin() + 9);
  EXPECT_EQ(head, (std::vector<std::string>{"Input file = /data/series.txt", "XVariable = N", "",
                                            "Iterations = 3", "Random seed = 4711",
                                            std::string(46, '_'), "", "GROWTH PARAMETER",
                                            "Observed growth parameter = 0.33647"}));
  EXPECT_EQ(s[12],
            "Number of times observed growth parameter < simulated growth parameters = " +
                std::to_string(f.results.statistics[kGrowthRate].summary.tails.observedLess));
  EXPECT_EQ(s[16], "p(observed <= expected) = " +
                       FormatF(f.results.statistics[kGrowthRate].summary.tails.pLower));
  EXPECT_EQ(s[19], "Simulation frequencies:");
  EXPECT_EQ(s[34], std::string(46, '_'));
  EXPECT_EQ(s[36], "Y-INTERCEPT");
  EXPECT_EQ(s[37], "Observed y-intercept = 0.00000");
  const std::vector<std::string> tail(s.end() - 7, s.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"INPUT MATRIX:", "", std::string(46, '_'), "", " N ",
                                            "t1 10 ", "t2 14 "}));
  // Cuts off the marker at the front to check the value and the dots that follow it.
  EXPECT_EQ(ObservedMarkerText(f.results.statistics[kGrowthRate])
                .substr(f.results.statistics[kGrowthRate].marker.size()),
            "0.33647.........>");
  EXPECT_EQ(DensityTabLines(f.results, kRegressionVariance)[0],
            "Observed regression variance = 0.00000");
  // Compares just the 33 characters of the label, since the mean after it depends on the draws.
  EXPECT_EQ(DensityTabLines(f.results, kGrowthVariance)[2].substr(0, 33),
            "Mean of simulated exponentials = ");
}

TEST(DensityRun, GridsAndMiscellaneousLists) {
  DensityFixture f(SeriesGrid({{"x", "1", "2"}, Texts("N", {10, 20})}), 4);
  // The index counts data columns from 0, so 1 selects "N" and not "x". In the input grid the
  // chosen column then sits at 1, next to the row titles.
  f.session.settings.xIndex = 1;
  ASSERT_EQ(f.Run(), DensityOutcome::Completed);
  EXPECT_EQ(f.results.xTitle, "N");
  EXPECT_EQ(f.results.inputGrid.Cell(1, 2), "20");
  EXPECT_EQ(f.results.simulationGrid.Cell(1, 1), FormatF(std::log(10.0)));
  EXPECT_EQ(f.results.simulationGrid.Cell(0, 2), "t2");
  // Two counts give one difference, ln 2, so the list holds one value, its square, about 0.48045.
  EXPECT_EQ(f.results.eVariance,
            std::vector<std::string>{FormatGeneral(std::pow(std::log(2.0), 2))});
  EXPECT_EQ(f.results.observedLogs, (std::vector<std::string>{FormatGeneral(std::log(10.0)),
                                                              FormatGeneral(std::log(20.0))}));
  EXPECT_EQ(f.results.simulatedLogs.size(), 2u);
}

TEST(DensityRun, SavesEachSimulatedSeries) {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // folder.
  const auto folder =
      std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "_density_sims");
  std::filesystem::create_directories(folder);
  DensityFixture f(SeriesGrid({Texts("N", kCounts)}), 3);
  f.session.settings.saveSimulated = true;
  f.session.outputFolder = folder;
  ASSERT_EQ(f.Run(), DensityOutcome::Completed);
  for (int i = 1; i <= 3; ++i)
    EXPECT_TRUE(std::filesystem::exists(folder / ("Sim" + std::to_string(i) + ".txt")));
  std::filesystem::remove_all(folder);

  DensityFixture g(SeriesGrid({Texts("N", kCounts)}), 3);
  g.session.settings.saveSimulated = true;
  // The parent folder does not exist, so no series can be written. The run still completes, and
  // three failed saves give one message.
  g.session.outputFolder = folder / "missing" / "deeper";
  ASSERT_EQ(g.Run(), DensityOutcome::Completed);
  EXPECT_EQ(g.messages.texts, std::vector<std::string>{"Error writing file."});
}

} // namespace
} // namespace tessaly
