#pragma once
// Helpers of the tests of GIS files: rasters written through the GIS layer from text maps,
// and range polygons as GeoJSON written by hand.
#include "core/rangesim/MapText.h"
#include "core/toolkit/NumberText.h"
#include "gis/GisLayer.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <numbers>
#include <string>
#include <vector>

namespace tessaly::test {

// The GIS layer, which every test here needs (the module is built with the tests).
inline const gis::GisLayer& GisLayerForTest() {
  std::string why;
  const gis::GisLayer* layer = gis::Gis(&why);
  if (!layer)
    ADD_FAILURE() << why;
  return *layer;
}

inline std::string CrsWkt(const std::string& text) {
  std::string wkt;
  EXPECT_TRUE(GisLayerForTest().ParseCrs(text, wkt).Ok()) << text;
  return wkt;
}

// Web Mercator: its coordinates turn into longitude and latitude by a closed formula, so
// polygons can be given in one system and the map in the other without PROJ in the test.
inline const gis::Georeference& MercatorPlace() {
  static const gis::Georeference place = [] {
    gis::Georeference geo;
    geo.hasTransform = true;
    geo.transform = {1000000, 5000, 0, 6000000, 0, -5000};
    geo.crsWkt = CrsWkt("EPSG:3857");
    return geo;
  }();
  return place;
}

inline void LonLatOfMercator(double x, double y, double& lon, double& lat) {
  constexpr double kRadius = 6378137.0;
  lon = x / kRadius * 180 / std::numbers::pi;
  lat = (2 * std::atan(std::exp(y / kRadius)) - std::numbers::pi / 2) * 180 / std::numbers::pi;
}

// A text map's cells as a raster (the reals its texts read as; NaN for other texts).
inline gis::RasterGrid TextMapRaster(const std::filesystem::path& path,
                                     const gis::Georeference& place) {
  StringGrid grid;
  EXPECT_EQ(ReadMapFile(path, grid), MapReadStatus::Read) << path;
  gis::RasterGrid raster;
  raster.cols = grid.ColCount();
  raster.rows = grid.RowCount();
  raster.georeference = place;
  for (int row = 0; row < raster.rows; ++row)
    for (int col = 0; col < raster.cols; ++col) {
      double value = std::nan("");
      TextToReal(grid.Cell(col, row), value);
      raster.values.push_back(value);
    }
  return raster;
}

// Writes the raster as `format` to `path` (and its companion files beside it).
inline void WriteRasterFile(const gis::RasterGrid& raster, gis::RasterFormat format,
                            const std::filesystem::path& path) {
  std::vector<gis::FileBytes> files;
  const gis::Result made = GisLayerForTest().WriteRaster(raster, format, files);
  ASSERT_TRUE(made.Ok()) << made.message;
  for (const gis::FileBytes& file : files) {
    std::filesystem::path target = path;
    if (!file.companionSuffix.empty())
      target.replace_extension(file.companionSuffix);
    std::ofstream(target, std::ios::binary) << file.bytes;
  }
}

// Every text map of `folder` written as a GeoTIFF (same name, ".tif") into `into`.
inline void WriteRasterFolder(const std::filesystem::path& folder,
                              const std::filesystem::path& into, const gis::Georeference& place) {
  std::filesystem::create_directories(into);
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".txt")
      WriteRasterFile(TextMapRaster(entry.path(), place), gis::RasterFormat::GeoTiff,
                      into / entry.path().filename().replace_extension(".tif"));
}

// One GeoJSON feature: the occupied cells of a range map as squares, in longitude and latitude
// of the Mercator place, with the field "species".
inline std::string RangeFeature(const std::string& species, const StringGrid& range,
                                const gis::Georeference& place) {
  const gis::GeoTransform& t = place.transform;
  std::string polygons;
  for (int row = 0; row < range.RowCount(); ++row)
    for (int col = 0; col < range.ColCount(); ++col) {
      if (ReadInteger(range.Cell(col, row)) <= 0)
        continue;
      std::string ring;
      for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}) {
        double lon = 0, lat = 0;
        LonLatOfMercator(t[0] + (col + dx) * t[1], t[3] + (row + dy) * t[5], lon, lat);
        ring += (ring.empty() ? "" : ",") + std::string("[") + std::to_string(lon) + "," +
                std::to_string(lat) + "]";
      }
      polygons += (polygons.empty() ? "" : ",") + std::string("[[") + ring + "]]";
    }
  return R"({"type":"Feature","properties":{"species":")" + species +
         R"("},"geometry":{"type":"MultiPolygon","coordinates":[)" + polygons + "]}}";
}

inline std::string FeatureCollection(const std::vector<std::string>& features) {
  std::string text = R"({"type":"FeatureCollection","features":[)";
  for (std::size_t i = 0; i < features.size(); ++i)
    text += (i ? "," : "") + features[i];
  return text + "]}";
}

} // namespace tessaly::test
