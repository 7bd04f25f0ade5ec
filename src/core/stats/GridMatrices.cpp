/*
 * Builds matrices of sums, covariances and correlations from grid columns, which ReadColumns first
 * gathers into a ColumnBlock. Two ways of dropping rows are used: PairSum judges each pair of
 * columns by itself, while SumListwise needs the whole row usable. CovarianceMatrix works from the
 * listwise sums, and CorrelationMatrix calls it and then rescales the same matrix in place.
 * Results go into the caller's containers, which are enlarged when needed.
 */
#include "core/stats/GridMatrices.h"

#include <cmath>

namespace tessaly {

// Grows but never shrinks, and keeps the old values, so a reused matrix can hold earlier numbers
// outside the part a routine writes.
void EnsureSize(DblDyneMat& matrix, int size) {
  const std::size_t n = std::size_t(size > 0 ? size : 0);
  if (matrix.size() < n)
    matrix.resize(n);
  for (auto& row : matrix)
    if (row.size() < n)
      row.resize(n, 0.0);
}

void EnsureSize(DblDyneVec& vector, int size) {
  if (vector.size() < std::size_t(size > 0 ? size : 0))
    vector.resize(std::size_t(size), 0.0);
}

namespace {

// Sum of products of two columns of a block over their jointly usable rows.
double PairSum(const ColumnBlock& block, int a, int b, int& counter) {
  double sum = 0.0;
  for (int r = 0; r < block.rows; ++r)
    if (block.Usable(a, r) && block.Usable(b, r)) {
      sum += block.Value(a, r) * block.Value(b, r);
      ++counter;
    }
  return sum;
}

// Listwise sums of the block's columns and their squares and products.
struct ListwiseSums {
  int n = 0;
  DblDyneVec sums;
  DblDyneMat products;
};

ListwiseSums SumListwise(const ColumnBlock& block) {
  ListwiseSums s;
  const int count = block.count;
  s.sums.assign(std::size_t(count), 0.0);
  s.products.assign(std::size_t(count), DblDyneVec(std::size_t(count), 0.0));
  for (int r = 0; r < block.rows; ++r) {
    // One unusable cell drops the row for all columns, so n, the sums and the products describe
    // the same cases.
    if (!block.RowUsable(r))
      continue;
    ++s.n;
    for (int i = 0; i < count; ++i) {
      const double x = block.Value(i, r);
      s.sums[i] += x;
      for (int j = 0; j < count; ++j)
        s.products[i][j] += x * block.Value(j, r);
    }
  }
  return s;
}

} // namespace

void ColumnCrossProduct(const StatsPackage& package, int columnA, int columnB, double& sum,
                        int& counter) {
  const ColumnBlock block = ReadColumns(package, 2, IntDyneVec{columnA, columnB});
  sum = PairSum(block, 0, 1, counter);
}

void CrossProductMatrix(const StatsPackage& package, int count, const IntDyneVec& columns,
                        DblDyneMat& matrix, bool augment, int& caseCount) {
  EnsureSize(matrix, augment ? count + 1 : count);
  const ColumnBlock block = ReadColumns(package, count, columns);
  int counter = 0;
  for (int i = 0; i < count; ++i)
    for (int j = 0; j < count; ++j) {
      // Reset for each pair, so what survives the loops is the count for the last column paired
      // with itself.
      counter = 0;
      matrix[i][j] = PairSum(block, i, j, counter);
    }
  caseCount = counter;
  if (!augment)
    return;
  // EnsureSize keeps old contents and the loop below only adds, so the border must be cleared
  // first.
  for (int i = 0; i <= count; ++i) {
    matrix[count][i] = 0.0;
    matrix[i][count] = 0.0;
  }
  int rows = 0;
  for (int r = 0; r < block.rows; ++r) {
    if (!block.RowUsable(r))
      continue;
    for (int i = 0; i < count; ++i) {
      matrix[count][i] += block.Value(i, r);
      matrix[i][count] += block.Value(i, r);
    }
    ++rows;
  }
  matrix[count][count] = rows;
  // Replaces the pairwise count. The inner elements stay pairwise, so they may rest on more rows
  // than the border does.
  caseCount = rows;
}

void CovarianceMatrix(const StatsPackage& package, int count, const IntDyneVec& columns,
                      DblDyneMat& matrix, DblDyneVec& means, DblDyneVec& variances,
                      DblDyneVec& standardDeviations, bool& zeroVariance, int& caseCount) {
  zeroVariance = false;
  EnsureSize(matrix, count + 1);
  EnsureSize(means, count);
  EnsureSize(variances, count);
  EnsureSize(standardDeviations, count);
  const ListwiseSums s = SumListwise(ReadColumns(package, count, columns));
  const double n = s.n;
  caseCount = s.n;
  for (int i = 0; i < count; ++i) {
    means[i] = s.sums[i] / n;
    // Sum of squares about the mean over n - 1: the values 1, 2, 3 give (14 - 36 / 3) / 2 = 1.
    variances[i] = (s.products[i][i] - s.sums[i] * s.sums[i] / n) / (n - 1.0);
    // With n of 0 or 1 the variance is 0 / 0, a NaN; the comparison is then false and the column
    // counts as having no variance.
    if (variances[i] > 0.0) {
      standardDeviations[i] = std::sqrt(variances[i]);
    } else {
      standardDeviations[i] = 0.0;
      zeroVariance = true;
    }
  }
  for (int i = 0; i < count; ++i) {
    // The border holds raw sums, not means, and the corner holds n. CorrelationMatrix leaves both
    // as they are.
    matrix[count][i] = s.sums[i];
    matrix[i][count] = s.sums[i];
    for (int j = 0; j < count; ++j)
      matrix[i][j] = (s.products[i][j] - s.sums[j] * s.sums[i] / n) / (n - 1.0);
  }
  matrix[count][count] = n;
}

void CorrelationMatrix(const StatsPackage& package, int count, const IntDyneVec& columns,
                       DblDyneMat& matrix, DblDyneVec& means, DblDyneVec& variances,
                       DblDyneVec& standardDeviations, bool& zeroVariance, int& caseCount) {
  CovarianceMatrix(package, count, columns, matrix, means, variances, standardDeviations,
                   zeroVariance, caseCount);
  for (int i = 0; i < count; ++i)
    for (int j = 0; j < count; ++j) {
      // A covariance of 6 with deviations 2 and 4 gives 0.75. A column without variance gets 0
      // even on the diagonal, where the others get 1 up to rounding.
      if (standardDeviations[i] > 0.0 && standardDeviations[j] > 0.0) {
        matrix[i][j] = matrix[i][j] / (standardDeviations[i] * standardDeviations[j]);
      } else {
        matrix[i][j] = 0.0;
        zeroVariance = true;
      }
    }
}

} // namespace tessaly
