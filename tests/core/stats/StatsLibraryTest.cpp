// Cell validity, the grid matrices, the inversion and the report formats.
#include "StatsTestSupport.h"
#include "core/stats/GridMatrices.h"
#include "core/stats/StatsFormat.h"
#include "core/stats/SvdInverse.h"
#include "core/toolkit/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tessaly {
namespace {

using statstest::MakePackage;

// Checks the text formats, the cell rules, the matrices and the inversion against small tables and
// matrices worked by hand. MakePackage turns a table into a package: its row 0 holds the names and
// the cases count from 1, as do the column numbers passed in, while the matrices and blocks that
// come back are indexed from 0. The decimal separator is state that outlives a test, so a test
// that changes it holds a SeparatorGuard, whose destructor puts the point back however the test
// ends.
struct SeparatorGuard {
  ~SeparatorGuard() { SetDecimalSeparator('.'); }
};

TEST(StatsPrintf, FormatsLikePrintfWithTheProgramsSeparator) {
  SeparatorGuard guard;
  EXPECT_EQ(StatsPrintf("%8.3f%5.0f|%-6s|%4d", {1.23456, 7.0, "ab", 12}),
            "   1.235    7|ab    |  12");
  // A width is a minimum: the 16 characters are not cut to 10.
  EXPECT_EQ(StatsPrintf("%10s", {"a very long name"}), "a very long name");
  // The %% takes no value from the list, and %d drops the fraction of 3.7 instead of rounding it.
  EXPECT_EQ(StatsPrintf("x %% %d", {3.7}), "x % 3");
  SetDecimalSeparator(',');
  // Only formatted numbers get the separator; the point inside a string value stays.
  EXPECT_EQ(StatsPrintf("%6.3f and %s", {0.5, "a.b"}), " 0,500 and a.b");
}

TEST(CellValidity, TrimsBlanksAndHonoursTheMissingCode) {
  StatsPackage p = MakePackage({{"a", "b"}, {" 7 ", "."}, {"", "3"}, {" ", " . "}});
  // Default codes are one blank: only empty (or blank) cells are missing.
  EXPECT_TRUE(CellIsValid(p, 1, 1));
  EXPECT_FALSE(CellIsValid(p, 2, 1));
  EXPECT_FALSE(CellIsValid(p, 3, 1));
  EXPECT_TRUE(CellIsValid(p, 1, 2));
  // The code is set for variable 2 alone, so column 1 keeps its blank code. The "." in row 1,
  // valid until now, becomes missing.
  p.DictGrid.SetCell(kDictMissing, 2, ".");
  EXPECT_FALSE(CellIsValid(p, 1, 2));
  EXPECT_TRUE(CellIsValid(p, 2, 2));
  EXPECT_FALSE(CellIsValid(p, 3, 2)); // " . " trims to the code
  EXPECT_TRUE(RowIsValid(p, 2, 1, IntDyneVec{2}));
  // One missing cell among the listed columns is enough: row 2 has "3" in column 2 but nothing in
  // column 1.
  EXPECT_FALSE(RowIsValid(p, 2, 2, IntDyneVec{2, 1}));
}

TEST(CellValidity, TextsThatAreNotNumbersEndTheOperation) {
  for (const char* text : {"nan", "inf", "0x1A", "1,5", "abc", "1e"}) {
    // The good "1" comes first, so the message must name the row that failed, counted without the
    // names row.
    StatsPackage p = MakePackage({{"a"}, {"1"}, {text}});
    try {
      ReadColumns(p, 1, IntDyneVec{1});
      FAIL() << text;
    } catch (const InvalidNumberError& error) {
      EXPECT_STREQ(error.what(), "Invalid number in row 2, column 1.");
    }
  }
}

TEST(CellValidity, CellsReadAsTheProgramsNumberConversionReadsThem) {
  // No results are written down here: TextToReal decides for each text whether it is a number and
  // which one.
  for (const char* text : {"+1.5",
                           " -2e-3 ",
                           "1E400",
                           "1e-400",
                           ".5",
                           "5.",
                           "1.5e+3",
                           "-0",
                           "12345678901234567890",
                           "1.",
                           "+",
                           "-.",
                           "1e+",
                           "3 4",
                           "\t1",
                           "0.1",
                           "0.30000000000000004",
                           "9007199254740993",
                           "123.456789012345",
                           "-0.000001234567890123",
                           "0.0000000000000000000000123",
                           "1234567.8901234567"}) {
    StatsPackage p = MakePackage({{"a"}, {text}});
    double expected = 0;
    const bool number = TextToReal(text, expected);
    try {
      const ColumnBlock block = ReadColumns(p, 1, IntDyneVec{1});
      EXPECT_TRUE(number) << text;
      // Compared exactly, since a conversion that rounds differently in the last bit must fail.
      // 9007199254740993, for one, is 2^53 + 1 and has no double of its own.
      EXPECT_EQ(block.Value(0, 0), expected) << text;
      EXPECT_EQ(CellValue(p, 1, 1), expected) << text;
    } catch (const InvalidNumberError&) {
      // A throw is right only where TextToReal refused the text too.
      EXPECT_FALSE(number) << text;
    }
  }
}

// A column handed over as numbers stands in for its texts: its numbers are read, a NaN ends
// the operation as a text that is no number does, rows beyond its numbers read their texts,
// and the other columns read theirs.
TEST(CellValidity, ColumnsGivenAsNumbersStandInForTheirTexts) {
  StatsPackage p = MakePackage({{"a", "b"}, {"9", "1"}, {"9", "2"}, {"4", "3"}});
  // The outer index is the grid's column number, so entry 0 stays empty. Column 1 has two numbers
  // for three rows, which leaves row 3 to its text "4".
  p.NumberColumns = {{}, {0.25, -3.5}};
  const ColumnBlock block = ReadColumns(p, 2, IntDyneVec{1, 2});
  EXPECT_EQ(block.Value(0, 0), 0.25);
  EXPECT_EQ(block.Value(0, 1), -3.5);
  EXPECT_EQ(block.Value(0, 2), 4.0);
  EXPECT_EQ(block.Value(1, 1), 2.0);
  p.NumberColumns[1][1] = std::nan("");
  try {
    ReadColumns(p, 2, IntDyneVec{1, 2});
    FAIL();
  } catch (const InvalidNumberError& error) {
    EXPECT_STREQ(error.what(), "Invalid number in row 2, column 1.");
  }
}

TEST(GridMatrices, CrossProductsArePairwiseAndAugmentedSumsListwise) {
  StatsPackage p = MakePackage({{"a", "b"}, {"1", "2"}, {"3", ""}, {"5", "4"}});
  DblDyneMat m;
  int n = 0;
  CrossProductMatrix(p, 2, IntDyneVec{1, 2}, m, false, n);
  // Pairwise: row 2 lacks b but still gives its 9 to the square of a. The n checked below counts
  // only the two complete rows.
  EXPECT_EQ(m[0][0], 1 + 9 + 25);
  EXPECT_EQ(m[0][1], 1 * 2 + 5 * 4);
  EXPECT_EQ(m[1][1], 4 + 16);
  EXPECT_EQ(n, 2);
  CrossProductMatrix(p, 2, IntDyneVec{1, 2}, m, true, n);
  // The augmented row and column hold sums over complete rows: 1 + 5, without the 3 of row 2. The
  // corner holds their count.
  EXPECT_EQ(m[2][0], 6);
  EXPECT_EQ(m[0][2], 6);
  EXPECT_EQ(m[2][1], 6);
  EXPECT_EQ(m[2][2], 2);
  EXPECT_EQ(n, 2);
  double sum = 0;
  // Starting at 10 shows that the counter is added to, not reset: three valid cells make 13.
  int counter = 10;
  ColumnCrossProduct(p, 1, 1, sum, counter);
  EXPECT_EQ(sum, 35);
  EXPECT_EQ(counter, 13);
}

// The squares and products are summed over the rows usable in every column, like the sums
// and N: a missing cell must not bias the variances.
TEST(GridMatrices, CovariancesUseTheSameListwiseRowsAsTheirMeans) {
  StatsPackage p = MakePackage({{"a", "b"}, {"1", "2"}, {"100", ""}, {"3", "6"}, {"5", "7"}});
  DblDyneMat m;
  DblDyneVec means, variances, sds;
  // Starts as the opposite of the expected answer, so the call itself must set it.
  bool zero = true;
  int n = 0;
  CovarianceMatrix(p, 2, IntDyneVec{1, 2}, m, means, variances, sds, zero, n);
  EXPECT_EQ(n, 3);
  EXPECT_FALSE(zero);
  EXPECT_DOUBLE_EQ(means[0], 3);
  EXPECT_DOUBLE_EQ(variances[0], 4); // (1, 3, 5)
  EXPECT_DOUBLE_EQ(means[1], 5);
  EXPECT_DOUBLE_EQ(variances[1], 7); // (2, 6, 7)
  EXPECT_DOUBLE_EQ(m[0][1], 5);      // ((1-3)(2-5) + 0 + (5-3)(7-5)) / 2
  CorrelationMatrix(p, 2, IntDyneVec{1, 2}, m, means, variances, sds, zero, n);
  EXPECT_DOUBLE_EQ(m[0][0], 1);
  // The covariance 5 over the root of the variances' product, 4 * 7.
  EXPECT_NEAR(m[0][1], 5 / std::sqrt(28.0), 1e-15);
}

TEST(GridMatrices, ColumnWithoutSpreadHasZeroDeviationAndNoCorrelations) {
  StatsPackage p = MakePackage({{"a", "b"}, {"4", "1"}, {"4", "2"}, {"4", "5"}});
  DblDyneMat m;
  DblDyneVec means, variances, sds;
  bool zero = false;
  int n = 0;
  CorrelationMatrix(p, 2, IntDyneVec{1, 2}, m, means, variances, sds, zero, n);
  EXPECT_TRUE(zero);
  EXPECT_EQ(sds[0], 0);
  // Dividing by the zero deviation would give NaN. The entries are 0 instead, even the diagonal
  // one of that column.
  EXPECT_EQ(m[0][1], 0);
  EXPECT_EQ(m[1][0], 0);
  EXPECT_EQ(m[0][0], 0);
  EXPECT_DOUBLE_EQ(m[1][1], 1);
}

TEST(SvdInverse, InvertsAndTreatsTinySingularValuesAsZero) {
  CollectedMessages messages;
  DblDyneMat a{{4, 1, 2}, {1, 3, 0}, {2, 0, 5}};
  // The inversion overwrites its argument, so the product below needs this copy.
  const DblDyneMat original = a;
  EXPECT_EQ(InvertBySvd(a, 3, messages).zeroedSingularValues, 0);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double product = 0;
      for (int k = 0; k < 3; ++k)
        product += original[i][k] * a[k][j];
      EXPECT_NEAR(product, i == j ? 1 : 0, 1e-12);
    }
  // Two identical independents: the pseudo-inverse of [[1,1],[1,1]] is a quarter of it.
  DblDyneMat singular{{1, 1}, {1, 1}};
  const SvdInversion inversion = InvertBySvd(singular, 2, messages);
  EXPECT_FALSE(inversion.refused);
  EXPECT_TRUE(inversion.converged);
  // The singular values are 2 and 0. The zero one is left out instead of inverted, which gives 1/2
  // * 1/2 = 0.25 in each cell and counts as neither a refusal nor a failure.
  EXPECT_EQ(inversion.zeroedSingularValues, 1);
  for (auto& row : singular)
    for (double v : row)
      EXPECT_NEAR(v, 0.25, 1e-12);
  EXPECT_TRUE(messages.texts.empty());
}

// A value that is not finite, or entries whose sum would overflow the rotations, are refused
// before anything is computed: the matrix stays as it was and the message says why.
TEST(SvdInverse, RefusesValuesThatAreNotFiniteOrTooLarge) {
  const double inf = std::numeric_limits<double>::infinity();
  // 6e149 is finite, but it stands twice in the matrix; the pair of 2e149 further down still
  // passes.
  const double cases[] = {std::nan(""), inf, -inf, 1e308, -1e308, 6e149};
  for (double bad : cases) {
    const DblDyneMat original{{1, bad}, {bad, 1}};
    // Pass 0 goes through the inversion, pass 1 calls the decomposition directly; both must refuse
    // with the same single message.
    for (int decomposition = 0; decomposition < 2; ++decomposition) {
      CollectedMessages messages;
      DblDyneMat a = original;
      if (decomposition) {
        DblDyneVec w(2);
        DblDyneMat v(2, DblDyneVec(2));
        EXPECT_FALSE(SVDCMP(a, 2, 2, w, v, messages)) << bad;
      } else {
        EXPECT_TRUE(InvertBySvd(a, 2, messages).refused) << bad;
      }
      EXPECT_EQ(messages.texts, std::vector<std::string>{kSvdRefusedText}) << bad;
      // NaN is unequal even to itself, so an untouched NaN cell needs the isnan test.
      for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
          EXPECT_TRUE(a[i][j] == original[i][j] || std::isnan(a[i][j])) << bad;
    }
  }
  // Just inside the limit the decomposition runs.
  CollectedMessages messages;
  DblDyneMat large{{2e149, 0}, {0, 2e149}};
  EXPECT_FALSE(InvertBySvd(large, 2, messages).refused);
  EXPECT_TRUE(messages.texts.empty());
  EXPECT_DOUBLE_EQ(large[0][0], 5e-150);
}

TEST(SvdInverse, DecomposesRectangularAndUnorderedMatrices) {
  CollectedMessages messages;
  DblDyneMat a{{1, 2}, {3, 4}, {5, 6}};
  const DblDyneMat original = a;
  DblDyneVec w(2);
  DblDyneMat v(2, DblDyneVec(2));
  // On success a holds the left vectors in place of the input, and the caller has sized w and v.
  ASSERT_TRUE(SVDCMP(a, 3, 2, w, v, messages));
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j) {
      // Rebuilds each entry as U * W * V^T; v comes back untransposed, hence v[j][k].
      double value = 0;
      for (int k = 0; k < 2; ++k)
        value += a[i][k] * w[k] * v[j][k];
      EXPECT_NEAR(value, original[i][j], 1e-12);
    }
  // Only the sign of the singular values is checked, not their order.
  EXPECT_GE(w[0], 0);
  EXPECT_GE(w[1], 0);
}

} // namespace
} // namespace tessaly
