/*
 * Fills and measures columns of text held as one character buffer with 32-bit end offsets. Start
 * empties the store and reserves room, after which a caller appends row by row and ends each row.
 * Assign instead fills column by column and sets the row count itself at the end.
 */
#include "core/stats/PackedColumns.h"

#include <limits>
#include <stdexcept>

namespace tessaly {

void PackedColumns::Clear() {
  columns_.clear();
  rows_ = 0;
}

void PackedColumns::Start(int columns, int expectedRows, std::size_t expectedBytes) {
  Clear();
  columns_.resize(std::size_t(columns > 0 ? columns : 0));
  for (Column& c : columns_) {
    c.ends.reserve(std::size_t(expectedRows > 0 ? expectedRows : 0));
    c.chars.reserve(expectedBytes);
  }
}

// Spare room up to a quarter of the text is left, sparing a reallocation: 100 bytes in a 125-byte
// buffer stay put, in 126 they are shrunk.
void PackedColumns::ShrinkToFit() {
  for (Column& c : columns_)
    if (c.chars.capacity() > c.chars.size() + c.chars.size() / 4)
      c.chars.shrink_to_fit();
}

void PackedColumns::Assign(const StringGrid& grid) {
  const int columns = std::max(grid.ColCount() - 1, 0);
  const int rows = std::max(grid.RowCount() - 1, 0);
  Start(columns, rows);
  for (int c = 1; c <= columns; ++c) {
    Column& column = columns_[std::size_t(c - 1)];
    std::size_t bytes = 0;
    for (int r = 1; r <= rows; ++r)
      bytes += grid.Cell(c, r).size();
    if (bytes > std::numeric_limits<std::uint32_t>::max())
      throw std::length_error("A column of the data grid holds more than 4 GB of text.");
    column.chars.reserve(bytes);
    for (int r = 1; r <= rows; ++r)
      Append(c, grid.Cell(c, r));
  }
  rows_ = rows;
}

std::size_t PackedColumns::Bytes() const {
  std::size_t bytes = 0;
  for (const Column& c : columns_)
    bytes += c.chars.capacity() + c.ends.capacity() * sizeof(std::uint32_t);
  return bytes;
}

} // namespace tessaly
