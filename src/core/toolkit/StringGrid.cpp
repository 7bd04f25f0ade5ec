/*
 * Keeps the cells row by row in one flat vector, so cell (c, r) sits at r * cols_ + c. Row and
 * SetRow go through Cell and SetCell, which check the bounds before they index. Resize alone
 * changes the dimensions here and keeps the vector's length at columns times rows.
 */
#include "core/toolkit/StringGrid.h"

#include <algorithm>

namespace tessaly {

namespace {
// Cell returns a reference, so a read outside the grid needs a text that outlives the call.
const std::string kEmpty;
}

const std::string& StringGrid::Cell(int col, int row) const {
  return Inside(col, row) ? cells_[Index(col, row)] : kEmpty;
}

void StringGrid::SetCell(int col, int row, std::string text) {
  if (Inside(col, row))
    cells_[Index(col, row)] = std::move(text);
}

void StringGrid::Resize(int colCount, int rowCount) {
  colCount = std::max(colCount, 0);
  rowCount = std::max(rowCount, 0);
  // With the width unchanged no index shifts, so growing or cutting the vector's end is enough.
  if (colCount == cols_) {
    cells_.resize(static_cast<std::size_t>(colCount) * static_cast<std::size_t>(rowCount));
    rows_ = rowCount;
    return;
  }
  std::vector<std::string> cells(static_cast<std::size_t>(colCount) *
                                 static_cast<std::size_t>(rowCount));
  const int keepCols = std::min(cols_, colCount);
  const int keepRows = std::min(rows_, rowCount);
  // A new width shifts indices: cell (1, 2) goes from 7 in a 3-column grid to 11 in a 5-column
  // one. Index still uses the old cols_, which is why the members change last.
  for (int r = 0; r < keepRows; ++r)
    for (int c = 0; c < keepCols; ++c)
      cells[static_cast<std::size_t>(r) * colCount + c] = std::move(cells_[Index(c, r)]);
  cells_ = std::move(cells);
  cols_ = colCount;
  rows_ = rowCount;
}

void StringGrid::ClearCells() {
  for (auto& cell : cells_)
    cell.clear();
}

std::vector<std::string> StringGrid::Row(int row) const {
  std::vector<std::string> texts;
  texts.reserve(static_cast<std::size_t>(cols_));
  for (int c = 0; c < cols_; ++c)
    texts.push_back(Cell(c, row));
  return texts;
}

void StringGrid::SetRow(int row, const std::vector<std::string>& texts) {
  for (int c = 0; c < cols_ && c < static_cast<int>(texts.size()); ++c)
    SetCell(c, row, texts[static_cast<std::size_t>(c)]);
}

} // namespace tessaly
