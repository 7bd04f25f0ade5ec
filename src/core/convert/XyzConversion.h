#pragma once
// The conversion utility's coordinate conversions: x, y and value lines (a CSV or XYZ on a
// regular grid, as `gdal_translate -of XYZ` or R's terra write them) to a map with its
// georeference, and a map (a text map or a raster) back to such lines.
#include "core/toolkit/Messages.h"
#include "gis/XyzGrid.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tessaly {

struct XyzSettings {
  // The coordinate system the lines are in, as typed ("EPSG:32633", WKT); empty for none.
  std::string crsText;
  // The value that marks a cell without data in the lines, as typed; empty for none.
  std::string noDataText;
};

// Reads the lines of `path` into a grid. A text that is no regular grid is refused with
// "FILE: line N: ..." (never an all-zero grid), as is one beyond the largest map. Values equal
// to the settings' no-data value have none.
bool ReadXyzMap(const std::filesystem::path& path, const XyzSettings& settings, gis::XyzGrid& map,
                Messages& messages);

// Reads an area map (a text map or a single-band raster) as a grid of values and their texts,
// with its georeference.
bool ReadMapForXyz(const std::filesystem::path& path, gis::XyzGrid& map, Messages& messages);

// Writes the map to `path` by its suffix: ".tif"/".tiff" a GeoTIFF, ".asc" an ESRI ASCII grid
// with its ".prj" (both with the map's georeference), anything else the text map of its cell
// texts ("NA" where there is no value; no georeference). Through the program's output rule;
// failures are shown.
bool WriteConvertedMap(const gis::XyzGrid& map, const std::filesystem::path& path,
                       Messages& messages);
// The files WriteConvertedMap writes beside `path`: an ESRI ASCII grid's ".prj".
std::vector<std::filesystem::path> ConvertedMapCompanions(const std::filesystem::path& path);

// The text map of the grid: its cell texts, "NA" where there is no value.
std::string ConvertedMapText(const gis::XyzGrid& map);

} // namespace tessaly
