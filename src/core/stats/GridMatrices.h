#pragma once
// Cross-product, covariance and correlation matrices of data grid columns. Every routine
// reads the listed columns of the package's data grid (rows 1 .. GridCaseCount), skips
// unusable cells and throws InvalidNumberError at a usable cell that is not a number.
// Statistics vectors are indexed by the position of the variable in the column list.
#include "core/stats/StatsPackage.h"

namespace tessaly {

// The sum of x * y over the rows usable in both columns; `counter` grows by one per row.
void ColumnCrossProduct(const StatsPackage& package, int columnA, int columnB, double& sum,
                        int& counter);

// Element [i][j] (i, j < count) sums over the rows usable in both columns (pairwise); the
// case count is that of the last pair. With `augment`, row and column `count` hold the
// listwise sums and [count][count] the number of listwise rows, which is returned.
void CrossProductMatrix(const StatsPackage& package, int count, const IntDyneVec& columns,
                        DblDyneMat& matrix, bool augment, int& caseCount);

// Covariances, means, variances and standard deviations over the rows usable in all listed
// columns (listwise): the squares and products are summed over the same rows as the sums and
// N. A variance that is not positive gives a standard deviation of 0 and sets `zeroVariance`.
void CovarianceMatrix(const StatsPackage& package, int count, const IntDyneVec& columns,
                      DblDyneMat& matrix, DblDyneVec& means, DblDyneVec& variances,
                      DblDyneVec& standardDeviations, bool& zeroVariance, int& caseCount);

// The covariances divided by sd_i * sd_j; 0 (and `zeroVariance` set) where either is 0.
void CorrelationMatrix(const StatsPackage& package, int count, const IntDyneVec& columns,
                       DblDyneMat& matrix, DblDyneVec& means, DblDyneVec& variances,
                       DblDyneVec& standardDeviations, bool& zeroVariance, int& caseCount);

// Makes `matrix` at least `size` x `size` and each vector at least `size` long.
void EnsureSize(DblDyneMat& matrix, int size);
void EnsureSize(DblDyneVec& vector, int size);

} // namespace tessaly
