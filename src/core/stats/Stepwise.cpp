/*
 * Runs a forward stepwise regression and writes its report to the package's output. The variables,
 * correlations and moments come from the grid or from a matrix file into one StepwiseData, so the
 * steps that follow read both sources alike. Starting from the independent most correlated with
 * the dependent, a loop fits every remaining candidate beside the entered ones, adds the best
 * while its probability allows, and refits. A last fit without removal closes the report and
 * supplies the coefficients for the optional predictions.
 */
#include "core/stats/Stepwise.h"

#include "core/stats/Distributions.h"
#include "core/stats/GridMatrices.h"
#include "core/stats/MatrixFile.h"
#include "core/stats/PreciseFit.h"
#include "core/stats/RegressionReport.h"
#include "core/stats/StatsFormat.h"
#include "core/toolkit/NumberText.h"

#include <cmath>

namespace tessaly {

namespace {

// The working data of one run. Names, moments and correlations share one order, with the dependent
// at index variableCount - 1, while the lists of entered variables hold 1-based positions in that
// order, hence the many "- 1" subscripts. With matrix input, columns and triangle stay empty.
struct StepwiseData {
  int variableCount = 0; // independents + the dependent, which is last
  int caseCount = 0;
  IntDyneVec columns; // grid columns (grid input only)
  StrDyneVec names;
  DblDyneMat correlations;
  DblDyneVec means, variances, standardDeviations;
  PreciseTriangle triangle; // of all the variables, for the precise fit
};

bool ReadProbability(const std::string& text, double& value, Messages& messages) {
  if (TextToReal(text, value))
    return true;
  messages.Show("'" + text + "' is not a valid floating point value");
  return false;
}

bool LoadFromMatrixFile(StepwiseSettings& settings, StepwiseData& d, bool& zeroVariance,
                        Messages& messages) {
  MatrixFileContent content;
  if (!ReadRegressionMatrixFile(content, settings.matrixInputPath, messages))
    return false;
  d.variableCount = content.columns;
  d.names = content.columnLabels;
  // The whole matrix takes part, so the positions are 1 to variableCount in file order.
  IntDyneVec positions;
  for (int i = 1; i <= d.variableCount; ++i)
    positions.push_back(i);
  // A standard deviation of 0 would divide the coefficients by zero: it ends the procedure as
  // a grid column without variability does.
  MatrixFileCorrelations(content, d.variableCount, positions, d.correlations, d.means, d.variances,
                         d.standardDeviations, zeroVariance, d.caseCount);
  // The caller's settings are overwritten, so after the run they name the variables that were
  // really used: the last label as the dependent, the others as independents.
  settings.dependent = d.names.back();
  settings.variables.assign(d.names.begin(), d.names.end() - 1);
  messages.Show(MessageKind::Information,
                "NOTICE! Last variable in matrix is the dependent variable");
  return true;
}

bool LoadFromGrid(StatsPackage& package, const StepwiseSettings& settings, StepwiseData& d,
                  bool& zeroVariance, Messages& messages) {
  OutputReport& out = package.Output;
  if (settings.variables.empty()) {
    messages.Show("ERROR! No independent variables selected.");
    return false;
  }
  for (const auto& name : settings.variables)
    d.columns.push_back(FindVariableColumn(package, name));
  // 0 stands for "no dependent": an empty name and a lookup that returns 0 end in the same
  // message.
  const int dependent =
      settings.dependent.empty() ? 0 : FindVariableColumn(package, settings.dependent);
  if (dependent == 0) {
    messages.Show("ERROR! No Dependent variable selected.");
    return false;
  }
  // The dependent must be appended after the independents, because the fits and the search for the
  // first variable take the last position as the dependent.
  d.columns.push_back(dependent);
  d.variableCount = int(d.columns.size());
  for (int c : d.columns)
    d.names.push_back(package.DataGrid.Cell(c, 0));
  const int g = d.variableCount;
  // This count and the matrix below are scratch for the optional printouts. The case count that
  // the regression uses is set by the correlation call at the end, which runs whatever boxes are
  // ticked.
  int n = 0;
  DblDyneMat matrix;
  if (settings.boxes.crossProducts) {
    CrossProductMatrix(package, g, d.columns, matrix, false, n);
    PrintMatrix(out, matrix, g, g, "Cross-Products Matrix", d.names, d.names, n);
  }
  // Read once and kept in d, because the covariances, the correlations and each later precise fit
  // all work from this triangle.
  if (settings.precise)
    d.triangle = ReadPreciseTriangle(package, g, d.columns);
  if (settings.boxes.covariances) {
    if (settings.precise)
      PreciseCovarianceMatrix(d.triangle, matrix, d.means, d.variances, d.standardDeviations,
                              zeroVariance, n);
    else
      CovarianceMatrix(package, g, d.columns, matrix, d.means, d.variances, d.standardDeviations,
                       zeroVariance, n);
    PrintMatrix(out, matrix, g, g, "Variance-Covariance Matrix", d.names, d.names, n);
  }
  if (settings.precise)
    PreciseCorrelationMatrix(d.triangle, d.correlations, d.means, d.variances, d.standardDeviations,
                             zeroVariance, d.caseCount);
  else
    CorrelationMatrix(package, g, d.columns, d.correlations, d.means, d.variances,
                      d.standardDeviations, zeroVariance, d.caseCount);
  return true;
}

std::string StepHeading(int step) {
  return StatsPrintf("----------------- STEP %d ------------------", {step});
}

} // namespace

bool RunStepwiseProcedure(StatsPackage& package, StepwiseSettings& settings, Messages& messages) {
  OutputReport& out = package.Output;
  out.Clear();
  out.Add("Stepwise Multiple Regression by Hollis");
  // Refused before anything is loaded, since a matrix file has no cases from which a triangle
  // could be built.
  if (settings.precise && settings.matrixInput) {
    messages.Show("The precise fit needs the data: a matrix file holds only their correlations.");
    return false;
  }
  if (settings.precise)
    out.Add(kPreciseMethodLine);
  StepwiseData d;
  bool zeroVariance = false;
  try {
    if (settings.matrixInput) {
      if (!LoadFromMatrixFile(settings, d, zeroVariance, messages))
        return false;
    } else if (!LoadFromGrid(package, settings, d, zeroVariance, messages)) {
      return false;
    }
    const int p = d.variableCount;
    const int n = d.caseCount;
    if (settings.boxes.correlations)
      PrintMatrix(out, d.correlations, p, p, "Product-Moment Correlations Matrix", d.names, d.names,
                  n);
    if (settings.boxes.saveMatrix && !settings.matrixSavePath.empty()) {
      MatrixFileContent content;
      content.rows = content.columns = p;
      content.caseCount = n;
      content.rowLabels = content.columnLabels = d.names;
      content.means = d.means;
      content.standardDeviations = d.standardDeviations;
      content.matrix = d.correlations;
      WriteMatrixFile(content, settings.matrixSavePath, messages);
    }
    if (settings.boxes.means)
      PrintVector(out, d.means, p, "Means", d.names, n);
    if (settings.boxes.variances)
      PrintVector(out, d.variances, p, "Variances", d.names, n);
    if (settings.boxes.standardDeviations)
      PrintVector(out, d.standardDeviations, p, "Standard Deviations", d.names, n);
    // Tested after the requested matrices and vectors are printed, so the report can still show
    // which variable has a variance of 0. The fits must not be reached in this state, as they
    // would divide by a zero standard deviation.
    if (zeroVariance) {
      out.Add("One or more correlations could not be computed due to zero variance of a "
              "variable.");
      messages.Show("ERROR! A selected variable has no variability-run aborted.");
      return false;
    }

    double inProb = 0.05, probOut = 0.10;
    // Parsed after the printouts above, so a bad probability text ends the run with those already
    // in the output.
    if (!ReadProbability(settings.inProb, inProb, messages) ||
        !ReadProbability(settings.probOut, probOut, messages))
      return false;
    const int independents = p - 1;
    // The first to enter: the largest absolute correlation with the dependent.
    int first = 1;
    // Starting below 0 lets even a correlation of 0 be picked. The sign is ignored and a tie keeps
    // the earlier variable: 0.3, -0.7 and 0.5 give first = 2.
    double best = -1.0;
    for (int i = 1; i <= independents; ++i) {
      const double r = std::fabs(d.correlations[i - 1][p - 1]);
      if (r > best) {
        best = r;
        first = i;
      }
    }
    // The first k slots hold the 1-based positions of the variables in the model. There are p
    // slots for at most p - 1 independents, so an entry always has room.
    IntDyneVec entered(std::size_t(p), 0);
    entered[0] = first;
    int k = 1;
    DblDyneMat work;
    // One fit of the dependent on `kk` independents, by the method the settings choose.
    auto fitOf = [&](int& kk, IntDyneVec& list, DblDyneMat& matrix, bool print, bool remove) {
      return settings.precise
                 ? PreciseRegressionReport(package, d.triangle, n, p, kk, list, matrix, d.names,
                                           d.variances, probOut, print, remove, messages)
                 : RegressionReport(package, n, p, kk, list, d.correlations, matrix, d.names,
                                    d.means, d.variances, probOut, print, remove, false, messages);
    };
    out.Add("");
    out.Add(StepHeading(1));
    out.SetFitHeading("Step 1");
    RegressionFit fit = fitOf(k, entered, work, true, true);
    if (fit.refused)
      return false;
    double r2Step = fit.rSquared;
    int step = 1;
    // A removal in step 1 still lists the candidates for the next step; only a removal in a
    // later step goes straight to the final step.
    bool more = true;
    // Ends when every independent is in, when no candidate qualifies, or when a later step removed
    // a variable. The bound on k also keeps entered[k] inside the list.
    while (more && k < independents) {
      out.Add("");
      out.Add("Candidates for entry in next step.");
      out.Add("Candidate  Partial  F Statistic  Prob.  DF1  DF2");
      double smallestP = 1.0;
      int chosen = 0;
      double largestPartial = 0.0;
      for (int c = 1; c <= independents; ++c) {
        bool isIn = false;
        for (int j = 0; j < k; ++j)
          isIn = isIn || entered[std::size_t(j)] == c;
        if (isIn)
          continue;
        // The trial model is the accepted variables plus this one candidate, fitted with print and
        // remove off.
        IntDyneVec trial(entered.begin(), entered.begin() + k);
        trial.push_back(c);
        int kc = k + 1;
        DblDyneMat trialWork;
        const RegressionFit candidate = fitOf(kc, trial, trialWork, false, false);
        if (candidate.refused)
          return false;
        // A candidate the precise fit cannot estimate adds nothing.
        const double r2c = candidate.collinear > 0 ? r2Step : candidate.rSquared;
        // The share of the variance still unexplained that the candidate explains. With n = 30, k
        // = 1, r2Step = 0.50 and r2c = 0.60, partial is 0.10 / 0.50 = 0.20, df2 is 27 and F is 27
        // * 0.10 / 0.40 = 6.75. The report shows the square root, 0.4472, without a sign; fabs
        // keeps the root real when rounding makes the gain slightly negative.
        const double partial = (r2c - r2Step) / (1.0 - r2Step);
        const double df2 = n - (k + 1.0) - 1.0;
        const double F = df2 * (r2c - r2Step) / (1.0 - r2c);
        const double pc =
            (settings.precise ? PreciseFProbability : FProbability)(F, 1.0, df2, messages);
        out.Add(StatsPrintf("%-10s  %6.4f   %7.4f    %6.4f   %3.0f  %3.0f",
                            {d.names[c - 1], std::sqrt(std::fabs(partial)), F, pc, 1.0, df2}) +
                (candidate.collinear > 0
                     ? "  (a combination of the constant and the entered variables)"
                     : ""));
        // The smallest probability and the largest partial are tracked apart but point to the same
        // candidate: F equals df2 * partial / (1 - partial) and df2 is the same for all candidates
        // of a pass, so a larger partial means a larger F.
        if (pc < smallestP)
          smallestP = pc;
        if (partial > largestPartial) {
          largestPartial = partial;
          chosen = c;
        }
      }
      ++step;
      // chosen stays 0 when no candidate raises R squared. Without that test, names would be read
      // at index -1.
      if (inProb >= smallestP && chosen != 0) {
        out.Add(StatsPrintf("Variable %s will be added", {d.names[chosen - 1]}));
        entered[std::size_t(k)] = chosen;
        ++k;
        out.Add("");
        out.Add(StepHeading(step));
        out.SetFitHeading("Step " + std::to_string(step));
        fit = fitOf(k, entered, work, true, true);
        if (fit.refused)
          return false;
        r2Step = fit.rSquared;
        // A variable that was just removed would be a candidate again in the next pass, so
        // stopping here keeps one from entering and leaving over and over.
        more = fit.removed == 0;
      } else {
        out.Add("No further steps meet criterion for entry.");
        more = false;
      }
    }
    out.Add("");
    out.Add("-------------FINAL STEP-----------");
    out.SetFitHeading("Final step");
    // Removal is off, so the model stays as the loop left it. The predictions below depend on this
    // call, as it leaves the matching betas, standard error and work matrix.
    fit = fitOf(k, entered, work, true, false);
    if (fit.refused)
      return false;
    // A matrix file brings no cases to predict, so the box is switched off in the caller's
    // settings as well.
    if (settings.matrixInput) {
      settings.boxes.predictions = false;
    } else if (settings.boxes.predictions && !fit.varianceError && k > 0) {
      IntDyneVec positions(entered.begin(), entered.begin() + k);
      PredictionsToGrid(package, d.columns, p, work, d.means, d.standardDeviations, fit.betas,
                        fit.stdErrorEstimate, positions, k, messages);
    }
  } catch (const InvalidNumberError& error) {
    // Lines added before the bad number stay in the output; the false result marks the report as
    // unfinished.
    messages.Show(error.what());
    return false;
  }
  return true;
}

} // namespace tessaly
