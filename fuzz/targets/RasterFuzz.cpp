// Rasters through the GIS layer: any bytes GDAL may take for a raster, read as band 1 within
// the map's cell limit (refused from the header beyond it), then turned into map cell texts
// and checked against a map grid as a species raster is.
#include "core/rangesim/MapText.h"
#include "core/toolkit/GisGrid.h"
#include "gis/GisLayer.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace tessaly;

// GDAL keeps what a driver sets up on its first use until the program ends; LeakSanitizer
// would report that once per driver the fuzzer reaches. Leaks of the program's own code are
// still reported. The hook's name is the sanitizer's.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" const char* __lsan_default_suppressions() { return "leak:libgdal.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const gis::GisLayer* layer = gis::Gis();
  if (!layer)
    std::abort(); // the module is built with the targets
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  gis::RasterGrid raster;
  const gis::Result result = layer->ReadBandFromBytes(bytes, {kMaxMapCells, 1}, raster);
  if (!result.Ok()) {
    if (result.message.empty())
      std::abort(); // every refusal says why
    return 0;
  }
  if (raster.cols <= 0 || raster.rows <= 0 ||
      static_cast<long long>(raster.cols) * raster.rows > kMaxMapCells ||
      raster.values.size() != static_cast<std::size_t>(raster.cols) * raster.rows)
    std::abort(); // a grid beyond its declared limits
  StringGrid grid;
  MapGeoreference place;
  RasterToGrid(raster, grid, place);
  for (int r = 0; r < grid.RowCount(); ++r)
    for (int c = 0; c < grid.ColCount(); ++c)
      if (grid.Cell(c, r).empty() || std::isnan(AreaValue(grid.Cell(c, r))))
        std::abort(); // every cell is a number or "NA"
  std::string message;
  RasterOnMapGrid(raster, "fuzz", raster.cols, raster.rows, place, message);
  return 0;
}
