/*
 * Turns cell ranges into tab-separated text and back, and makes grid edits that can be taken back.
 * Each editing function notes the grid's size, saves a cell's old text just before overwriting it,
 * and returns that record to the caller, who keeps it for UndoGridEdit. The undo writes the saved
 * texts in reverse, then restores the size.
 */
#include "core/workspace/GridClipboard.h"

#include "core/workspace/MatrixEditing.h"
#include "core/workspace/Workspace.h"

#include <algorithm>

namespace tessaly {

std::string RangeToTabText(const StringGrid& grid, int left, int top, int right, int bottom) {
  std::string text;
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) {
      if (c > left)
        text.push_back('\t');
      text += grid.Cell(c, r);
    }
    text.push_back('\n');
  }
  return text;
}

std::vector<std::vector<std::string>> TabTextToCells(std::string_view text) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : TextLines(text)) {
    // A row starts with one empty cell, so an empty line still gives a cell and "a" followed by a
    // tab gives two, the second empty.
    std::vector<std::string> cells(1);
    for (char c : line) {
      if (c == '\t')
        cells.emplace_back();
      else
        cells.back().push_back(c);
    }
    rows.push_back(std::move(cells));
  }
  return rows;
}

namespace {

// Both sizes start equal, so an edit that returns early yields a record whose Empty() is true.
GridUndo StartUndo(const StringGrid& grid) {
  GridUndo undo;
  undo.colsBefore = undo.colsAfter = grid.ColCount();
  undo.rowsBefore = undo.rowsAfter = grid.RowCount();
  return undo;
}

} // namespace

GridUndo EditCell(StringGrid& grid, int col, int row, std::string text) {
  GridUndo undo = StartUndo(grid);
  if (col < 0 || row < 0 || col >= grid.ColCount() || row >= grid.RowCount())
    return undo;
  undo.cells.push_back({col, row, grid.Cell(col, row)});
  grid.SetCell(col, row, std::move(text));
  return undo;
}

GridUndo PasteCells(StringGrid& grid, int col, int row,
                    const std::vector<std::vector<std::string>>& cells) {
  GridUndo undo = StartUndo(grid);
  if (cells.empty() || col < 0 || row < 0)
    return undo;
  std::size_t widest = 0;
  for (const auto& line : cells)
    widest = std::max(widest, line.size());
  // The longest line decides the growth: pasting 4 cells at column 2 of a 3-column grid gives
  // max(3, 2 + 4) = 6 columns. The wide type keeps the sums and the product below from wrapping.
  long long cols = std::max<long long>(grid.ColCount(), col + static_cast<long long>(widest));
  long long rows = std::max<long long>(grid.RowCount(), row + static_cast<long long>(cells.size()));
  // Past the limit neither dimension grows, and the loops below drop what falls outside.
  if (cols * rows > kMaxGridCells) {
    cols = grid.ColCount();
    rows = grid.RowCount();
  }
  grid.Resize(static_cast<int>(cols), static_cast<int>(rows));
  undo.colsAfter = grid.ColCount();
  undo.rowsAfter = grid.RowCount();
  for (std::size_t r = 0; r < cells.size(); ++r) {
    const int gridRow = row + static_cast<int>(r);
    if (gridRow >= grid.RowCount())
      break;
    for (std::size_t c = 0; c < cells[r].size(); ++c) {
      const int gridCol = col + static_cast<int>(c);
      if (gridCol >= grid.ColCount())
        break;
      undo.cells.push_back({gridCol, gridRow, grid.Cell(gridCol, gridRow)});
      grid.SetCell(gridCol, gridRow, cells[r][c]);
    }
  }
  return undo;
}

GridUndo ClearCells(StringGrid& grid, const std::vector<std::pair<int, int>>& cells) {
  GridUndo undo = StartUndo(grid);
  for (const auto& [col, row] : cells) {
    if (col < 0 || row < 0 || col >= grid.ColCount() || row >= grid.RowCount())
      continue;
    undo.cells.push_back({col, row, grid.Cell(col, row)});
    grid.SetCell(col, row, std::string());
  }
  return undo;
}

bool UndoGridEdit(StringGrid& grid, const GridUndo& undo) {
  if (grid.ColCount() != undo.colsAfter || grid.RowCount() != undo.rowsAfter)
    return false;
  // A cell listed twice is recorded twice, and only its first record holds the original text, so
  // that one must be written last.
  for (auto it = undo.cells.rbegin(); it != undo.cells.rend(); ++it)
    grid.SetCell(it->col, it->row, it->text);
  // Shrinking comes last because saved cells may lie in the part the edit added.
  grid.Resize(undo.colsBefore, undo.rowsBefore);
  return true;
}

} // namespace tessaly
