// Area maps and species range files: the map reader with its cell limit, then every cell
// read as the biogeography and spatial runs read them (area values and whole numbers).
#include "core/rangesim/MapText.h"
#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/NumberText.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace tessaly;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  GridReadOptions options;
  if (MeasureGridText(bytes, options).Cells() <= kMaxMapCells) {
    StringGrid map;
    ReadGridText(bytes, map, options);
    for (int r = 0; r < map.RowCount(); ++r)
      for (int c = 0; c < map.ColCount(); ++c) {
        const double area = AreaValue(map.Cell(c, r));
        if (std::isnan(area))
          std::abort(); // a map cell is a number or unusable, never NaN
      }
  }
  // A species file is read into a grid of the map's size, whatever the file holds.
  options.resize = false;
  StringGrid species(1 + static_cast<int>(size % 13), 1 + static_cast<int>(size % 11));
  species.ClearCells();
  ReadGridText(bytes, species, options);
  std::int64_t occupied = 0;
  for (int r = 0; r < species.RowCount(); ++r)
    for (int c = 0; c < species.ColCount(); ++c)
      occupied += ReadInteger(species.Cell(c, r)) > 0;
  (void)occupied;
  return 0;
}
