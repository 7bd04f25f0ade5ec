/*
 * Keeps the cells in one row-major vector and brackets a change with two calls to the observers,
 * Changing before it and Changed after it, both carrying the same GridChange. Assignment replaces
 * the whole content through Take, and a moved-from grid gives up its cells through GiveCells, so
 * source and target each tell their own observers. The observer list stays with the grid object:
 * neither copying nor moving carries it over.
 */
#include "core/toolkit/StringGrid.h"

#include <algorithm>
#include <utility>

namespace tessaly {

namespace {
// Cell returns a reference, so a read outside the grid needs a text that outlives the call.
const std::string kEmpty;

// Both corners are inclusive: SetCell passes the same cell twice, ClearCells passes cols_ - 1 and
// rows_ - 1. The kind keeps its default.
GridChange CellsChange(int col0, int row0, int col1, int row1) {
  GridChange change;
  change.col0 = col0;
  change.row0 = row0;
  change.col1 = col1;
  change.row1 = row1;
  return change;
}

// The size is the one the grid will have after the change, so observers can learn it in Changing
// while the grid still has the old one.
GridChange ShapeChange(GridChange::Kind kind, int cols, int rows) {
  GridChange change;
  change.kind = kind;
  change.cols = cols;
  change.rows = rows;
  return change;
}
} // namespace

StringGrid::StringGrid(const StringGrid& other)
    : FixedRows(other.FixedRows), FixedCols(other.FixedCols), cols_(other.cols_),
      rows_(other.rows_), cells_(other.cells_) {}

StringGrid::StringGrid(StringGrid&& other) noexcept
    : FixedRows(other.FixedRows), FixedCols(other.FixedCols), cols_(other.cols_),
      rows_(other.rows_) {
  // The size was copied in the initialiser list because GiveCells sets it to 0 in the source.
  other.GiveCells(cells_);
}

void StringGrid::GiveCells(std::vector<std::string>& into) {
  // The moved-from grid stays a valid empty grid, and whoever shows it is told so.
  const GridChange change = ShapeChange(GridChange::Kind::Replace, 0, 0);
  // Decided before the size is zeroed; a grid that is already 0 by 0 loses nothing and tells
  // nothing.
  const bool tell = !observers_.empty() && (cols_ > 0 || rows_ > 0);
  if (tell)
    Changing(change);
  into = std::move(cells_);
  cols_ = 0;
  rows_ = 0;
  // A moved-from vector is only promised to be in some valid state, so it is emptied explicitly to
  // match the size 0 by 0.
  cells_.clear();
  if (tell)
    Changed(change);
}

StringGrid& StringGrid::operator=(const StringGrid& other) {
  if (this != &other)
    Take(other.cols_, other.rows_, other.FixedRows, other.FixedCols, other.cells_);
  return *this;
}

// NOLINTNEXTLINE(performance-noexcept-move-constructor): it tells the observers
StringGrid& StringGrid::operator=(StringGrid&& other) {
  if (this != &other) {
    // Read first, since GiveCells zeroes the source's size.
    const int cols = other.cols_, rows = other.rows_;
    std::vector<std::string> cells;
    other.GiveCells(cells);
    Take(cols, rows, other.FixedRows, other.FixedCols, std::move(cells));
  }
  return *this;
}

// The cells arrive by value, so the source is no longer needed once observers run. The full
// comparison is made only when there are observers to tell.
void StringGrid::Take(int cols, int rows, int fixedRows, int fixedCols,
                      std::vector<std::string> cells) {
  // Nothing to tell when the grid gets what it already holds.
  const bool tell = !observers_.empty() && !(cols_ == cols && rows_ == rows && cells_ == cells &&
                                             FixedRows == fixedRows && FixedCols == fixedCols);
  const GridChange change = ShapeChange(GridChange::Kind::Replace, cols, rows);
  if (tell)
    Changing(change);
  cols_ = cols;
  rows_ = rows;
  cells_ = std::move(cells);
  FixedRows = fixedRows;
  FixedCols = fixedCols;
  if (tell)
    Changed(change);
}

StringGrid::~StringGrid() {
  // A copy of the list: an observer may stop observing while it is told.
  const std::vector<GridObserver*> observers = observers_;
  // Members are destroyed after this body, so the grid can still be read during the call.
  for (GridObserver* observer : observers)
    observer->GridDestroyed(*this);
}

// Null and an observer already listed are ignored, so one observer is not told twice of a change.
void StringGrid::AddObserver(GridObserver* observer) const {
  if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
    observers_.push_back(observer);
}

void StringGrid::RemoveObserver(GridObserver* observer) const {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void StringGrid::Changing(const GridChange& change) const {
  // By index, because an observer added during the call may reallocate the list, which would
  // invalidate iterators.
  for (std::size_t i = 0; i < observers_.size(); ++i)
    observers_[i]->GridChanging(*this, change);
}

void StringGrid::Changed(const GridChange& change) const {
  for (std::size_t i = 0; i < observers_.size(); ++i)
    observers_[i]->GridChanged(*this, change);
}

const std::string& StringGrid::Cell(int col, int row) const {
  return Inside(col, row) ? cells_[Index(col, row)] : kEmpty;
}

void StringGrid::SetCell(int col, int row, std::string text) {
  if (!Inside(col, row))
    return;
  // With no one to tell, the text is written without comparing it first.
  if (observers_.empty()) {
    cells_[Index(col, row)] = std::move(text);
    return;
  }
  if (cells_[Index(col, row)] == text)
    return;
  const GridChange change = CellsChange(col, row, col, row);
  // This call may also resize the grid, so the position is checked and computed again afterwards.
  Changing(change);
  // An observer may have written the cell meanwhile (a view taking what is being typed);
  // the text written here comes last.
  if (Inside(col, row))
    cells_[Index(col, row)] = std::move(text);
  Changed(change);
}

void StringGrid::Resize(int colCount, int rowCount) {
  // Negative counts become 0 before the comparison, so Resize(-1, -1) on an empty grid is no
  // change.
  colCount = std::max(colCount, 0);
  rowCount = std::max(rowCount, 0);
  if (colCount == cols_ && rowCount == rows_)
    return;
  const GridChange change = ShapeChange(GridChange::Kind::Resize, colCount, rowCount);
  Changing(change);
  // Rows lie one after another, so with the column count unchanged each kept cell keeps its index
  // and only the end of the vector grows or shrinks.
  if (colCount == cols_) {
    cells_.resize(static_cast<std::size_t>(colCount) * static_cast<std::size_t>(rowCount));
    rows_ = rowCount;
  } else {
    std::vector<std::string> cells(static_cast<std::size_t>(colCount) *
                                   static_cast<std::size_t>(rowCount));
    const int keepCols = std::min(cols_, colCount);
    const int keepRows = std::min(rows_, rowCount);
    // Going from 3 to 2 columns, cell (1, 1) moves from index 1 * 3 + 1 = 4 to 1 * 2 + 1 = 3.
    // Index still needs the old cols_ here, so the new size is stored only after the loop.
    for (int r = 0; r < keepRows; ++r)
      for (int c = 0; c < keepCols; ++c)
        cells[static_cast<std::size_t>(r) * colCount + c] = std::move(cells_[Index(c, r)]);
    cells_ = std::move(cells);
    cols_ = colCount;
    rows_ = rowCount;
  }
  Changed(change);
}

void StringGrid::ClearCells() {
  const GridChange change = CellsChange(0, 0, cols_ - 1, rows_ - 1);
  if (!observers_.empty())
    Changing(change);
  for (auto& cell : cells_)
    cell.clear();
  if (!observers_.empty())
    Changed(change);
}

// Takes rows before columns, unlike the cell methods. Observers are told even when both numbers
// stay the same.
void StringGrid::SetFixedTitles(int rows, int cols) {
  const GridChange change = ShapeChange(GridChange::Kind::Titles, cols_, rows_);
  Changing(change);
  FixedRows = rows;
  FixedCols = cols;
  Changed(change);
}

std::vector<std::string> StringGrid::Row(int row) const {
  std::vector<std::string> texts;
  texts.reserve(static_cast<std::size_t>(cols_));
  // Reading through Cell makes a row outside the grid come back as cols_ empty texts.
  for (int c = 0; c < cols_; ++c)
    texts.push_back(Cell(c, row));
  return texts;
}

void StringGrid::SetRow(int row, const std::vector<std::string>& texts) {
  // Surplus texts are dropped and cells beyond the last text keep theirs. Observers hear of each
  // changed cell separately.
  for (int c = 0; c < cols_ && c < static_cast<int>(texts.size()); ++c)
    SetCell(c, row, texts[static_cast<std::size_t>(c)]);
}

} // namespace tessaly
