// The precise fit: its decimal reader and kernels, how it reports what it cannot estimate,
// and the package read straight from a file as the main window's grid would hold it.
#include "core/stats/PreciseFit.h"
#include "StatsTestSupport.h"
#include "core/stats/DoubleDouble.h"
#include "core/stats/PackageFile.h"
#include "core/stats/PreciseKernels.h"
#include "core/stats/StatsJson.h"
#include "core/stats/StatsOptions.h"
#include "core/stats/StatsSession.h"
#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace tessaly {
namespace {

// hi and lo of the exact value, from Python's fractions.
struct DecimalCase {
  // The decimal text as a user might write it, with a comma or a point before the fraction.
  const char* text;
  // hi is the double nearest to the text and lo what is left over. Near 1.2e18 doubles lie 256
  // apart, so 1234567890123456789 has hi 1234567890123456768 and lo 21.
  double hi, lo;
};

TEST(PreciseDecimalReader, ReadsTextsToDoubleDoublePrecision) {
  const DecimalCase cases[] = {
      {"0.1", 0.1, -5.551115123125783e-18},
      {"-2.5", -2.5, 0.0},
      {"1,25", 1.25, 0.0},
      {"174.9957", 174.9957, 6.366462912410498e-16},
      {"0.000001", 1e-06, 4.525188817411374e-23},
      {"123456789012345", 123456789012345.0, 0.0},
      {"1234567890123456789", 1.2345678901234568e+18, 21.0},
      {"3.141592653589793238462643383279502884", 3.141592653589793, 1.2246467991473532e-16},
      {"-8.125416225", -8.125416225, 3.80873643734958e-16},
      {"1e-5", 1e-05, -8.180305391403131e-22},
      {"2.5E+3", 2500.0, 0.0},
      {"6.02214076e23", 6.02214076e+23, 12976128.0},
      {"0.33333333333333333333333333333333333333333333333333", 0.3333333333333333,
       1.850371707708594e-17},
      {"+.5", 0.5, 0.0},
      {"7.", 7.0, 0.0},
      {"-0", 0.0, 0.0},
      {"00012.50", 12.5, 0.0},
  };
  // The high part must match exactly. The tolerance on the low part scales with hi: for 0.1 it is
  // about 4.9e-33, and for a zero it is zero, so lo must then be exactly 0.
  for (const DecimalCase& c : cases) {
    DD value;
    ASSERT_TRUE(ReadDecimal(c.text, value)) << c.text;
    EXPECT_EQ(value.hi, c.hi) << c.text;
    // Within a few units of the last of about 106 bits.
    EXPECT_LE(std::fabs(value.lo - c.lo), std::ldexp(std::fabs(c.hi), -104)) << c.text;
  }
  DD tiny;
  ASSERT_TRUE(ReadDecimal("1e-400", tiny));
  EXPECT_EQ(tiny.hi, 0.0); // as the double reader: underflow reads as zero
  // The whole text has to be a number: an exponent without digits, a second point, an inner space
  // or trailing letters make the reader return false, not a value read from the leading part.
  for (const char* text : {"", "-", ".", "1e", "1e+", "1.2.3", "0x10", "1 2", "inf", "12a"}) {
    DD value;
    EXPECT_FALSE(ReadDecimal(text, value)) << text;
  }
}

TEST(PreciseKernels, TheAvx2KernelsGiveThePortableBits) {
  // A null pointer means that these kernels cannot be used on this machine, and the test is then
  // skipped rather than passed.
  const PreciseKernels* fast = Avx2PreciseKernels();
  if (!fast)
    GTEST_SKIP() << "no AVX2 and FMA here";
  const PreciseKernels& portable = PortablePreciseKernels();
  Random draws;
  // A fixed state gives the same operands on every run, so a difference can be reproduced.
  draws.SetState(99);
  const int rows = 1000;
  std::vector<double> aHi(rows), aLo(rows), bHi(rows), bLo(rows);
  for (int i = 0; i < rows; ++i) {
    // TwoSum returns the rounded sum and its rounding error, so each operand is a proper pair
    // whose low part does not overlap the high part.
    const DD a = TwoSum(draws.NextReal() - 0.5, 1e-17 * draws.NextReal());
    // With draws in [0, 1) the exponent runs from -10 to 9, so the terms differ widely in size and
    // a kernel that added them in another order or rounded differently would be likely to show it.
    const DD b = TwoSum(std::ldexp(draws.NextReal(), int(20 * draws.NextReal()) - 10),
                        1e-20 * draws.NextReal());
    aHi[i] = a.hi, aLo[i] = a.lo, bHi[i] = b.hi, bLo[i] = b.lo;
  }
  // The dot products come first because subtractScaled below overwrites the b vectors.
  const DD dotFast = fast->dot(aHi.data(), aLo.data(), bHi.data(), bLo.data(), rows);
  const DD dotPortable = portable.dot(aHi.data(), aLo.data(), bHi.data(), bLo.data(), rows);
  EXPECT_EQ(dotFast.hi, dotPortable.hi);
  EXPECT_EQ(dotFast.lo, dotPortable.lo);
  // Copies of b taken before the first kernel changes it in place, so that both kernels start from
  // the same values.
  std::vector<double> cHi = bHi, cLo = bLo;
  const DD g = TwoSum(0.37, 1e-18);
  fast->subtractScaled(bHi.data(), bLo.data(), aHi.data(), aLo.data(), g, rows);
  portable.subtractScaled(cHi.data(), cLo.data(), aHi.data(), aLo.data(), g, rows);
  // Element by element equality without a tolerance: the choice of kernel must not change a
  // result.
  EXPECT_EQ(bHi, cHi);
  EXPECT_EQ(bLo, cLo);
}

// The package with the report procedures' settings for one block of independents.
struct Fit {
  explicit Fit(const std::vector<std::vector<std::string>>& table) {
    session.package = statstest::MakePackage(table);
  }
  // Can be called repeatedly on one table, for instance to set a precise run beside the default
  // one. The package stays the same and the settings given here are overwritten each time.
  StatsReportResults BlockEntry(const std::vector<std::string>& block, bool precise) {
    session.blockEntry.dependent = "y";
    session.blockEntry.blocks = {block};
    session.blockEntry.precise = precise;
    bool abort = false;
    RunControl control(abort);
    // After a call the list holds that run's messages alone, so a test that compares two runs has
    // to copy the first list before the second call.
    messages.texts.clear();
    return RunBlockEntry(session, control, messages);
  }
  StatsSession session;
  CollectedMessages messages;
};

// The report of a precise fit with the method line taken out.
std::vector<std::string> WithoutMethodLine(std::vector<std::string> lines) {
  // An EXPECT, since GoogleTest's ASSERT macros return without a value and cannot be used in a
  // function that returns one.
  EXPECT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[1], kPreciseMethodLine);
  lines.erase(lines.begin() + 1);
  return lines;
}

TEST(PreciseFit, PrintsTheDefaultReportOnWellConditionedData) {
  // Runs once with the default boxes and once with the first six turned on, so that the optional
  // parts of the report are compared too.
  for (const ReportBoxes boxes : {ReportBoxes{}, ReportBoxes{true, true, true, true, true, true}}) {
    StatsSession session;
    CollectedMessages messages;
    ASSERT_TRUE(session.LoadInput(statstest::StatsDataDir() / "nist/Longley.txt", messages));
    session.blockEntry.dependent = "y";
    session.blockEntry.blocks = {{"x1", "x2", "x3"}, {"x4", "x5", "x6"}};
    session.blockEntry.boxes = boxes;
    bool abort = false;
    RunControl control(abort);
    // The default run comes before precise is set on the same session; both runs therefore fit the
    // same package with the same blocks.
    const StatsReportResults byDefault = RunBlockEntry(session, control, messages);
    session.blockEntry.precise = true;
    const StatsReportResults precise = RunBlockEntry(session, control, messages);
    ASSERT_TRUE(precise.completed);
    // The comparison is of printed text, so the two methods must agree to the digits shown, not to
    // the last bit.
    EXPECT_EQ(WithoutMethodLine(precise.lines), byDefault.lines);
    EXPECT_TRUE(messages.texts.empty());

    session.stepwise.dependent = "y";
    session.stepwise.variables = {"x1", "x2", "x3", "x4", "x5", "x6"};
    session.stepwise.boxes = boxes;
    const StatsReportResults stepByDefault = RunStepwise(session, control, messages);
    session.stepwise.precise = true;
    const StatsReportResults stepPrecise = RunStepwise(session, control, messages);
    EXPECT_EQ(WithoutMethodLine(stepPrecise.lines), stepByDefault.lines);
  }
}

TEST(PreciseFit, WritesTheDefaultPredictionsOnWellConditionedData) {
  // Each call loads the data into a new session, because predictions are written into the
  // package's grid as further columns and a second run on it would not start from the same table.
  auto predictions = [](bool precise, bool stepwise) {
    StatsSession session;
    CollectedMessages messages;
    EXPECT_TRUE(session.LoadInput(statstest::StatsDataDir() / "nist/Longley.txt", messages));
    bool abort = false;
    RunControl control(abort);
    if (stepwise) {
      session.stepwise = {};
      session.stepwise.dependent = "y";
      session.stepwise.variables = {"x1", "x2", "x3", "x4", "x5", "x6"};
      session.stepwise.boxes.predictions = true;
      session.stepwise.precise = precise;
      EXPECT_TRUE(RunStepwise(session, control, messages).completed);
    } else {
      session.blockEntry.dependent = "y";
      session.blockEntry.blocks = {{"x1", "x2", "x3", "x4", "x5", "x6"}};
      session.blockEntry.boxes.predictions = true;
      session.blockEntry.precise = precise;
      EXPECT_TRUE(RunBlockEntry(session, control, messages).completed);
    }
    std::vector<std::string> cells;
    // The data set has seven variables, in columns 1 to 7, so the predictions start at column 8.
    // Row 0 is included to compare the headings as well.
    for (int c = 8; c <= session.package.GridVariableCount; ++c)
      for (int r = 0; r <= session.package.GridCaseCount; ++r)
        cells.push_back(session.package.DataGrid.Cell(c, r));
    return cells;
  };
  for (const bool stepwise : {false, true}) {
    const std::vector<std::string> byDefault = predictions(false, stepwise);
    // Seven prediction columns of 17 rows, the heading and 16 cases, make 119 cells. Without this
    // check two empty lists would also count as equal.
    EXPECT_EQ(byDefault.size(), 7u * 17u);
    EXPECT_EQ(predictions(true, stepwise), byDefault);
  }
}

TEST(PreciseFit, NamesAVariableThatCombinesTheOthersAndFitsWithoutIt) {
  // x3 = x1 + x2 exactly, as decimals; the double reader would not see it.
  Fit f({{"y", "x1", "x2", "x3"},
         {"1.1", "0.1", "0.2", "0.3"},
         {"2.3", "0.7", "0.1", "0.8"},
         {"2.9", "1.3", "0.4", "1.7"},
         {"4.2", "1.9", "0.2", "2.1"},
         {"5.1", "2.2", "0.9", "3.1"},
         {"6.3", "3.1", "0.6", "3.7"}});
  // In the first row 0.1 + 0.2 is 0.3 as decimals, while the sum of the two doubles is
  // 0.30000000000000004; the relation shows exactly only if the texts are read more precisely than
  // that.
  const StatsReportResults with = f.BlockEntry({"x1", "x2", "x3"}, true);
  ASSERT_TRUE(with.completed);
  EXPECT_EQ(f.messages.texts, std::vector<std::string>{CollinearMessage("x3")});
  const FitRecord& fit = with.fits.at(0);
  // x3 takes no degree of freedom: two variables are fitted, and the six cases leave 6 - 2 - 1 = 3
  // for the residual.
  EXPECT_EQ(fit.df1, 2);
  EXPECT_EQ(fit.df2, 3);
  // x3 keeps its place in the list and is marked, so the positions still match the block that was
  // asked for.
  ASSERT_EQ(fit.coefficients.size(), 3u);
  EXPECT_TRUE(fit.coefficients[2].collinear);
  bool lineFound = false;
  for (const std::string& line : with.lines)
    lineFound = lineFound || line == "        x3  not estimated: a linear combination of the "
                                     "constant and the variables above";
  EXPECT_TRUE(lineFound);
  // A null stands for the missing coefficient, so a reader of the JSON cannot take it for an
  // estimate of 0.
  const nlohmann::ordered_json json = FitJson(fit);
  EXPECT_TRUE(json["coefficients"][2]["collinear"].get<bool>());
  EXPECT_TRUE(json["coefficients"][2]["B"].is_null());

  // The fit is the one without x3; the block's increase is tested on two degrees of freedom.
  const StatsReportResults without = f.BlockEntry({"x1", "x2"}, true);
  const FitRecord& reduced = without.fits.at(0);
  // The tolerance is relative, 1e-13 of each coefficient, since the run with x3 need not round
  // exactly as the run without it.
  for (int j = 0; j < 2; ++j)
    EXPECT_NEAR(fit.coefficients[j].b, reduced.coefficients[j].b,
                1e-13 * std::fabs(reduced.coefficients[j].b));
  EXPECT_NEAR(fit.constant, reduced.constant, 1e-13 * std::fabs(reduced.constant));
  EXPECT_EQ(fit.f, reduced.f);
  // Gives the first line that begins with the text, or an empty string when there is none. rfind
  // with position 0 tests the start of the line alone.
  auto lineWith = [](const StatsReportResults& r, const std::string& start) {
    for (const std::string& line : r.lines)
      if (line.rfind(start, 0) == 0)
        return line;
    return std::string();
  };
  EXPECT_EQ(lineWith(with, "F = "), lineWith(without, "F = "));

  // Stepwise offers it as a candidate that adds nothing, and says why.
  f.session.stepwise = {};
  f.session.stepwise.dependent = "y";
  f.session.stepwise.variables = {"x1", "x2", "x3"};
  // Such loose limits let variables enter and stay that add very little, so the steps reach the
  // point where two are in and the third is left as a candidate.
  f.session.stepwise.inProb = "0.99";
  f.session.stepwise.probOut = "0.999";
  f.session.stepwise.precise = true;
  bool abort = false;
  RunControl control(abort);
  const StatsReportResults steps = RunStepwise(f.session, control, f.messages);
  ASSERT_TRUE(steps.completed);
  // Any one of x1, x2 and x3 is a combination of the other two, so the line is matched without the
  // candidate's name. Its second degree of freedom is 6 - 3 - 1 = 2.
  int named = 0;
  for (const std::string& line : steps.lines)
    if (line.find("0.0000    0.0000    1.0000     1    2  (a combination of the constant and "
                  "the entered variables)") != std::string::npos)
      ++named;
  EXPECT_EQ(named, 1);
}

TEST(PreciseFit, StopsAsTheDefaultDoesOnBadData) {
  // A constant variable, a text that is not a number, a matrix file instead of data.
  Fit constant({{"y", "x"}, {"1", "5"}, {"2", "5"}, {"4", "5"}});
  EXPECT_FALSE(constant.BlockEntry({"x"}, true).completed);
  EXPECT_EQ(constant.messages.texts,
            std::vector<std::string>{"ERROR! A selected variable has no variability-run aborted."});
  Fit text({{"y", "x"}, {"1", "5"}, {"2", "6"}, {"4", "seven"}});
  EXPECT_FALSE(text.BlockEntry({"x"}, true).completed);
  // Kept as a copy because the next call to BlockEntry clears the list.
  const std::vector<std::string> preciseMessages = text.messages.texts;
  text.BlockEntry({"x"}, false);
  EXPECT_EQ(preciseMessages, text.messages.texts);
  // Rows are counted without the heading: "seven" stands in the third case and the second column.
  EXPECT_EQ(preciseMessages, std::vector<std::string>{InvalidNumberText(3, 2)});

  StatsSession session;
  session.stepwise.precise = true;
  session.stepwise.matrixInput = true;
  // The one message expected concerns the precise fit, so the refusal must come without any
  // complaint about this path.
  session.stepwise.matrixInputPath = statstest::StatsDataDir() / "none.MAT";
  CollectedMessages messages;
  EXPECT_FALSE(RunStepwiseProcedure(session.package, session.stepwise, messages));
  EXPECT_EQ(messages.texts, std::vector<std::string>{"The precise fit needs the data: a matrix "
                                                     "file holds only their correlations."});
}

TEST(PreciseFit, SkipsTheRowsTheDefaultSkips) {
  Fit f({{"y", "x1", "x2"},
         {"1.0", "2", "7"},
         {"2.1", "", "3"},
         {"2.9", "4", "1"},
         {"4.2", "5", "6"},
         {"5.0", "7", ""},
         {"6.3", "8", "2"},
         {"6.8", "9", "9"}});
  const StatsReportResults byDefault = f.BlockEntry({"x1", "x2"}, false);
  const StatsReportResults precise = f.BlockEntry({"x1", "x2"}, true);
  ASSERT_TRUE(precise.completed);
  // Of the seven cases, the second lacks x1 and the fifth lacks x2; a case with an empty cell in a
  // selected column is left out whole, which leaves five.
  EXPECT_EQ(precise.fits.at(0).cases, 5);
  EXPECT_EQ(WithoutMethodLine(precise.lines), byDefault.lines);
  // The constant's standard error, which only the precise fit gives, from (X'X)^-1.
  EXPECT_GT(precise.fits.at(0).constantStandardError, 0.0);
  EXPECT_FALSE(byDefault.fits.at(0).precise);
}

TEST(PreciseFit, TheOptionIsALineOnlyOnFilesThatTurnItOn) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("precise_options_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  StatsOptions o;
  o.preciseFit = true;
  ASSERT_TRUE(WriteOptionsFile(folder / "on.txt", o));
  o.preciseFit = false;
  ASSERT_TRUE(WriteOptionsFile(folder / "off.txt", o));
  std::string on, off;
  ReadFileBytes(folder / "on.txt", on);
  ReadFileBytes(folder / "off.txt", off);
  // The two files are the same up to the last line, which is written only when the option is on.
  // Writing it when off as well would change the files of those who never use the option.
  EXPECT_EQ(on, off + "1\r\n");
  StatsOptions back;
  ASSERT_TRUE(ReadOptionsFile(folder / "on.txt", back));
  EXPECT_TRUE(back.preciseFit);
  ASSERT_TRUE(ReadOptionsFile(folder / "off.txt", back)); // an older file reads as off
  EXPECT_FALSE(back.preciseFit);
  std::filesystem::remove_all(folder);
}

// The package from a text read straight, against the text opened as a grid and copied.
TEST(PackageFile, ReadsATextAsTheMainGridHoldsIt) {
  // The texts vary the line ends (CRLF, LF, CR and a mixture), the separators, rows shorter and
  // longer than the heading, blank lines, a missing last line end, and tables too small to open.
  const char* texts[] = {
      "obs a b\r\n1 2 3\r\n4 5 6\r\n",
      "obs a b\n1 2 3\n4 5 6\n",
      "obs a b\r1 2 3\r4 5 6\r",
      "obs a b\r\n1\t2,3\n4 5\r6\r\n",
      "obs a b c\r\nr1 1,,3\r\n r2 4 5 6 7 8\r\nr3\r\n\r\nr4 9 9 9\r\n",
      "obs a b\r\n1 2 3\r\n4 5 6",
      "obs a b\r\n1 2 3\r\n4 5\x1a 6\r\n7 8 9\r\n",
      "obs a\r\nr1 0.1\r\n",
      "a b c\r\n",
      "onecolumn\r\n1\r\n2\r\n",
      "",
      "\r\n\r\n\r\n",
      "a b",
  };
  for (const char* text : texts) {
    StringGrid grid;
    ReadGridText(text, grid);
    // This is the rule the direct reader has to share: a text opens only as a grid of at least two
    // rows and two columns.
    const bool opens = grid.RowCount() >= 2 && grid.ColCount() >= 2;
    StatsPackage read;
    ASSERT_EQ(ReadPackageText(read, text), opens) << text;
    if (!opens)
      continue;
    StatsPackage copied;
    LoadPackageGrid(copied, grid, "");
    ASSERT_EQ(read.GridVariableCount, copied.GridVariableCount) << text;
    ASSERT_EQ(read.GridCaseCount, copied.GridCaseCount) << text;
    EXPECT_EQ(read.DictGrid, copied.DictGrid) << text;
    // The loops run one column and one row past the counts, so the two packages must also agree
    // just outside their data.
    for (int c = 0; c <= read.GridVariableCount + 1; ++c)
      for (int r = 0; r <= read.GridCaseCount + 1; ++r) {
        EXPECT_EQ(DataCell(read, c, r), DataCell(copied, c, r)) << text << " " << c << "," << r;
        // Column 0 keeps its heading but not the case labels. For "obs a b" over "1 2 3", cell (0,
        // 0) is "obs" and cell (0, 1) is empty, although the grid holds "1" there.
        EXPECT_EQ(DataCell(read, c, r), r == 0 || c > 0 ? grid.Cell(c, r) : "") << text;
      }
  }
}

TEST(PackageFile, TakesMoreCellsThanTheMainGrid) {
  // Eleven million empty cells: refused by the main window's Open, read here.
  const auto path = std::filesystem::temp_directory_path() /
                    ("package_cells_" + std::to_string(::getpid()) + ".txt");
  std::string text = "obs y x\r\n";
  // Two commas make three empty cells, so 3,700,000 rows hold 11,100,000 cells. The first column
  // is the label column, which leaves two variables.
  for (int r = 0; r < 3'700'000; ++r)
    text += ",,\n";
  ASSERT_TRUE(WriteFileAtomically(path, text));
  StatsPackage package;
  CollectedMessages messages;
  ASSERT_TRUE(LoadPackageFile(package, path, messages));
  EXPECT_EQ(package.GridCaseCount, 3'700'000);
  EXPECT_EQ(package.GridVariableCount, 2);
  // Beyond the package's own cap the file is refused before a cell is made.
  text.assign("a b c d e f g h i j\r\n");
  // Ten columns by 3,000,001 blank rows are 30,000,010 cells, just over the cap, while the text
  // itself is only about 3 MB.
  text.append(std::size_t(3'000'001), '\n');
  ASSERT_TRUE(WriteFileAtomically(path, text));
  EXPECT_FALSE(LoadPackageFile(package, path, messages));
  EXPECT_EQ(messages.texts.back(), "Error opening file: more than 30000000 cells.");
  // The count is still that of the first file: a refused load must leave the package as it was.
  EXPECT_EQ(package.GridCaseCount, 3'700'000);
  std::filesystem::remove(path);
}

} // namespace
} // namespace tessaly
