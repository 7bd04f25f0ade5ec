/*
 * Turns grids and matrices into layers of doubles, then has the GIS layer encode each one in
 * memory before its files go to disk. Values run row by row, and NaN marks a cell without a value
 * until GiveNoDataValue makes sure the raster declares a number for it. The georeference counts
 * only while its size equals the map's. WriteMapLayers goes on after a failed layer or file and
 * gathers the outcome in one flag.
 */
#include "core/toolkit/GeoreferencedMaps.h"

#include "core/toolkit/NumberText.h"
#include "core/toolkit/OutputFile.h"
#include "gis/GisLayer.h"

#include <cmath>
#include <limits>

namespace tessaly {

namespace {

const char* Suffix(gis::RasterFormat format) {
  return format == gis::RasterFormat::GeoTiff ? ".tif" : ".asc";
}

// A georeference of another size masks nothing, since its indices would point at other cells. The
// bound on the index also covers an empty mask.
bool Masked(const MapGeoreference& georeference, int cols, int rows, std::size_t cell) {
  return georeference.cols == cols && georeference.rows == rows &&
         cell < georeference.noDataCells.size() && georeference.noDataCells[cell] != 0;
}

} // namespace

// A no-data value taken from the area map is kept, and a grid with a value in every cell gets
// none.
void GiveNoDataValue(gis::RasterGrid& grid) {
  if (grid.georeference.hasNoData)
    return;
  for (const double v : grid.values)
    if (std::isnan(v)) {
      grid.georeference.hasNoData = true;
      grid.georeference.noData = kDefaultNoData;
      return;
    }
}

MapLayer GridLayer(const std::string& name, const StringGrid& grid,
                   const MapGeoreference& georeference) {
  return {name, GridValues(grid, georeference)};
}

MapLayer MatrixLayer(const std::string& name, const Real_Matrix& matrix, int cols, int rows,
                     const MapGeoreference& georeference) {
  MapLayer layer{name, {}};
  layer.values.reserve(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows));
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < cols; ++x) {
      // The number of values so far is the cell's row-by-row index, the order of noDataCells: x 2,
      // y 1 on a map 5 wide is cell 7.
      const std::size_t cell = layer.values.size();
      // A matrix smaller than the map is allowed: cells outside it become NaN and are not read
      // from it.
      const bool inside = x < matrix.XCount() && y < matrix.YCount();
      layer.values.push_back(!inside || Masked(georeference, cols, rows, cell)
                                 ? std::numeric_limits<double>::quiet_NaN()
                                 : matrix(x, y));
    }
  return layer;
}

// The names must match what WriteMapLayers writes. There the ".prj" suffix comes with the encoded
// files, while here it is spelled out.
std::vector<std::string> MapLayerFileNames(const std::vector<std::string>& layerNames,
                                           gis::RasterFormat format) {
  std::vector<std::string> names;
  for (const std::string& name : layerNames) {
    names.push_back(name + Suffix(format));
    if (format == gis::RasterFormat::AsciiGrid)
      names.push_back(name + ".prj");
  }
  return names;
}

bool WriteMapLayers(const std::vector<MapLayer>& layers, int cols, int rows,
                    const MapGeoreference& georeference, gis::RasterFormat format,
                    const std::filesystem::path& folder,
                    const std::vector<std::filesystem::path>& inputs, Messages& messages) {
  std::string why;
  const gis::GisLayer* gis = gis::Gis(&why);
  if (!gis) {
    messages.Show(why);
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // The folder itself decides, not the error code of its creation, so a folder that already exists
  // passes.
  if (!std::filesystem::is_directory(folder, ec)) {
    messages.Show("Error writing file " + folder.string() + ".");
    return false;
  }
  gis::Georeference place;
  if (georeference.FromRaster() && georeference.cols == cols && georeference.rows == rows)
    place = georeference.geo;
  bool written = true;
  for (const MapLayer& layer : layers) {
    gis::RasterGrid grid;
    grid.cols = cols;
    grid.rows = rows;
    grid.values = layer.values;
    grid.georeference = place;
    // The grid has its own copy of place, so a no-data value given to one layer does not carry
    // over to the next.
    GiveNoDataValue(grid);
    std::vector<gis::FileBytes> files;
    const gis::Result made = gis->WriteRaster(grid, format, files);
    if (!made.Ok()) {
      messages.Show(layer.name + Suffix(format) + ": " + made.message);
      written = false;
      continue;
    }
    for (const gis::FileBytes& file : files) {
      const std::filesystem::path path =
          folder / (layer.name +
                    (file.companionSuffix.empty() ? Suffix(format) : file.companionSuffix.c_str()));
      // Checked for each file on its own, so a clash with one input still lets the layer's other
      // files be written.
      if (IsInputOfRun(path, inputs)) {
        messages.Show(path.string() + " is an input of this analysis.");
        written = false;
        continue;
      }
      if (!WriteFileAtomically(path, file.bytes)) {
        messages.Show("Error writing file " + path.string() + ".");
        written = false;
      }
    }
  }
  return written;
}

} // namespace tessaly
