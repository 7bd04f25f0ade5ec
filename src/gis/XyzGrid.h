#pragma once
// Grids as lines of x, y and value: what `gdal_translate -of XYZ` writes, and the CSV files of
// R (terra's as.data.frame(xy = TRUE)), Python and QGIS's point layers. Plain text, read and
// written without GDAL.
#include "gis/GisTypes.h"

#include <string>
#include <string_view>
#include <vector>

namespace tessaly::gis {

// A grid read from x, y, value lines, with the texts of its values as the file wrote them.
struct XyzGrid {
  RasterGrid grid;                // NaN where no line gives a value
  std::vector<std::string> texts; // row by row; empty where no line gives a value
};

// Reads `bytes`: one point a line, the fields separated by blanks or tabs, or by commas or
// semicolons (a CSV, quotes around fields allowed); a first line whose x or y is no number is
// a header. The points must be the cell centres of one regular north-up grid: every x a whole
// number of steps from the smallest, every y likewise, each cell given at most once (cells
// without a line, and values "NA", "nan" or empty, have no value). Rows run top to bottom when
// the first point lies north of the last (as gdal_translate writes), otherwise bottom to top,
// and the geotransform says so. False, with `message` saying which line is wrong, for a text
// that is no such grid or that would give more than `maxCells` cells (checked before the grid
// is made).
bool ReadXyzText(std::string_view bytes, long long maxCells, XyzGrid& out, std::string& message);

// The grid as "x y value" lines (CR LF), cell centres, top row first, left to right; `texts`
// gives each cell's value text. A cell without a value is written with the no-data value when
// the grid has one and left out otherwise. A grid without a geotransform lies in its unit frame
// (UnitFrame).
std::string XyzText(const RasterGrid& grid, const std::vector<std::string>& texts);

// The frame of a grid that has no place of its own: unit cells, the top-left corner at
// (0, rows), north up, so that x counts columns and y counts rows from the bottom.
GeoTransform UnitFrame(int rows);

// The shortest text that reads back as the same double ("4.8", "30", "1e-07").
std::string ShortestText(double value);
// The same for a value held as a 32-bit float ("0.1" for the float nearest 0.1).
std::string ShortestText(float value);

} // namespace tessaly::gis
