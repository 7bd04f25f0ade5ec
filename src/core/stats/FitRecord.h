#pragma once
// The numbers of one regression fit as the output window prints them, kept at full
// precision beside the report lines so that --json can give them without reading the text.
#include <string>
#include <vector>

namespace tessaly {

// One line of the coefficient table.
struct FitCoefficient {
  std::string variable;
  double beta = 0, b = 0, standardError = 0, t = 0, p = 0, vif = 0, tolerance = 0;
  bool collinear = false; // a precise fit found it a combination of the others: no numbers
};

struct FitRecord {
  std::string heading; // the procedure's name for the fit ("Step 1", "Trial block 2", ...)
  int cases = 0;
  double r = 0, rSquared = 0, adjustedRSquared = 0;
  double f = 0, probability = 0, df1 = 0, df2 = 0;
  double stdErrorEstimate = 0;
  double constant = 0;
  // Singular values the inversion set to zero: more than 0 and the fit is not the
  // least-squares solution.
  int zeroedSingularValues = 0;
  std::vector<FitCoefficient> coefficients;
  bool precise = false;             // fitted by the precise fit, which also gives:
  double constantStandardError = 0; // the standard error of the constant
};

} // namespace tessaly
