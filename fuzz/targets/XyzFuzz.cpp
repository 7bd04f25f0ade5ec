// x, y and value lines: read as a regular grid within a cell limit (refused with a message
// otherwise), and a grid read back from the lines it writes has the same cells.
#include "gis/XyzGrid.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace tessaly::gis;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  constexpr long long kCells = 100000;
  XyzGrid map;
  std::string message;
  if (!ReadXyzText(bytes, kCells, map, message)) {
    if (message.empty())
      std::abort(); // every refusal says why
    return 0;
  }
  const RasterGrid& grid = map.grid;
  if (static_cast<long long>(grid.cols) * grid.rows > kCells ||
      map.texts.size() != grid.values.size())
    std::abort();
  for (const std::string& text : map.texts)
    if (text.empty())
      return 0; // cells without a value are left out of the lines, which may shrink the grid
  XyzGrid again;
  if (!ReadXyzText(XyzText(grid, map.texts), kCells, again, message))
    std::abort(); // the lines the program writes always read back
  if (again.grid.cols != grid.cols || again.grid.rows != grid.rows || again.texts != map.texts)
    std::abort();
  return 0;
}
