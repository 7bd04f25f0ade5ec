// Matrix files, "Options.txt", the dictionary and the X versus Y plot.
#include "StatsTestSupport.h"
#include "core/stats/MatrixFile.h"
#include "core/stats/StatsOptions.h"
#include "core/stats/StatsSession.h"
#include "core/stats/VariableDictionary.h"
#include "core/stats/XYPlot.h"
#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/NumberText.h"
#include "core/toolkit/ReportBlocks.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace tessaly {
namespace {

using statstest::MakePackage;

// Gives a test its own folder, named from the process id and the test name so that parallel runs
// do not collide. It also puts back the two process-wide settings a test may change through
// UseOptions: the current directory and the decimal separator.
class ScratchFolder : public ::testing::Test {
protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("tessaly_stats_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
    previous_ = std::filesystem::current_path();
  }
  void TearDown() override {
    // Step out before deleting: a test may have moved into a subfolder of folder_, and with the
    // current directory gone, the current_path call in the next SetUp would fail.
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
    // A comma left in force would change the numbers that later tests in this process format.
    SetDecimalSeparator('.');
  }
  std::filesystem::path folder_, previous_;
};

using MatrixFileTest = ScratchFolder;

// Three counts, three row and three column labels, three means, three deviations and nine
// values: 24 lines.
TEST_F(MatrixFileTest, ThreeByThreeWritesTwentyFourLinesAndReadsBackEqual) {
  MatrixFileContent c;
  c.rows = c.columns = 3;
  c.caseCount = 17;
  c.rowLabels = c.columnLabels = {"a", "b", "y"};
  c.means = {1.5, -2.25, 1e-7};
  c.standardDeviations = {0.5, 3, 12345.678};
  c.matrix = {{1, 0.25, -0.5}, {0.25, 1, 1.0 / 3}, {-0.5, 1.0 / 3, 1}};
  CollectedMessages messages;
  const auto path = folder_ / "corr.MAT";
  ASSERT_TRUE(WriteMatrixFile(c, path, messages));
  std::string bytes;
  ReadFileBytes(path, bytes);
  ASSERT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  const auto lines = SplitLines(bytes);
  ASSERT_EQ(lines.size(), 24u);
  EXPECT_EQ(lines[0].substr(0, 1), "3");
  // Counting from 0, the lines are 0-2 counts, 3-8 labels, 9-11 means, 12-14 deviations and 15-23
  // values by row. So 12 is the first deviation, 0.5, and 17 is the third value of the first row,
  // -0.5. A positive number keeps a blank where the minus would stand, which makes both 23
  // characters wide.
  EXPECT_EQ(lines[12].substr(0, 23), " 5.00000000000000E-0001");
  EXPECT_EQ(lines[17].substr(0, 23), "-5.00000000000000E-0001");
  MatrixFileContent back;
  ASSERT_TRUE(ReadMatrixFile(back, path, messages));
  EXPECT_EQ(back.rows, 3);
  EXPECT_EQ(back.caseCount, 17);
  EXPECT_EQ(back.columnLabels, c.columnLabels);
  EXPECT_EQ(back.means[0], 1.5);
  // The file holds 15 significant digits, so 1/3 returns as 0.333333333333333, about 3.3e-16 off;
  // 1.5 has few digits and comes back exactly.
  EXPECT_NEAR(back.matrix[1][2], 1.0 / 3, 1e-15);
  EXPECT_NEAR(back.standardDeviations[2], 12345.678, 1e-9);
  EXPECT_TRUE(messages.texts.empty());
}

TEST_F(MatrixFileTest, BadFilesGiveAMessageAndLeaveTheContent) {
  // The files fail at different stages: one ends after the row labels, one promises 900000 by
  // 900000 values and has none, one has an x where its single mean belongs, and one has no
  // readable count at all.
  const std::pair<const char*, const char*> cases[] = {
      {"short.MAT", "2\r\n2\r\n5\r\na\r\nb\r\n"},
      {"huge.MAT", "900000\r\n900000\r\n1\r\n"},
      {"text.MAT", "1\r\n1\r\n1\r\na\r\na\r\nx\r\n1\r\n1\r\n"},
      {"binary.MAT", "\x01\x02\x03"},
  };
  for (const auto& [name, text] : cases) {
    WriteFileAtomically(folder_ / name, text);
    CollectedMessages messages;
    MatrixFileContent c;
    // 99 is a marker: the first files do hold readable counts, so a reader that stored them before
    // the whole file was accepted would overwrite it.
    c.rows = 99;
    EXPECT_FALSE(ReadMatrixFile(c, folder_ / name, messages)) << name;
    EXPECT_EQ(c.rows, 99);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "Error reading matrix file " + (folder_ / name).string() + ".");
  }
  CollectedMessages messages;
  MatrixFileContent c;
  // A file that cannot be opened gets the opening message, not the reading one used for bad
  // content.
  EXPECT_FALSE(ReadMatrixFile(c, folder_ / "missing.MAT", messages));
  EXPECT_EQ(messages.texts[0], "Error opening file " + (folder_ / "missing.MAT").string() + ".");
}

// Values whose squares and products would overflow are refused with the line they are on,
// before any procedure computes with them (the file of +-1e308 once corrupted the heap).
TEST_F(MatrixFileTest, ValuesTooLargeToComputeWithAreRefusedNamingTheirLine) {
  const std::filesystem::path hostile = std::filesystem::path(TESSALY_SOURCE_DIR) /
                                        "fuzz/regressions/MatrixFileFuzz/plus-minus-1e308.MAT";
  CollectedMessages messages;
  MatrixFileContent c;
  EXPECT_FALSE(ReadMatrixFile(c, hostile, messages));
  EXPECT_EQ(messages.texts,
            std::vector<std::string>{"Error reading matrix file " + hostile.string() +
                                     ": the value on line 10 is too large to "
                                     "compute with."});
  const auto file = [&](const std::string& sd) {
    WriteFileAtomically(folder_ / "one.MAT", "1\r\n1\r\n5\r\na\r\na\r\n 0\r\n" + sd + "\r\n 1\r\n");
    return folder_ / "one.MAT";
  };
  messages.texts.clear();
  // Exactly 1e150 is still accepted; its square, 1e300, fits in a double, whose largest value is
  // about 1.8e308.
  EXPECT_TRUE(ReadMatrixFile(c, file(" 1.00000000000000E+0150"), messages));
  EXPECT_EQ(c.standardDeviations[0], 1e150);
  // One step up in the last written digit is refused. The minus sign shows that the size counts,
  // not the signed value.
  EXPECT_FALSE(ReadMatrixFile(c, file("-1.00000000000001E+0150"), messages));
  // The list was cleared before both reads, so one entry also proves that the accepted file gave
  // no message.
  EXPECT_EQ(messages.texts.size(), 1u);
  EXPECT_NE(messages.texts[0].find("the value on line 7 is too large"), std::string::npos);
}

using OptionsFileTest = ScratchFolder;

TEST_F(OptionsFileTest, WritesAndReadsTheItemsInOrder) {
  StatsOptions o;
  o.flag = 1;
  o.decimalOption = 1;
  o.missingOption = 2;
  o.justifyOption = 1;
  o.directory = "/data/field";
  o.reopenCaptions[0] = "a.txt";
  o.reopenCaptions[7] = "h.txt";
  ASSERT_TRUE(WriteOptionsFile(folder_ / "Options.txt", o));
  std::string bytes;
  ReadFileBytes(folder_ / "Options.txt", bytes);
  // The flag goes out as 0 although it is 1 in memory. Then come the three options, the directory
  // and eight caption lines, where the six unused ones stay as empty lines so that h.txt keeps its
  // place as the eighth.
  EXPECT_EQ(bytes, "0\r\n1\r\n2\r\n1\r\n/data/field\r\na.txt\r\n\r\n\r\n\r\n\r\n\r\n\r\nh.txt\r\n");
  StatsOptions back;
  ASSERT_TRUE(ReadOptionsFile(folder_ / "Options.txt", back));
  EXPECT_EQ(back.flag, 0);
  EXPECT_EQ(back.decimalOption, 1);
  EXPECT_EQ(back.missingOption, 2);
  EXPECT_EQ(back.justifyOption, 1);
  EXPECT_EQ(back.directory, "/data/field");
  EXPECT_EQ(back.reopenCaptions, o.reopenCaptions);
  // Empty captions count too: only two have text, yet the count is 8.
  EXPECT_EQ(back.captionCount, 8);
  // A short file stops early and leaves the rest; the flag reads back as written.
  WriteFileAtomically(folder_ / "short.txt", "5\r\n0\r\n1\r\n");
  // Starting from a filled copy makes untouched fields visible: justifyOption keeps its 1 because
  // the file ends before it.
  StatsOptions shortOne = back;
  ASSERT_TRUE(ReadOptionsFile(folder_ / "short.txt", shortOne));
  EXPECT_EQ(shortOne.flag, 5);
  EXPECT_EQ(shortOne.missingOption, 1);
  EXPECT_EQ(shortOne.justifyOption, 1);
  // The caption count is not among the fields left alone; it drops from 8 to 0 because no caption
  // line was read.
  EXPECT_EQ(shortOne.captionCount, 0);
}

// Showing the options changes nothing: the saved file fills the dialog, but the decimal option
// shown is the one in force and neither the separator nor the current directory moves.
// "Use" puts the choice in force; a number is read with the point under either choice.
TEST_F(OptionsFileTest, ShowChangesNothingAndUsePutsTheChoiceInForce) {
  const std::filesystem::path elsewhere = folder_ / "data";
  std::filesystem::create_directories(elsewhere);
  // The saved file asks for the comma (1) while the point is in force, so the two sources of the
  // decimal option can be told apart below.
  WriteFileAtomically(folder_ / "Options.txt",
                      "0\r\n1\r\n2\r\n1\r\n" + elsewhere.string() + "\r\nrecent.txt\r\n");
  const StatsOptions inForce;
  const std::filesystem::path before = std::filesystem::current_path();
  StatsOptions shown = OptionsToShow(inForce, "", folder_); // empty home: the start directory
  EXPECT_EQ(shown.decimalOption, 0);
  EXPECT_EQ(shown.missingOption, 2);
  EXPECT_EQ(shown.justifyOption, 1);
  EXPECT_EQ(shown.directory, elsewhere.string());
  EXPECT_EQ(shown.reopenCaptions[0], "recent.txt");
  EXPECT_EQ(DecimalSeparator(), '.');
  EXPECT_EQ(std::filesystem::current_path(), before);

  StatsOptions used;
  CollectedMessages messages;
  shown.decimalOption = 1;
  // Unlike showing, this call changes process-wide state, the separator and the current directory,
  // and also saves the options in the chosen directory, where they are read back below.
  ASSERT_TRUE(UseOptions(used, shown, "", folder_, messages));
  EXPECT_EQ(used.missingOption, 2);
  EXPECT_EQ(DecimalSeparator(), ',');
  EXPECT_EQ(DecimalOptionInForce(), 1);
  // The system reports the current directory with symbolic links resolved, and the temporary
  // folder may be reached through one, so the expected path is resolved as well.
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(elsewhere));
  EXPECT_EQ(FormatF(0.5), "0,50000");
  double half = 0;
  EXPECT_TRUE(TextToReal("0.5", half));
  EXPECT_EQ(half, 0.5);
  // The comma is in force for output at this point, yet as input it is still refused.
  EXPECT_FALSE(TextToReal("0,5", half));
  StatsOptions back;
  ASSERT_TRUE(ReadOptionsFile(elsewhere / "Options.txt", back));
  EXPECT_EQ(back.decimalOption, 1);
  EXPECT_EQ(back.directory, elsewhere.string());
  // Shown again: the comma in force, whatever the home folder's file says.
  EXPECT_EQ(OptionsToShow(used, "", folder_).decimalOption, 1);
  EXPECT_TRUE(messages.texts.empty());
}

TEST(Dictionary, DefaultsInsertDeleteAndTheOkCheck) {
  StatsPackage p = MakePackage({{"a", "b"}, {"1", "2"}});
  // Two variables and the heading row make three.
  EXPECT_EQ(p.DictGrid.RowCount(), 3);
  EXPECT_EQ(p.DictGrid.Row(0), DictionaryHeadings());
  EXPECT_EQ(p.DictGrid.Row(2),
            (std::vector<std::string>{"2", "VAR.2", "VARIABLE 2", "8", "F", "2", " ", "L"}));
  // The options act on rows created from now on: the inserted row gets "." and "R", while the
  // older rows keep their blank and "L".
  p.Options.missingOption = 1;
  p.Options.justifyOption = 2;
  // The old rows move down to 2 and 3. Numbers follow the position but names stay, so the row
  // named VAR.2 now carries number 3.
  InsertRowBefore(p, 1);
  EXPECT_EQ(p.DictGrid.RowCount(), 4);
  EXPECT_EQ(p.DictGrid.Cell(kDictShortName, 1), "VAR.1");
  EXPECT_EQ(p.DictGrid.Cell(kDictMissing, 1), ".");
  EXPECT_EQ(p.DictGrid.Cell(kDictJustify, 1), "R");
  EXPECT_EQ(p.DictGrid.Cell(kDictShortName, 3), "VAR.2");
  EXPECT_EQ(p.DictGrid.Cell(kDictNumber, 3), "3");
  DeleteRow(p, 1);
  EXPECT_EQ(p.DictGrid.RowCount(), 3);
  // The blank shows that the older row, made before the options changed, has moved back up to row
  // 1.
  EXPECT_EQ(p.DictGrid.Cell(kDictMissing, 1), " ");
  // One empty cell is enough for ApplyDictionary to refuse the dictionary.
  p.DictGrid.SetCell(kDictWidth, 2, "");
  CollectedMessages messages;
  EXPECT_FALSE(ApplyDictionary(p, messages));
  EXPECT_EQ(messages.texts, std::vector<std::string>{
                                "Error! A definition entry for one or more variables missing!"});
  p.DictGrid.SetCell(kDictWidth, 2, "8");
  p.DictGrid.SetCell(kDictShortName, 2, "bee");
  EXPECT_TRUE(ApplyDictionary(p, messages));
  // Applying copies the short name into the heading row of the data grid; the value beneath it
  // stays as it was.
  EXPECT_EQ(p.DataGrid.Cell(2, 0), "bee");
  EXPECT_EQ(DataCell(p, 2, 1), "2");
  // The stored code is the letter in parentheses, wherever the rest of the item's wording goes.
  EXPECT_EQ(ItemLetter("(F)loating point"), "F");
  EXPECT_EQ(ItemLetter("(R)ight"), "R");

  // Without variables the dictionary still gets one definition row. Deleting that last row blanks
  // it instead of removing it, so the grid does not shrink to its heading.
  StatsPackage none;
  PrepareDictionary(none);
  EXPECT_EQ(none.DictGrid.RowCount(), 2);
  EXPECT_EQ(none.DictGrid.Cell(kDictShortName, 1), "VAR.1");
  DeleteRow(none, 1);
  EXPECT_EQ(none.DictGrid.RowCount(), 2);
  EXPECT_EQ(none.DictGrid.Cell(kDictShortName, 1), "");
}

// ---------------------------------------------------------------- X versus Y

TEST(XYPlot, PerfectLineOnFivePoints) {
  // The points lie on y = 2x + 1 but are given out of order, so that the sorting shows.
  StatsPackage p =
      MakePackage({{"x", "y"}, {"3", "7"}, {"1", "3"}, {"5", "11"}, {"2", "5"}, {"4", "9"}});
  XYPlotSettings s;
  s.xName = "x";
  s.yName = "y";
  s.band = true;
  XYPlotData d;
  CollectedMessages messages;
  ASSERT_TRUE(ComputeXYPlot(p, s, d, messages));
  // The pairs are sorted by x and y travels along: (3, 7) moves from first to third place.
  EXPECT_EQ(d.x, (std::vector<double>{1, 2, 3, 4, 5}));
  EXPECT_EQ(d.y, (std::vector<double>{3, 5, 7, 9, 11}));
  EXPECT_NEAR(d.r, 1, 1e-14);
  EXPECT_NEAR(d.slope, 2, 1e-14);
  EXPECT_NEAR(d.intercept, 1, 1e-14);
  // The tolerance is wider here because a square root magnifies rounding: a leftover of 1e-14
  // becomes 1e-7.
  EXPECT_NEAR(d.stdErrorEstimate, 0, 1e-6);
  // With no scatter about the line the band has no width, so its lower edge falls on the points.
  for (std::size_t i = 0; i < d.y.size(); ++i)
    EXPECT_NEAR(d.lower[i], d.y[i], 1e-5);
  const auto lines = DescribeXYPlot(d, s, "/d/f.txt");
  // The variance divides by n - 1: the squared deviations of x add up to 10, and 10 / 4 = 2.50,
  // with root 1.58. For y it is 40 / 4 = 10.00.
  EXPECT_EQ(lines,
            (std::vector<std::string>{
                "X versus Y Plot", "", "X = x, Y = y from file: /d/f.txt", "",
                "Variable     Mean   Variance  Std.Dev.", "x             3.00      2.50      1.58",
                "y             7.00     10.00      3.16",
                "Correlation = 1.0000, Slope =     2.00, Intercept =     1.00",
                "Standard Error of Estimate =     0.00", "Number of good cases = 5"}));
}

TEST(XYPlot, MapsPointsAndAxesIntoTheWindow) {
  // The last row has no x, so it is left out and three cases remain.
  StatsPackage p = MakePackage({{"x", "y"}, {"0", "0"}, {"10", "100"}, {"5", "25"}, {"", "7"}});
  XYPlotSettings s;
  s.xName = "x";
  s.yName = "y";
  s.means = true;
  s.line = true;
  XYPlotData d;
  CollectedMessages messages;
  ASSERT_TRUE(ComputeXYPlot(p, s, d, messages));
  EXPECT_EQ(d.n, 3);
  const PlotLayout l = WindowLayout(544, 375);
  // Pixel rows grow downwards, so the largest y lands at the top, 20, and the smallest at the
  // bottom, 295. The x axis runs from 100 to 464.
  EXPECT_EQ(MapPoint(d, l, 0, 100), (PlotPoint{100, 20}));
  EXPECT_EQ(MapPoint(d, l, 10, 0), (PlotPoint{464, 295}));
  // x = 5 is halfway: 100 + 0.5 * 364 = 282. y = 25 lies three quarters of the way down: 20 +
  // 206.25 = 226.25, which becomes 226.
  EXPECT_EQ(MapPoint(d, l, 5, 25), (PlotPoint{282, 226})); // 0.75 * 275 = 206.25
  const auto shapes = XYPlotShapes(d, s, l);
  ASSERT_FALSE(shapes.empty());
  EXPECT_EQ(shapes[0].kind, PlotShape::Kind::Rectangle);
  EXPECT_EQ(shapes[1].color, PlotColor::Green); // the means come before the axes
  std::vector<PlotPoint> dots;
  int ticks = 0;
  for (const auto& shape : shapes) {
    if (shape.kind == PlotShape::Kind::Circle) {
      dots.push_back(shape.points[0]);
      EXPECT_EQ(shape.color, PlotColor::Navy);
      EXPECT_EQ(shape.size, 5);
    }
    // The label of the middle tick starts where that tick ends, ten pixels below the axis.
    if (shape.kind == PlotShape::Kind::Text && shape.text == "  5.00") {
      EXPECT_EQ(shape.points[0], (PlotPoint{282, 305}));
    }
    // A tick is recognised as a line from the axis at 295 down to 305; the comparison adds 1 or 0.
    // The kind is tested first, so points[1] is read for lines alone.
    ticks +=
        shape.kind == PlotShape::Kind::Line && shape.points[0].y == 295 && shape.points[1].y == 305;
  }
  // Ten equal steps from 0 to 10 need eleven ticks.
  EXPECT_EQ(ticks, 11);
  // The circles follow the sorted x values 0, 5, 10, not the table's order 0, 10, 5.
  EXPECT_EQ(dots, (std::vector<PlotPoint>{{100, 295}, {282, 226}, {464, 20}}));
  EXPECT_EQ(XYPlotCaption("f.txt"), "X versus Y PLOT Using File: f.txt");
}

TEST(XYPlot, TooFewPairsOrNoSpreadGiveTheMessage) {
  // In turn: only two pairs; an x that does not vary, which leaves the slope undefined; a y that
  // does not vary, which leaves the correlation undefined; and four rows of which just two are
  // complete.
  const std::vector<std::vector<std::vector<std::string>>> tables = {
      {{"x", "y"}, {"1", "2"}, {"2", "3"}},
      {{"x", "y"}, {"1", "2"}, {"1", "3"}, {"1", "5"}},
      {{"x", "y"}, {"1", "2"}, {"2", "2"}, {"3", "2"}},
      {{"x", "y"}, {"1", "2"}, {"2", ""}, {"3", "4"}, {"", "5"}},
  };
  for (const auto& table : tables) {
    StatsPackage p = MakePackage(table);
    XYPlotSettings s;
    s.xName = "x";
    s.yName = "y";
    XYPlotData d;
    CollectedMessages messages;
    EXPECT_FALSE(ComputeXYPlot(p, s, d, messages));
    EXPECT_EQ(messages.texts, std::vector<std::string>{kTooFewPairsText});
  }
}

TEST(StatsSession, LoadInputCopiesOnlyTheDataRowsAndColumns) {
  StatsSession session;
  CollectedMessages messages;
  ASSERT_TRUE(session.LoadInput(
      std::filesystem::path(TESSALY_SOURCE_DIR) / "examples/stats/islands.txt", messages));
  EXPECT_EQ(session.package.GridVariableCount, 4);
  EXPECT_EQ(session.package.GridCaseCount, 20);
  EXPECT_EQ(VariableNames(session.package),
            (std::vector<std::string>{"richness", "area", "elevation", "rainfall"}));
  // Loading also prepares the dictionary: four variables and the heading row.
  EXPECT_EQ(session.package.DictGrid.RowCount(), 5);
  // An absolute path keeps its meaning when UseOptions later changes the current directory.
  EXPECT_TRUE(std::filesystem::path(session.package.FileNameEdit).is_absolute());
  EXPECT_FALSE(session.LoadInput("/no/such/file.txt", messages));
}

} // namespace
} // namespace tessaly
