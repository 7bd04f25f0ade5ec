#pragma once
// Multiple regression from a correlation matrix with its printed report, the matrix and
// vector prints of the output window, and the predictions written back to the data grid.
#include "core/stats/StatsPackage.h"

namespace tessaly {

// What RegressionReport gives besides its report lines and LastFit.
struct RegressionFit {
  double rSquared = 0;
  DblDyneVec betas;          // standardised coefficients, one per independent
  DblDyneVec coefficients;   // raw coefficients B
  DblDyneVec standardErrors; // of B (0 where the inverse's diagonal is not positive)
  double fStatistic = 0;
  double probability = 1;
  int removed = 0; // independents removed from the index vector
  double stdErrorEstimate = 0;
  double constant = 0;
  bool varianceError = false; // the residual variance was not positive: no coefficients
  int collinear = 0;          // independents a precise fit found to be combinations of the others
  // Singular values of the independents' correlations that the inversion took as zero: the
  // coefficients are then not the least-squares fit.
  int zeroedSingularValues = 0;
  bool refused = false; // the inversion refused the correlations: no fit, LastFit unchanged
};

// The report's line, and the command line's warning, for a fit whose inversion set
// `zeroed` (> 0) singular values to zero.
std::string RankLossWarning(int zeroed);

// The regression of the variable at position `variableCount` of `correlations` (1-based
// positions) on the k independents listed in `independents` (1-based positions). `means` and
// `variances` are indexed by position - 1, `names` too. `work` receives the inverse of the
// independents' correlations. Appends the report to package.Output when `print` is set and
// fills package.LastFit. With `remove`, independents whose p exceeds `removalThreshold` are
// taken out of `independents` and k. A fit that lost rank opens its report with
// RankLossWarning; correlations the inversion refuses (message shown) give no fit at all.
RegressionFit RegressionReport(StatsPackage& package, int caseCount, int variableCount, int& k,
                               IntDyneVec& independents, const DblDyneMat& correlations,
                               DblDyneMat& work, const StrDyneVec& names, const DblDyneVec& means,
                               const DblDyneVec& variances, double removalThreshold, bool print,
                               bool remove, bool printInverse, Messages& messages);

// Takes each listed position out of `independents` (later entries move up, a 0 fills the
// end) and lowers k by one for each; returns how many were listed.
int RemoveIndependents(IntDyneVec& independents, int& k, const IntDyneVec& positions);

// The matrix in groups of five columns under `title` " with %4d cases.".
void PrintMatrix(OutputReport& output, const DblDyneMat& matrix, int rows, int columns,
                 const std::string& title, const StrDyneVec& rowLabels,
                 const StrDyneVec& columnLabels, int caseCount);

// The vector in groups of five under `title` " with %4d valid cases.".
void PrintVector(OutputReport& output, const DblDyneVec& vector, int count,
                 const std::string& title, const StrDyneVec& labels, int caseCount);

// Appends "Pred.z", "z Resid.", "Pred.Raw", "Raw Resid.", "StdErrPred", "Low 95%" and
// "Top 95%" to the data grid, each with a dictionary row. `columns` lists the grid columns of
// the independents then the dependent (at 1-based position `dependentPosition`); `positions`
// the 1-based positions of the k independents in `means`, `standardDeviations` and
// `columns`; `inverse` their inverted correlations, `betas` their standardised coefficients.
// Rows not usable in every listed column get empty cells.
void PredictionsToGrid(StatsPackage& package, const IntDyneVec& columns, int dependentPosition,
                       const DblDyneMat& inverse, const DblDyneVec& means,
                       const DblDyneVec& standardDeviations, const DblDyneVec& betas,
                       double stdErrorEstimate, const IntDyneVec& positions, int k,
                       Messages& messages);

} // namespace tessaly
