#pragma once
// The plain data the GIS layer hands over: a grid of values with its georeference, what a
// raster declares before any of its cells is read, range polygons asked for on a grid, and
// the outcome of every call. Standard C++ only, so the analyses and both programs use these
// types without including GDAL.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tessaly::gis {

// GDAL's affine geotransform: the top-left corner of cell (col, row) lies at
// x = t[0] + col * t[1] + row * t[2], y = t[3] + col * t[4] + row * t[5].
using GeoTransform = std::array<double, 6>;

// Where a grid lies on the earth and which value marks a cell without data.
struct Georeference {
  bool hasTransform = false;
  GeoTransform transform{0, 1, 0, 0, 0, 1};
  std::string crsWkt; // the coordinate system as WKT; empty when the file has none
  bool hasNoData = false;
  double noData = 0;

  // True when the grid has a place: a geotransform or a coordinate system.
  bool Locates() const { return hasTransform || !crsWkt.empty(); }
  bool operator==(const Georeference&) const = default;
};

// How a band stores its values, which decides how a value becomes a cell text.
enum class CellType { Integer, Float32, Float64 };

// A grid of values, row by row from the top row; NaN marks a cell without a value (the
// band's no-data value or NaN in the file).
struct RasterGrid {
  int cols = 0;
  int rows = 0;
  std::vector<double> values;
  CellType cellType = CellType::Float64;
  Georeference georeference;
  std::string name; // the band's description (empty when it has none)

  double At(int col, int row) const {
    return values[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) +
                  static_cast<std::size_t>(col)];
  }
};

// What a raster declares, read from its header only.
struct RasterInfo {
  int cols = 0;
  int rows = 0;
  int bands = 0;
  Georeference georeference; // the no-data value of band 1
  std::string driver;        // GDAL's short name: "GTiff", "AAIGrid", ...
  std::vector<std::string> bandNames;
};

// What a read may take in, checked against the declared size before any block is read.
struct ReadLimits {
  long long maxCells = 0; // columns times rows
  int maxBands = 1;
};

enum class Outcome {
  Done,
  NotRecognised, // no driver knows the file: the caller reads it as one of its text formats
  Refused,       // a known file that cannot be used (size, rotation, band type, layer)
  Failed,        // reading or writing went wrong (a damaged file, a missing module)
};

// The outcome of a call; `message` says why when it is not Done (the file named first).
struct Result {
  Outcome outcome = Outcome::Done;
  std::string message;
  bool Ok() const { return outcome == Outcome::Done; }
};

// One layer of a vector file, as a chooser lists it.
struct VectorLayerInfo {
  std::string name;
  std::vector<std::string> fields;
  long long features = 0;
};

// Range polygons burnt onto an area map's grid: each species (one feature, or every feature
// with one value of `field`) becomes the cells it covers.
struct PolygonRequest {
  std::string path;
  std::string layer; // empty: the file's only layer
  std::string field; // empty: one species per feature
  // A cell is covered when its centre lies inside a polygon; with allTouched when the
  // polygon touches it at all.
  bool allTouched = false;
  int cols = 0;
  int rows = 0;
  Georeference target; // the area map's transform and coordinate system
  int maxSpecies = 1;
  std::string only; // when not empty, only the species of this name is rasterized
};

// One species of a PolygonRequest: its name and one byte per cell (row by row), 1 covered.
struct SpeciesCells {
  std::string name;
  std::vector<std::uint8_t> cells;
};

enum class RasterFormat { GeoTiff, AsciiGrid };

// One file of a written raster, made in memory for the caller to write by its own rule:
// the main file and any companion ("", ".prj"), told by the suffix added to the main name.
struct FileBytes {
  std::string companionSuffix; // empty for the main file
  std::string bytes;
};

} // namespace tessaly::gis
