#pragma once
// A rectangular grid of texts addressed as (column, row): the one data structure behind
// every string grid of the program (the main data grid, result grids, scratch grids).
#include <cstddef>
#include <string>
#include <vector>

namespace tessaly {

class StringGrid {
public:
  StringGrid() : StringGrid(1, 1) {}
  StringGrid(int colCount, int rowCount) { Resize(colCount, rowCount); }

  int ColCount() const { return cols_; }
  int RowCount() const { return rows_; }

  // Cells outside the grid read as empty; writes outside it are dropped, as a grid control does.
  const std::string& Cell(int col, int row) const;
  void SetCell(int col, int row, std::string text);
  std::string& At(int col, int row) { return cells_[Index(col, row)]; }

  // Keeps every existing cell that stays inside the new size; new cells are empty.
  void Resize(int colCount, int rowCount);
  void SetColCount(int colCount) { Resize(colCount, rows_); }
  void SetRowCount(int rowCount) { Resize(cols_, rowCount); }
  // Empties every cell, keeping the size.
  void ClearCells();

  std::vector<std::string> Row(int row) const;
  void SetRow(int row, const std::vector<std::string>& texts);

  // Fixed (non-scrolling) title rows and columns; views honour them.
  int FixedRows = 0;
  int FixedCols = 0;

  bool operator==(const StringGrid& other) const {
    return cols_ == other.cols_ && rows_ == other.rows_ && cells_ == other.cells_;
  }

private:
  std::size_t Index(int col, int row) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) +
           static_cast<std::size_t>(col);
  }
  bool Inside(int col, int row) const { return col >= 0 && row >= 0 && col < cols_ && row < rows_; }

  int cols_ = 0;
  int rows_ = 0;
  std::vector<std::string> cells_;
};

} // namespace tessaly
