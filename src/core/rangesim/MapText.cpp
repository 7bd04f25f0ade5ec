/*
 * Reads area maps and species ranges from rasters or text grids. The raster reading is tried
 * first, and only a NotGis answer leads on to the text reading. An area map brings its own size,
 * while a species file is read onto the size it is given, and a range raster must also lie on the
 * map's grid. SpeciesFiles keeps the non-zero cells of text files between calls; TakeSpeciesFile
 * lays them on a map and adds them to the richness.
 */
#include "core/rangesim/MapText.h"

#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/Matrix.h"
#include "core/toolkit/NumberText.h"
#include "gis/FileSniff.h"
#include "gis/GisLayer.h"

#include <cmath>
#include <cstdint>

#include <sys/stat.h>

namespace tessaly {

namespace {

// With `resize` the grid takes the file's own size, under the cell cap. A missing or too large
// file returns before the grid is touched.
MapReadStatus ReadInto(const std::filesystem::path& path, StringGrid& grid, bool resize) {
  std::string bytes;
  GridReadOptions options;
  options.resize = resize;
  // A species file is read into the map-sized grid, so only its bytes need a cap.
  const FileReadStatus status =
      resize ? ReadGridFileBytes(path, bytes, options, kMaxMapCells) : ReadFileBytes(path, bytes);
  if (status == FileReadStatus::TooLarge || status == FileReadStatus::TooManyCells)
    return MapReadStatus::TooLarge;
  if (status != FileReadStatus::Ok)
    return MapReadStatus::Missing;
  // Emptied first, so a file with fewer cells than the grid leaves no values of the species read
  // before it.
  if (!resize)
    grid.ClearCells();
  const GridReadResult read = ReadGridText(bytes, grid, options);
  return read.SawLine() ? MapReadStatus::Read : MapReadStatus::NoLine;
}

} // namespace

MapReadStatus ReadMapFile(const std::filesystem::path& path, StringGrid& grid) {
  return ReadInto(path, grid, true);
}

MapReadStatus ReadMapOrRaster(const std::filesystem::path& path, StringGrid& grid,
                              MapGeoreference& georeference, std::string& message) {
  StringGrid raster;
  MapGeoreference geo;
  switch (ReadRasterMap(path, kMaxMapCells, raster, geo, message)) {
  case GisReadStatus::Read:
    grid = std::move(raster);
    georeference = std::move(geo);
    return MapReadStatus::Read;
  case GisReadStatus::Refused:
    return MapReadStatus::Refused;
  case GisReadStatus::NotGis:
    break;
  }
  // A text map has no place, so the georeference of an earlier raster is dropped once text has
  // replaced the grid. After a failed read both stay.
  const MapReadStatus status = ReadMapFile(path, grid);
  if (status == MapReadStatus::Read || status == MapReadStatus::NoLine)
    georeference = MapGeoreference{};
  return status;
}

// `grid` is input as well as output: its present size is the one a range raster must have.
// `refusal` may be null.
MapReadStatus ReadSpeciesFile(const std::filesystem::path& path, StringGrid& grid,
                              std::string* refusal, const MapGeoreference& map) {
  std::string message;
  switch (ReadRangeRaster(path, grid.ColCount(), grid.RowCount(), map, grid, message)) {
  case GisReadStatus::Read:
    return MapReadStatus::Read;
  case GisReadStatus::Refused:
    if (refusal)
      *refusal = message;
    return MapReadStatus::Refused;
  case GisReadStatus::NotGis:
    break;
  }
  return ReadInto(path, grid, false);
}

// Rounds down, except that a value between 0 and 1 becomes 1, so the cell still counts as
// occupied: 0.3 gives "1", 2.9 gives "2". The negated test also sends NaN to "0".
std::string RangeCellText(double value) {
  if (!(value > 0))
    return "0";
  if (value < 1)
    return "1";
  // Capped before the cast, because converting a double too large for long long is undefined:
  // 3000000000 gives 2147483647.
  const double whole = std::trunc(value);
  return std::to_string(whole >= 2147483647.0 ? 2147483647LL : static_cast<long long>(whole));
}

bool RasterOnMapGrid(const gis::RasterGrid& raster, const std::string& name, int cols, int rows,
                     const MapGeoreference& map, std::string& message) {
  if (raster.cols != cols || raster.rows != rows) {
    message = name + ": " + std::to_string(raster.cols) + " columns and " +
              std::to_string(raster.rows) + " rows, not on the area map's grid of " +
              std::to_string(cols) + " columns and " + std::to_string(rows) + " rows";
    return false;
  }
  const gis::Georeference& a = raster.georeference;
  const gis::Georeference& b = map.geo;
  if (!map.FromRaster() || (!a.hasTransform && a.crsWkt.empty()))
    return true; // nothing to compare with: a text map or a range without a place
  // With a transform on one side only, the place cannot be compared, so the range is refused.
  if (a.hasTransform != b.hasTransform) {
    message = name + ": not on the area map's grid (" +
              (a.hasTransform ? "the map has no geotransform" : "it has no geotransform") + ")";
    return false;
  }
  if (a.hasTransform) {
    // Texts of coordinates may differ in their last digits; a hundred-thousandth of a cell
    // is the same grid.
    const double tolerance = 1e-5 * std::min(std::abs(b.transform[1]), std::abs(b.transform[5]));
    // All six numbers are held to the tolerance, cell size as well as origin. For cells of 30 by
    // 30 it is 0.0003.
    for (int i = 0; i < 6; ++i)
      if (std::abs(a.transform[static_cast<std::size_t>(i)] -
                   b.transform[static_cast<std::size_t>(i)]) > tolerance) {
        message = name + ": not on the area map's grid (another geotransform)";
        return false;
      }
  }
  // A coordinate system given by one side only does not refuse the range, and without a GIS layer
  // the two are not compared.
  if (!a.crsWkt.empty() && !b.crsWkt.empty()) {
    const gis::GisLayer* layer = gis::Gis();
    if (layer && !layer->SameCrs(a.crsWkt, b.crsWkt)) {
      message = name + ": not on the area map's grid (another coordinate system)";
      return false;
    }
  }
  return true;
}

GisReadStatus ReadRangeRaster(const std::filesystem::path& path, int cols, int rows,
                              const MapGeoreference& map, StringGrid& grid, std::string& message) {
  gis::RasterGrid raster;
  const GisReadStatus status = ReadRasterBand(path, kMaxMapCells, raster, message);
  if (status != GisReadStatus::Read)
    return status;
  if (!RasterOnMapGrid(raster, path.string(), cols, rows, map, message))
    return GisReadStatus::Refused;
  // Built aside and handed over whole (its fixed titles kept): whatever shows `grid` is told
  // once.
  StringGrid range(cols, rows);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < cols; ++x)
      range.At(x, y) = RangeCellText(raster.At(x, y));
  range.FixedRows = grid.FixedRows;
  range.FixedCols = grid.FixedCols;
  grid = std::move(range);
  return GisReadStatus::Read;
}

// Use the returned reference before the next call: `uncached_` is overwritten by the next raster
// or file over the limit, and a changed file refills its entry. `kept_` is the sum of the cells
// held in `entries_`, so whatever changes an entry has to adjust it.
const SpeciesFiles::Values& SpeciesFiles::Read(const std::filesystem::path& path, int cols,
                                               int rows, const MapGeoreference& map) {
  struct stat info {};
  const std::string key = path.string();
  auto forget = [this, &key] {
    if (const auto it = entries_.find(key); it != entries_.end()) {
      kept_ -= it->second.values.cells.size();
      entries_.erase(it);
    }
  };
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    forget();
    return missing_;
  }
  // An entry holds only for the same grid size and an unchanged file. Device and inode also reveal
  // a file replaced by another of equal size and time.
  auto same = [&info, cols, rows](const Entry& entry) {
    return entry.cols == cols && entry.rows == rows &&
           entry.device == static_cast<std::uint64_t>(info.st_dev) &&
           entry.inode == static_cast<std::uint64_t>(info.st_ino) &&
           entry.size == static_cast<std::uint64_t>(info.st_size) &&
           entry.modifiedSeconds == info.st_mtim.tv_sec &&
           entry.modifiedNanoseconds == info.st_mtim.tv_nsec;
  };
  if (const auto it = entries_.find(key); it != entries_.end() && same(it->second))
    return it->second.values;
  // A range raster is read as ReadSpeciesFile reads it, and not kept: only text files are.
  {
    StringGrid raster;
    Values values;
    const GisReadStatus gis = ReadRangeRaster(path, cols, rows, map, raster, values.refusal);
    if (gis != GisReadStatus::NotGis) {
      forget();
      values.status = gis == GisReadStatus::Read ? MapReadStatus::Read : MapReadStatus::Refused;
      // Cells are numbered column by column, to fit the Matrix that TakeSpeciesFile fills: with 3
      // rows, x = 2 and y = 1 give 2 * 3 + 1 = 7.
      if (gis == GisReadStatus::Read)
        for (int x = 0; x < cols; ++x)
          for (int y = 0; y < rows; ++y)
            if (const std::int32_t value = ReadInteger(raster.Cell(x, y)); value != 0)
              values.cells.emplace_back(x * rows + y, value);
      uncached_ = std::move(values);
      return uncached_;
    }
  }
  Entry& entry = entries_[key];
  kept_ -= entry.values.cells.size();
  entry = Entry{};
  // The same reading as ReadSpeciesFile: only the file's bytes need a cap.
  std::string bytes;
  const FileReadStatus status = ReadFileBytes(path, bytes);
  if (status == FileReadStatus::TooLarge) {
    entry.values.status = MapReadStatus::TooLarge;
  } else if (status != FileReadStatus::Ok) {
    entry.values.status = MapReadStatus::Missing;
  } else {
    Matrix values(cols, rows);
    const GridReadResult read = ReadGridIntegers(bytes, values);
    entry.values.status = read.SawLine() ? MapReadStatus::Read : MapReadStatus::NoLine;
    // Keeping only non-zero cells with their index makes the memory for a species depend on its
    // range, not on the map.
    const std::int32_t* cell = values.Data();
    for (std::size_t i = 0; i < values.Size(); ++i)
      if (cell[i] != 0)
        entry.values.cells.emplace_back(static_cast<std::int32_t>(i), cell[i]);
  }
  // Kept with the file as it was before the read: a file changed while it was read is read
  // again the next time. Files of very many cells are not kept, so that no folder of them
  // can hold much memory.
  if (kept_ + entry.values.cells.size() > kMostKeptCells) {
    // Moved out before forget() erases the entry. The moved-from cells are empty, so forget()
    // takes nothing off `kept_` for cells not yet added to it.
    uncached_ = std::move(entry.values);
    forget();
    return uncached_;
  }
  kept_ += entry.values.cells.size();
  entry.cols = cols;
  entry.rows = rows;
  entry.device = static_cast<std::uint64_t>(info.st_dev);
  entry.inode = static_cast<std::uint64_t>(info.st_ino);
  entry.size = static_cast<std::uint64_t>(info.st_size);
  entry.modifiedSeconds = info.st_mtim.tv_sec;
  entry.modifiedNanoseconds = info.st_mtim.tv_nsec;
  return entry.values;
}

// `mapped` must list the cells the previous call wrote to this same `map`, as only those are
// cleared. `read` must come from the grid size of both matrices, since its indexes are used as
// they are.
int TakeSpeciesFile(const SpeciesFiles::Values& read, Matrix& map, Matrix& richness,
                    std::vector<std::int32_t>& mapped) {
  std::int32_t* const cells = map.Data();
  std::int32_t* const total = richness.Data();
  for (const std::int32_t cell : mapped)
    cells[cell] = 0;
  mapped.clear();
  int occupied = 0;
  for (const auto& [cell, value] : read.cells) {
    cells[cell] = value;
    mapped.push_back(cell);
    // Values below zero reach the map but are neither counted nor added: cells of 2, -1 and 1
    // return 2 and add 3 in all.
    if (value > 0) {
      ++occupied;
      total[cell] = WrappingAdd(total[cell], value);
    }
  }
  return occupied;
}

double AreaValue(const std::string& text) {
  double value = 0;
  if (!TextToReal(text, value))
    return 0;
  return value;
}

// A name that passes is a single entry directly inside the folder it is joined to. A NUL is
// refused because C calls such as stat read a path only up to it.
bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..")
    return false;
  return name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

std::vector<std::string> UnlikelySpeciesFiles(const std::filesystem::path& folder, int cols,
                                              int rows) {
  std::vector<std::string> unlikely;
  for (const std::string& name : ListMapFiles(folder)) {
    StringGrid grid(1, 1);
    if (IsPlainFileName(name) && !gis::IsPlainGridTextFile(folder / name)) {
      // A raster: only its declared size is looked at.
      const gis::GisLayer* layer = gis::Gis();
      gis::RasterInfo info;
      if (!layer || !layer->Probe((folder / name).string(), info).Ok() || info.cols != cols ||
          info.rows != rows || info.bands != 1)
        unlikely.push_back(name);
      continue;
    }
    // The name is tested first, so one that is not plain is listed without being opened.
    if (!IsPlainFileName(name) || ReadMapFile(folder / name, grid) != MapReadStatus::Read) {
      unlikely.push_back(name);
      continue;
    }
    // ReadMapFile has given the grid the file's own size, so this compares the file with the map.
    // `looksRight` in both loop conditions ends the scan at the first cell that is neither empty
    // nor a number.
    bool looksRight = grid.ColCount() == cols && grid.RowCount() == rows;
    for (int y = 0; looksRight && y < rows; ++y)
      for (int x = 0; looksRight && x < cols; ++x) {
        double value = 0;
        const std::string& text = grid.Cell(x, y);
        looksRight = text.empty() || TextToReal(text, value);
      }
    if (!looksRight)
      unlikely.push_back(name);
  }
  return unlikely;
}

} // namespace tessaly
