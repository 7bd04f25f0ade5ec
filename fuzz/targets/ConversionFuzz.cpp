// The conversion utility's input: a blank-separated grid (refused beyond the cell limit as
// the reader refuses it), then every conversion on it with small output sizes taken from
// the input.
#include "core/convert/GridConversions.h"
#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/NumberText.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace tessaly;

// Callers refuse grids beyond kMaxGridCells before reading; the fuzzer stays far below so
// that every run is quick and the search goes into the cells' contents (the limit itself
// has its own tests).
constexpr long long kFuzzMaxCells = 1 << 16;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2)
    return 0;
  // Rows and columns as a user types them, kept small so that a run stays quick; the
  // refusal of huge counts has its own tests.
  const std::int32_t rows = static_cast<std::int8_t>(data[0]) % 40;
  const std::int32_t cols = static_cast<std::int8_t>(data[1]) % 40;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
  GridReadOptions options;
  options.commaSeparates = false;
  if (MeasureGridText(bytes, options).Cells() > kFuzzMaxCells)
    return 0;
  ConversionGrids grids;
  ReadGridText(bytes, grids.InGrid, options);
  grids.MapGrid = grids.InGrid; // a map file of the same text
  SilentMessages messages;
  ConversionGrids two = grids;
  TwoColumnsToGrid(two, rows, cols, messages);
  ConversionGrids three = grids;
  ThreeColumnsToGrid(three, rows, cols, messages);
  GridToTwoColumns(grids);
  GridToThreeColumns(grids);
  for (int r = 0; r < grids.InGrid.RowCount() && r < 64; ++r)
    LeadingRealSaturating(grids.InGrid.Cell(0, r));
  return 0;
}
