/*
 * Computes means, sample variances, tail probabilities, effect sizes and a least-squares line, and
 * also sorts ranges and copies grid columns. The functions share no state, and most hand their
 * results back through reference parameters. Input without values or without spread gives 0 for
 * variance, slope, correlation and effect size instead of a division by zero, while
 * TailProbabilities needs at least one iteration.
 */
#include "core/toolkit/Statistics.h"

#include "core/toolkit/NumberText.h"

#include <algorithm>
#include <cmath>

namespace tessaly {

// Hands back variance before mean, the reverse of the two functions below. Values 1, 2, 3 give
// mean 2, squares 2 and variance 2 / 2 = 1.
void MeanVarianceOfReals(std::int32_t count, const double* values, double& variance, double& mean) {
  double sum = 0;
  for (std::int32_t i = 0; i < count; ++i)
    sum += values[i];
  mean = count <= 0 ? 0.0 : sum / count;
  double squares = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    const double d = values[i] - mean;
    squares += d * d;
  }
  // Also catches empty input and a single finite value, where count - 1 could not serve as
  // divisor.
  if (squares == 0) {
    variance = 0;
    return;
  }
  const double v = squares / (count - 1);
  variance = std::fabs(v) <= 1e-17 ? 0.0 : v;
}

void MeanVarianceOfIntegers(std::int32_t count, const std::int32_t* values, double& mean,
                            double& variance) {
  double sum = 0;
  for (std::int32_t i = 0; i < count; ++i)
    sum += values[i];
  mean = count < 1 ? 0.0 : sum / count;
  double squares = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    const double d = values[i] - mean;
    squares += d * d;
  }
  variance = count >= 2 ? squares / (count - 1) : 0.0;
}

// A text that TextToReal refuses counts as 0 and still adds to n: "2", a refused text and "4" give
// mean 2 and variance 8 / 2 = 4.
void MeanVarianceOfStrings(const std::vector<std::string>& texts, double& mean, double& variance) {
  std::vector<double> values;
  values.reserve(texts.size());
  for (const auto& text : texts) {
    double v = 0;
    if (!TextToReal(text, v))
      v = 0;
    values.push_back(v);
  }
  const auto n = static_cast<std::int32_t>(values.size());
  double sum = 0;
  for (double v : values)
    sum += v;
  mean = n == 0 ? 0.0 : sum / n;
  double squares = 0;
  for (double v : values)
    squares += (v - mean) * (v - mean);
  variance = 0;
  if (squares != 0 && n >= 2)
    variance = squares / (n - 1);
}

// The counts tell how the observed value stands to the simulated ones, so observedLess counts
// simulated values above it. Ties enter both tails: simulated 1, 2, 2, 5 with observed 2 give
// greater 1, equal 2, less 1, and both probabilities are 3 / 4.
void TailProbabilities(const double* simulated, std::int32_t iterations, double observed,
                       double& pLower, double& pUpper, std::int32_t& observedLess,
                       std::int32_t& observedEqual, std::int32_t& observedGreater) {
  observedLess = observedEqual = observedGreater = 0;
  for (std::int32_t i = 0; i < iterations; ++i) {
    const double s = simulated[i];
    if (std::fabs(observed - s) <= 1e-15)
      ++observedEqual;
    else if (observed < s)
      ++observedLess;
    else
      ++observedGreater;
  }
  pLower = static_cast<double>(observedGreater + observedEqual) / iterations;
  pUpper = static_cast<double>(observedLess + observedEqual) / iterations;
}

TailCounts TailProbabilities(const std::vector<double>& simulated, std::int32_t iterations,
                             double observed) {
  TailCounts t;
  TailProbabilities(simulated.data(), iterations, observed, t.pLower, t.pUpper, t.observedLess,
                    t.observedEqual, t.observedGreater);
  return t;
}

// Any correct ascending sort gives the same result; std::sort never turns quadratic on
// equal or presorted values, which a first-element-pivot quicksort does.
void QuickSortReals(double* values, std::int32_t first, std::int32_t last) {
  if (first >= last)
    return;
  // The index last is inclusive, hence the + 1: first 0 and last 4 sort five values.
  std::sort(values + first, values + last + 1);
}

void QuickSortIntegers(std::int32_t* values, std::int32_t first, std::int32_t last) {
  if (first >= last)
    return;
  std::sort(values + first, values + last + 1);
}

// For x = 0, 1, 2 and y = 1, 3, 5, cxy is 13 - 3 * 9 / 3 = 4 and ssx is 2, so the slope is 2, the
// intercept 3 - 1 * 2 = 1 and r = 4 / sqrt(2 * 8) = 1. When ssx is 0, slope and r are 0 and the
// intercept is the mean of y.
void LinearRegression(const double* x, const double* y, std::int32_t n, double& slope,
                      double& intercept, double& r) {
  long double sx = 0, sy = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    sx += x[i];
    sy += y[i];
  }
  const long double mx = n > 0 ? sx / n : 0.0L;
  const long double my = n > 0 ? sy / n : 0.0L;
  long double sxy = 0, ssx = 0, ssy = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    sxy += static_cast<long double>(x[i]) * y[i];
    ssx += (x[i] - mx) * (x[i] - mx);
    ssy += (y[i] - my) * (y[i] - my);
  }
  const long double cxy = n > 0 ? sxy - sx * sy / n : 0.0L;
  const long double b = ssx > 0 ? cxy / ssx : 0.0L;
  // The intercept comes from the slope as reported (a double), so that the line through
  // the means is the line of the slope the report shows.
  slope = static_cast<double>(b);
  intercept = static_cast<double>(my - mx * static_cast<long double>(slope));
  const long double spread = ssx * ssy;
  r = spread > 0 ? static_cast<double>(cxy / std::sqrt(spread)) : 0.0;
}

double StandardizedEffectSize(double observed, double mean, double variance) {
  // Without variance the result is 0 however far observed lies from the mean.
  return variance > 0 ? (observed - mean) / std::sqrt(variance) : 0.0;
}

// Column k of the main grid lands in column 1 of both grids, heading row included; only their row
// counts are set here, not their column counts.
void CopyTitlesAndColumn(const StringGrid& mainGrid, StringGrid& a, StringGrid& b, int k) {
  a.SetRowCount(mainGrid.RowCount());
  b.SetRowCount(mainGrid.RowCount());
  for (int r = 0; r < mainGrid.RowCount(); ++r) {
    a.SetCell(0, r, mainGrid.Cell(0, r));
    b.SetCell(0, r, mainGrid.Cell(0, r));
    a.SetCell(1, r, mainGrid.Cell(k, r));
    b.SetCell(1, r, mainGrid.Cell(k, r));
  }
}

void CopyTitlesAndTwoColumns(const StringGrid& mainGrid, StringGrid& a, StringGrid& b, int k,
                             int m) {
  CopyTitlesAndColumn(mainGrid, a, b, k);
  for (int r = 0; r < mainGrid.RowCount(); ++r) {
    a.SetCell(2, r, mainGrid.Cell(m, r));
    b.SetCell(2, r, mainGrid.Cell(m, r));
  }
}

// Leaves the target's row count as it is, unlike the two functions above.
void CopyRowTitles(const StringGrid& mainGrid, StringGrid& grid) {
  for (int r = 0; r < mainGrid.RowCount(); ++r)
    grid.SetCell(0, r, mainGrid.Cell(0, r));
}

} // namespace tessaly
