/*
 * Fits a regression by inverting the correlations among the independents, multiplying by their
 * correlations with the dependent and rescaling the result to raw units. Report text and a
 * FitRecord are built along the way when printing is on. The inverse left in `work` also gives the
 * standard errors and VIFs, and PredictionsToGrid needs an inverse of the same kind. Index vectors
 * hold 1-based positions while arrays are 0-based, hence the repeated `- 1`. Removal of weak
 * independents comes last, so each earlier loop sees the k and order that were fitted.
 */
#include "core/stats/RegressionReport.h"

#include "core/stats/Distributions.h"
#include "core/stats/GridMatrices.h"
#include "core/stats/StatsFormat.h"
#include "core/stats/SvdInverse.h"
#include "core/stats/VariableDictionary.h"
#include "core/toolkit/NumberText.h"

#include <cmath>

namespace tessaly {

std::string RankLossWarning(int zeroed) {
  // The 1e-6 is fixed text and is not read from the inversion.
  return "WARNING! " + std::to_string(zeroed) +
         (zeroed == 1 ? " singular value below 1e-6 was" : " singular values below 1e-6 were") +
         " set to zero: the fit is not the least-squares solution.";
}

RegressionFit RegressionReport(StatsPackage& package, int caseCount, int variableCount, int& k,
                               IntDyneVec& independents, const DblDyneMat& correlations,
                               DblDyneMat& work, const StrDyneVec& names, const DblDyneVec& means,
                               const DblDyneVec& variances, double removalThreshold, bool print,
                               bool remove, bool printInverse, Messages& messages) {
  RegressionFit fit;
  OutputReport& out = package.Output;
  // Without a recording report the formatting and the FitRecord are skipped, but the numbers are
  // still computed.
  print = print && out.Recording();
  const int y = variableCount - 1;
  const double N = caseCount;
  EnsureSize(work, k);
  // A negative k cast straight to size_t would ask for an enormous vector.
  StrDyneVec indepNames(std::size_t(k > 0 ? k : 0));
  DblDyneVec rxy(std::size_t(k > 0 ? k : 0));
  for (int i = 0; i < k; ++i) {
    const int pi = independents[i] - 1;
    // The selected rows and columns are copied because the inversion overwrites its input;
    // `correlations` stays intact.
    for (int j = 0; j < k; ++j)
      work[i][j] = correlations[pi][independents[j] - 1];
    indepNames[i] = names[pi];
    rxy[i] = correlations[pi][y];
  }
  // From here on `work` holds the inverse. A refusal returns before LastFit, `independents` or k
  // is touched.
  const SvdInversion inversion = InvertBySvd(work, k, messages);
  if (inversion.refused) {
    fit.refused = true;
    return fit;
  }
  fit.zeroedSingularValues = inversion.zeroedSingularValues;
  if (printInverse && print)
    PrintMatrix(out, work, k, k, "Inverse of independent variables matrix", indepNames, indepNames,
                caseCount);
  if (print && fit.zeroedSingularValues > 0)
    out.Add(RankLossWarning(fit.zeroedSingularValues));

  // Each beta is a row of the inverse times rxy. Two independents correlated 0.5, each correlated
  // 0.6 with the dependent, have inverse rows (1.333, -0.667) and (-0.667, 1.333), so both betas
  // are 0.4 and r2 is 0.4 * 0.6 * 2 = 0.48.
  fit.betas.assign(std::size_t(k > 0 ? k : 0), 0.0);
  double r2 = 0.0;
  for (int i = 0; i < k; ++i) {
    double beta = 0.0;
    for (int j = 0; j < k; ++j)
      beta += work[i][j] * rxy[j];
    fit.betas[i] = beta;
  }
  for (int i = 0; i < k; ++i)
    r2 += fit.betas[i] * rxy[i];
  fit.rSquared = r2;

  const double dfe = N - k - 1.0;
  const double varY = variances[y];
  // (1 - r2) * (N - 1) * varY is the residual sum of squares. With r2 = 0.48, N = 21, k = 2 and
  // varY = 9 it is 93.6, and over 18 degrees of freedom A is 5.2.
  const double A = dfe != 0.0 ? (1.0 - r2) * (N - 1.0) * varY / dfe : 0.0;
  // Reached by a perfect fit, a constant dependent or no residual degrees of freedom. The betas
  // and rSquared are already filled, but the raw coefficients stay empty and nothing is removed.
  if (A <= 0.0) {
    messages.Show("ERROR! Error in computing variance estimate.");
    fit.stdErrorEstimate = 0.0;
    fit.varianceError = true;
    package.LastFit.residualVariance = 0.0;
    return fit;
  }
  const double see = std::sqrt(A);
  fit.stdErrorEstimate = see;
  package.LastFit.residualVariance = A;
  // The guards avoid dividing by zero and leave F at 0 for a model without independents. The
  // example above gives 0.24 / 0.02889, about 8.31.
  const double F = (k > 0 && r2 < 1.0 && dfe > 0.0) ? (r2 / k) / ((1.0 - r2) / dfe) : 0.0;
  const double prob = FProbability(F, k, dfe, messages);
  fit.fStatistic = F;
  fit.probability = prob;
  FitRecord record;
  if (print) {
    record.cases = caseCount;
    record.r = std::sqrt(r2);
    record.rSquared = r2;
    // Continuing the example, 1 - 0.52 * 20 / 18 is about 0.422.
    record.adjustedRSquared = 1.0 - (1.0 - r2) * (N - 1.0) / dfe;
    record.f = F;
    record.probability = prob;
    record.df1 = k;
    record.df2 = dfe;
    record.stdErrorEstimate = see;
    record.zeroedSingularValues = fit.zeroedSingularValues;
    out.Add(StatsPrintf("%8s%10s%10s%12s%5s%5s", {"R", "R2", "F", "Prob.>F", "DF1", "DF2"}));
    out.Add(StatsPrintf("%8.3f%10.3f%10.3f%10.3f%5.0f%5.0f",
                        {std::sqrt(r2), r2, F, prob, double(k), dfe}));
    out.Add(StatsPrintf("Adjusted R Squared = %5.3f", {1.0 - (1.0 - r2) * (N - 1.0) / dfe}));
    out.Add("");
    out.Add(StatsPrintf("Std. Error of Estimate = %10.3f", {see}));
    out.Add("");
    out.Add("Variable       Beta      B         Std.Error t         Prob.>t   VIF       TOL");
  }
  const double sdY = std::sqrt(varY);
  double sumBX = 0.0;
  double vif = 0.0, tol = 0.0; // a first line without a standard error shows 0
  IntDyneVec toRemove;
  for (int j = 0; j < k; ++j) {
    const int pj = independents[j] - 1;
    // Rescales from standard deviations to raw units: beta 0.4 with sdY = 3 and an independent of
    // variance 4 gives 0.4 * 3 / 2 = 0.6.
    const double b = fit.betas[j] * sdY / std::sqrt(variances[pj]);
    // LastFit receives only the first two coefficients here; the full set goes to
    // fit.coefficients.
    if (j < 2)
      package.LastFit.coefficients[j] = b;
    sumBX += b * means[pj];
    double se = 0.0, t = 0.0, p = 0.0;
    if (work[j][j] > 0.0) {
      // The diagonal of an inverted correlation matrix is the variance inflation factor, which
      // widens the error. With A = 5.2, diagonal 1.333, N - 1 = 20 and variance 4, se is about
      // 0.294 and t = 0.6 / 0.294 is about 2.04.
      se = std::sqrt(A * work[j][j] / ((N - 1.0) * variances[pj]));
      t = b / se;
      // The square of a t value with dfe degrees of freedom follows F with 1 and dfe, so this
      // upper tail is the two-sided probability of t.
      p = FProbability(t * t, 1.0, dfe, messages);
      vif = work[j][j];
      tol = 1.0 / vif;
    } else {
      // p stays 0 here, so with a threshold of zero or more this independent is not marked for
      // removal.
      messages.Show("ERROR! Error in estimating std.err. of a B");
    }
    fit.coefficients.push_back(b);
    fit.standardErrors.push_back(se);
    const bool exceeds = p > removalThreshold;
    if (print) {
      record.coefficients.push_back({indepNames[j], fit.betas[j], b, se, t, p, vif, tol});
      std::string line = StatsPrintf("%10s%10.3f%10.3f%10.3f%10.3f%10.3f%10.3f%10.3f",
                                     {indepNames[j], fit.betas[j], b, se, t, p, vif, tol});
      if (exceeds)
        line += " Exceeds limit - to be removed.";
      out.Add(std::move(line));
    }
    if (exceeds)
      toRemove.push_back(independents[j]);
  }
  if (print)
    out.Add("");
  // Makes the fitted plane pass through the means of all variables.
  fit.constant = means[y] - sumBX;
  package.LastFit.constant = fit.constant;
  if (print) {
    out.Add(StatsPrintf("Constant = %10.3f", {fit.constant}));
    record.constant = fit.constant;
    out.AddFit(std::move(record));
  }
  // Changes the caller's list and k, while `work` and the vectors in fit still describe the model
  // before removal; a caller that wants the reduced model has to fit again.
  if (remove && !toRemove.empty())
    fit.removed = RemoveIndependents(independents, k, toRemove);
  return fit;
}

int RemoveIndependents(IntDyneVec& independents, int& k, const IntDyneVec& positions) {
  for (int position : positions)
    for (int j = 0; j < k; ++j)
      if (independents[j] == position) {
        // The appended 0 keeps the vector's length: 3, 5, 7 without 5 becomes 3, 7, 0 and k drops
        // to 2. The scan stops at the first match, so one listed position removes one entry.
        independents.erase(independents.begin() + j);
        independents.push_back(0);
        --k;
        break;
      }
  return int(positions.size());
}

void PrintMatrix(OutputReport& out, const DblDyneMat& matrix, int rows, int columns,
                 const std::string& title, const StrDyneVec& rowLabels,
                 const StrDyneVec& columnLabels, int caseCount) {
  if (!out.Recording())
    return;
  out.Add("");
  out.Add(title + StatsPrintf(" with %4d cases.", {caseCount}));
  out.Add("");
  // Seven columns print as two blocks, 0 to 4 and 5 to 6, each repeating the row labels.
  for (int first = 0; first < columns; first += 5) {
    const int last = std::min(first + 5, columns);
    out.Add("");
    out.Add("Variables");
    // Ten blanks match the width of the row labels; each heading and each number with its trailing
    // space then takes 13 characters.
    std::string heading(10, ' ');
    for (int c = first; c < last; ++c)
      heading += StatsPrintf("%13s", {columnLabels[c]});
    out.Add(heading);
    for (int r = 0; r < rows; ++r) {
      std::string line = StatsPrintf("%10s", {rowLabels[r]});
      for (int c = first; c < last; ++c)
        line += StatsPrintf("%12.3f ", {matrix[r][c]});
      out.Add(line);
    }
    out.Add("");
  }
  out.Add("");
  out.Add("");
}

void PrintVector(OutputReport& out, const DblDyneVec& vector, int count, const std::string& title,
                 const StrDyneVec& labels, int caseCount) {
  if (!out.Recording())
    return;
  out.Add("");
  out.Add(title + StatsPrintf(" with %4d valid cases.", {caseCount}));
  for (int first = 0; first < count; first += 5) {
    const int last = std::min(first + 5, count);
    out.Add("");
    // This starts at 9 characters and the values at 10, yet right edges meet: 9 + 13 and 10 + 12
    // both end at 22, the value's last character being a space.
    std::string heading = "Variables";
    std::string values(10, ' ');
    for (int c = first; c < last; ++c) {
      heading += StatsPrintf("%13s", {labels[c]});
      values += StatsPrintf("%12.3f ", {vector[c]});
    }
    out.Add(heading);
    out.Add(values);
  }
  out.Add("");
}

void PredictionsToGrid(StatsPackage& package, const IntDyneVec& columns, int dependentPosition,
                       const DblDyneMat& inverse, const DblDyneVec& means,
                       const DblDyneVec& standardDeviations, const DblDyneVec& betas,
                       double stdErrorEstimate, const IntDyneVec& positions, int k,
                       Messages& messages) {
  static const char* const kNames[7] = {"Pred.z",     "z Resid.", "Pred.Raw", "Raw Resid.",
                                        "StdErrPred", "Low 95%",  "Top 95%"};
  const int M = package.GridCaseCount;
  const int dep = dependentPosition - 1;
  // Only the listed columns matter, read before the new columns change the grid.
  const int count = int(columns.size());
  // The block is addressed by place in `columns` and by 0-based case, not by grid column.
  const ColumnBlock block = ReadColumns(package, count, columns);
  // A two-sided 95% interval leaves 2.5% in each tail; 21 cases and 2 independents give 18 degrees
  // of freedom and t of about 2.10.
  const double t = StudentQuantile(0.975, double(M - k - 1));

  const int first = package.GridVariableCount + 1;
  // A grid with 4 variables gets columns 5 to 11. The count rises inside the loop so that it is
  // current at each InsertVariableRow call.
  for (int c = 0; c < 7; ++c) {
    const int column = first + c;
    InsertVariableRow(package, column, messages);
    if (package.DataGrid.ColCount() < column + 1)
      package.DataGrid.SetColCount(column + 1);
    package.DataGrid.SetCell(column, 0, kNames[c]);
    package.GridVariableCount = column;
  }
  // Row 0 holds the headings, so M cases need M + 1 rows.
  if (package.DataGrid.RowCount() < M + 1)
    package.DataGrid.SetRowCount(M + 1);

  DblDyneVec z(std::size_t(k > 0 ? k : 0));
  for (int r = 0; r < M; ++r) {
    bool usable = true;
    for (int i = 0; i < k && usable; ++i)
      usable = block.Usable(positions[i] - 1, r);
    if (!usable || !block.Usable(dep, r))
      continue;
    double predZ = 0.0;
    for (int i = 0; i < k; ++i) {
      const int p = positions[i] - 1;
      z[i] = (block.Value(p, r) - means[p]) / standardDeviations[p];
      predZ += betas[i] * z[i];
    }
    const double observed = block.Value(dep, r);
    const double zy = (observed - means[dep]) / standardDeviations[dep];
    const double predRaw = predZ * standardDeviations[dep] + means[dep];
    // `sum` and `cross` form the quadratic form of z with the inverse, counting the upper triangle
    // twice because the matrix is symmetric. For z = (1, 2) and the inverse above, 6.667 - 2 *
    // 1.333 = 4.
    double sum = 0.0;
    for (int i = 0; i < k; ++i)
      sum += z[i] * z[i] * inverse[i][i];
    double cross = 0.0;
    for (int i = 0; i < k; ++i)
      for (int j = i + 1; j < k; ++j)
        cross += inverse[i][j] * z[i] * z[j];
    // Equals stdErrorEstimate * sqrt(1 + 1/M + q/M), q being that quadratic form. The leading 1 is
    // the scatter of a single new case, so the limits are for an individual value and not for the
    // mean. An estimate of 2.280 with M = 21 and q = 4 gives about 2.54.
    const double se =
        stdErrorEstimate / std::sqrt(double(M)) * std::sqrt(double(M) + 1.0 + sum + 2.0 * cross);
    // The order must match kNames, since both are indexed by c.
    const double values[7] = {predZ, zy - predZ,       predRaw,         predRaw - observed,
                              se,    predRaw - t * se, predRaw + t * se};
    // An explicit separator makes the cell text independent of DecimalSeparator(). The first two
    // values are in standard units and get four decimals.
    for (int c = 0; c < 7; ++c)
      package.DataGrid.SetCell(first + c, r + 1,
                               StatsPrintf(kDataPoint, c < 2 ? "%8.4f" : "%8.3f", {values[c]}));
  }
}

} // namespace tessaly
