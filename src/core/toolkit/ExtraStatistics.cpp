/*
 * Derives quantiles, tail estimates and their course over a run from simulated values, and lays
 * the figures out as text. ComputeExtraStatistics needs the values sorted ascending,
 * RunningConvergence needs them in the order they were simulated. Both get their p-values from
 * EstimatePlusOne, so the curve and the final figures follow one formula. ExtraStatisticsBlock
 * builds its lines from the same rows that ExtraStatisticRows and ElapsedTimeRow return. No state
 * is kept between calls.
 */
#include "core/toolkit/ExtraStatistics.h"

#include "core/toolkit/NumberText.h"
#include "core/toolkit/ReportBlocks.h"

#include <algorithm>
#include <cmath>

namespace tessaly {

double SampleQuantile(const double* sorted, std::int32_t count, double probability) {
  if (count <= 0)
    return 0;
  // The 1-based position and its interpolation as R's quantile() computes them for type 7,
  // operation for operation, so that both give the same double.
  const double index = 1 + (count - 1) * probability;
  // With 5 values and probability 0.025 the index is 1.1, lo is 1 and hi is 2, so the result is
  // 0.9 of the first value plus 0.1 of the second. Probability 1 gives index = count, where lo and
  // hi meet on the last value and nothing beyond it is read.
  const double lo = std::floor(index);
  const double hi = std::ceil(index);
  const double low = sorted[static_cast<std::size_t>(lo) - 1];
  const double high = sorted[static_cast<std::size_t>(hi) - 1];
  // An exact position or two equal neighbours give the stored value itself, free of rounding from
  // the interpolation.
  if (!(index > lo) || high == low)
    return low;
  const double h = index - lo;
  return (1 - h) * low + h * high;
}

PlusOnePValues EstimatePlusOne(const TailCounts& tails, std::int32_t iterations) {
  PlusOnePValues p;
  if (iterations <= 0)
    return p;
  const double n = iterations;
  // The counts of the report's shares, one more in each count and in the total.
  const double atOrBelow = static_cast<double>(tails.observedGreater) + tails.observedEqual;
  const double atOrAbove = static_cast<double>(tails.observedLess) + tails.observedEqual;
  // With 999 iterations and 19 values at or below the observed one, pLower is 20 / 1000 = 0.02 and
  // its error sqrt(0.02 * 0.98 / 999), about 0.0044.
  p.pLower = (atOrBelow + 1) / (n + 1);
  p.pUpper = (atOrAbove + 1) / (n + 1);
  // Ties count in both tails, so both estimates can reach 1 together; the cap keeps the doubled
  // value a probability.
  p.pTwoSided = std::min(1.0, 2 * std::min(p.pLower, p.pUpper));
  p.pLowerError = std::sqrt(p.pLower * (1 - p.pLower) / n);
  p.pUpperError = std::sqrt(p.pUpper * (1 - p.pUpper) / n);
  return p;
}

ExtraStatistics ComputeExtraStatistics(const double* sorted, std::int32_t iterations,
                                       const TailCounts& tails) {
  ExtraStatistics extra;
  for (std::size_t q = 0; q < kNullQuantileProbabilities.size(); ++q)
    extra.quantiles[q] = SampleQuantile(sorted, iterations, kNullQuantileProbabilities[q]);
  extra.p = EstimatePlusOne(tails, iterations);
  return extra;
}

std::vector<ConvergencePoint> RunningConvergence(const double* inRunOrder, std::int32_t iterations,
                                                 double observed, double finalSes,
                                                 std::int32_t maxPoints) {
  std::vector<ConvergencePoint> points;
  if (iterations <= 0 || maxPoints <= 0)
    return points;
  // Held in 64 bits, as is next, because their products with the iterations outgrow 32 bits: point
  // 1000 of 10,000,000 iterations multiplies to 10,000,000,000.
  const std::int64_t shown = std::min(iterations, maxPoints);
  points.reserve(static_cast<std::size_t>(shown));
  TailCounts tails;
  double mean = 0, squares = 0; // running mean and sum of squared deviations
  std::int64_t next = 1;        // the next point, 1 ... shown
  for (std::int32_t i = 0; i < iterations; ++i) {
    const double s = inRunOrder[i];
    if (std::fabs(observed - s) <= 1e-15)
      ++tails.observedEqual;
    else if (observed < s)
      ++tails.observedLess;
    else
      ++tails.observedGreater;
    const std::int32_t n = i + 1;
    const double d = s - mean;
    mean += d / n;
    // Welford's update multiplies the deviation from the old mean (d) by the deviation from the
    // new one, so the mean has to change between the two lines.
    squares += d * (s - mean);
    // Point k stands at iteration floor(k N / shown); the last at N.
    if (n != static_cast<std::int32_t>(next * iterations / shown))
      continue;
    ++next;
    double variance = n > 1 && squares != 0 ? squares / (n - 1) : 0;
    if (std::fabs(variance) <= 1e-17)
      variance = 0;
    const PlusOnePValues p = EstimatePlusOne(tails, n);
    points.push_back({n, p.pLower, p.pUpper, StandardizedEffectSize(observed, mean, variance)});
  }
  // There is a last point here: both limits are positive, and the final iteration meets the final
  // target.
  points.back().ses = finalSes;
  return points;
}

std::vector<ExtraStatisticRow> ExtraStatisticRows(const ExtraStatistics& extra) {
  std::vector<ExtraStatisticRow> rows;
  // Names and quantiles are paired by index, so the arrays of probabilities and names must keep
  // the same order.
  for (std::size_t q = 0; q < kNullQuantileNames.size(); ++q)
    rows.push_back(
        {std::string("Quantile ") + kNullQuantileNames[q] + "%", FormatF(extra.quantiles[q])});
  rows.push_back({"p(observed <= expected) as (k+1)/(N+1)", FormatF(extra.p.pLower)});
  rows.push_back({"p(observed >= expected) as (k+1)/(N+1)", FormatF(extra.p.pUpper)});
  rows.push_back({"Two-sided p as (k+1)/(N+1)", FormatF(extra.p.pTwoSided)});
  rows.push_back({"Monte Carlo error of p(observed <= expected)", FormatF(extra.p.pLowerError)});
  rows.push_back({"Monte Carlo error of p(observed >= expected)", FormatF(extra.p.pUpperError)});
  return rows;
}

ExtraStatisticRow ElapsedTimeRow(double seconds) {
  return {"Elapsed time (seconds)", FormatF(seconds)};
}

std::vector<std::string> ExtraStatisticsBlock(double elapsedSeconds,
                                              const std::vector<NamedExtraStatistics>& statistics) {
  const ExtraStatisticRow elapsed = ElapsedTimeRow(elapsedSeconds);
  std::vector<std::string> lines{
      kReportRule,
      "",
      "EXTRA STATISTICS",
      elapsed.name + " = " + elapsed.value,
      "Quantiles of the simulated values by linear interpolation (type 7).",
      "(k+1)/(N+1): k as in the report's p; Monte Carlo error = sqrt(p(1-p)/N).",
  };
  for (const NamedExtraStatistics& statistic : statistics) {
    lines.push_back("");
    lines.push_back(statistic.heading);
    // The pointer is followed without a check, so each entry needs its figures set before the
    // call, and they must outlive it.
    for (const ExtraStatisticRow& row : ExtraStatisticRows(*statistic.extra))
      lines.push_back(row.name + " = " + row.value);
  }
  return lines;
}

} // namespace tessaly
