/*
 * Checks the conversions between a grid and its lists, in two columns (cell number, value) or
 * three (column, row, value), in both directions, and the reading of the input and map files. A
 * test fills InGrid of a ConversionGrids, and MapGrid where zeros are to be selected, runs a
 * conversion and inspects OutGrid, while refusals appear in the collected messages. Numbers in the
 * lists start at 1, whereas the grid's own indices start at 0. The tests on files work in a
 * scratch folder and also check what a refused file leaves in the grid.
 */
#include "core/convert/GridConversions.h"

#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/NumberText.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tessaly {
namespace {

// Builds a grid from rows of cells (all rows as long as the first).
StringGrid Grid(const std::vector<std::vector<std::string>>& rows) {
  // The grid takes columns first, then rows. At least one row is required, since front() of an
  // empty vector is undefined.
  StringGrid grid(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
  for (std::size_t r = 0; r < rows.size(); ++r)
    grid.SetRow(static_cast<int>(r), rows[r]);
  return grid;
}

// Nested vectors let one comparison cover size and contents, and a failure prints all cells.
// FixedRows is not part of them, so tests that care about the title row check it separately.
std::vector<std::vector<std::string>> Rows(const StringGrid& grid) {
  std::vector<std::vector<std::string>> rows;
  for (int r = 0; r < grid.RowCount(); ++r)
    rows.push_back(grid.Row(r));
  return rows;
}

TEST(TwoColumnsToGrid, PlacesCellsRowByRowFromTopLeft) {
  ConversionGrids grids;
  // Cell n goes to row (n - 1) / 5 and column (n - 1) % 5, both counted from 0. So 5 ends the
  // first row, 6 starts the second, and 35 is the last cell, column 4 of row 6. The first line of
  // the list holds titles and is not placed.
  grids.InGrid = Grid({{"cell", "value"}, {"1", "a"}, {"5", "b"}, {"6", "c"}, {"35", "d"}});
  CollectedMessages messages;
  // The conversions take rows before columns, the reverse of the StringGrid constructor: 7 rows of
  // 5 columns.
  ASSERT_TRUE(TwoColumnsToGrid(grids, 7, 5, messages));
  const StringGrid& out = grids.OutGrid;
  ASSERT_EQ(out.ColCount(), 5);
  ASSERT_EQ(out.RowCount(), 7);
  for (int r = 0; r < 7; ++r)
    for (int c = 0; c < 5; ++c) {
      // Cells that no line of the list mentions must hold the text "0", not stay blank.
      std::string expected = "0";
      if (c == 0 && r == 0)
        expected = "a";
      else if (c == 4 && r == 0)
        expected = "b";
      else if (c == 0 && r == 1)
        expected = "c";
      else if (c == 4 && r == 6)
        expected = "d";
      EXPECT_EQ(out.Cell(c, r), expected) << "column " << c << " row " << r;
    }
  EXPECT_EQ(out.FixedRows, 0);
  EXPECT_TRUE(messages.texts.empty());
  // The map follows the input's size, as after opening a map.
  EXPECT_EQ(grids.MapGrid.ColCount(), 2);
  EXPECT_EQ(grids.MapGrid.RowCount(), 5);
}

TEST(TwoColumnsToGrid, SkipsNumbersOutsideTheGridAndLetsLaterRowsWin) {
  ConversionGrids grids;
  // A grid of 2 by 3 has the cells 1 to 6, so 0, -3 and 7 fall outside, and "x" gives no usable
  // number. All four are passed over without a message. 3.9 is cut to 3; rounded to 4 it would
  // land in the second row.
  grids.InGrid = Grid({{"cell", "value"},
                       {"0", "zero"},
                       {"-3", "neg"},
                       {"7", "over"},
                       {"x", "letters"},
                       {"2", "first"},
                       {"2", "second"},
                       {"3.9", "three"}});
  CollectedMessages messages;
  ASSERT_TRUE(TwoColumnsToGrid(grids, 2, 3, messages));
  EXPECT_EQ(Rows(grids.OutGrid),
            (std::vector<std::vector<std::string>>{{"0", "second", "three"}, {"0", "0", "0"}}));
  EXPECT_TRUE(messages.texts.empty());
}

TEST(ListToGrid, CountsBelowOneOrTooLargeStopBeforePlacing) {
  struct Case {
    std::int32_t rows, cols;
  };
  // The last case asks for ten billion cells, a product that does not fit into 32 bits either, and
  // has to be refused like a count of 0.
  for (const Case& c : {Case{0, 5}, Case{7, 0}, Case{-1, 5}, Case{100000, 100000}}) {
    for (auto convert : {TwoColumnsToGrid, ThreeColumnsToGrid}) {
      ConversionGrids grids;
      // Three columns, so that the same input can be handed to both conversions.
      grids.InGrid = Grid({{"a", "b", "c"}, {"1", "1", "x"}});
      grids.OutGrid = Grid({{"old"}});
      CollectedMessages messages;
      EXPECT_FALSE(convert(grids, c.rows, c.cols, messages));
      EXPECT_EQ(messages.texts, std::vector<std::string>{"Col and row error!"});
      // The old output survives, which shows that the counts are checked before OutGrid is
      // touched.
      EXPECT_EQ(Rows(grids.OutGrid), (std::vector<std::vector<std::string>>{{"old"}}));
    }
  }
}

TEST(ThreeColumnsToGrid, PlacesByColumnAndRowAndSkipsOutside) {
  ConversionGrids grids;
  // The target has 2 rows of 3 columns: column 4 and row 3 lie just past its edges, and both lines
  // are skipped without a message.
  grids.InGrid = Grid({{"column", "row", "value"},
                       {"1", "1", "a"},
                       {"3", "2", "b"},
                       {"4", "1", "wide"},
                       {"1", "3", "deep"}});
  CollectedMessages messages;
  ASSERT_TRUE(ThreeColumnsToGrid(grids, 2, 3, messages));
  EXPECT_EQ(Rows(grids.OutGrid),
            (std::vector<std::vector<std::string>>{{"a", "0", "0"}, {"0", "0", "b"}}));
  EXPECT_TRUE(messages.texts.empty());
}

TEST(ThreeColumnsToGrid, NumberBelowOneStopsAndKeepsEarlierCells) {
  ConversionGrids grids;
  // A column of 0 ends the conversion, unlike one that is too large, and unlike cell number 0 in
  // the list of two columns, which is skipped. "placed" came before the bad line and stays; the
  // valid line after it is not reached.
  grids.InGrid = Grid(
      {{"column", "row", "value"}, {"2", "1", "placed"}, {"0", "1", "bad"}, {"1", "1", "never"}});
  CollectedMessages messages;
  EXPECT_FALSE(ThreeColumnsToGrid(grids, 2, 2, messages));
  EXPECT_EQ(messages.texts, std::vector<std::string>{"Col and row error!"});
  EXPECT_EQ(Rows(grids.OutGrid),
            (std::vector<std::vector<std::string>>{{"0", "placed"}, {"0", "0"}}));
}

TEST(GridToTwoColumns, ListsPositiveCellsAndMapSelectedZeros) {
  ConversionGrids grids;
  // The cells are numbered 1 to 4 along the rows, so 5 is cell 2 and 3 is cell 3. The zeros in
  // cells 1 and 4 are left out, as the map is blank.
  grids.InGrid = Grid({{"0", "5"}, {"3", "0"}});
  grids.MapGrid = StringGrid(2, 2); // empty map
  GridToTwoColumns(grids);
  EXPECT_EQ(Rows(grids.OutGrid),
            (std::vector<std::vector<std::string>>{{"cell", "value"}, {"2", "5"}, {"3", "3"}}));
  EXPECT_EQ(grids.OutGrid.FixedRows, 1);

  // Selects cell 1, so its zero now joins the list. The second call builds the list anew and does
  // not append to the first.
  grids.MapGrid.SetCell(0, 0, "1");
  GridToTwoColumns(grids);
  EXPECT_EQ(Rows(grids.OutGrid), (std::vector<std::vector<std::string>>{
                                     {"cell", "value"}, {"1", "0"}, {"2", "5"}, {"3", "3"}}));
}

TEST(GridToTwoColumns, MapCellsCompareAsPlainTextAgainstZero) {
  struct Case {
    std::string map;
    bool listed;
  };
  // The comparison goes by character order and not by value: "00" is longer than "0" and sorts
  // after it, while "-1" and " 1" start with characters that sort before the digit. Read as
  // numbers, "00" and " 1" would give the opposite results.
  for (const Case& c : {Case{"1", true}, Case{"9", true}, Case{"00", true}, Case{"a", true},
                        Case{"", false}, Case{"0", false}, Case{"-1", false}, Case{" 1", false}}) {
    ConversionGrids grids;
    grids.InGrid = Grid({{"0"}});
    grids.MapGrid = Grid({{c.map}});
    GridToTwoColumns(grids);
    EXPECT_EQ(grids.OutGrid.RowCount(), c.listed ? 2 : 1) << "map text '" << c.map << "'";
    // With no cell listed the title line stands alone, and a lone line is not marked as fixed.
    EXPECT_EQ(grids.OutGrid.FixedRows, c.listed ? 1 : 0);
  }
}

TEST(GridToList, TitleCellsAreNumberedLikeOtherCells) {
  ConversionGrids grids;
  // Numbering includes the title row and the name column: "2sites" is cell 3, "4" is cell 5 and
  // "0.5" is cell 8. The number read from a cell decides whether it is listed, but the list
  // carries the cell's full text.
  grids.InGrid = Grid({{"species", "site1", "2sites"}, {"sp1", "4", "-2"}, {"sp2", "0.5", "0"}});
  // A map without cells selects no zeros, so the conversions must cope with a map smaller than the
  // input.
  grids.MapGrid = StringGrid(0, 0);
  GridToTwoColumns(grids);
  // "2sites" reads as 2; the other titles read as 0; "-2" is never listed.
  EXPECT_EQ(Rows(grids.OutGrid),
            (std::vector<std::vector<std::string>>{
                {"cell", "value"}, {"3", "2sites"}, {"5", "4"}, {"8", "0.5"}}));
  // The same three cells by position: cell 8 in a grid three columns wide is column 2 of row 3.
  GridToThreeColumns(grids);
  EXPECT_EQ(
      Rows(grids.OutGrid),
      (std::vector<std::vector<std::string>>{
          {"column", "row", "value"}, {"3", "1", "2sites"}, {"2", "2", "4"}, {"2", "3", "0.5"}}));
}

TEST(GridToThreeColumns, ZeroCellsListedAsZeroWhereMapSelects) {
  ConversionGrids grids;
  grids.InGrid = Grid({{"0", "0"}, {"0", "7"}});
  // The 2 in the first column of the second row selects the zero there. The 7 is listed although
  // its map cell is "0", because positive cells do not need the map.
  grids.MapGrid = Grid({{"0", "0"}, {"2", "0"}});
  GridToThreeColumns(grids);
  EXPECT_EQ(Rows(grids.OutGrid),
            (std::vector<std::vector<std::string>>{
                {"column", "row", "value"}, {"1", "2", "0"}, {"2", "2", "7"}}));
}

TEST(GridConversions, GridToThreeColumnsAndBackGivesTheOriginal) {
  // The original holds no negative or blank cells, which would not survive the trip: the list
  // leaves them out, and the way back fills the gaps with "0".
  const StringGrid original =
      Grid({{"3", "0", "1"}, {"0", "0", "12"}, {"2.5", "1", "0"}, {"0", "4", "0"}});
  ConversionGrids grids;
  grids.InGrid = original;
  GridToThreeColumns(grids);
  // The list goes through a file as the user would carry it: saved, then opened as input.
  const auto path = std::filesystem::temp_directory_path() /
                    ("tessaly_convert_roundtrip_" + std::to_string(::getpid()) + ".txt");
  CollectedMessages messages;
  ASSERT_TRUE(SaveGridToFile(grids.OutGrid, path, messages));
  // Replaces InGrid, until now the original, with the list read from the file.
  ASSERT_EQ(OpenInputMatrix(path, grids, messages), ConversionReadResult::Read);
  // The size has to come from the original. The list does not carry it, and zeros at the edge
  // leave no trace there.
  ASSERT_TRUE(ThreeColumnsToGrid(grids, original.RowCount(), original.ColCount(), messages));
  EXPECT_EQ(grids.OutGrid, original);
  EXPECT_TRUE(messages.texts.empty());
  std::filesystem::remove(path);
}

TEST(LeadingRealSaturating, ReadsTheNumberAtTheStart) {
  struct Case {
    const char* text;
    double value;
  };
  // The longest beginning that forms a number counts: "2.5e2z" gives 250, and in "4e" the exponent
  // has no digits and is dropped. Values out of range end at infinity or 0, and text without a
  // number reads as 0.
  for (const Case& c : {Case{"12", 12}, Case{" -3x", -3}, Case{"2.5e2z", 250}, Case{"4e", 4},
                        Case{"abc", 0}, Case{"", 0}, Case{"-", 0}, Case{".5", 0.5},
                        Case{"1e999", HUGE_VAL}, Case{"1e-999", 0}, Case{"+7", 7}}) {
    EXPECT_EQ(LeadingRealSaturating(c.text), c.value) << c.text;
  }
}

class ConversionFiles : public ::testing::Test {
protected:
  std::filesystem::path Write(const std::string& name, const std::string& bytes) {
    return scratch_.Write(name, bytes);
  }
  // Declared before folder_, whose initialiser uses it.
  tessaly::testsupport::ScratchFolder scratch_{"tessaly-convert"};
  std::filesystem::path folder_ = scratch_.Path();
};

TEST_F(ConversionFiles, InputMatrixSeparatesByBlanksOnly) {
  ConversionGrids grids;
  CollectedMessages messages;
  // The comma does not separate, so "1,5" stays one cell. The last line has no line end and one
  // cell too few; it is still read, and the missing cell becomes an empty text.
  const auto path = Write("in.txt", "cell value\r\n1,5 a\r\n2 b\r\ntail");
  ASSERT_EQ(OpenInputMatrix(path, grids, messages), ConversionReadResult::Read);
  EXPECT_EQ(Rows(grids.InGrid), (std::vector<std::vector<std::string>>{
                                    {"cell", "value"}, {"1,5", "a"}, {"2", "b"}, {"tail", ""}}));
  EXPECT_EQ(grids.InGrid.FixedRows, 1);
  EXPECT_TRUE(messages.texts.empty());
}

TEST_F(ConversionFiles, MissingShortAndEmptyInputs) {
  struct Case {
    const char* bytes; // nullptr: no file
    ConversionReadResult result;
    const char* message;
    // Rows that InGrid has after the attempt. The 10 of the missing file is the size the grid had
    // before, while files that were read but refused leave their own rows behind. "a,b" has rows
    // enough but, without blanks, a single column.
    int rows;
  };
  for (const Case& c :
       {Case{nullptr, ConversionReadResult::Missing, "Error opening file.", 10},
        Case{"", ConversionReadResult::BadCounts, "Row and Column counts incorrect.", 0},
        Case{"a b\r\n", ConversionReadResult::BadCounts, "Row and Column counts incorrect.", 1},
        Case{"a,b\r\n1,2\r\n", ConversionReadResult::BadCounts, "Row and Column counts incorrect.",
             2},
        Case{"\x1a\x00\xff", ConversionReadResult::BadCounts, "Row and Column counts incorrect.",
             0}}) {
    ConversionGrids grids;
    CollectedMessages messages;
    const auto path = c.bytes ? Write("in.txt", c.bytes) : folder_ / "none.txt";
    EXPECT_EQ(OpenInputMatrix(path, grids, messages), c.result);
    EXPECT_EQ(messages.texts, std::vector<std::string>{c.message});
    EXPECT_EQ(grids.InGrid.RowCount(), c.rows);
    // A title row only where a row lies below it; a missing file leaves the grid alone.
    EXPECT_EQ(grids.InGrid.FixedRows, c.rows >= 2 && c.bytes ? 1 : 0);
    // Removing a file that does not exist is no error, so the case without a file needs no special
    // treatment.
    std::filesystem::remove(path);
  }
}

TEST_F(ConversionFiles, MapTakesTheInputSizeWhateverItsOwn) {
  ConversionGrids grids;
  // The map file below is 5 columns by 3 rows, so fitting it to 3 by 10 both cuts and extends it.
  grids.InGrid = StringGrid(3, 10);
  ClearMapFile(grids.MapGrid);
  EXPECT_EQ(Rows(grids.MapGrid), (std::vector<std::vector<std::string>>{{"0", "0"}, {"0", "0"}}));
  CollectedMessages messages;
  const auto path = Write("map.txt", "m m m m m\r\n1 1 1 1 1\r\n1 1 1 1 1\r\n");
  ASSERT_EQ(ReadMapFile(path, grids, messages), ConversionReadResult::Read);
  EXPECT_EQ(grids.MapGrid.ColCount(), 3);
  EXPECT_EQ(grids.MapGrid.RowCount(), 10);
  // Column 2 of row 2 is the last cell kept from the file. Row 3, checked next, is the first one
  // added, and its cells are blank and not "0".
  EXPECT_EQ(grids.MapGrid.Cell(2, 2), "1");
  EXPECT_EQ(grids.MapGrid.Cell(0, 3), "");
  EXPECT_EQ(grids.MapGrid.FixedRows, 1);

  // A map that cannot be read stays as read, not resized.
  const auto shortMap = Write("short.txt", "1 1 1\r\n");
  // Back to two rows of zeros, so that the single row found below can only come from the refused
  // file.
  ClearMapFile(grids.MapGrid);
  EXPECT_EQ(ReadMapFile(shortMap, grids, messages), ConversionReadResult::BadCounts);
  EXPECT_EQ(grids.MapGrid.RowCount(), 1);
  // The list has collected messages since the first map, so this also shows that the successful
  // read added none.
  EXPECT_EQ(messages.texts, std::vector<std::string>{"Row and Column counts incorrect."});
}

} // namespace
} // namespace tessaly
