// The figures beyond the report: quantiles against R's own (quantile(x, type = 7), printed to
// 17 digits) and a computation of the definition here, the (k + 1) / (N + 1) estimates from
// counts made by hand, the running figures against the statistics of each prefix, and the
// --extra-statistics block's lines.
#include "core/toolkit/ExtraStatistics.h"
#include "core/toolkit/NumberText.h"
#include "core/toolkit/ReportBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tessaly {
namespace {

struct SetCase {
  const char* name;
  std::vector<double> values; // in run order
  double observed;
  // Counted by hand: simulated values at or below the observed one (ties within 1e-15
  // count on both sides), and at or above it.
  int atOrBelow;
  int atOrAbove;
  std::array<double, 5> rQuantiles; // R: quantile(values, c(.025, .05, .5, .95, .975))
};

std::vector<SetCase> Sets() {
  std::vector<double> upTo41;
  for (int i = 1; i <= 41; ++i)
    upTo41.push_back(i);
  return {
      {"one value, observed on it", {3.5}, 3.5, 1, 1, {3.5, 3.5, 3.5, 3.5, 3.5}},
      {"one value, observed below", {3.5}, 1, 0, 1, {3.5, 3.5, 3.5, 3.5, 3.5}},
      {"all equal", {2, 2, 2, 2}, 2, 4, 4, {2, 2, 2, 2, 2}},
      {"ties at the observed value",
       {5, 1, 3, 3, 2, 8, 3},
       3,
       5,
       5,
       {1.1499999999999999, 1.3, 3, 7.0999999999999979, 7.5499999999999989}},
      {"one above",
       {0.1, 0.7, 0.2, 0.9, 0.4, 0.4, 0.6, 1.3, 0.05, 0.3, 0.8},
       1.25,
       10,
       1,
       {0.0625, 0.075000000000000011, 0.40000000000000002, 1.1000000000000001, 1.2000000000000002}},
      {"observed above all, ties inside",
       {-1e6, 2.5, 2.5, 1e-9, 7},
       8,
       5,
       0,
       {-899999.99999999977, -799999.99999999977, 2.5, 6.0999999999999996, 6.5500000000000016}},
      {"observed below 41 values", upTo41, 0, 0, 41, {2, 3, 21, 39, 40}},
  };
}

// The type 7 quantile as its definition reads, in extended precision: the order statistic
// x(j) at j = floor(p (n - 1)) moved the fraction g = p (n - 1) - j towards x(j + 1).
long double DefinitionQuantile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  const long double h = static_cast<long double>(p) * (values.size() - 1);
  const auto j = static_cast<std::size_t>(std::floor(h));
  const long double g = h - j;
  const long double next = j + 1 < values.size() ? values[j + 1] : values[j];
  return values[j] + g * (next - values[j]);
}

TEST(ExtraStatistics, QuantilesAndPlusOneEstimatesOfATableOfSets) {
  for (const SetCase& c : Sets()) {
    SCOPED_TRACE(c.name);
    std::vector<double> values = c.values;
    const auto n = static_cast<std::int32_t>(values.size());
    SimulatedStatistic statistic;
    SummarizeWithHistogram(values, n, c.observed, statistic);
    const ExtraStatistics& extra = statistic.extra;

    for (std::size_t q = 0; q < 5; ++q) {
      EXPECT_EQ(extra.quantiles[q], c.rQuantiles[q]) << kNullQuantileNames[q];
      const long double defined = DefinitionQuantile(c.values, kNullQuantileProbabilities[q]);
      EXPECT_NEAR(extra.quantiles[q], static_cast<double>(defined),
                  1e-12 * std::max(1.0, std::fabs(static_cast<double>(defined))));
    }

    const double lower = (c.atOrBelow + 1.0) / (n + 1.0);
    const double upper = (c.atOrAbove + 1.0) / (n + 1.0);
    EXPECT_DOUBLE_EQ(extra.p.pLower, lower);
    EXPECT_DOUBLE_EQ(extra.p.pUpper, upper);
    EXPECT_DOUBLE_EQ(extra.p.pTwoSided, std::min(1.0, 2 * std::min(lower, upper)));
    EXPECT_DOUBLE_EQ(extra.p.pLowerError, std::sqrt(lower * (1 - lower) / n));
    EXPECT_DOUBLE_EQ(extra.p.pUpperError, std::sqrt(upper * (1 - upper) / n));
    // Never 0, and the report's own shares are k / N of the same counts.
    EXPECT_GT(extra.p.pLower, 0);
    EXPECT_DOUBLE_EQ(statistic.summary.tails.pLower, double(c.atOrBelow) / n);
    EXPECT_DOUBLE_EQ(statistic.summary.tails.pUpper, double(c.atOrAbove) / n);
  }
}

TEST(ExtraStatistics, TiesWithinTheToleranceCountOnBothSides) {
  std::vector<double> values{0.3, 0.3, 1};
  SimulatedStatistic statistic;
  SummarizeWithHistogram(values, 3, 0.1 + 0.2, statistic); // 0.30000000000000004
  EXPECT_DOUBLE_EQ(statistic.extra.p.pLower, 3.0 / 4);     // both 0.3 at or below
  EXPECT_DOUBLE_EQ(statistic.extra.p.pUpper, 1.0);         // all three at or above
  EXPECT_DOUBLE_EQ(statistic.extra.p.pTwoSided, 1.0);
  EXPECT_EQ(statistic.extra.p.pUpperError, 0);
}

TEST(ExtraStatistics, NothingWithoutIterations) {
  const ExtraStatistics extra = ComputeExtraStatistics(nullptr, 0, TailCounts{});
  EXPECT_EQ(extra.quantiles[2], 0);
  EXPECT_EQ(extra.p.pLower, 0);
  EXPECT_EQ(extra.p.pLowerError, 0);
  EXPECT_TRUE(RunningConvergence(nullptr, 0, 1, 0).empty());
}

// Each point holds the figures of the values simulated up to it: the counts exactly, the SES
// as the report would compute it over that prefix (to rounding), the last one exactly the
// report's.
TEST(ExtraStatistics, RunningFiguresAreThoseOfEachPrefix) {
  std::vector<double> values;
  std::uint32_t state = 12345;
  for (int i = 0; i < 2500; ++i) {
    state = state * 1103515245u + 12345u;
    values.push_back(double(state >> 16 & 0x7fff) / 0x7fff + (i % 7 == 0 ? 0.25 : 0.0));
  }
  values[10] = values[11] = 0.5; // ties with the observed value
  const double observed = 0.5;
  const auto n = static_cast<std::int32_t>(values.size());
  const StatisticSummary whole = Summarize(values, n, observed);

  for (std::int32_t limit : {1000, 37, 1}) {
    SCOPED_TRACE(limit);
    const auto points = RunningConvergence(values.data(), n, observed, whole.ses, limit);
    ASSERT_EQ(points.size(), std::size_t(limit));
    EXPECT_EQ(points.back().iteration, n);
    EXPECT_EQ(points.back().ses, whole.ses);
    for (std::size_t k = 0; k < points.size(); ++k) {
      const ConvergencePoint& point = points[k];
      if (k > 0) {
        EXPECT_GT(point.iteration, points[k - 1].iteration);
      }
      const std::vector<double> prefix(values.begin(), values.begin() + point.iteration);
      const StatisticSummary s = Summarize(prefix, point.iteration, observed);
      const PlusOnePValues p = EstimatePlusOne(s.tails, point.iteration);
      ASSERT_EQ(point.pLower, p.pLower) << point.iteration;
      ASSERT_EQ(point.pUpper, p.pUpper) << point.iteration;
      ASSERT_NEAR(point.ses, s.ses, 1e-9) << point.iteration;
    }
  }
  // Fewer iterations than points: every iteration is one.
  const auto every = RunningConvergence(values.data(), 20, observed, 0.0);
  ASSERT_EQ(every.size(), 20u);
  EXPECT_EQ(every[0].iteration, 1);
  EXPECT_EQ(every[0].ses, 0); // one value has no spread
}

// The report's figures and the sorted values are what they were before the extra figures.
TEST(ExtraStatistics, SummaryAndSortedValuesUnchanged) {
  std::vector<double> values{4, 1, 3, 3, 9, 0.5};
  const StatisticSummary before = Summarize(values, 6, 3);
  SimulatedStatistic statistic;
  SummarizeWithHistogram(values, 6, 3, statistic);
  EXPECT_EQ(values, (std::vector<double>{0.5, 1, 3, 3, 4, 9}));
  EXPECT_EQ(statistic.summary.mean, before.mean);
  EXPECT_EQ(statistic.summary.variance, before.variance);
  EXPECT_EQ(statistic.summary.ses, before.ses);
  EXPECT_EQ(statistic.convergence.size(), 6u);
}

TEST(ExtraStatistics, BlockLines) {
  std::vector<double> values{5, 1, 3, 3, 2, 8, 3};
  SimulatedStatistic statistic;
  SummarizeWithHistogram(values, 7, 3, statistic);
  const auto lines = ExtraStatisticsBlock(1.5, {{"SLOPE", &statistic.extra}});
  const std::vector<std::string> expected{
      "______________________________________________",
      "",
      "EXTRA STATISTICS",
      "Elapsed time (seconds) = 1.50000",
      "Quantiles of the simulated values by linear interpolation (type 7).",
      "(k+1)/(N+1): k as in the report's p; Monte Carlo error = sqrt(p(1-p)/N).",
      "",
      "SLOPE",
      "Quantile 2.5% = 1.15000",
      "Quantile 5% = 1.30000",
      "Quantile 50% = 3.00000",
      "Quantile 95% = 7.10000",
      "Quantile 97.5% = 7.55000",
      "p(observed <= expected) as (k+1)/(N+1) = 0.75000",
      "p(observed >= expected) as (k+1)/(N+1) = 0.75000",
      "Two-sided p as (k+1)/(N+1) = 1.00000",
      "Monte Carlo error of p(observed <= expected) = 0.16366",
      "Monte Carlo error of p(observed >= expected) = 0.16366",
  };
  EXPECT_EQ(lines, expected);
}

} // namespace
} // namespace tessaly
