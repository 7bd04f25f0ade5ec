#pragma once
// The data cells of the statistics package's variables: each column's texts end to end in
// one buffer with their end offsets, so a million rows by ten variables cost about the file's
// own bytes and no text object per cell. The texts stay as written, because a missing-value
// code matches a text and the precise fit reads every digit a text holds.
#include "core/toolkit/StringGrid.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

class PackedColumns {
public:
  int ColumnCount() const { return int(columns_.size()); }
  int RowCount() const { return rows_; }

  // Column 1 .. ColumnCount, row 1 .. RowCount.
  bool Holds(int column, int row) const {
    return column >= 1 && column <= ColumnCount() && row >= 1 && row <= rows_;
  }
  std::string_view Cell(int column, int row) const {
    const Column& c = columns_[std::size_t(column - 1)];
    const std::uint32_t begin = row == 1 ? 0 : c.ends[std::size_t(row - 2)];
    return std::string_view(c.chars).substr(begin, c.ends[std::size_t(row - 1)] - begin);
  }

  void Clear();
  // Columns 1 .. ColCount - 1 and rows 1 .. RowCount - 1 of a grid (row 0 and column 0, the
  // names and the row labels, are not data).
  void Assign(const StringGrid& grid);

  // Building row by row: `columns` columns, then each row's texts in column order; room is
  // made for `expectedRows` rows of `expectedBytes` bytes of text per column.
  void Start(int columns, int expectedRows, std::size_t expectedBytes = 0);
  void Append(int column, std::string_view text) {
    Column& c = columns_[std::size_t(column - 1)];
    c.chars.append(text);
    c.ends.push_back(std::uint32_t(c.chars.size()));
  }
  void EndRow() { ++rows_; }
  // Gives back room a column's texts were given and did not take.
  void ShrinkToFit();

  // Bytes held (texts and offsets).
  std::size_t Bytes() const;

private:
  struct Column {
    std::string chars;
    std::vector<std::uint32_t> ends;
  };
  std::vector<Column> columns_;
  int rows_ = 0;
};

} // namespace tessaly
