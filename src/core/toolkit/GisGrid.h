#pragma once
// Map grids from GIS rasters: a raster band becomes the cells of a grid one to one (the whole
// grid is the map, as for a text map), each value the text a text map would hold, and the
// raster's georeference travels with the grid so that results can be written back onto it.
// Plain grid texts never reach the GIS layer (nor load GDAL): only a file that is not one is
// offered to it.
#include "core/toolkit/StringGrid.h"
#include "gis/GisTypes.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tessaly {

// The place of a map grid: the raster's georeference, the size it was read with and the
// cells the raster gave no value. Empty for a map read from text.
struct MapGeoreference {
  gis::Georeference geo;
  int cols = 0;
  int rows = 0;
  std::vector<std::uint8_t> noDataCells; // row by row, 1 where the raster had no value

  // True for a map read from a raster (a text map has no place).
  bool FromRaster() const { return cols > 0; }
  // True while `grid` still has the size the raster gave: a grid resized since has lost it.
  bool Fits(const StringGrid& grid) const {
    return FromRaster() && cols == grid.ColCount() && rows == grid.RowCount();
  }
  bool operator==(const MapGeoreference&) const = default;
};

// The text of a map cell holding `value`: "NA" without a value (the unusable cell of a text
// map), whole numbers for integer bands, otherwise the shortest text that reads back as the
// same value of the band's type ("4.8" for the float nearest 4.8), with the point whatever
// the reports' decimal separator (grid cells are read with the point).
std::string RasterCellText(double value, gis::CellType type);

// The band as a grid of cell texts, `cols` x `rows` cells, with its georeference.
void RasterToGrid(const gis::RasterGrid& raster, StringGrid& grid, MapGeoreference& georeference);

enum class GisReadStatus {
  NotGis,  // a plain grid text, or a file no GIS driver knows: read it as text
  Read,    // the grid and its georeference are filled
  Refused, // a GIS file that cannot be a map (`message` says why), or the GIS layer is missing
};

// Reads band 1 of `path` when it is not a plain grid text and the GIS layer knows it, refused
// before any cell is read beyond `maxCells` cells or one band.
GisReadStatus ReadRasterBand(const std::filesystem::path& path, long long maxCells,
                             gis::RasterGrid& raster, std::string& message);

// Reads `path` as a single-band raster map when it is not a plain grid text and the GIS
// layer knows it. Refused before any cell is read when the raster declares more than
// `maxCells` cells, is rotated or sheared, has more than one band or holds no plain numbers.
GisReadStatus ReadRasterMap(const std::filesystem::path& path, long long maxCells, StringGrid& grid,
                            MapGeoreference& georeference, std::string& message);

// The texts of a map grid's cells as values for a raster: the real each text reads as, NaN
// where it is none or where the georeference says the raster had no value.
std::vector<double> GridValues(const StringGrid& grid, const MapGeoreference& georeference);

} // namespace tessaly
