/*
 * Reads blank-separated grid files and converts between a grid and a list of its cells. The
 * readers fill InGrid and MapGrid, and the conversions rebuild OutGrid from them. A map must be
 * read after the input, because it takes the input's size at that moment. Both list-to-grid
 * conversions start from zeros made by PrepareOutputGrid and let ListPlacement decide whether the
 * result counts; both grid-to-list conversions collect cells with ListCells and write them with
 * FillList.
 */
#include "core/convert/GridConversions.h"

#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/NumberText.h"

#include <charconv>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace tessaly {

namespace {

// Grids the user asks for are filled with "0" cell by cell and shown in a table; beyond
// this many cells the counts are surely mistyped, and honouring them would exhaust memory.
constexpr std::int64_t kMaxOutputCells = std::int64_t{1} << 24;

bool PrepareOutputGrid(StringGrid& out, std::int32_t rows, std::int32_t cols, Messages& messages) {
  // The product is taken in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass. 4096 x
  // 4096 is exactly the limit and is accepted.
  if (rows < 1 || cols < 1 || std::int64_t{rows} * cols > kMaxOutputCells) {
    messages.Show("Col and row error!");
    return false;
  }
  // Filled aside, so that a grid on show is replaced once, not told of every cell.
  StringGrid filled(cols, rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      filled.At(c, r) = "0";
  out = std::move(filled);
  return true;
}

// One listed cell of the grid-to-list conversions.
struct ListedCell {
  // Column and row count from 0 here and are raised by one when FillList writes them; number
  // already counts from 1.
  int col;
  int row;
  std::int64_t number;
  std::string text;
};

std::vector<ListedCell> ListCells(const ConversionGrids& grids) {
  static const std::string kZero = "0";
  const StringGrid& in = grids.InGrid;
  std::vector<ListedCell> cells;
  std::int64_t number = 0;
  for (int r = 0; r < in.RowCount(); ++r) {
    for (int c = 0; c < in.ColCount(); ++c) {
      // The number advances for unlisted cells too, so it stays a position in the grid. With 5
      // columns, the cell at c = 2, r = 1 is number 8, which TwoColumnsToGrid maps back to the
      // same place.
      ++number;
      const std::string& text = in.Cell(c, r);
      // A positive cell keeps its text as typed, while a zero is listed as plain "0" however it
      // was written. The map test compares strings, so "1" selects a zero cell, but "0", "-1" and
      // an empty text do not.
      const double x = LeadingRealSaturating(text);
      if (x > 0)
        cells.push_back({c, r, number, text});
      else if (x == 0 && grids.MapGrid.Cell(c, r) > kZero)
        cells.push_back({c, r, number, kZero});
    }
  }
  return cells;
}

void FillList(StringGrid& out, const std::vector<std::string>& titles,
              const std::vector<ListedCell>& cells, bool withColumnAndRow) {
  // The titles set the number of columns, so they must match the fields written per row: three
  // with withColumnAndRow, two without.
  out = StringGrid(static_cast<int>(titles.size()), 1 + static_cast<int>(cells.size()));
  out.SetRow(0, titles);
  int row = 1;
  for (const ListedCell& cell : cells) {
    if (withColumnAndRow)
      out.SetRow(row, {std::to_string(cell.col + 1), std::to_string(cell.row + 1), cell.text});
    else
      out.SetRow(row, {std::to_string(cell.number), cell.text});
    ++row;
  }
  // With no cells listed, the title row is the only row and is left unfixed.
  out.FixedRows = cells.empty() ? 0 : 1;
  out.FixedCols = 0;
}

} // namespace

ConversionReadResult ReadConversionGrid(const std::filesystem::path& path, StringGrid& grid,
                                        Messages& messages) {
  GridReadOptions options;
  options.commaSeparates = false;
  std::string bytes, error;
  const FileReadStatus status = ReadGridFileBytes(path, bytes, options, kMaxGridCells, &error);
  if (status != FileReadStatus::Ok) {
    messages.ShowAbout(path.string(), ReadFailureMessage(status, error));
    return status == FileReadStatus::Missing ? ConversionReadResult::Missing
                                             : ConversionReadResult::ReadError;
  }
  // From here on the old grid is gone, even if the counts below are refused. That is why the
  // callers set the fixed rows again after BadCounts as well as after Read.
  ReadGridText(bytes, grid, options);
  if (grid.RowCount() < 2 || grid.ColCount() < 2) {
    messages.ShowAbout(path.string(), "Row and Column counts incorrect.");
    return ConversionReadResult::BadCounts;
  }
  return ConversionReadResult::Read;
}

namespace {
// A title row needs a row below it; a grid of one row or none keeps no fixed row.
void FixTitleRow(StringGrid& grid) {
  grid.FixedRows = grid.RowCount() >= 2 ? 1 : 0;
  grid.FixedCols = 0;
}
// Whether a list conversion placed anything: a list whose rows all lie beyond the grid (x and
// y coordinates read as cell numbers) would otherwise give a grid of zeros as its result.
class ListPlacement {
public:
  void Offer(const std::string& firstCell) { offered_ = offered_ || !firstCell.empty(); }
  void Placed() { placed_ = true; }
  bool Check(std::int32_t rows, std::int32_t cols, Messages& messages) const {
    // A list whose first cells are all empty offered nothing, so it passes and the grid of zeros
    // is its result. Only a list that offered something and placed none of it fails.
    if (!offered_ || placed_)
      return true;
    messages.Show(NothingPlacedMessage(rows, cols));
    return false;
  }

private:
  bool offered_ = false;
  bool placed_ = false;
};

} // namespace

std::string NothingPlacedMessage(std::int32_t rows, std::int32_t cols) {
  return "No row of the list lies on the grid of " + std::to_string(rows) + " rows and " +
         std::to_string(cols) + " columns.";
}

ConversionReadResult OpenInputMatrix(const std::filesystem::path& path, ConversionGrids& grids,
                                     Messages& messages) {
  const ConversionReadResult result = ReadConversionGrid(path, grids.InGrid, messages);
  if (result == ConversionReadResult::Read || result == ConversionReadResult::BadCounts)
    FixTitleRow(grids.InGrid);
  return result;
}

void ClearMapFile(StringGrid& mapGrid) {
  // Zeros are written before the resize, so cells that survive the cut select nothing.
  for (int r = 0; r < mapGrid.RowCount(); ++r)
    for (int c = 0; c < mapGrid.ColCount(); ++c)
      mapGrid.SetCell(c, r, "0");
  mapGrid.Resize(2, 2);
}

ConversionReadResult ReadMapFile(const std::filesystem::path& path, ConversionGrids& grids,
                                 Messages& messages) {
  const ConversionReadResult result = ReadConversionGrid(path, grids.MapGrid, messages);
  // A map refused for its counts keeps its own size. An accepted one is fitted to the present
  // InGrid, and opening another input later does not refit it.
  if (result == ConversionReadResult::Read)
    grids.MapGrid.Resize(grids.InGrid.ColCount(), grids.InGrid.RowCount());
  if (result == ConversionReadResult::Read || result == ConversionReadResult::BadCounts)
    FixTitleRow(grids.MapGrid);
  return result;
}

bool TwoColumnsToGrid(ConversionGrids& grids, std::int32_t rows, std::int32_t cols,
                      Messages& messages) {
  // This check must come first: it guarantees at least one column, and the placement below divides
  // by cols.
  if (!PrepareOutputGrid(grids.OutGrid, rows, cols, messages))
    return false;
  const StringGrid& in = grids.InGrid;
  const std::int64_t cells = std::int64_t{rows} * cols;
  ListPlacement placement;
  for (int r = 1; r < in.RowCount(); ++r) {
    placement.Offer(in.Cell(0, r));
    const std::int64_t v = ReadInteger(in.Cell(0, r));
    if (v < 1 || v > cells)
      continue;
    // On a grid of 7 rows and 5 columns, number 8 gives column index 7 % 5 = 2 and row index 7 / 5
    // = 1; number 35 gives 4 and 6, the last cell.
    grids.OutGrid.SetCell(static_cast<int>((v - 1) % cols), static_cast<int>((v - 1) / cols),
                          in.Cell(1, r));
    placement.Placed();
  }
  // The map is resized even when the check below fails; ThreeColumnsToGrid leaves it alone.
  grids.MapGrid.Resize(in.ColCount(), in.RowCount());
  return placement.Check(rows, cols, messages);
}

bool ThreeColumnsToGrid(ConversionGrids& grids, std::int32_t rows, std::int32_t cols,
                        Messages& messages) {
  if (!PrepareOutputGrid(grids.OutGrid, rows, cols, messages))
    return false;
  const StringGrid& in = grids.InGrid;
  ListPlacement placement;
  for (int r = 1; r < in.RowCount(); ++r) {
    placement.Offer(in.Cell(0, r));
    // Widening before the subtraction keeps the smallest 32-bit value from overflowing.
    const std::int64_t c = std::int64_t{ReadInteger(in.Cell(0, r))} - 1;
    const std::int64_t k = std::int64_t{ReadInteger(in.Cell(1, r))} - 1;
    // Returning here bypasses the placement check, so a bad number shows one message and not two.
    if (c < 0 || k < 0) {
      messages.Show("Col and row error!");
      return false;
    }
    // With 7 rows and 5 columns, column 5 and row 7 fill the last cell, while column 6 is skipped
    // without a message.
    if (c < cols && k < rows) {
      grids.OutGrid.SetCell(static_cast<int>(c), static_cast<int>(k), in.Cell(2, r));
      placement.Placed();
    }
  }
  return placement.Check(rows, cols, messages);
}

void GridToTwoColumns(ConversionGrids& grids) {
  FillList(grids.OutGrid, {"cell", "value"}, ListCells(grids), false);
}

// The cells are collected as copies before FillList replaces OutGrid, and the flag true goes with
// the three titles.
void GridToThreeColumns(ConversionGrids& grids) {
  FillList(grids.OutGrid, {"column", "row", "value"}, ListCells(grids), true);
}

} // namespace tessaly
