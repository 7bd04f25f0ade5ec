#pragma once
// What a randomization test tells beyond its report's statistic lines, all from the simulated
// values a run already keeps: the null distribution's quantiles, the tail probabilities
// estimated as (k + 1) / (N + 1) with a two-sided p and the Monte Carlo error of each, and
// the running p-values and SES over the iterations (how the figures settled as the run went
// on). The JSON documents, the results windows' tables and convergence charts and the command
// line's --extra-statistics block are made from these.
#include "core/toolkit/Statistics.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tessaly {

// The quantiles every statistic gets, as probabilities and as the names the JSON documents
// and the tables give them.
inline constexpr std::array<double, 5> kNullQuantileProbabilities{0.025, 0.05, 0.5, 0.95, 0.975};
inline constexpr std::array<const char*, 5> kNullQuantileNames{"2.5", "5", "50", "95", "97.5"};

// The sample quantile of `count` values sorted ascending at `probability` (0 to 1), by
// linear interpolation between the order statistics (Hyndman and Fan's type 7, R's
// default): h = (count - 1) p, the value at floor(h) moved the fraction h - floor(h)
// towards the next one. 0 without values.
double SampleQuantile(const double* sorted, std::int32_t count, double probability);

// The tail probabilities as (k + 1) / (N + 1): k is the count the report's share is made of
// (ObservedGreater + ObservedEqual for p(observed <= expected), ObservedLess + ObservedEqual
// for p(observed >= expected)), so a Monte Carlo test never reports p = 0. The two-sided p
// is min(1, 2 min(lower, upper)) on these estimates; each error is the Monte Carlo standard
// error of its estimate, sqrt(p (1 - p) / N).
struct PlusOnePValues {
  double pLower = 0;
  double pUpper = 0;
  double pTwoSided = 0;
  double pLowerError = 0;
  double pUpperError = 0;
};
// The estimates after `iterations` (N > 0) simulations with the counts `tails`; all 0 for
// N <= 0.
PlusOnePValues EstimatePlusOne(const TailCounts& tails, std::int32_t iterations);

struct ExtraStatistics {
  std::array<double, 5> quantiles{}; // at kNullQuantileProbabilities
  PlusOnePValues p;
};

// The figures of `iterations` simulated values sorted ascending, whose tail counts against
// the observed value are `tails`.
ExtraStatistics ComputeExtraStatistics(const double* sorted, std::int32_t iterations,
                                       const TailCounts& tails);

// The figures of a statistic after its first `iteration` simulations: both (k + 1) / (n + 1)
// estimates and the SES of the values so far.
struct ConvergencePoint {
  std::int32_t iteration = 0;
  double pLower = 0;
  double pUpper = 0;
  double ses = 0;
};

// At most this many points per statistic: a chart is a few hundred pixels wide.
inline constexpr std::int32_t kConvergencePoints = 1000;

// The running figures over the first `iterations` values in the order they were simulated,
// at `maxPoints` iterations spread evenly up to the last (every iteration when there are no
// more): the counts are taken as TailProbabilities takes them, mean and variance are kept
// running (Welford's update). The last point's SES is `finalSes`, the report's own figure
// (from its two-pass variance), so the curve ends on the value the report prints.
std::vector<ConvergencePoint> RunningConvergence(const double* inRunOrder, std::int32_t iterations,
                                                 double observed, double finalSes,
                                                 std::int32_t maxPoints = kConvergencePoints);

// The figures' names and values as the table of a statistic tab and the --extra-statistics
// block show them (values in the report number format F): the five quantiles, both (k + 1) /
// (N + 1) estimates, the two-sided p and both errors.
struct ExtraStatisticRow {
  std::string name;
  std::string value;
};
std::vector<ExtraStatisticRow> ExtraStatisticRows(const ExtraStatistics& extra);

// The elapsed time's row: "Elapsed time (seconds)" and its value in F.
ExtraStatisticRow ElapsedTimeRow(double seconds);

// One compared statistic of a run, under the heading the block gives it ("SLOPE").
struct NamedExtraStatistics {
  std::string heading;
  const ExtraStatistics* extra = nullptr;
};

// The block --extra-statistics prints after a report: the rule, an empty line,
// "EXTRA STATISTICS", the elapsed time, the two lines that say how the figures are made, then
// per statistic an empty line, its heading and one "name = value" line per row.
std::vector<std::string> ExtraStatisticsBlock(double elapsedSeconds,
                                              const std::vector<NamedExtraStatistics>& statistics);

} // namespace tessaly
