/*
 * Checks the edits that change the shape or order of a data matrix: resizing with new titled rows
 * and columns, reading the typed counts, transposing, moving rows and columns, and turning editor
 * text back into a grid. Row and column counts passed to the resize leave out the title row and
 * title column, so the grid itself is one larger each way. Refused edits are compared with a copy
 * made before, since they must leave the grid as it was.
 */
#include "core/workspace/MatrixEditing.h"
#include "core/workspace/Workspace.h"

#include "core/toolkit/NumberText.h"

#include <gtest/gtest.h>

#include <regex>

using namespace tessaly;

namespace {

// A new matrix has five data rows and five data columns of zeros, plus titles.
StringGrid NewMatrix() {
  StringGrid grid;
  MakeNewMatrix(grid);
  return grid;
}

} // namespace

TEST(RestructureGrid, GrowsWithTitledZeroRowsAndColumnsAndKeepsOldCells) {
  // New titles contain a formatted number, so the separator is set here for the pattern below to
  // match whatever an earlier test chose.
  SetDecimalSeparator('.');
  StringGrid grid = NewMatrix();
  grid.SetCell(3, 2, "7");
  const StringGrid before = grid;
  Random random;
  random.SetState(0);
  CollectedMessages messages;
  // The arguments are old rows, old columns, new rows, new columns: 5 x 5 becomes 7 x 6.
  ASSERT_TRUE(RestructureGrid(grid, 5, 5, 7, 6, messages, random));
  EXPECT_TRUE(messages.texts.empty());
  ASSERT_EQ(grid.RowCount(), 8);
  ASSERT_EQ(grid.ColCount(), 7);
  for (int r = 0; r <= 5; ++r)
    for (int c = 0; c <= 5; ++c)
      EXPECT_EQ(grid.Cell(c, r), before.Cell(c, r));
  // The suffixes are the generator's draws in order: rows 6 and 7, then column 6.
  Random expected;
  // A second generator set to the same state replays the draws. Each is taken in its own statement
  // because the order decides which title gets which number.
  expected.SetState(0);
  EXPECT_EQ(grid.Cell(0, 6), "species" + FormatFixed(expected.NextReal(), 7, 7));
  EXPECT_EQ(grid.Cell(0, 7), "species" + FormatFixed(expected.NextReal(), 7, 7));
  EXPECT_EQ(grid.Cell(6, 0), "site" + FormatFixed(expected.NextReal(), 7, 7));
  const std::regex title("(species|site)0\\.[0-9]{7}");
  EXPECT_TRUE(std::regex_match(grid.Cell(0, 7), title));
  EXPECT_TRUE(std::regex_match(grid.Cell(6, 0), title));
  for (int c = 1; c <= 6; ++c)
    EXPECT_EQ(grid.Cell(c, 7), "0");
  for (int r = 1; r <= 7; ++r)
    EXPECT_EQ(grid.Cell(6, r), "0");
}

TEST(RestructureGrid, CellLimitAndCountChecks) {
  // 301 * 801 = 241101 is the largest product accepted, and 302 * 800 = 241600 is over it. -2 * -3
  // = 6 passes the product limit, so the sign of the counts needs its own check. 100000 * 100000
  // does not fit in 32 bits and must still be seen as too large.
  struct Case {
    int rows, cols;
    bool accepted;
    const char* message;
  } cases[] = {
      {301, 801, true, nullptr},
      {1, 1, true, nullptr},
      {302, 800, false, "1 < Cell limits < 241101, e.g. 301x801."},
      {0, 3, false, "1 < Cell limits < 241101, e.g. 301x801."},
      {-2, -3, false, "Rows must be >= 1"},
      {100000, 100000, false, "1 < Cell limits < 241101, e.g. 301x801."},
  };
  for (const Case& c : cases) {
    StringGrid grid = NewMatrix();
    const StringGrid before = grid;
    CollectedMessages messages;
    Random random;
    EXPECT_EQ(RestructureGrid(grid, 5, 5, c.rows, c.cols, messages, random), c.accepted)
        << c.rows << "x" << c.cols;
    if (c.accepted) {
      EXPECT_EQ(grid.RowCount(), c.rows + 1);
      EXPECT_EQ(grid.ColCount(), c.cols + 1);
      EXPECT_TRUE(messages.texts.empty());
    } else {
      EXPECT_EQ(grid, before);
      EXPECT_EQ(messages.texts, std::vector<std::string>{c.message});
    }
  }
}

TEST(RestructureGrid, UnchangedCountsDrawNothing) {
  StringGrid grid = NewMatrix();
  CollectedMessages messages;
  Random random;
  EXPECT_TRUE(RestructureGrid(grid, 5, 5, 5, 5, messages, random));
  // A new generator is at state 0 and one draw would move it to 1, so this shows that none was
  // made.
  EXPECT_EQ(random.State(), 0u);
}

TEST(ReadResizeEntries, RowsCheckedFirstThenColumns) {
  struct Case {
    const char* rows;
    const char* cols;
    int newRows, newCols;
    const char* message;
  } cases[] = {
      {"7", "6", 7, 6, nullptr},
      {" 8", "9x", 8, 9, nullptr},
      {"0", "3", 5, 5, "Rows must be >= 1"},
      {"4", "abc", 4, 5, "Cols must be >= 1"},
      {"-3", "2", 5, 5, "Rows must be >= 1"},
  };
  for (const Case& c : cases) {
    // All counts start at 5, so an entry that was not taken over shows as 5. A bad row entry ends
    // the reading before the columns: "0" and "3" leave both at 5. With "4" and "abc" the rows are
    // already taken when the columns are refused. A number is read up to the first character that
    // does not belong to it, so "9x" gives 9.
    ResizeCounts counts{5, 5, 5, 5};
    CollectedMessages messages;
    ReadResizeEntries(c.rows, c.cols, counts, messages);
    EXPECT_EQ(counts.newRows, c.newRows) << c.rows;
    EXPECT_EQ(counts.newCols, c.newCols) << c.cols;
    EXPECT_EQ(messages.texts.size(), c.message ? 1u : 0u);
    if (c.message && !messages.texts.empty()) {
      EXPECT_EQ(messages.texts[0], c.message);
    }
  }
}

TEST(TransformMatrix, SwapsCellsAndTwiceGivesTheGridBack) {
  StringGrid grid(3, 2);
  grid.SetRow(0, {"corner", "a", "b"});
  grid.SetRow(1, {"x", "1", "2"});
  grid.FixedRows = 1;
  const StringGrid original = grid;
  TransformMatrix(grid);
  ASSERT_EQ(grid.ColCount(), 2);
  ASSERT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(grid.Row(0), (std::vector<std::string>{"corner", "x"}));
  EXPECT_EQ(grid.Row(2), (std::vector<std::string>{"b", "2"}));
  // The number of fixed rows stays as it was, although rows and columns have changed places.
  EXPECT_EQ(grid.FixedRows, 1);
  TransformMatrix(grid);
  EXPECT_EQ(grid, original);
}

TEST(MoveGrid, ColumnsAndRowsShiftAroundTheMovedOne) {
  StringGrid grid(3, 3);
  grid.SetRow(0, {"a", "b", "c"});
  grid.SetRow(1, {"d", "e", "f"});
  grid.SetRow(2, {"g", "h", "i"});
  MoveGridColumn(grid, 0, 2);
  EXPECT_EQ(grid.Row(1), (std::vector<std::string>{"e", "f", "d"}));
  // This works on the result of the column move, where the last row reads h, i, g; the other rows
  // shift down by one.
  MoveGridRow(grid, 2, 0);
  EXPECT_EQ(grid.Row(0), (std::vector<std::string>{"h", "i", "g"}));
  EXPECT_EQ(grid.Row(1), (std::vector<std::string>{"b", "c", "a"}));
}

TEST(EditorText, PasteGoesToTheEndOnANewLineWithTabsAsBlanks) {
  // A line break is added only when the text does not already end in one, and none is put before
  // the first text. CR LF in the old text becomes LF.
  EXPECT_EQ(AppendPastedText("a b\nc d", "1\t2\n3\t4"), "a b\nc d\n1 2\n3 4");
  EXPECT_EQ(AppendPastedText("a b\r\nc d\r\n", "x"), "a b\nc d\nx");
  EXPECT_EQ(AppendPastedText("", "\tq"), " q");
  // A final line break does not start another line, but an empty line in the middle is kept.
  EXPECT_EQ(TextLines("a\n\nb\n"), (std::vector<std::string>{"a", "", "b"}));
}

TEST(TextToGrid, FirstLineSetsColumnsAndUnreachedCellsKeepTheirText) {
  StringGrid grid = NewMatrix();
  grid.SetCell(5, 2, "old");
  // The first line lost a title: one column less. Line 2 lost a value: the old text stays.
  TextToGrid({"species site1 site2 site3 site4", "species1 1 2 3 4 5", "species2 6 7", "",
              "species4  \t9 1"},
             grid);
  // The first line has five fields, so column 5 and its "old" text are gone, and the sixth field
  // of the next line is dropped.
  EXPECT_EQ(grid.ColCount(), 5);
  EXPECT_EQ(grid.RowCount(), 5);
  EXPECT_EQ(grid.Row(1), (std::vector<std::string>{"species1", "1", "2", "3", "4"}));
  EXPECT_EQ(grid.Row(2), (std::vector<std::string>{"species2", "6", "7", "0", "0"}));
  // An empty line leaves row 3 as it was; two blanks make an empty field; a tab is trimmed.
  EXPECT_EQ(grid.Row(3), (std::vector<std::string>{"species3", "0", "0", "0", "0"}));
  EXPECT_EQ(grid.Row(4), (std::vector<std::string>{"species4", "", "9", "1", "0"}));
  EXPECT_EQ(grid.FixedCols, 1);
}

TEST(TextToGrid, TitlesCannotStayFixedOnASingleColumn) {
  StringGrid grid = NewMatrix();
  TextToGrid({"only", "one"}, grid);
  EXPECT_EQ(grid.ColCount(), 1);
  // The fixed title column is given up when it would be the only column; the title row can stay
  // because there are two rows.
  EXPECT_EQ(grid.FixedCols, 0);
  EXPECT_EQ(grid.FixedRows, 1);
}

TEST(TextToGrid, ATextOfTooManyCellsIsRefusedAndTheGridKept) {
  StringGrid grid = NewMatrix();
  const StringGrid before = grid;
  std::vector<std::string> lines(1001, "x");
  // Each blank separates two fields, so 10000 blanks make 10001 empty ones, and 10001 * 1001 =
  // 10011001 cells.
  lines[0] = std::string(10000, ' '); // 10001 columns x 1001 lines
  EXPECT_FALSE(TextToGrid(lines, grid));
  EXPECT_EQ(grid, before);
}
