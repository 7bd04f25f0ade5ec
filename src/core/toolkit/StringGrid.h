#pragma once
// A rectangular grid of texts addressed as (column, row): the one data structure behind
// every string grid of the program (the main data grid, result grids, scratch grids). A grid
// tells its observers (GridObserver.h) of every change made through its methods, so whatever
// shows it follows by itself.
#include "core/toolkit/GridObserver.h"

#include <cstddef>
#include <string>
#include <vector>

namespace tessaly {

class StringGrid {
public:
  StringGrid() : StringGrid(1, 1) {}
  StringGrid(int colCount, int rowCount) { Resize(colCount, rowCount); }
  // A copy is a grid of its own: it has no observers. Assigning to a grid keeps its observers
  // and tells them the grid was replaced.
  StringGrid(const StringGrid& other);
  StringGrid(StringGrid&& other) noexcept;
  StringGrid& operator=(const StringGrid& other);
  // Not noexcept: it tells the observers, who may allocate.
  // NOLINTNEXTLINE(performance-noexcept-move-constructor)
  StringGrid& operator=(StringGrid&& other);
  ~StringGrid();

  int ColCount() const { return cols_; }
  int RowCount() const { return rows_; }

  // Cells outside the grid read as empty; writes outside it are dropped, as a grid control does.
  // Writing the text a cell already holds is no change.
  const std::string& Cell(int col, int row) const;
  void SetCell(int col, int row, std::string text);
  // Raw access for loops over grids no one shows meanwhile: a write through it is not told.
  std::string& At(int col, int row) { return cells_[Index(col, row)]; }

  // Keeps every existing cell that stays inside the new size; new cells are empty.
  void Resize(int colCount, int rowCount);
  void SetColCount(int colCount) { Resize(colCount, rows_); }
  void SetRowCount(int rowCount) { Resize(cols_, rowCount); }
  // Empties every cell, keeping the size.
  void ClearCells();

  std::vector<std::string> Row(int row) const;
  void SetRow(int row, const std::vector<std::string>& texts);

  // Fixed (non-scrolling) title rows and columns; views honour them. Written directly while a
  // grid is built (views take them up with its next change); SetFixedTitles tells at once.
  int FixedRows = 0;
  int FixedCols = 0;
  void SetFixedTitles(int rows, int cols);

  bool operator==(const StringGrid& other) const {
    return cols_ == other.cols_ && rows_ == other.rows_ && cells_ == other.cells_;
  }

  // Observers are told of every change until they stop observing or the grid goes. Observing
  // changes nothing in the grid, so a grid shown read-only is observed through a const one.
  void AddObserver(GridObserver* observer) const;
  void RemoveObserver(GridObserver* observer) const;

private:
  std::size_t Index(int col, int row) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) +
           static_cast<std::size_t>(col);
  }
  bool Inside(int col, int row) const { return col >= 0 && row >= 0 && col < cols_ && row < rows_; }
  void Changing(const GridChange& change) const;
  void Changed(const GridChange& change) const;
  // Becomes a grid of this size, fixed titles and cells.
  void Take(int cols, int rows, int fixedRows, int fixedCols, std::vector<std::string> cells);
  // Moves the cells out, leaving an empty grid (its observers told).
  void GiveCells(std::vector<std::string>& into);

  int cols_ = 0;
  int rows_ = 0;
  std::vector<std::string> cells_;
  mutable std::vector<GridObserver*> observers_;
};

} // namespace tessaly
