/*
 * Carries raster bands into grids of cell texts, and such grids back into doubles. ReadRasterMap
 * lets ReadRasterBand sort the path into plain text, refused or read, and passes only a read band
 * to RasterToGrid. A cell without a value is NaN in the raster, "NA" in the grid and 1 in
 * noDataCells; GridValues turns it into NaN again.
 */
#include "core/toolkit/GisGrid.h"

#include "core/toolkit/NumberText.h"
#include "gis/FileSniff.h"
#include "gis/GisLayer.h"
#include "gis/XyzGrid.h"

#include <cmath>
#include <limits>

namespace tessaly {

std::string RasterCellText(double value, gis::CellType type) {
  if (std::isnan(value))
    return "NA";
  std::string text;
  // The bound keeps the cast within long long, which ends near 9.22e18; larger values take the
  // text of a double.
  if (type == gis::CellType::Integer && std::abs(value) < 9.2e18)
    text = std::to_string(static_cast<long long>(value));
  else if (type == gis::CellType::Float32)
    text = gis::ShortestText(static_cast<float>(value));
  else
    text = gis::ShortestText(value); // with the point, as every grid cell holds its numbers
  return text;
}

void RasterToGrid(const gis::RasterGrid& raster, StringGrid& grid, MapGeoreference& georeference) {
  // Grid and georeference are built aside and handed over together at the end, so an exception
  // while filling leaves the caller's pair unchanged.
  StringGrid read(raster.cols, raster.rows);
  MapGeoreference geo;
  geo.geo = raster.georeference;
  geo.cols = raster.cols;
  geo.rows = raster.rows;
  geo.noDataCells.assign(raster.values.size(), 0);
  for (int row = 0; row < raster.rows; ++row)
    for (int col = 0; col < raster.cols; ++col) {
      const double value = raster.At(col, row);
      if (std::isnan(value))
        geo.noDataCells[static_cast<std::size_t>(row) * static_cast<std::size_t>(raster.cols) +
                        static_cast<std::size_t>(col)] = 1;
      read.At(col, row) = RasterCellText(value, raster.cellType);
    }
  grid = std::move(read);
  georeference = std::move(geo);
}

GisReadStatus ReadRasterBand(const std::filesystem::path& path, long long maxCells,
                             gis::RasterGrid& raster, std::string& message) {
  if (gis::IsPlainGridTextFile(path))
    return GisReadStatus::NotGis;
  std::string why;
  const gis::GisLayer* layer = gis::Gis(&why);
  if (!layer) {
    message = path.string() + ": " + why;
    return GisReadStatus::Refused;
  }
  const gis::Result result = layer->ReadBand(path.string(), 1, {maxCells, 1}, raster);
  // Tested before Ok, so that an unrecognised file goes back to be read as text, without a
  // message, and does not count as refused.
  if (result.outcome == gis::Outcome::NotRecognised)
    return GisReadStatus::NotGis;
  if (!result.Ok()) {
    message = result.message;
    return GisReadStatus::Refused;
  }
  return GisReadStatus::Read;
}

GisReadStatus ReadRasterMap(const std::filesystem::path& path, long long maxCells, StringGrid& grid,
                            MapGeoreference& georeference, std::string& message) {
  gis::RasterGrid raster;
  const GisReadStatus status = ReadRasterBand(path, maxCells, raster, message);
  // With the other outcomes grid and georeference keep what they held.
  if (status == GisReadStatus::Read)
    RasterToGrid(raster, grid, georeference);
  return status;
}

std::vector<double> GridValues(const StringGrid& grid, const MapGeoreference& georeference) {
  // After a resize the mask is ignored, because its indices no longer match the cells.
  const bool masked = georeference.Fits(grid);
  std::vector<double> values;
  values.reserve(static_cast<std::size_t>(grid.ColCount()) *
                 static_cast<std::size_t>(grid.RowCount()));
  for (int row = 0; row < grid.RowCount(); ++row)
    for (int col = 0; col < grid.ColCount(); ++col) {
      const std::size_t cell = values.size();
      double value = std::numeric_limits<double>::quiet_NaN();
      // The mask is asked first, so a masked cell is NaN whatever its text. NaN is set again after
      // a failed conversion because value was handed to TextToReal.
      if (!(masked && georeference.noDataCells[cell]) && !TextToReal(grid.Cell(col, row), value))
        value = std::numeric_limits<double>::quiet_NaN();
      values.push_back(value);
    }
  return values;
}

} // namespace tessaly
