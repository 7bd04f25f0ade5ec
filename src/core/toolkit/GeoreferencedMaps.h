#pragma once
// Result maps as GIS rasters: each a layer of values on the area map's grid, written as a
// GeoTIFF or an ESRI ASCII grid (with its ".prj") carrying the area map's geotransform,
// coordinate system and no-data value. A map read from text has none of them: its layers
// are written without a coordinate system (an ESRI ASCII grid then lies in the unit frame,
// one unit a cell, the bottom-left corner at 0, 0).
#include "core/toolkit/GisGrid.h"
#include "core/toolkit/Matrix.h"
#include "core/toolkit/Messages.h"
#include "core/toolkit/StringGrid.h"
#include "gis/GisTypes.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tessaly {

// One result map: its file name without suffix and its values row by row (NaN: no value).
struct MapLayer {
  std::string name;
  std::vector<double> values;
};

// The no-data value written where a layer has no value and the area map had no no-data
// value of its own.
constexpr double kDefaultNoData = -9999;

// Gives `grid` that no-data value when a cell has no value (NaN) and it has no no-data value.
void GiveNoDataValue(gis::RasterGrid& grid);

// A grid of cell texts as a layer (the reals they read as; NaN for other texts and for the
// cells the raster had no value), and a [x][y] matrix as one.
MapLayer GridLayer(const std::string& name, const StringGrid& grid,
                   const MapGeoreference& georeference);
MapLayer MatrixLayer(const std::string& name, const Real_Matrix& matrix, int cols, int rows,
                     const MapGeoreference& georeference);

// The file names a layer of `format` is written under: "name.tif", or "name.asc" and
// "name.prj".
std::vector<std::string> MapLayerFileNames(const std::vector<std::string>& layerNames,
                                           gis::RasterFormat format);

// Writes every layer into `folder` (made when missing) by the program's output rule; a file
// that is one of `inputs` is not written ("FILE is an input of this analysis."). Each failure
// is shown; false when any file was not written.
bool WriteMapLayers(const std::vector<MapLayer>& layers, int cols, int rows,
                    const MapGeoreference& georeference, gis::RasterFormat format,
                    const std::filesystem::path& folder,
                    const std::vector<std::filesystem::path>& inputs, Messages& messages);

} // namespace tessaly
