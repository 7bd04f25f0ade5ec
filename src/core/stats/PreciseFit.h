#pragma once
// The precise fit: least squares by Householder QR of the raw data in double-double
// arithmetic (about 32 significant digits), for data the correlation-matrix method cannot
// fit (polynomials, nearly collinear predictors). The cell texts are read at that precision;
// the columns, each scaled by a power of two, are folded block by block into one upper
// triangle R of [1, x1 .. xg] (R'R = X'X), from which the descriptive statistics and the fit
// of any subset of the variables follow. A variable that is a linear combination of the
// constant and the variables before it (within the arithmetic's precision) is reported as
// such and not estimated.
#include "core/stats/DoubleDouble.h"
#include "core/stats/RegressionReport.h"
#include "core/stats/StatsPackage.h"

#include <vector>

namespace tessaly {

// The line the reports add under their title when they fit this way.
constexpr const char* kPreciseMethodLine =
    "Method: precise fit (Householder QR of the raw data in double-double precision)";

// The listed grid columns over the rows usable in all of them, folded into R.
struct PreciseTriangle {
  int cases = 0;              // rows usable in every listed column
  int count = 0;              // variables
  std::vector<int> exponents; // column v was divided by 2^exponents[v]
  std::vector<DD> r;          // (count + 1)^2, row-major: column 0 the constant's
  DD R(int i, int j) const { return r[std::size_t(i) * std::size_t(count + 1) + j]; }
};

// Reads the listed columns as ReadColumns does (the same usable cells, the same
// InvalidNumberError at the first text that is not a number), each usable text converted at
// double-double precision, and folds the rows usable in all of them.
PreciseTriangle ReadPreciseTriangle(const StatsPackage& package, int count,
                                    const IntDyneVec& columns);

// The outputs of CovarianceMatrix and CorrelationMatrix (same shapes, the augmented row and
// column included) from the triangle: means, variances and standard deviations, and the
// covariances or correlations. A variable whose deviations from its mean vanish within the
// arithmetic's precision gets a standard deviation of 0 and sets `zeroVariance`.
void PreciseCovarianceMatrix(const PreciseTriangle& triangle, DblDyneMat& matrix, DblDyneVec& means,
                             DblDyneVec& variances, DblDyneVec& standardDeviations,
                             bool& zeroVariance, int& caseCount);
void PreciseCorrelationMatrix(const PreciseTriangle& triangle, DblDyneMat& matrix,
                              DblDyneVec& means, DblDyneVec& variances,
                              DblDyneVec& standardDeviations, bool& zeroVariance, int& caseCount);

// RegressionReport's counterpart: the regression of variable `variableCount` of the triangle
// on the k independents listed in `independents` (1-based positions), with the same report
// lines, LastFit, removal and result, every number from the QR fit. `work` receives the
// inverse of the independents' correlations (what PredictionsToGrid takes); rows and columns
// of variables that are not estimated are 0. `variances` are those of
// PreciseCorrelationMatrix.
RegressionFit PreciseRegressionReport(StatsPackage& package, const PreciseTriangle& triangle,
                                      int caseCount, int variableCount, int& k,
                                      IntDyneVec& independents, DblDyneMat& work,
                                      const StrDyneVec& names, const DblDyneVec& variances,
                                      double removalThreshold, bool print, bool remove,
                                      Messages& messages);

// FProbability where the mean of its two beta forms is defined; where one form's argument
// reaches 0 or 1 in double (F beyond about 1e16 times the degrees of freedom), the other form
// alone, and 0 where neither is left.
double PreciseFProbability(double f, double df1, double df2, Messages& messages);

// The message of a variable that is not estimated.
std::string CollinearMessage(const std::string& name);

} // namespace tessaly
