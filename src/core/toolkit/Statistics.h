#pragma once
// The routines every randomization test shares: mean and variance, tail counts and
// probabilities, sorting, the least-squares line and the grid copy helpers.
#include "core/toolkit/Matrix.h"
#include "core/toolkit/StringGrid.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tessaly {

// Mean and sample variance of the first `count` values. A single value, or values without
// spread, give variance 0; |variance| <= 1e-17 counts as 0.
void MeanVarianceOfReals(std::int32_t count, const double* values, double& variance, double& mean);
inline void MeanVarianceOfReals(std::int32_t count, const std::vector<double>& values,
                                double& variance, double& mean) {
  MeanVarianceOfReals(count, values.data(), variance, mean);
}
void MeanVarianceOfIntegers(std::int32_t count, const std::int32_t* values, double& mean,
                            double& variance);
// Each text converted with a point as the decimal separator; a text that is no number
// counts as 0.
void MeanVarianceOfStrings(const std::vector<std::string>& texts, double& mean, double& variance);

struct TailCounts {
  double pLower = 0; // share of simulated values at or below the observed one
  double pUpper = 0; // share at or above it
  std::int32_t observedLess = 0;
  std::int32_t observedEqual = 0; // within 1e-15
  std::int32_t observedGreater = 0;
};

// Compares the observed value with the first `iterations` simulated values.
void TailProbabilities(const double* simulated, std::int32_t iterations, double observed,
                       double& pLower, double& pUpper, std::int32_t& observedLess,
                       std::int32_t& observedEqual, std::int32_t& observedGreater);
TailCounts TailProbabilities(const std::vector<double>& simulated, std::int32_t iterations,
                             double observed);

// Ascending in-place sorts of values[first..last]; a range with first >= last is unchanged.
void QuickSortReals(double* values, std::int32_t first, std::int32_t last);
void QuickSortIntegers(std::int32_t* values, std::int32_t first, std::int32_t last);
inline void QuickSortReals(std::vector<double>& values, std::int32_t first, std::int32_t last) {
  QuickSortReals(values.data(), first, last);
}

// Least-squares line of y on x over n points, sums in extended precision. The intercept is
// mean y - mean x * slope with the slope as returned (a double). Without spread slope and r
// are 0.
void LinearRegression(const double* x, const double* y, std::int32_t n, double& slope,
                      double& intercept, double& r);

// Standardized effect size: (observed - mean) / sqrt(variance), exactly 0 without spread.
double StandardizedEffectSize(double observed, double mean, double variance);

// Grid copies from the main grid: both grids get the main grid's row count, column 0 the
// row titles and column 1 (and 2) the main grid's column k (and m).
void CopyTitlesAndColumn(const StringGrid& mainGrid, StringGrid& a, StringGrid& b, int k);
void CopyTitlesAndTwoColumns(const StringGrid& mainGrid, StringGrid& a, StringGrid& b, int k,
                             int m);
void CopyRowTitles(const StringGrid& mainGrid, StringGrid& grid);

} // namespace tessaly
