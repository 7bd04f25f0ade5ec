/*
 * Turns one GIS file into species ranges held as grids of cell texts. The file is first probed as
 * a raster, and the outcome NotRecognised sends it down the polygon path instead, where the GIS
 * layer burns shapes into cells. One entry point streams the species through a callback and the
 * other fetches a single species by name. Both build band names with the same helper, so a name
 * handed out by the first finds its band in the second.
 */
#include "core/rangesim/SpeciesFiles.h"

#include "core/rangesim/MapText.h"
#include "gis/GisLayer.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace tessaly {

namespace {

// The species names of a multi-band raster: each band's description, "band N" without one,
// and a description met before made unique by its band number.
std::vector<std::string> BandSpeciesNames(const std::vector<std::string>& descriptions) {
  // Descriptions "A", "" and "A" give "A", "band 2" and "A (band 3)": the first holder of a name
  // keeps it, and later ones carry their 1-based band number.
  std::vector<std::string> names;
  std::set<std::string> seen;
  for (std::size_t i = 0; i < descriptions.size(); ++i) {
    const std::string number = std::to_string(i + 1);
    std::string name = descriptions[i].empty() ? "band " + number : descriptions[i];
    if (!seen.insert(name).second) {
      name += " (band " + number + ")";
      seen.insert(name);
    }
    names.push_back(std::move(name));
  }
  return names;
}

// Both build the range aside and hand it over whole (its fixed titles kept): whatever shows
// `grid` is told once.
void CellsToGrid(const std::vector<std::uint8_t>& cells, int cols, int rows, StringGrid& grid) {
  // The cells are stored row by row, so with 10 columns the cell x = 3, y = 2 is entry 23. The
  // vector must hold at least cols * rows entries.
  StringGrid range(cols, rows);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < cols; ++x)
      range.At(x, y) = cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(cols) +
                             static_cast<std::size_t>(x)] != 0
                           ? "1"
                           : "0";
  range.FixedRows = grid.FixedRows;
  range.FixedCols = grid.FixedCols;
  grid = std::move(range);
}

// Takes its size from the raster, not from the map, so callers run RasterOnMapGrid before it.
void RasterToRange(const gis::RasterGrid& raster, StringGrid& grid) {
  StringGrid range(raster.cols, raster.rows);
  for (int y = 0; y < raster.rows; ++y)
    for (int x = 0; x < raster.cols; ++x)
      range.At(x, y) = RangeCellText(raster.At(x, y));
  range.FixedRows = grid.FixedRows;
  range.FixedCols = grid.FixedCols;
  grid = std::move(range);
}

// Shared by both readers, so a species read again by name is burnt with the same layer, field and
// touch rule. The target georeference is set just for a map that came from a raster; otherwise the
// request keeps its default.
gis::PolygonRequest Request(const SpeciesFileSource& source, int cols, int rows,
                            const MapGeoreference& map) {
  gis::PolygonRequest request;
  request.path = source.path.string();
  request.layer = source.layer;
  request.field = source.field;
  request.allTouched = source.allTouched;
  request.cols = cols;
  request.rows = rows;
  if (map.FromRaster())
    request.target = map.geo;
  request.maxSpecies = kMaxSpeciesInFile;
  return request;
}

// Returns null when GIS support cannot be had, with the reason put after the file's path in the
// message.
const gis::GisLayer* Layer(const SpeciesFileSource& source, std::string& message) {
  std::string why;
  const gis::GisLayer* layer = gis::Gis(&why);
  if (!layer)
    message = source.path.string() + ": " + why;
  return layer;
}

} // namespace

bool ForEachSpeciesOfFile(const SpeciesFileSource& source, int cols, int rows,
                          const MapGeoreference& map,
                          const std::function<bool(const std::string&, const StringGrid&)>& each,
                          std::string& message) {
  const gis::GisLayer* layer = Layer(source, message);
  if (!layer)
    return false;
  const std::string path = source.path.string();
  gis::RasterInfo info;
  gis::Result probed = layer->Probe(path, info);
  // Only NotRecognised leads on to the polygons. Another failure means the file was taken for a
  // raster but could not be read, so its own message is reported.
  if (probed.outcome != gis::Outcome::NotRecognised) {
    if (!probed.Ok()) {
      message = probed.message;
      return false;
    }
    const std::vector<std::string> names = BandSpeciesNames(info.bandNames);
    StringGrid grid;
    // Tells a band refused by the grid check apart from a callback that chose to stop, since both
    // return false to the layer. It is tested before the read result, so the message of the grid
    // check is kept.
    bool onGrid = true;
    // The cell limit is widened before the multiplication, so a large grid does not overflow int.
    const gis::Result read =
        layer->ReadBands(path, {static_cast<long long>(cols) * rows, kMaxSpeciesInFile},
                         [&](int band, const gis::RasterGrid& raster) {
                           if (!RasterOnMapGrid(raster, path, cols, rows, map, message))
                             return onGrid = false;
                           RasterToRange(raster, grid);
                           return each(names[static_cast<std::size_t>(band - 1)], grid);
                         });
    if (!onGrid)
      return false;
    if (!read.Ok()) {
      message = read.message;
      return false;
    }
    return true;
  }
  // One grid serves the whole pass and is replaced for the next species, so a callback that needs
  // a range later must copy it.
  StringGrid grid;
  const gis::Result burnt = layer->RasterizePolygons(Request(source, cols, rows, map),
                                                     [&](const gis::SpeciesCells& species) {
                                                       CellsToGrid(species.cells, cols, rows, grid);
                                                       return each(species.name, grid);
                                                     });
  // NotRecognised here means that both attempts failed, raster and polygons, which is why the text
  // names both.
  if (!burnt.Ok()) {
    message = burnt.outcome == gis::Outcome::NotRecognised
                  ? path + ": neither range polygons nor a raster of ranges"
                  : burnt.message;
    return false;
  }
  return true;
}

// Reads just the wanted band or polygon species. The grid is written once the range has been read
// and accepted, so a failed lookup leaves its former content.
bool ReadSpeciesOfFile(const SpeciesFileSource& source, const std::string& name, int cols, int rows,
                       const MapGeoreference& map, StringGrid& cells, std::string& message) {
  const gis::GisLayer* layer = Layer(source, message);
  if (!layer)
    return false;
  const std::string path = source.path.string();
  gis::RasterInfo info;
  const gis::Result probed = layer->Probe(path, info);
  bool found = false;
  if (probed.outcome != gis::Outcome::NotRecognised) {
    if (!probed.Ok()) {
      message = probed.message;
      return false;
    }
    const std::vector<std::string> names = BandSpeciesNames(info.bandNames);
    const auto at = std::find(names.begin(), names.end(), name);
    if (at != names.end()) {
      gis::RasterGrid raster;
      // Bands count from 1: a name found at index 2 is band 3.
      const int band = static_cast<int>(at - names.begin()) + 1;
      const gis::Result read = layer->ReadBand(
          path, band, {static_cast<long long>(cols) * rows, kMaxSpeciesInFile}, raster);
      if (!read.Ok()) {
        message = read.message;
        return false;
      }
      if (!RasterOnMapGrid(raster, path, cols, rows, map, message))
        return false;
      RasterToRange(raster, cells);
      found = true;
    }
  } else {
    gis::PolygonRequest request = Request(source, cols, rows, map);
    // Restricts the burn to the one species, and the callback returns false after it because
    // nothing more is needed.
    request.only = name;
    const gis::Result burnt = layer->RasterizePolygons(request, [&](const gis::SpeciesCells& s) {
      CellsToGrid(s.cells, cols, rows, cells);
      found = true;
      return false;
    });
    if (!burnt.Ok()) {
      message = burnt.message;
      return false;
    }
  }
  // Reached without a read error, so the file itself was readable and just the name is missing.
  if (!found)
    message = path + ": no species \"" + name + "\"";
  return found;
}

// Lists paths without checking that they exist, so a companion in the result may be absent on
// disk. An empty source gives an empty list.
std::vector<std::filesystem::path> SpeciesSourceFiles(const SpeciesFileSource& source) {
  std::vector<std::filesystem::path> files;
  if (source.Empty())
    return files;
  files.push_back(source.path);
  std::string suffix = source.path.extension().string();
  // The cast to unsigned char is needed because tolower is undefined for negative char values.
  // Lowercasing lets ".SHP" count as a shapefile too.
  for (char& c : suffix)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (suffix == ".shp")
    for (const char* companion : {".shx", ".dbf", ".prj", ".cpg", ".qix"}) {
      // replace_extension changes the path it is called on, so each companion starts from a fresh
      // copy: "ranges.shp" gives "ranges.shx", then "ranges.dbf".
      std::filesystem::path file = source.path;
      files.push_back(file.replace_extension(companion));
    }
  return files;
}

} // namespace tessaly
