/*
 * Fits a multiple regression block by block: each trial adds one block of independents to those
 * accepted so far and keeps it when the gain in R squared is significant enough. NextBlock files
 * the current variable list in the block tables and advances BlockNumber; both entry points call
 * it, then Prepare, then RunTrials, which walks the blocks below BlockNumber. DoRegression stops
 * there, while RunBlockEntryProcedure can go on to predictions and a matrix file built from the
 * columns of the last trial, and then empties the tables.
 */
#include "core/stats/BlockEntry.h"

#include "core/stats/Distributions.h"
#include "core/stats/GridMatrices.h"
#include "core/stats/MatrixFile.h"
#include "core/stats/PreciseFit.h"
#include "core/stats/RegressionReport.h"
#include "core/stats/StatsFormat.h"
#include "core/toolkit/NumberText.h"

#include <sstream>

namespace tessaly {

// Works on a copy, so an unknown word leaves the caller's boxes as they were and returns that word
// in `bad`. The six flags named here start cleared and the other boxes keep their values: "cp,,sd"
// turns on cross-products and standard deviations, turns off the other four and skips the empty
// word.
bool ParseReportBoxes(const std::string& list, ReportBoxes& boxes, std::string& bad) {
  ReportBoxes b = boxes;
  b.crossProducts = b.covariances = b.correlations = false;
  b.means = b.variances = b.standardDeviations = false;
  std::stringstream words(list);
  std::string word;
  while (std::getline(words, word, ',')) {
    if (word == "cp")
      b.crossProducts = true;
    else if (word == "cov")
      b.covariances = true;
    else if (word == "corr")
      b.correlations = true;
    else if (word == "means")
      b.means = true;
    else if (word == "var")
      b.variances = true;
    else if (word == "sd")
      b.standardDeviations = true;
    else if (!word.empty()) {
      bad = word;
      return false;
    }
  }
  boxes = b;
  return true;
}

void BlockEntryProcedure::ResizeBlockTables(const StatsPackage& package) {
  // The tables only grow, and entries already filed stay. With 3 variables and BlockNumber 5 there
  // are at least 5 rows of at least 3 columns; with no variables the minimum is still one by one.
  const std::size_t n = std::size_t(std::max(package.GridVariableCount, 1));
  const std::size_t blocks = std::max(n, std::size_t(BlockNumber > 0 ? BlockNumber : 1));
  if (BlockSizes.size() < blocks)
    BlockSizes.resize(blocks, 0);
  if (BlockColumns.size() < blocks)
    BlockColumns.resize(blocks);
  for (auto& row : BlockColumns)
    if (row.size() < n)
      row.resize(n, 0);
}

void BlockEntryProcedure::SetUpForLag(const StatsPackage& package) {
  BlockNoEdit = "1";
  BlockNumber = 1;
  const ReportBoxes defaults;
  Boxes = defaults;
  ResizeBlockTables(package);
}

// The tables are emptied before SetUpForLag sizes them again, because resizing zeroes only the
// entries it adds and would otherwise keep old blocks.
void BlockEntryProcedure::Reset(const StatsPackage& package) {
  VarList = VariableNames(package);
  BlockList.clear();
  DepVar.clear();
  BlockSizes.clear();
  BlockColumns.clear();
  SetUpForLag(package);
}

// Files BlockList as block BlockNumber, which must be at least 1 since the row index is one less.
void BlockEntryProcedure::NextBlock(const StatsPackage& package) {
  ResizeBlockTables(package);
  const std::size_t b = std::size_t(BlockNumber - 1);
  // An empty list makes an empty block: a second fit without a new list is then tried with
  // the dependent alone.
  BlockSizes[b] = int(BlockList.size());
  // A list may be longer than the row, which is sized by the variable count, so the row is widened
  // before it is filled.
  if (BlockColumns[b].size() < BlockList.size())
    BlockColumns[b].resize(BlockList.size(), 0);
  for (std::size_t i = 0; i < BlockList.size(); ++i)
    BlockColumns[b][i] = FindVariableColumn(package, BlockList[i]);
  // The next number comes from the edit text, not from the old BlockNumber, so the text decides
  // how many blocks RunTrials walks: "2" gives BlockNumber 3 and trials 1 and 2.
  BlockNumber = ReadInteger(BlockNoEdit) + 1;
  BlockNoEdit = std::to_string(BlockNumber);
  BlockList.clear();
  // Sized again because BlockNumber has moved on and its row must exist before the next list is
  // filed.
  ResizeBlockTables(package);
}

namespace {

// The platform's message for a text that does not convert to a real.
std::string NotAFloatText(const std::string& text) {
  return "'" + text + "' is not a valid floating point value";
}

// What the last trial used, for the predictions and the matrix file.
struct LastTrial {
  bool ran = false;
  IntDyneVec columns; // independents then the dependent
  StrDyneVec names;
  DblDyneMat correlations;
  DblDyneVec means, variances, standardDeviations;
  int caseCount = 0;
};

// The trials of blocks 1 .. BlockNumber - 1 against the dependent's column.
bool RunTrials(StatsPackage& package, BlockEntryProcedure& p, int dependentColumn,
               double minimumProbability, const MatrixFileContent* matrixInput, Messages& messages,
               LastTrial& last) {
  OutputReport& out = package.Output;
  const ReportBoxes& boxes = p.Boxes;
  double r2Before = 0.0;
  int kBefore = 0;
  // Each block counts as entered until its own trial rejects it, so the trial of block r always
  // includes block r.
  std::vector<bool> entered(std::size_t(std::max(p.BlockNumber, 1)), true);
  DblDyneMat matrix, work;
  DblDyneVec means, variances, sds;
  for (int r = 1; r <= p.BlockNumber - 1; ++r) {
    IntDyneVec columns;
    // The selection is rebuilt for each trial, with the dependent last. If block 1 has two
    // variables, block 2 was rejected and block 3 has one, trial 3 gets four columns: g is 4 and k
    // is 3.
    for (int b = 1; b <= r; ++b)
      if (entered[std::size_t(b - 1)])
        for (int i = 0; i < p.BlockSizes[std::size_t(b - 1)]; ++i)
          columns.push_back(p.BlockColumns[std::size_t(b - 1)][std::size_t(i)]);
    columns.push_back(dependentColumn);
    const int g = int(columns.size());
    int k = g - 1;
    StrDyneVec names;
    for (int c : columns)
      names.push_back(package.DataGrid.Cell(c, 0));
    if (out.Recording()) {
      out.Add("");
      out.Add(
          StatsPrintf("----------------- Trial Block %d Variables Added ------------------", {r}));
    }
    int n = 0;
    // Read once per trial and shared by the covariances, the correlations and the precise fit.
    const PreciseTriangle triangle =
        p.Precise && !matrixInput ? ReadPreciseTriangle(package, g, columns) : PreciseTriangle{};
    bool zeroVariance = false;
    if (matrixInput) {
      // The file holds the correlations themselves: there are no cases to sum products over.
      MatrixFileCorrelations(*matrixInput, g, columns, matrix, means, variances, sds, zeroVariance,
                             n);
    } else {
      if (boxes.crossProducts && out.Recording()) {
        CrossProductMatrix(package, g, columns, matrix, false, n);
        PrintMatrix(out, matrix, g, g, "Cross-Products Matrix", names, names, n);
      }
      if (boxes.covariances && out.Recording()) {
        if (p.Precise)
          PreciseCovarianceMatrix(triangle, matrix, means, variances, sds, zeroVariance, n);
        else
          CovarianceMatrix(package, g, columns, matrix, means, variances, sds, zeroVariance, n);
        PrintMatrix(out, matrix, g, g, "Variance-Covariance Matrix", names, names, n);
      }
      // This must stay the last matrix computed: the cross-products and covariances above use the
      // same `matrix`, and the ordinary fit below needs correlations in it. It runs even when
      // nothing is printed, since the fit also needs the variances and n.
      if (p.Precise)
        PreciseCorrelationMatrix(triangle, matrix, means, variances, sds, zeroVariance, n);
      else
        CorrelationMatrix(package, g, columns, matrix, means, variances, sds, zeroVariance, n);
    }
    if (boxes.correlations)
      PrintMatrix(out, matrix, g, g, "Product-Moment Correlations Matrix", names, names, n);
    if (boxes.means)
      PrintVector(out, means, g, "Means", names, n);
    if (boxes.variances)
      PrintVector(out, variances, g, "Variances", names, n);
    if (boxes.standardDeviations)
      PrintVector(out, sds, g, "Standard Deviations", names, n);
    // Tested after the tables are printed, so the requested variances are already in the report
    // when the run stops.
    if (zeroVariance) {
      messages.Show("ERROR! A selected variable has no variability-run aborted.");
      return false;
    }
    IntDyneVec positions(std::size_t(g), 0);
    // Positions count from 1; the dependent's entry, the last one, stays 0.
    for (int i = 0; i < k; ++i)
      positions[std::size_t(i)] = i + 1;
    out.SetFitHeading("Trial block " + std::to_string(r));
    const RegressionFit fit =
        p.Precise && !matrixInput
            ? PreciseRegressionReport(package, triangle, n, g, k, positions, work, names, variances,
                                      1.0, true, false, messages)
            : RegressionReport(package, n, g, k, positions, matrix, work, names, means, variances,
                               1.0, true, false, false, messages);
    if (fit.refused)
      return false;
    // Overwritten by each trial that is not refused, so after the loop it holds the latest fit.
    p.LastTrialFit = fit;
    const double r2 = fit.rSquared;
    // A variable the precise fit could not estimate brings no degree of freedom.
    k -= fit.collinear;
    const double df1 = k - kBefore;
    const double df2 = n - k - 1.0;
    // Tests the gain over the last accepted model. With R squared going from 0.30 to 0.40, k from
    // 2 to 3 and n = 24, df1 is 1, df2 is 20 and F is 0.10 / 0.60 * 20 = 3.33. A block that adds
    // no degree of freedom gets F = 0 instead of a division by zero.
    const double F = (df1 != 0.0 && r2 != 0.0) ? ((r2 - r2Before) / (1.0 - r2)) * df2 / df1 : 0.0;
    const double prob = (p.Precise ? PreciseFProbability : FProbability)(F, df1, df2, messages);
    // The comparison is strict: a probability equal to the limit does not meet it.
    const bool met = prob < minimumProbability;
    if (out.Recording()) {
      out.Add(StatsPrintf("Increase in R Squared = %6.3f", {r2 - r2Before}));
      out.Add(StatsPrintf("F = %6.3f with probability = %6.3f", {F, prob}));
      out.Add(StatsPrintf(met ? "Block %d met entry requirements"
                              : "Block %d did not meet entry requirements",
                          {r}));
    }
    // The baseline moves only when a block is accepted, so the next trial is compared with the
    // model it really extends.
    if (met) {
      r2Before = r2;
      kBefore = k;
    } else {
      entered[std::size_t(r - 1)] = false;
    }
    // Only the selection and the case count are kept here; RunBlockEntryProcedure computes the
    // correlations and means again when it needs them.
    last.ran = true;
    last.columns = columns;
    last.names = names;
    last.caseCount = n;
  }
  return true;
}

// Steps 3 to 5 common to both entry points: the entry probability, the cleared output, the
// dependent's column. 0 when a message ended the procedure.
int Prepare(StatsPackage& package, const BlockEntryProcedure& p, double& minimumProbability,
            Messages& messages, bool* abortRequested) {
  minimumProbability = 0.05;
  // An unreadable probability returns before the output is cleared, so the earlier report stays.
  if (!TextToReal(p.InProb, minimumProbability)) {
    messages.Show(NotAFloatText(p.InProb));
    return 0;
  }
  package.Output.Clear();
  // Column 0 stands for no variable, which lets one test catch both an empty name and one that is
  // not found.
  const int dependent = p.DepVar.empty() ? 0 : FindVariableColumn(package, p.DepVar);
  if (dependent == 0) {
    messages.Show("ERROR! No Dependent variable selected.");
    // Raised only for a missing dependent; an unreadable probability returns 0 without it.
    if (abortRequested)
      *abortRequested = true;
  }
  return dependent;
}

// Sizes the block tables and takes the first block; false (message shown) when the grid
// has no variables.
bool StartFirstBlock(StatsPackage& package, BlockEntryProcedure& p, Messages& messages) {
  p.ResizeBlockTables(package);
  if (package.GridVariableCount <= 0) {
    messages.Show("At least one independent variable required.");
    return false;
  }
  p.NextBlock(package);
  return true;
}

} // namespace

bool DoRegression(StatsPackage& package, BlockEntryProcedure& p, Messages& messages,
                  bool* abortRequested) {
  // Makes NextBlock file the current list in the first row, whatever number was reached before.
  p.BlockNumber = 1;
  if (!StartFirstBlock(package, p, messages))
    return false;
  double minimumProbability = 0.05;
  const int dependent = Prepare(package, p, minimumProbability, messages, abortRequested);
  if (dependent == 0)
    return false;
  LastTrial last;
  try {
    return RunTrials(package, p, dependent, minimumProbability, nullptr, messages, last);
  } catch (const InvalidNumberError& error) {
    messages.Show(error.what());
    return false;
  }
}

bool RunBlockEntryProcedure(StatsPackage& package, BlockEntryProcedure& p,
                            const std::filesystem::path& matrixPath, Messages& messages,
                            const MatrixFileContent* matrixInput) {
  // Refused before StartFirstBlock, so the variable list and the block tables are left untouched.
  if (p.Precise && matrixInput) {
    messages.Show("The precise fit needs the data: a matrix file holds only their correlations.");
    return false;
  }
  if (!StartFirstBlock(package, p, messages))
    return false;
  double minimumProbability = 0.05;
  const int dependent = Prepare(package, p, minimumProbability, messages, nullptr);
  bool ok = dependent != 0;
  if (ok) {
    OutputReport& out = package.Output;
    out.Add("Block Entry Multiple Regression by Hollis");
    if (p.Precise)
      out.Add(kPreciseMethodLine);
    LastTrial last;
    try {
      ok = RunTrials(package, p, dependent, minimumProbability, matrixInput, messages, last);
      // Predictions need the cases, which a matrix file does not hold.
      if (matrixInput)
        p.Boxes.predictions = false;
      // `ran` is false when the loop had no block to try, as when the block number text was "0";
      // there is then no selection to work from.
      if (ok && last.ran && (p.Boxes.predictions || p.Boxes.saveMatrix)) {
        const int g = int(last.columns.size());
        int k = g - 1;
        // Filled by the calls below but not tested: RunTrials has already stopped the run if one
        // of these columns had no variance.
        bool zeroVariance = false;
        const bool precise = p.Precise && !matrixInput;
        const PreciseTriangle triangle =
            precise ? ReadPreciseTriangle(package, g, last.columns) : PreciseTriangle{};
        if (matrixInput)
          MatrixFileCorrelations(*matrixInput, g, last.columns, last.correlations, last.means,
                                 last.variances, last.standardDeviations, zeroVariance,
                                 last.caseCount);
        else if (precise)
          PreciseCorrelationMatrix(triangle, last.correlations, last.means, last.variances,
                                   last.standardDeviations, zeroVariance, last.caseCount);
        else
          CorrelationMatrix(package, g, last.columns, last.correlations, last.means, last.variances,
                            last.standardDeviations, zeroVariance, last.caseCount);
        if (p.Boxes.predictions) {
          IntDyneVec positions(std::size_t(g), 0);
          for (int i = 0; i < k; ++i)
            positions[std::size_t(i)] = i + 1;
          DblDyneMat work;
          out.SetFitHeading("Predictions");
          const RegressionFit fit =
              precise ? PreciseRegressionReport(package, triangle, last.caseCount, g, k, positions,
                                                work, last.names, last.variances, 1.0, true, false,
                                                messages)
                      : RegressionReport(package, last.caseCount, g, k, positions,
                                         last.correlations, work, last.names, last.means,
                                         last.variances, 1.0, true, false, false, messages);
          // The predictions need the betas and the standard error of this fit, so they are skipped
          // when it was refused or reported a variance error.
          if (!fit.varianceError && !fit.refused)
            PredictionsToGrid(package, last.columns, g, work, last.means, last.standardDeviations,
                              fit.betas, fit.stdErrorEstimate, positions, k, messages);
        }
        // With an empty path nothing is written, even if the box is set. The matrix is square with
        // the dependent in the last row and column, so one list of names labels both sides.
        if (p.Boxes.saveMatrix && !matrixPath.empty()) {
          MatrixFileContent content;
          content.rows = content.columns = g;
          content.caseCount = last.caseCount;
          content.rowLabels = content.columnLabels = last.names;
          content.means = last.means;
          content.standardDeviations = last.standardDeviations;
          content.matrix = last.correlations;
          WriteMatrixFile(content, matrixPath, messages);
        }
      }
    } catch (const InvalidNumberError& error) {
      messages.Show(error.what());
      ok = false;
    }
  }
  // Reached after failures in Prepare or the trials as well as after success, so blocks filed for
  // this run do not carry over into the next; the early returns above leave the tables alone.
  p.BlockSizes.clear();
  p.BlockColumns.clear();
  return ok;
}

} // namespace tessaly
