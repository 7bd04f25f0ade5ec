#pragma once
// Cell ranges as spreadsheets exchange them through the clipboard (cells separated by tabs,
// rows by line breaks), pasting them into a grid, and undoing the last edit of the grid.
#include "core/toolkit/StringGrid.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessaly {

// The cells of columns left..right and rows top..bottom (inclusive), a tab between two cells
// of a row and every row ended by a line feed.
std::string RangeToTabText(const StringGrid& grid, int left, int top, int right, int bottom);

// Tab-separated text as rows of cells: lines split at line feeds (a carriage return before
// one is dropped, so CR LF text from other systems reads the same), cells at tabs. A final
// line break opens no further row.
std::vector<std::vector<std::string>> TabTextToCells(std::string_view text);

// What one edit changed, enough to take it back: the grid's size before and after, and the
// previous text of every cell it overwrote.
struct GridUndo {
  struct Cell {
    int col = 0;
    int row = 0;
    std::string text;
  };
  int colsBefore = 0;
  int rowsBefore = 0;
  int colsAfter = 0;
  int rowsAfter = 0;
  std::vector<Cell> cells;
  bool Empty() const { return cells.empty() && colsBefore == colsAfter && rowsBefore == rowsAfter; }
};

// Writes `text` into one cell; the undo record of that edit.
GridUndo EditCell(StringGrid& grid, int col, int row, std::string text);

// Writes the rows of cells with their first cell at (col, row), growing the grid where they
// reach beyond it (up to kMaxGridCells cells; beyond that the cells outside are dropped).
GridUndo PasteCells(StringGrid& grid, int col, int row,
                    const std::vector<std::vector<std::string>>& cells);

// Empties the listed cells (column, row); cells outside the grid are left out. The undo
// record of that edit.
GridUndo ClearCells(StringGrid& grid, const std::vector<std::pair<int, int>>& cells);

// Takes an edit back. False, with the grid untouched, when the grid no longer has the size
// the edit left it with (it was replaced or resized since).
bool UndoGridEdit(StringGrid& grid, const GridUndo& undo);

} // namespace tessaly
