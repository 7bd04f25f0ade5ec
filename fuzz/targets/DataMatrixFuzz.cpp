// The data-matrix reader as Open, the batch loader, species files and the text editor use
// it: the first byte picks the reader's options, the rest is the file. A fixed-size reading
// (species files) is also read straight into whole numbers, as the species files' numbers are.
#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/Matrix.h"
#include "core/toolkit/NumberText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace tessaly;

// Callers refuse grids beyond kMaxGridCells before reading; the fuzzer stays far below so
// that every run is quick and the search goes into the cells' contents (the limit itself
// has its own tests).
constexpr long long kFuzzMaxCells = 1 << 16;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0)
    return 0;
  GridReadOptions options;
  options.commaSeparates = (data[0] & 1) != 0;
  options.resize = (data[0] & 2) != 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const GridTextSize size0 = MeasureGridText(bytes, options);
  if (options.resize && size0.Cells() > kFuzzMaxCells)
    return 0; // refused by every caller before a cell is made
  StringGrid grid = options.resize ? StringGrid() : StringGrid(1 + data[0] % 7, 1 + data[0] % 5);
  const StringGrid fixedBefore = grid;
  const GridReadResult read = ReadGridText(bytes, grid, options);
  if (options.resize) {
    // The reader and its measure agree: a file is refused or accepted for the grid it makes.
    if (grid.ColCount() != size0.cols || grid.RowCount() != size0.rows)
      std::abort();
  } else if (grid.ColCount() != fixedBefore.ColCount() ||
             grid.RowCount() != fixedBefore.RowCount()) {
    std::abort();
  }
  // Every line counts, the last one too when no line break ends it.
  if (read.lines != size0.rows || read.lineEnds > read.lines || read.lines - read.lineEnds > 1)
    std::abort();
  if (!options.resize) {
    // The whole numbers take the fields the texts take, line for line.
    Matrix values(grid.ColCount(), grid.RowCount(), -1);
    const GridReadResult numbers = ReadGridIntegers(bytes, values, options);
    if (numbers.lines != read.lines || numbers.lineEnds != read.lineEnds)
      std::abort();
    for (int c = 0; c < grid.ColCount(); ++c)
      for (int r = 0; r < grid.RowCount(); ++r)
        if (values(c, r) != ReadInteger(grid.Cell(c, r)))
          std::abort();
  }
  // What Save writes reads back as the same grid when no cell holds a separator.
  const std::string text = GridToText(grid);
  StringGrid again;
  ReadGridText(text, again);
  bool plain = grid.RowCount() > 0;
  for (int r = 0; plain && r < grid.RowCount(); ++r)
    for (int c = 0; plain && c < grid.ColCount(); ++c)
      for (char ch : grid.Cell(c, r))
        if (ch == ' ' || ch == ',' || ch == '\r' || ch == 26)
          plain = false;
  if (plain && !(again == grid))
    std::abort();
  return 0;
}
