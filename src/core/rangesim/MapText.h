#pragma once
// The text format of area maps and species range maps: 8-bit text read byte by byte into a
// string grid, cells separated by a blank or a comma, lines ended by CR LF (the last line may
// lack its line break). The map
// has no title row or column: every grid cell is a map cell.
#include "core/toolkit/GisGrid.h"
#include "core/toolkit/Limits.h"
#include "core/toolkit/Matrix.h"
#include "core/toolkit/Messages.h"
#include "core/toolkit/StringGrid.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tessaly {

enum class MapReadStatus {
  Read,     // read; the grid holds one row per line (the last one with or without its break)
  Missing,  // no such file ("Error opening file." is the caller's to show)
  NoLine,   // read, but the file held no line at all (it is empty)
  TooLarge, // not read: the grid would exceed kMaxMapCells cells (or the file
            // kMaxFileBytes bytes); the grid is unchanged
  Refused,  // a raster that cannot be this map or range (the message says why); the grid
            // is unchanged
};

// Far above any map a run accepts (241101 cells), low enough that a wrong or damaged file
// cannot exhaust memory while it is read into a grid.
constexpr long long kMaxMapCells = 4LL * kCellLimit;
constexpr unsigned long long kMaxMapFileBytes = 256ULL << 20;

// Reads a map file into `grid`, which starts as 1 x 1 and grows as the text demands.
MapReadStatus ReadMapFile(const std::filesystem::path& path, StringGrid& grid);

// An area map from a text map file or a single-band raster (GeoTIFF, ESRI ASCII grid, ...):
// a text map as ReadMapFile reads it (the georeference then empty), a raster's cells one to
// one with their texts and its georeference. Refused, with `message`, for a raster that
// cannot be a map (beyond kMaxMapCells cells, rotated, several bands, no plain numbers).
MapReadStatus ReadMapOrRaster(const std::filesystem::path& path, StringGrid& grid,
                              MapGeoreference& georeference, std::string& message);

// Reads a species file into `grid` without resizing it: `grid` is emptied first, cells
// beyond it are dropped and cells the file does not reach stay empty (reading as 0). A range
// raster must lie on the area map's grid (RasterOnMapGrid with `map`; Refused, with `refusal`
// naming the file, otherwise); its cells get the texts of RangeCellText.
MapReadStatus ReadSpeciesFile(const std::filesystem::path& path, StringGrid& grid,
                              std::string* refusal = nullptr,
                              const MapGeoreference& map = MapGeoreference{});

// The text of a range cell that holds `value` in a raster: a value above 0 is a presence
// and counts as its whole part, at least 1 ("1" for 0.4, "2" for 2.7), as a range text counts
// its whole numbers; 0, negatives and cells without a value are "0".
std::string RangeCellText(double value);

// A range raster read onto a map grid of `cols` x `rows`: Refused, with `message` naming the
// file, when it has another size, or when it and the map `map` both have a place and the two
// differ (geotransform or coordinate system). NotGis for a plain text.
GisReadStatus ReadRangeRaster(const std::filesystem::path& path, int cols, int rows,
                              const MapGeoreference& map, StringGrid& grid, std::string& message);

// Whether the raster `raster`, named `name`, lies on the map grid: its size and, when both
// have one, its geotransform and coordinate system. False with `message` when it does not.
bool RasterOnMapGrid(const gis::RasterGrid& raster, const std::string& name, int cols, int rows,
                     const MapGeoreference& map, std::string& message);

// A species file's cells, read as ReadSpeciesFile reads them into a map-sized grid and each
// cell's text then read as a whole number (ReadInteger), without a text per cell for a text
// file. Each text file is read once while it stays as it was: the richness map and every
// run's range selection share the numbers. A range raster is read through the GIS layer each
// time (its reading depends on the area map's place as well).
class SpeciesFiles {
public:
  struct Values {
    MapReadStatus status = MapReadStatus::Missing;
    // The cells whose number is not 0: column-major index (x * rows + y) and number, in
    // index order.
    std::vector<std::pair<std::int32_t, std::int32_t>> cells;
    std::string refusal; // why a raster was Refused, naming the file
  };
  // The file's numbers on a cols x rows map whose place is `map` (a range raster must lie on
  // it, as ReadSpeciesFile checks). Read again when the file changed (its size, modification
  // time or identity), vanished, or the map's size is another. The values stay valid until
  // the next Read.
  const Values& Read(const std::filesystem::path& path, int cols, int rows,
                     const MapGeoreference& map = MapGeoreference{});

private:
  struct Entry {
    Values values;
    int cols = 0, rows = 0;
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t modifiedSeconds = 0, modifiedNanoseconds = 0;
  };
  static constexpr std::size_t kMostKeptCells = std::size_t{1} << 22;
  std::map<std::string, Entry> entries_;
  std::size_t kept_ = 0; // cells of all entries
  Values missing_, uncached_;
};

// Adds the positive numbers of a species file that was read to `richness` and makes `map`
// the file's map: the cells `mapped` lists (those the file read before put there) go back to
// 0 first, and `mapped` then lists this file's. Returns the file's cells above 0.
int TakeSpeciesFile(const SpeciesFiles::Values& read, Matrix& map, Matrix& richness,
                    std::vector<std::int32_t>& mapped);

// The area value of a map cell text: the real it reads as, 0 when it is no number (an empty
// cell, letters), so such a cell is never usable.
double AreaValue(const std::string& text);

// True for a plain file name inside a folder: not empty, no folder separator, not "." or
// "..". Species names come from listings and from editable grids; only plain names are
// opened, so an edited list cannot make a run read files outside the species folder.
bool IsPlainFileName(const std::string& name);

// The range files of `folder` (ListMapFiles, in the order a richness map reads them) that do
// not look like
// range maps of a `cols` x `rows` area map: another number of rows or columns, a cell text
// that is no number, or a file that cannot be read as a map or a range raster. A report or a list
// saved into the species folder would otherwise be counted as one more species.
std::vector<std::string> UnlikelySpeciesFiles(const std::filesystem::path& folder, int cols,
                                              int rows);

// Sizes `grid` as `like`: a range map and its scratch grids take the area map's size.
inline void SizeLike(StringGrid& grid, const StringGrid& like) {
  grid.Resize(like.ColCount(), like.RowCount());
}

// Adds as 32-bit arithmetic does, so absurd counts of range cells wrap instead of the
// undefined behaviour of a signed overflow.
inline std::int32_t WrappingAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

} // namespace tessaly
