#pragma once
// Species ranges from one GIS file instead of a folder of range files: a multi-band raster on
// the area map's grid (one band a species, named by the band descriptions), or range
// polygons (a GeoPackage, a shapefile, GeoJSON, ...: one species per feature, or per value of
// a species field) rasterized onto the map's grid after reprojection to its coordinate
// system. A cell is in a polygon's range when its centre lies inside the polygon, or, with
// the all-touched rule, when the polygon touches it at all.
#include "core/toolkit/GisGrid.h"
#include "core/toolkit/StringGrid.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tessaly {

// The most species one file may hold (the species count's limit).
constexpr int kMaxSpeciesInFile = 29999;

// Where the species of a richness map come from when it is not a folder.
struct SpeciesFileSource {
  std::filesystem::path path; // empty: the species come from a folder of range files
  // Range polygons: the layer (empty: the file's only one) and the field naming the species
  // (empty: every feature is one species, "feature 1", "feature 2", ... by feature id).
  std::string layer;
  std::string field;
  bool allTouched = false;

  bool Empty() const { return path.empty(); }
  bool operator==(const SpeciesFileSource&) const = default;
};

// Every species of the file in turn (bands in their order, polygon species in the
// case-insensitive order of their names), each as the range cell texts (RangeCellText) of a
// `cols` x `rows` grid; `each` returns false to stop. A raster must lie on the map's grid
// (RasterOnMapGrid). False, with `message`, when the file cannot be read as either, or is
// refused.
bool ForEachSpeciesOfFile(
    const SpeciesFileSource& source, int cols, int rows, const MapGeoreference& map,
    const std::function<bool(const std::string& name, const StringGrid&)>& each,
    std::string& message);

// The one species named `name` of the file into the `cols` x `rows` grid `cells` (a run reads
// its species again). False, with `message`, when the file or the species is not there.
bool ReadSpeciesOfFile(const SpeciesFileSource& source, const std::string& name, int cols, int rows,
                       const MapGeoreference& map, StringGrid& cells, std::string& message);

// The files a source reads: the file itself and, for a shapefile, its companions.
std::vector<std::filesystem::path> SpeciesSourceFiles(const SpeciesFileSource& source);

} // namespace tessaly
