/*
 * Copies blocks of a small grid out as tab-separated text, pastes and clears blocks, and undoes
 * each edit. Cells hold their own "column,row" as text, so a shifted or swapped index shows up in
 * the comparison. Each edit returns a GridUndo, which is handed back with the same grid and must
 * restore it exactly, size included.
 */
#include "core/workspace/GridClipboard.h"

#include <gtest/gtest.h>

using namespace tessaly;

namespace {

StringGrid Numbered(int cols, int rows) {
  StringGrid grid(cols, rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      grid.SetCell(c, r, std::to_string(c) + "," + std::to_string(r));
  return grid;
}

} // namespace

TEST(GridClipboard, RangeTextReadsBackAsItsCells) {
  const StringGrid grid = Numbered(4, 4);
  const std::string text = RangeToTabText(grid, 1, 2, 3, 3);
  EXPECT_EQ(text, "1,2\t2,2\t3,2\n1,3\t2,3\t3,3\n");
  const auto cells = TabTextToCells(text);
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[1], (std::vector<std::string>{"1,3", "2,3", "3,3"}));
  // Spreadsheet text from other systems: CR LF rows, empty cells, no final line break.
  EXPECT_EQ(TabTextToCells("a\t\tb\r\nc"),
            (std::vector<std::vector<std::string>>{{"a", "", "b"}, {"c"}}));
}

TEST(GridClipboard, PasteGrowsTheGridAndUndoTakesItAllBack) {
  StringGrid grid = Numbered(3, 3);
  const StringGrid before = grid;
  // The text parses to rows {x, y}, {z, w} and {"", v}. Placed at column 2, row 1 they reach
  // column 3 and row 3, so the 3 by 3 grid grows to 4 by 4, and the empty first field of the last
  // row makes cell (2, 3) empty.
  const GridUndo undo = PasteCells(grid, 2, 1, TabTextToCells("x\ty\nz\tw\n\tv\n"));
  EXPECT_EQ(grid.ColCount(), 4);
  EXPECT_EQ(grid.RowCount(), 4);
  EXPECT_EQ(grid.Cell(2, 1), "x");
  EXPECT_EQ(grid.Cell(3, 2), "w");
  EXPECT_EQ(grid.Cell(2, 3), "");
  EXPECT_EQ(grid.Cell(0, 0), "0,0");
  EXPECT_TRUE(UndoGridEdit(grid, undo));
  EXPECT_EQ(grid, before);

  const GridUndo edit = EditCell(grid, 1, 1, "typed");
  EXPECT_EQ(grid.Cell(1, 1), "typed");
  StringGrid replaced(5, 5);
  EXPECT_FALSE(UndoGridEdit(replaced, edit)); // the grid was replaced since: nothing undone
  EXPECT_EQ(replaced, StringGrid(5, 5));
  EXPECT_TRUE(UndoGridEdit(grid, edit));
  EXPECT_EQ(grid, before);
}

TEST(GridClipboard, ClearEmptiesTheListedCellsAndUndoBringsThemBack) {
  StringGrid grid = Numbered(3, 3);
  const StringGrid before = grid;
  const GridUndo undo = ClearCells(grid, {{1, 1}, {2, 1}, {5, 5}, {-1, 0}});
  EXPECT_EQ(grid.Cell(1, 1), "");
  EXPECT_EQ(grid.Cell(2, 1), "");
  EXPECT_EQ(grid.Cell(1, 2), "1,2");
  EXPECT_EQ(undo.cells.size(), 2u); // cells outside the grid are left out
  EXPECT_TRUE(UndoGridEdit(grid, undo));
  EXPECT_EQ(grid, before);
}
