/*
 * Moves a map between lines of x, y and value, map or raster files, and an in-memory grid that
 * holds each cell twice: as a double and as its text. Both readers fill a local grid and move it
 * into the caller's only on success, so a failed read leaves the caller's map as it was. The
 * writer takes the numbers for the GIS formats and the texts for the text map, so the two halves
 * must agree on which cells are empty: NaN beside an empty text.
 */
#include "core/convert/XyzConversion.h"

#include "core/rangesim/MapText.h"
#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/GeoreferencedMaps.h"
#include "core/toolkit/NumberText.h"
#include "core/toolkit/OutputFile.h"
#include "gis/GisLayer.h"

#include <cctype>
#include <cmath>
#include <limits>

namespace tessaly {

namespace {

// The extension with its dot in lower case, so "MAP.TIF" gives ".tif", and an empty string where
// there is none. The cast to unsigned char is needed because tolower is undefined for negative
// char values.
std::string LowerSuffix(const std::filesystem::path& path) {
  std::string suffix = path.extension().string();
  for (char& c : suffix)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return suffix;
}

// Null means the layer cannot be had and the reason has already been shown, so callers return
// false without a message of their own.
const gis::GisLayer* Layer(Messages& messages) {
  std::string why;
  const gis::GisLayer* layer = gis::Gis(&why);
  if (!layer)
    messages.Show(why);
  return layer;
}

} // namespace

bool ReadXyzMap(const std::filesystem::path& path, const XyzSettings& settings, gis::XyzGrid& map,
                Messages& messages) {
  std::string bytes, error;
  const FileReadStatus status = ReadFileBytes(path, bytes, &error);
  if (status != FileReadStatus::Ok) {
    messages.ShowAbout(path.string(), ReadFailureMessage(status, error));
    return false;
  }
  gis::XyzGrid read;
  std::string why;
  if (!gis::ReadXyzText(bytes, kMaxMapCells, read, why)) {
    messages.Show(path.string() + ": " + why);
    return false;
  }
  // A reference into `read`, so the no-data value and the coordinate system set below leave with
  // the grid when it is moved out.
  gis::Georeference& geo = read.grid.georeference;
  if (!settings.noDataText.empty()) {
    double noData = 0;
    if (!TextToReal(settings.noDataText, noData)) {
      messages.Show("\"" + settings.noDataText + "\" is not a no-data value");
      return false;
    }
    geo.hasNoData = true;
    geo.noData = noData;
    // The match is exact, on doubles and not on texts, so cells written "-9999" and "-9999.0" both
    // match a typed -9999. Both halves of the cell are emptied, since ConvertedMapText looks only
    // at the text.
    for (std::size_t i = 0; i < read.grid.values.size(); ++i)
      if (read.grid.values[i] == noData) {
        read.grid.values[i] = std::numeric_limits<double>::quiet_NaN();
        read.texts[i].clear();
      }
  }
  if (!settings.crsText.empty()) {
    const gis::GisLayer* layer = Layer(messages);
    if (!layer)
      return false;
    const gis::Result parsed = layer->ParseCrs(settings.crsText, geo.crsWkt);
    if (!parsed.Ok()) {
      messages.Show(parsed.message);
      return false;
    }
  }
  map = std::move(read);
  return true;
}

bool ReadMapForXyz(const std::filesystem::path& path, gis::XyzGrid& map, Messages& messages) {
  StringGrid grid;
  MapGeoreference georeference;
  std::string refusal;
  switch (ReadMapOrRaster(path, grid, georeference, refusal)) {
  case MapReadStatus::Read:
  case MapReadStatus::NoLine:
    break;
  case MapReadStatus::Missing:
    messages.ShowAbout(path.string(), "Error opening file.");
    return false;
  case MapReadStatus::TooLarge:
    messages.ShowAbout(path.string(), "4 < Cell limit < 241101, e.g. 301x801.");
    return false;
  case MapReadStatus::Refused:
    messages.ShowAbout(path.string(), refusal);
    return false;
  }
  gis::XyzGrid read;
  read.grid.cols = grid.ColCount();
  read.grid.rows = grid.RowCount();
  read.grid.georeference = georeference.geo;
  read.grid.values = GridValues(grid, georeference);
  for (int row = 0; row < grid.RowCount(); ++row)
    for (int col = 0; col < grid.ColCount(); ++col) {
      // The number of texts pushed so far is the row-major index of this cell: with 4 columns, row
      // 2 and column 1 come after 9 texts and read values[9]. The loops must therefore stay rows
      // outside, columns inside, with one push per cell.
      const std::size_t cell = read.texts.size();
      read.texts.push_back(std::isnan(read.grid.values[cell]) ? std::string()
                                                              : grid.Cell(col, row));
    }
  map = std::move(read);
  return true;
}

std::string ConvertedMapText(const gis::XyzGrid& map) {
  StringGrid grid(map.grid.cols, map.grid.rows);
  for (int row = 0; row < map.grid.rows; ++row)
    for (int col = 0; col < map.grid.cols; ++col) {
      const std::string& text =
          map.texts[static_cast<std::size_t>(row) * static_cast<std::size_t>(map.grid.cols) +
                    static_cast<std::size_t>(col)];
      grid.At(col, row) = text.empty() ? "NA" : text;
    }
  return GridToText(grid);
}

std::vector<std::filesystem::path> ConvertedMapCompanions(const std::filesystem::path& path) {
  if (LowerSuffix(path) != ".asc")
    return {};
  std::filesystem::path prj = path;
  prj.replace_extension(".prj");
  return {prj};
}

bool WriteConvertedMap(const gis::XyzGrid& map, const std::filesystem::path& path,
                       Messages& messages) {
  const std::string suffix = LowerSuffix(path);
  const bool geoTiff = suffix == ".tif" || suffix == ".tiff";
  // Any other suffix, or none, takes the text route, which needs no GIS layer.
  if (!geoTiff && suffix != ".asc") {
    if (!WriteFileAtomically(path, ConvertedMapText(map))) {
      messages.ShowAbout(path.string(), "Error writing file.", MessageKind::LostData);
      return false;
    }
    return true;
  }
  const gis::GisLayer* layer = Layer(messages);
  if (!layer)
    return false;
  // A copy, because `map` is const and GiveNoDataValue gets a grid it may change.
  gis::RasterGrid grid = map.grid;
  GiveNoDataValue(grid);
  std::vector<gis::FileBytes> files;
  const gis::Result made = layer->WriteRaster(
      grid, geoTiff ? gis::RasterFormat::GeoTiff : gis::RasterFormat::AsciiGrid, files);
  if (!made.Ok()) {
    messages.Show(path.string() + ": " + made.message);
    return false;
  }
  bool written = true;
  for (const gis::FileBytes& file : files) {
    std::filesystem::path target = path;
    // An empty companion suffix marks the file that goes to `path` itself; the others swap its
    // extension.
    if (!file.companionSuffix.empty())
      target.replace_extension(file.companionSuffix);
    // One failed file does not end the loop: the rest are still tried, each failure is shown, and
    // the result is false.
    if (!WriteFileAtomically(target, file.bytes)) {
      messages.Show("Error writing file " + target.string() + ".");
      written = false;
    }
  }
  return written;
}

} // namespace tessaly
