// The regression report, block entry and forward stepwise procedures on small tables.
#include "StatsTestSupport.h"
#include "core/stats/BlockEntry.h"
#include "core/stats/Distributions.h"
#include "core/stats/GridMatrices.h"
#include "core/stats/RegressionReport.h"
#include "core/stats/StatsFormat.h"
#include "core/stats/StatsSession.h"
#include "core/stats/Stepwise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <unistd.h>

namespace tessaly {
namespace {

using statstest::MakePackage;

// y = 3 x1 + 2 x2 + a little noise; x1 and x2 nearly unrelated.
const std::vector<std::vector<std::string>> kTwoPredictors = {
    {"y", "x1", "x2"},  {"13.3", "1", "5"},  {"11.8", "2", "3"},  {"25.1", "3", "8"},
    {"13.6", "4", "1"}, {"33.2", "5", "9"},  {"22.5", "6", "2"},  {"34.9", "7", "7"},
    {"31.7", "8", "4"}, {"47.4", "9", "10"}, {"41.5", "10", "6"},
};

// x2 = x1 + 0.1 noise, so the third variable is of no use once x1 is in.
const std::vector<std::vector<std::string>> kOneUseful = {
    {"y", "x1", "noise"}, {"3.1", "1", "4"},  {"5.9", "2", "1"},
    {"9.2", "3", "3"},    {"11.8", "4", "5"}, {"15.1", "5", "2"},
    {"18.0", "6", "6"},   {"21.2", "7", "1"}, {"23.9", "8", "4"},
};

// The least-squares fit by the normal equations in extended precision: an independent check
// of the correlation route.
std::vector<long double> NormalEquations(const std::vector<std::vector<long double>>& x,
                                         const std::vector<long double>& y) {
  // One more unknown than there are predictors, for the constant. The result has the constant at
  // index 0 and the coefficients after it in the order of the columns of x. x must not be empty
  // and needs a row for each value of y.
  const std::size_t p = x.front().size() + 1;
  std::vector<std::vector<long double>> a(p, std::vector<long double>(p + 1, 0));
  for (std::size_t r = 0; r < y.size(); ++r) {
    // The leading 1 is the constant's column of the design matrix.
    std::vector<long double> row{1};
    row.insert(row.end(), x[r].begin(), x[r].end());
    // Adds up X'X in the first p columns and X'y in column p, one case at a time, so the
    // elimination below can treat both together.
    for (std::size_t i = 0; i < p; ++i) {
      for (std::size_t j = 0; j < p; ++j)
        a[i][j] += row[i] * row[j];
      a[i][p] += row[i] * y[r];
    }
  }
  // Elimination without exchanging rows. X'X is positive definite when the columns are
  // independent, so its pivots are positive; dependent columns would lead to a zero pivot, and the
  // tables used here have none.
  for (std::size_t i = 0; i < p; ++i)
    for (std::size_t k = i + 1; k < p; ++k) {
      const long double f = a[k][i] / a[i][i];
      // Starts at column i, since the columns to its left are already zero, and includes column p
      // so that the right-hand side follows each row operation.
      for (std::size_t j = i; j <= p; ++j)
        a[k][j] -= f * a[i][j];
    }
  std::vector<long double> b(p);
  // Back substitution from the last unknown. The test decrements after comparing, so the body sees
  // p - 1 down to 0 and the unsigned index is never used after wrapping: for p = 3 it takes 2, 1,
  // 0.
  for (std::size_t i = p; i-- > 0;) {
    long double s = a[i][p];
    for (std::size_t j = i + 1; j < p; ++j)
      s -= a[i][j] * b[j];
    b[i] = s / a[i][i];
  }
  return b;
}

// The returned fit together with the package it was computed on, so that a test can also look at
// the printed lines and at LastFit.
struct Fitted {
  RegressionFit fit;
  StatsPackage package;
};

// Computes the correlations and then the regression report directly, without the entry procedures
// around them. The table must have the dependent in its first column and the independents right
// after it.
Fitted FitAll(const std::vector<std::vector<std::string>>& table, int independents,
              CollectedMessages& messages) {
  Fitted f{{}, MakePackage(table)};
  // Independents first, the dependent (column 1 of the table) last.
  IntDyneVec columns;
  // For two independents the columns become 2, 3, 1. The order fixes the rows of the correlation
  // matrix, the means, the variances and the names alike.
  for (int c = 2; c <= independents + 1; ++c)
    columns.push_back(c);
  columns.push_back(1);
  const int g = independents + 1;
  DblDyneMat r, work;
  DblDyneVec means, variances, sds;
  bool zero = false;
  int n = 0;
  CorrelationMatrix(f.package, g, columns, r, means, variances, sds, zero, n);
  StrDyneVec names;
  // Row 0 of the grid holds the variable names; they are read in the order of columns, so each
  // name stays with its row of the matrix.
  for (int c : columns)
    names.push_back(f.package.DataGrid.Cell(c, 0));
  // Positions count from 1 within the reordered matrix, not within the grid: x1 is position 1
  // although it is grid column 2.
  IntDyneVec positions;
  for (int i = 1; i <= independents; ++i)
    positions.push_back(i);
  // A variable of its own rather than the parameter, because the report can lower the count when
  // it removes independents.
  int k = independents;
  // No probability can exceed the limit of 1.0, so every independent stays in the fit.
  f.fit = RegressionReport(f.package, n, g, k, positions, r, work, names, means, variances, 1.0,
                           true, false, false, messages);
  return f;
}

TEST(RegressionReport, AgreesWithAnIndependentLeastSquaresFit) {
  CollectedMessages messages;
  const Fitted f = FitAll(kTwoPredictors, 2, messages);
  std::vector<std::vector<long double>> x;
  std::vector<long double> y;
  // Starts after the heading row and reads the numbers from the table's texts, not from the
  // package, which keeps the check independent of the code under test.
  for (std::size_t r = 1; r < kTwoPredictors.size(); ++r) {
    x.push_back({std::stold(kTwoPredictors[r][1]), std::stold(kTwoPredictors[r][2])});
    y.push_back(std::stold(kTwoPredictors[r][0]));
  }
  // b[0] is the constant, b[1] the coefficient of x1 and b[2] that of x2, whereas the report's
  // coefficients start at index 0 with x1.
  const auto b = NormalEquations(x, y);
  long double sse = 0, sst = 0, mean = 0;
  for (auto v : y)
    mean += v / y.size();
  // sse adds the squared residuals of the fit and sst the squared deviations from the mean; R
  // squared is then 1 - sse / sst.
  for (std::size_t r = 0; r < y.size(); ++r) {
    const long double e = y[r] - (b[0] + b[1] * x[r][0] + b[2] * x[r][1]);
    sse += e * e;
    sst += (y[r] - mean) * (y[r] - mean);
  }
  // Ten cases less two independents and the constant leave 7, the DF2 that the report prints.
  const double dfe = 10 - 2 - 1;
  EXPECT_NEAR(f.fit.constant, double(b[0]), 1e-12);
  EXPECT_NEAR(f.fit.coefficients[0], double(b[1]), 1e-12);
  EXPECT_NEAR(f.fit.coefficients[1], double(b[2]), 1e-12);
  EXPECT_NEAR(f.fit.rSquared, double(1 - sse / sst), 1e-13);
  EXPECT_NEAR(f.fit.stdErrorEstimate, std::sqrt(double(sse) / dfe), 1e-12);
  // F is a quotient by a small residual variance, since the noise in the table is small. Its
  // absolute tolerance is therefore wider than that of the other values.
  EXPECT_NEAR(f.fit.fStatistic, double((sst - sse) / 2 / (sse / dfe)), 1e-7);
  // The package's LastFit must hold the very same numbers as the returned fit, so these are
  // compared without a tolerance.
  EXPECT_EQ(f.package.LastFit.coefficients[0], f.fit.coefficients[0]);
  EXPECT_EQ(f.package.LastFit.coefficients[1], f.fit.coefficients[1]);
  EXPECT_EQ(f.package.LastFit.constant, f.fit.constant);
  EXPECT_DOUBLE_EQ(f.package.LastFit.residualVariance,
                   f.fit.stdErrorEstimate * f.fit.stdErrorEstimate);
  // Standard errors from the inverse of X'X in extended precision.
  long double sxx[2][2] = {{0, 0}, {0, 0}}, m[2] = {0, 0};
  for (auto& row : x)
    for (int i = 0; i < 2; ++i)
      m[i] += row[i] / x.size();
  for (auto& row : x)
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j)
        sxx[i][j] += (row[i] - m[i]) * (row[j] - m[j]);
  // In the inverse of a 2 by 2 matrix the diagonal entries change places: the variance of the
  // first coefficient uses sxx[1][1] / det and that of the second sxx[0][0] / det. Taking
  // deviations from the means has already removed the constant.
  const long double det = sxx[0][0] * sxx[1][1] - sxx[0][1] * sxx[1][0];
  const long double s2 = sse / dfe;
  EXPECT_NEAR(f.fit.standardErrors[0], double(std::sqrt(s2 * sxx[1][1] / det)), 1e-12);
  EXPECT_NEAR(f.fit.standardErrors[1], double(std::sqrt(s2 * sxx[0][0] / det)), 1e-12);
  EXPECT_TRUE(messages.texts.empty());
}

TEST(RegressionReport, PrintsItsLinesInTheirFormats) {
  CollectedMessages messages;
  const Fitted f = FitAll(kTwoPredictors, 2, messages);
  const auto& lines = f.package.Output.Lines();
  // Two independents give two coefficient lines, at indices 7 and 8; a third would move the blank
  // line and the constant down by one.
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[0], "       R        R2         F     Prob.>F  DF1  DF2");
  // The line is 48 characters long and its last ten are the two degrees of freedom, five
  // characters each.
  EXPECT_EQ(lines[1].size(), 48u);
  EXPECT_EQ(lines[1].substr(38), "    2    7");
  EXPECT_EQ(lines[2].rfind("Adjusted R Squared = 0.", 0), 0u);
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], StatsPrintf("Std. Error of Estimate = %10.3f", {f.fit.stdErrorEstimate}));
  EXPECT_EQ(lines[6],
            "Variable       Beta      B         Std.Error t         Prob.>t   VIF       TOL");
  EXPECT_EQ(lines[7].substr(0, 10), "        x1");
  // The width of 80 matters to the removal note, which the report appends right after these
  // columns.
  EXPECT_EQ(lines[7].size(), 80u);
  EXPECT_EQ(lines[9], "");
  EXPECT_EQ(lines[10], StatsPrintf("Constant = %10.3f", {f.fit.constant}));
}

TEST(RegressionReport, NoResidualDegreesOfFreedomKeepsTheCoefficients) {
  CollectedMessages messages;
  // Two cases and one independent leave 2 - 1 - 1 = 0 residual degrees of freedom, so no variance
  // can be estimated.
  StatsPackage p = MakePackage({{"y", "x"}, {"1", "2"}, {"3", "5"}});
  // Marker values that no computation here would give by chance. After the failed report they show
  // which fields were written: the residual variance becomes 0, and the other two keep their
  // values.
  p.LastFit.coefficients[0] = 7;
  p.LastFit.constant = 8;
  p.LastFit.residualVariance = 9;
  DblDyneMat r, work;
  DblDyneVec means, variances, sds;
  bool zero = false;
  int n = 0;
  CorrelationMatrix(p, 2, IntDyneVec{2, 1}, r, means, variances, sds, zero, n);
  int k = 1;
  IntDyneVec positions{1};
  const RegressionFit fit = RegressionReport(p, n, 2, k, positions, r, work, {"x", "y"}, means,
                                             variances, 1.0, true, false, false, messages);
  EXPECT_TRUE(fit.varianceError);
  EXPECT_EQ(messages.texts,
            std::vector<std::string>{"ERROR! Error in computing variance estimate."});
  EXPECT_EQ(p.LastFit.residualVariance, 0);
  EXPECT_EQ(p.LastFit.coefficients[0], 7);
  EXPECT_EQ(p.LastFit.constant, 8);
  // The failure comes before any line is printed; the user sees the message and no partial report.
  EXPECT_TRUE(p.Output.Lines().empty());
}

TEST(RegressionReport, RemovesIndependentsAboveTheThreshold) {
  CollectedMessages messages;
  StatsPackage p = MakePackage(kOneUseful);
  IntDyneVec columns{2, 3, 1};
  DblDyneMat r, work;
  DblDyneVec means, variances, sds;
  bool zero = false;
  int n = 0;
  CorrelationMatrix(p, 3, columns, r, means, variances, sds, zero, n);
  // Goes in as the number of independents and comes back as the number kept, here 1 after the
  // noise variable is taken out.
  int k = 2;
  // The remaining positions are moved to the front, so after the call the first k entries are the
  // valid ones.
  IntDyneVec positions{1, 2, 0};
  // The limit is now 0.10. The probability of the noise variable lies above it and that of x1 does
  // not, so one of the two is removed.
  const RegressionFit fit = RegressionReport(p, n, 3, k, positions, r, work, {"x1", "noise", "y"},
                                             means, variances, 0.10, true, true, false, messages);
  EXPECT_EQ(fit.removed, 1);
  EXPECT_EQ(k, 1);
  EXPECT_EQ(positions[0], 1);
  const auto& lines = p.Output.Lines();
  // Looks for the coefficient line by its name, right-aligned in ten characters, and for the note
  // that starts at character 80. The line is still printed for a variable that is removed.
  EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                         [](const std::string& l) {
                           return l.rfind("     noise", 0) == 0 && l.size() > 80 &&
                                  l.substr(80) == " Exceeds limit - to be removed.";
                         }),
            lines.end());
}

TEST(PrintMatrix, SevenColumnsPrintInGroupsOfFiveAndTwo) {
  OutputReport out;
  DblDyneMat m(7, DblDyneVec(7, 0.5));
  StrDyneVec labels{"a", "b", "c", "d", "e", "f", "g"};
  PrintMatrix(out, m, 7, 7, "Title", labels, labels, 12);
  const auto& l = out.Lines();
  // The sum is 27: three opening lines, four lines around the rows of each of the two column
  // groups, the seven rows printed twice, and two closing lines. The rows of the first group are
  // at 6 to 12, those of the second at 17 to 23.
  ASSERT_EQ(l.size(), 3u + 2 * 4 + 7 * 2 + 2);
  EXPECT_EQ(l[1], "Title with   12 cases.");
  EXPECT_EQ(l[4], "Variables");
  EXPECT_EQ(l[5],
            std::string(10, ' ') + StatsPrintf("%13s%13s%13s%13s%13s", {"a", "b", "c", "d", "e"}));
  EXPECT_EQ(l[6], "         a" + StatsPrintf("%12.3f %12.3f %12.3f %12.3f %12.3f ",
                                             {0.5, 0.5, 0.5, 0.5, 0.5}));
  EXPECT_EQ(l[13], "");
  EXPECT_EQ(l[15], "Variables");
  EXPECT_EQ(l[16], std::string(10, ' ') + StatsPrintf("%13s%13s", {"f", "g"}));
  EXPECT_EQ(l[17], "         a" + StatsPrintf("%12.3f %12.3f ", {0.5, 0.5}));
  EXPECT_EQ(l.back(), "");

  OutputReport vector;
  PrintVector(vector, DblDyneVec{1, 2}, 2, "Means", {"a", "b"}, 3);
  EXPECT_EQ(vector.Lines(), (std::vector<std::string>{"", "Means with    3 valid cases.", "",
                                                      "Variables            a            b",
                                                      "                 1.000        2.000 ", ""}));
}

// ---------------------------------------------------------------- block entry

std::vector<std::string> Matching(const std::vector<std::string>& lines, const std::string& start) {
  // Keeps the order of the report, so an index into the result picks a trial or a step. The match
  // is on the start of the line with its leading blanks: "Block 1 " does not find the "Trial Block
  // 1" heading.
  std::vector<std::string> found;
  for (const auto& l : lines)
    if (l.rfind(start, 0) == 0)
      found.push_back(l);
  return found;
}

TEST(BlockEntry, OneFitAsTheDensityAnalysisDrivesIt) {
  StatsPackage p = MakePackage(kTwoPredictors);
  CollectedMessages messages;
  BlockEntryProcedure proc;
  proc.DepVar = "y";
  proc.BlockList = {"x1", "x2"};
  // Called after the names are filled in and before each DoRegression, also when the same
  // procedure object is used again.
  proc.SetUpForLag(p);
  ASSERT_TRUE(DoRegression(p, proc, messages));
  EXPECT_TRUE(messages.texts.empty());
  const auto& lines = p.Output.Lines();
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "----------------- Trial Block 1 Variables Added ------------------");
  EXPECT_EQ(Matching(lines, "Block 1 met entry requirements").size(), 1u);
  // The number is held as text and has moved on to the next block, and the list of names has been
  // emptied; a caller that wants another fit has to fill BlockList again.
  EXPECT_EQ(proc.BlockNoEdit, "2");
  EXPECT_TRUE(proc.BlockList.empty());
  // The table was made as 3 x1 + 2 x2 plus noise, so the estimates are expected near 3 and 2 but
  // not equal to them.
  EXPECT_NEAR(p.LastFit.coefficients[0], 3, 0.1);
  EXPECT_NEAR(p.LastFit.coefficients[1], 2, 0.1);

  // Again without a new block list: the dependent alone, no coefficient lines.
  proc.SetUpForLag(p);
  ASSERT_TRUE(DoRegression(p, proc, messages));
  const auto& again = p.Output.Lines();
  EXPECT_TRUE(Matching(again, "        x1").empty());
  // With no independent there is nothing to explain, so F is 0 with probability 1, which cannot
  // meet an entry limit.
  EXPECT_EQ(Matching(again, "F = ")[0], "F =  0.000 with probability =  1.000");
  EXPECT_EQ(Matching(again, "Block 1 did not meet entry requirements").size(), 1u);
  // The ten values of y add up to 275, and a fit of the constant alone gives their mean.
  EXPECT_NEAR(p.LastFit.constant, 27.5, 1e-12); // the mean of y
}

TEST(BlockEntry, ABlockExactlyAtTheEntryProbabilityDoesNotEnter) {
  StatsPackage p = MakePackage(kOneUseful);
  CollectedMessages messages;
  BlockEntryProcedure proc;
  proc.DepVar = "y";
  proc.BlockList = {"noise"};
  proc.SetUpForLag(p);
  ASSERT_TRUE(DoRegression(p, proc, messages));
  EXPECT_EQ(Matching(p.Output.Lines(), "Block 1 ")[0], "Block 1 did not meet entry requirements");
  // The block's own probability, as the trial computed it.
  const int n = 8, k = 1;
  // With n = 8 and k = 1 the block's F is r2 / (1 - r2) times 6, tested on 1 and 6 degrees of
  // freedom. It is rebuilt here in the same form, because the next step needs the probability to
  // the last bit.
  const double r2 = proc.LastTrialFit.rSquared;
  const double f = (r2 / (1 - r2)) * (n - k - 1.0) / 1.0;
  const double prob = FProbability(f, 1, n - k - 1.0, messages);
  // Seventeen significant digits are enough to bring a double back unchanged from text. The limit
  // is therefore equal to the block's probability, and the block stays out because it has to be
  // below the limit.
  proc.InProb = StatsPrintf("%.17g", {prob});
  proc.BlockList = {"noise"};
  proc.SetUpForLag(p);
  ASSERT_TRUE(DoRegression(p, proc, messages));
  EXPECT_EQ(Matching(p.Output.Lines(), "Block 1 ")[0], "Block 1 did not meet entry requirements");
  // A limit larger by one part in a million is enough for the same block to enter.
  proc.InProb = StatsPrintf("%.17g", {prob * 1.000001});
  proc.BlockList = {"noise"};
  proc.SetUpForLag(p);
  ASSERT_TRUE(DoRegression(p, proc, messages));
  // Index 0 finds the verdict of this run, so the lines of the earlier runs must be gone from the
  // output by now.
  EXPECT_EQ(Matching(p.Output.Lines(), "Block 1 ")[0], "Block 1 met entry requirements");
}

TEST(BlockEntry, AFailedFirstBlockLeavesTheSecondMeasuredFromZero) {
  StatsPackage p = MakePackage(kOneUseful);
  CollectedMessages messages;
  BlockEntryProcedure proc;
  proc.Reset(p);
  proc.DepVar = "y";
  proc.BlockList = {"noise"};
  // Stores the first block and makes room for the next. The second list stays in BlockList, and
  // the run takes it as the last block without another NextBlock.
  proc.NextBlock(p);
  proc.BlockList = {"x1"};
  ASSERT_TRUE(RunBlockEntryProcedure(p, proc, {}, messages));
  const auto& lines = p.Output.Lines();
  EXPECT_EQ(lines[0], "Block Entry Multiple Regression by Hollis");
  EXPECT_EQ(Matching(lines, "Block 1 ").size(), 1u);
  EXPECT_EQ(Matching(lines, "Block 1 did not").size(), 1u);
  EXPECT_EQ(Matching(lines, "Block 2 met").size(), 1u);
  // Trial 2 holds x1 alone: DF1 is 1 and the increase is the whole R squared.
  EXPECT_EQ(Matching(lines, "F = ")[1].substr(0, 4), "F = ");
  // This fit is the second trial's. Since the first block added nothing, its whole R squared must
  // appear as the increase.
  const double r2 = proc.LastTrialFit.rSquared;
  EXPECT_EQ(Matching(lines, "Increase in R Squared")[1],
            StatsPrintf("Increase in R Squared = %6.3f", {r2}));
  // A single coefficient shows that the noise variable of the failed block was not carried into
  // the second trial.
  EXPECT_EQ(proc.LastTrialFit.coefficients.size(), 1u);
}

TEST(BlockEntry, MessagesEndTheFit) {
  CollectedMessages messages;
  StatsPackage p = MakePackage(kTwoPredictors);
  BlockEntryProcedure proc;
  proc.BlockList = {"x1"};
  // DepVar is still empty here, which is the first of the two cases that lead to the same message.
  proc.SetUpForLag(p);
  bool abort = false;
  // A marker: neither of the two failing calls may overwrite the last good fit in the package.
  p.LastFit.constant = 42;
  // The abort flag is an optional argument. It is set when the fit fails, so a caller with further
  // fits to run can stop.
  EXPECT_FALSE(DoRegression(p, proc, messages, &abort));
  EXPECT_TRUE(abort);
  proc.DepVar = "Y"; // names match case-sensitively
  proc.BlockList = {"x1"};
  proc.SetUpForLag(p);
  EXPECT_FALSE(DoRegression(p, proc, messages));
  // An empty name and a name that matches no variable are reported in the same words, one message
  // for each call.
  EXPECT_EQ(messages.texts, (std::vector<std::string>{"ERROR! No Dependent variable selected.",
                                                      "ERROR! No Dependent variable selected."}));
  EXPECT_EQ(p.LastFit.constant, 42);

  messages.texts.clear();
  StatsPackage flat = MakePackage({{"y", "x"}, {"1", "2"}, {"2", "2"}, {"4", "2"}});
  proc.DepVar = "y";
  proc.BlockList = {"x"};
  proc.SetUpForLag(flat);
  EXPECT_FALSE(DoRegression(flat, proc, messages));
  EXPECT_EQ(messages.texts,
            std::vector<std::string>{"ERROR! A selected variable has no variability-run aborted."});

  messages.texts.clear();
  // "1e" is an exponent without digits and so not a number. The message counts cases from 1
  // without the heading, hence row 3.
  StatsPackage bad = MakePackage({{"y", "x"}, {"1", "2"}, {"2", "3"}, {"4", "1e"}});
  proc.BlockList = {"x"};
  proc.SetUpForLag(bad);
  EXPECT_FALSE(DoRegression(bad, proc, messages));
  EXPECT_EQ(messages.texts, std::vector<std::string>{"Invalid number in row 3, column 2."});

  messages.texts.clear();
  StatsPackage empty;
  EXPECT_FALSE(DoRegression(empty, proc, messages));
  EXPECT_EQ(messages.texts,
            std::vector<std::string>{"At least one independent variable required."});
}

TEST(BlockEntry, PredictionsAndMatrixFileAfterTheTrials) {
  CollectedMessages messages;
  StatsPackage p = MakePackage(kTwoPredictors);
  BlockEntryProcedure proc;
  proc.Reset(p);
  proc.DepVar = "y";
  proc.BlockList = {"x1", "x2"};
  // Both boxes act once the trials are done: the predictions go into the grid and the correlation
  // matrix into the file at the path given to the run.
  proc.Boxes.predictions = true;
  proc.Boxes.saveMatrix = true;
  const auto path = std::filesystem::temp_directory_path() /
                    ("tessaly_block_" + std::to_string(::getpid()) + ".MAT");
  ASSERT_TRUE(RunBlockEntryProcedure(p, proc, path, messages));
  EXPECT_TRUE(messages.texts.empty());
  EXPECT_EQ(Matching(p.Output.Lines(), "Constant =").size(), 2u); // printed a second time
  // The three variables of the table and seven prediction columns after them.
  EXPECT_EQ(p.GridVariableCount, 10);
  const std::vector<std::string> names{"Pred.z",     "z Resid.", "Pred.Raw", "Raw Resid.",
                                       "StdErrPred", "Low 95%",  "Top 95%"};
  for (int c = 0; c < 7; ++c)
    EXPECT_EQ(p.DataGrid.Cell(4 + c, 0), names[std::size_t(c)]);
  EXPECT_EQ(p.DataGrid.Cell(1, 0), "y"); // the user's names stay
  // Column 6 is "Pred.Raw", the third of the new columns, and row 1 is the first case, with x1 =
  // 1, x2 = 5 and y = 13.3.
  const double predicted = std::stod(p.DataGrid.Cell(6, 1));
  // The cells hold printed text, so the value agrees with the coefficients only to the digits
  // written; the tolerance allows for that.
  EXPECT_NEAR(predicted,
              p.LastFit.constant + 3 * 0 + p.LastFit.coefficients[0] * 1 +
                  p.LastFit.coefficients[1] * 5,
              1e-3);
  // The raw residual is the predicted value less the observed one, so it is positive when the
  // prediction is too high.
  EXPECT_NEAR(std::stod(p.DataGrid.Cell(7, 1)), predicted - 13.3, 1e-3);
  EXPECT_LT(std::stod(p.DataGrid.Cell(9, 1)), predicted);
  EXPECT_GT(std::stod(p.DataGrid.Cell(10, 1)), predicted);
  // The dictionary has a heading row and one row for each of the ten variables, so the new columns
  // must be entered there as well.
  EXPECT_EQ(p.DictGrid.RowCount(), 11);
  EXPECT_TRUE(std::filesystem::exists(path));
  std::filesystem::remove(path);
}

// ---------------------------------------------------------------- stepwise

TEST(Stepwise, TwoSignificantIndependentsEnterInTurn) {
  CollectedMessages messages;
  StatsPackage p = MakePackage(kTwoPredictors);
  StepwiseSettings s;
  s.dependent = "y";
  // x2 is listed first although x1 enters first: the order of entry follows from the data and not
  // from this list.
  s.variables = {"x2", "x1"};
  ASSERT_TRUE(RunStepwiseProcedure(p, s, messages));
  EXPECT_TRUE(messages.texts.empty());
  const auto& lines = p.Output.Lines();
  EXPECT_EQ(lines[0], "Stepwise Multiple Regression by Hollis");
  // The matrices printed before the first step stay in the window.
  EXPECT_EQ(Matching(lines, "Product-Moment Correlations Matrix").size(), 1u);
  EXPECT_EQ(Matching(lines, "Stepwise Multiple").size(), 1u);
  // One line only, the one that adds x2. The variable of step 1 is taken in without such an
  // announcement.
  EXPECT_EQ(Matching(lines, "Variable x").size(), 1u);
  EXPECT_EQ(Matching(lines, "Variable x2 will be added").size(), 1u);
  EXPECT_EQ(Matching(lines, "----------------- STEP ").size(), 2u);
  EXPECT_EQ(Matching(lines, "-------------FINAL STEP-----------").size(), 1u);
  // The search for coefficient lines has to start at step 1, because the matrices printed before
  // it also have rows labelled x1 and x2.
  const auto step1 =
      std::find(lines.begin(), lines.end(), "----------------- STEP 1 ------------------");
  ASSERT_NE(step1, lines.end());
  // The braces copy the lines from step 1 to the end into a new vector. The first coefficient line
  // there belongs to x1.
  EXPECT_EQ(Matching({step1, lines.end()}, "        x1")[0].substr(0, 10), "        x1");
  EXPECT_EQ(Matching({step1, lines.end()}, "        x2").size(), 2u); // step 2 and final
  // The table of candidates comes once, after step 1; after step 2 no variable is left to offer.
  EXPECT_EQ(Matching(lines, "Candidate  Partial  F Statistic  Prob.  DF1  DF2").size(), 1u);
  // Candidates are printed left-aligned, unlike the right-aligned names of the coefficient lines,
  // so this finds the candidate's row alone.
  EXPECT_EQ(Matching(lines, "x2        ").size(), 1u);
}

TEST(Stepwise, StopsAfterTheFirstStepWhenNoCandidateQualifies) {
  CollectedMessages messages;
  StatsPackage p = MakePackage(kOneUseful);
  StepwiseSettings s;
  s.dependent = "y";
  s.variables = {"x1", "noise"};
  s.boxes.predictions = true;
  ASSERT_TRUE(RunStepwiseProcedure(p, s, messages));
  const auto& lines = p.Output.Lines();
  EXPECT_EQ(Matching(lines, "No further steps meet criterion for entry.").size(), 1u);
  EXPECT_EQ(Matching(lines, "-------------FINAL STEP-----------").size(), 1u);
  EXPECT_TRUE(Matching(lines, "Variable noise will be added").empty());
  // Three variables and seven prediction columns: the predictions are written although the steps
  // ended early.
  EXPECT_EQ(p.GridVariableCount, 10);
}

TEST(Stepwise, OneIndependentReportsStepOneThenTheFinalStepWithPredictions) {
  CollectedMessages messages;
  StatsPackage p = MakePackage(kOneUseful);
  StepwiseSettings s;
  s.dependent = "y";
  s.variables = {"x1"};
  s.boxes.predictions = true;
  // Replaces the whole set of boxes, with only the eighth turned on; the test then expects the
  // prediction columns.
  s.boxes = ReportBoxes{false, false, false, false, false, false, false, true};
  ASSERT_TRUE(RunStepwiseProcedure(p, s, messages));
  const auto& lines = p.Output.Lines();
  EXPECT_EQ(lines[0], "Stepwise Multiple Regression by Hollis");
  // Step 1 follows the title almost at once, as no matrices are printed with these boxes off.
  EXPECT_EQ(lines[2], "----------------- STEP 1 ------------------");
  EXPECT_EQ(Matching(lines, "-------------FINAL STEP-----------").size(), 1u);
  EXPECT_EQ(p.DataGrid.Cell(4, 0), "Pred.z");
  // Row 8 is the last case, so the predictions have been filled in down to the end of the table.
  EXPECT_FALSE(p.DataGrid.Cell(6, 8).empty());
}

// y has nothing to do with x1 or x2: step 1's variable exceeds the retention probability.
const std::vector<std::vector<std::string>> kNoneUseful = {
    {"y", "x1", "x2"}, {"5", "1", "3"}, {"3", "2", "1"}, {"6", "3", "4"}, {"2", "4", "1"},
    {"7", "5", "5"},   {"4", "6", "9"}, {"5", "7", "2"}, {"3", "8", "6"},
};

// A removal in step 1 still lists the candidates and ends on "No further steps meet
// criterion for entry." before the final step; the final step then has no independent.
TEST(Stepwise, ARemovalInStepOneStillListsTheCandidates) {
  CollectedMessages messages;
  StatsPackage p = MakePackage(kNoneUseful);
  StepwiseSettings s;
  s.dependent = "y";
  s.variables = {"x1", "x2"};
  s.boxes = ReportBoxes{false, false, false, false, false, false, false, false};
  ASSERT_TRUE(RunStepwiseProcedure(p, s, messages));
  const auto& lines = p.Output.Lines();
  // Gives the index of the first line that contains the text, or the number of lines when none
  // does.
  const auto at = [&](const std::string& text) {
    return std::find_if(lines.begin(), lines.end(),
                        [&](const std::string& line) { return line.find(text) != line.npos; }) -
           lines.begin();
  };
  const auto removed = at(" Exceeds limit - to be removed.");
  const auto candidates = at("Candidates for entry in next step.");
  const auto noFurther = at("No further steps meet criterion for entry.");
  const auto final = at("-------------FINAL STEP-----------");
  EXPECT_LT(at("----------------- STEP 1 ------------------"), removed);
  EXPECT_LT(removed, candidates);
  EXPECT_LT(candidates, noFurther);
  EXPECT_LT(noFurther, final);
  // Completes the chain of comparisons above. A text that is absent would have the index
  // lines.size(), so if the largest index lies below that, all the texts were found and in this
  // order.
  ASSERT_LT(final, std::ptrdiff_t(lines.size()));
  // Both variables are candidates again, each with a partial of the step's R squared.
  EXPECT_EQ(lines[std::size_t(candidates) + 1], "Candidate  Partial  F Statistic  Prob.  DF1  DF2");
  EXPECT_EQ(lines[std::size_t(candidates) + 2].substr(0, 10), "x1        ");
  EXPECT_EQ(lines[std::size_t(candidates) + 3].substr(0, 10), "x2        ");
  // Two rows lie between the column heading and this line, so the list holds exactly the two
  // candidates.
  EXPECT_EQ(std::size_t(noFurther), std::size_t(candidates) + 4);
  // After the removal no independent is in the equation, and the final step prints no coefficient
  // line.
  EXPECT_TRUE(Matching({lines.begin() + final, lines.end()}, "        x").empty());
}

// A correlation matrix saved by one run gives the same steps when read back as input.
TEST(Stepwise, MatrixFileInputRepeatsTheGridRun) {
  CollectedMessages messages;
  StatsPackage p = MakePackage(kTwoPredictors);
  StepwiseSettings s;
  s.dependent = "y";
  s.variables = {"x1", "x2"};
  s.boxes.saveMatrix = true;
  s.matrixSavePath = std::filesystem::temp_directory_path() /
                     ("tessaly_stepwise_" + std::to_string(::getpid()) + ".MAT");
  ASSERT_TRUE(RunStepwiseProcedure(p, s, messages));
  const std::vector<std::string> fromGrid = p.Output.Lines();
  // The second run gets a package without data, so that what it reports can come from the matrix
  // file alone.
  StatsPackage empty;
  StepwiseSettings fromFile;
  fromFile.matrixInput = true;
  fromFile.matrixInputPath = s.matrixSavePath;
  // Turned on to see it refused: a matrix holds no cases to predict, and the procedure switches
  // the box off again in the settings it was given.
  fromFile.boxes.predictions = true;
  ASSERT_TRUE(RunStepwiseProcedure(empty, fromFile, messages));
  std::filesystem::remove(s.matrixSavePath);
  EXPECT_EQ(messages.texts,
            std::vector<std::string>{"NOTICE! Last variable in matrix is the dependent variable"});
  // The names were not set by the test. The procedure takes them from the labels in the file, with
  // the last one as the dependent, which is what the notice tells the user.
  EXPECT_EQ(fromFile.dependent, "y");
  EXPECT_EQ(fromFile.variables, (StrDyneVec{"x1", "x2"}));
  EXPECT_FALSE(fromFile.boxes.predictions);
  // The reports are compared from step 1 on, since the parts before it come from different kinds
  // of input.
  const auto step1 = [](const std::vector<std::string>& lines) {
    return std::vector<std::string>(
        std::find(lines.begin(), lines.end(), "----------------- STEP 1 ------------------"),
        lines.end());
  };
  const auto a = step1(fromGrid), b = step1(empty.Output.Lines());
  // The sizes must agree before the loop indexes both lists with the same i.
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i)
    EXPECT_EQ(a[i], b[i]) << i;
}

// The matrix file of +-1e308 values ends both procedures with the reader's message before a
// correlation is inverted; a standard deviation of 0 ends them as a grid column without
// variability does.
TEST(MatrixInput, UnusableFilesEndTheProceduresBeforeAnyFit) {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("tessaly_matrix_input_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path hostile = std::filesystem::path(TESSALY_SOURCE_DIR) /
                                        "fuzz/regressions/MatrixFileFuzz/plus-minus-1e308.MAT";
  MatrixFileContent flat;
  flat.rows = flat.columns = 2;
  flat.caseCount = 10;
  flat.rowLabels = flat.columnLabels = {"x", "y"};
  flat.means = {1, 2};
  // A standard deviation of 0 for x is what a constant grid column would have. The file is
  // otherwise well formed and can be read, so the failure comes from the procedure and not from
  // the reader.
  flat.standardDeviations = {0, 3};
  flat.matrix = {{1, 0.5}, {0.5, 1}};
  CollectedMessages ignored;
  ASSERT_TRUE(WriteMatrixFile(flat, folder / "flat.MAT", ignored));
  const std::string tooLarge = "Error reading matrix file " + hostile.string() +
                               ": the value on line 10 is too large to "
                               "compute with.";
  const std::string noVariability = "ERROR! A selected variable has no variability-run aborted.";
  // The unreadable matrix gives the reader's message alone. The other file gets past the reading,
  // so the notice about the dependent comes before the error.
  const std::pair<std::filesystem::path, std::vector<std::string>> cases[] = {
      {hostile, {tooLarge}},
      {folder / "flat.MAT",
       {"NOTICE! Last variable in matrix is the dependent variable", noVariability}},
  };
  for (const auto& [path, expected] : cases) {
    CollectedMessages messages;
    StatsPackage package;
    StepwiseSettings s;
    s.matrixInput = true;
    s.matrixInputPath = path;
    EXPECT_FALSE(RunStepwiseProcedure(package, s, messages));
    EXPECT_EQ(messages.texts, expected) << path;
    // Neither file may leave a fit record behind, which a caller could take for a result.
    EXPECT_TRUE(package.Output.Fits().empty());
  }
  StatsSession session;
  CollectedMessages messages;
  // Through the session the large values are refused at loading, before any procedure is run.
  EXPECT_FALSE(session.LoadMatrixInput(hostile, messages));
  EXPECT_EQ(messages.texts, std::vector<std::string>{tooLarge});
  messages.texts.clear();
  // Loading succeeds here and the run then fails. The dependent is named in the settings, and the
  // notice of the stepwise runs is not among the expected messages.
  ASSERT_TRUE(session.LoadMatrixInput(folder / "flat.MAT", messages));
  session.blockEntry.dependent = "y";
  session.blockEntry.blocks = {{"x"}};
  bool abort = false;
  RunControl control(abort);
  EXPECT_FALSE(RunBlockEntry(session, control, messages).completed);
  EXPECT_EQ(messages.texts, std::vector<std::string>{noVariability});
  std::filesystem::remove_all(folder);
}

// The block-entry procedure on a matrix file saved from the grid gives the grid's fits.
TEST(MatrixInput, BlockEntryFromAMatrixFileRepeatsTheGridRun) {
  StatsSession grid;
  grid.package = MakePackage(kTwoPredictors);
  grid.blockEntry.dependent = "y";
  // Two blocks of one variable each. Both must enter for the last trial, and with it the saved
  // matrix, to hold x1 and x2.
  grid.blockEntry.blocks = {{"x1"}, {"x2"}};
  grid.blockEntry.boxes.saveMatrix = true;
  grid.blockEntry.matrixSavePath = std::filesystem::temp_directory_path() /
                                   ("tessaly_block_input_" + std::to_string(::getpid()) + ".MAT");
  bool abort = false;
  RunControl control(abort);
  CollectedMessages messages;
  const StatsReportResults fromGrid = RunBlockEntry(grid, control, messages);
  ASSERT_TRUE(fromGrid.completed);
  // The saved matrix holds the last trial's variables: x1, x2 and y.
  StatsSession file;
  // The matrix becomes the session's package, with its labels as the variable names; blocks and
  // dependent are then chosen as for a grid.
  ASSERT_TRUE(file.LoadMatrixInput(grid.blockEntry.matrixSavePath, messages));
  std::filesystem::remove(grid.blockEntry.matrixSavePath);
  EXPECT_EQ(VariableNames(file.package), (std::vector<std::string>{"x1", "x2", "y"}));
  file.blockEntry.dependent = "y";
  file.blockEntry.blocks = {{"x1"}, {"x2"}};
  file.blockEntry.boxes.predictions = true;
  const StatsReportResults fromFile = RunBlockEntry(file, control, messages);
  ASSERT_TRUE(fromFile.completed);
  // The same list was passed to both runs and to the loading, so this covers all three.
  EXPECT_TRUE(messages.texts.empty());
  // The full reports are compared, line by line: the matrix, its means and its standard deviations
  // must be saved precisely enough that no printed digit changes.
  EXPECT_EQ(fromFile.lines, fromGrid.lines);
  EXPECT_EQ(file.package.GridVariableCount, 3); // no predictions without cases
}

TEST(Stepwise, MessagesEndTheProcedure) {
  struct Case {
    // Used exactly as written: the cases with "" and "Y" show that a missing name and one in the
    // wrong case end alike.
    std::string dependent;
    StrDyneVec variables;
    // Each case has its own table, since the last one needs an independent that does not vary.
    std::vector<std::vector<std::string>> table;
    std::string message;
  } cases[] = {
      {"y", {}, kOneUseful, "ERROR! No independent variables selected."},
      {"", {"x1"}, kOneUseful, "ERROR! No Dependent variable selected."},
      {"Y", {"x1"}, kOneUseful, "ERROR! No Dependent variable selected."},
      {"y",
       {"x"},
       {{"y", "x"}, {"1", "3"}, {"2", "3"}, {"5", "3"}},
       "ERROR! A selected variable has no variability-run aborted."},
  };
  // A new package and new settings for each case, so that nothing left by one failure can affect
  // the next.
  for (const auto& c : cases) {
    CollectedMessages messages;
    StatsPackage p = MakePackage(c.table);
    StepwiseSettings s;
    s.dependent = c.dependent;
    s.variables = c.variables;
    EXPECT_FALSE(RunStepwiseProcedure(p, s, messages));
    // Exactly one message: the procedure stops at the first problem and does not go on to report
    // others.
    EXPECT_EQ(messages.texts, std::vector<std::string>{c.message});
  }
}

} // namespace
} // namespace tessaly
