#pragma once
// The data-matrix text format: one line per grid row ended by CR LF, fields separated by one
// blank, row 0 the column titles, column 0 the row titles. Reading also takes the files of
// other systems and of spreadsheets: a line may end in CR LF, CR or LF, and a comma or a tab
// separates fields as a blank does. One character-level reader serves every caller through
// its options.
#include "core/toolkit/Matrix.h"
#include "core/toolkit/Messages.h"
#include "core/toolkit/OutputFile.h"
#include "core/toolkit/StringGrid.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

struct GridReadOptions {
  // A comma separates fields as a blank does (the conversion utility reads blanks and tabs
  // only).
  bool commaSeparates = true;
  // Grow the grid as the text demands (columns from the first line, one row per line end).
  // When false the grid keeps its size: cells beyond it are dropped, cells the text does
  // not reach keep their content (species files are read into a map-sized grid this way).
  bool resize = true;
};

struct GridReadResult {
  int lines = 0;    // lines read: one per line ending, and the last line when it has none
  int lineEnds = 0; // line endings read (CR LF, CR or LF)
  // The first-line-done mark: the text held at least one line.
  bool SawLine() const { return lines > 0; }
};

// Reads `bytes` into `grid`. With resize the grid starts as 1 x 1 and empty and ends with one
// row per line and one column more than the separators of the first line. A last line
// without a line ending is a line like the others. A byte 26 ends the text like its physical
// end.
GridReadResult ReadGridText(std::string_view bytes, StringGrid& grid,
                            const GridReadOptions& options = {});

// The fields of `bytes` read as whole numbers (ReadInteger) into `values`, [x][y] with x the
// field's column and y its row, as ReadGridText without resize reads them into a grid of that
// size that was empty: fields beyond it are dropped, cells the text does not reach are 0. No
// text is kept, so a file of whole numbers costs no string per cell.
GridReadResult ReadGridIntegers(std::string_view bytes, Matrix& values,
                                const GridReadOptions& options = {});

// The size a text gives when read with resize: columns from the separators of the first line,
// rows from the lines. Lets callers refuse a tiny file that would make a huge grid.
struct GridTextSize {
  long long cols = 1;
  long long rows = 0;
  long long Cells() const { return cols * rows; }
};
GridTextSize MeasureGridText(std::string_view bytes, const GridReadOptions& options = {});

// Most cells a data file may give a grid. A few hundred kilobytes of blanks and line endings
// can describe billions of cells; such a file is refused before any cell is made.
constexpr long long kMaxGridCells = 10'000'000;
// Most bytes a whole-file read takes in: far above any data file, map or world map (a grid
// of kMaxGridCells cells of ten-digit numbers), low enough that a wrong file (a disk image,
// a sparse file of gigabytes) is refused from its size before anything is allocated.
constexpr std::uint64_t kMaxFileBytes = 256ULL << 20;

// The messages for a file refused for the grid it would make and for its size.
std::string TooLargeMessage();
std::string FileTooLargeMessage();

enum class FileReadStatus { Ok, Missing, Unreadable, TooLarge, TooManyCells };

// Reads a whole file into memory: Missing when there is no such regular file (a directory,
// a FIFO or a device counts as missing), Unreadable on an input/output error, TooLarge for a
// file of more than `maxBytes` bytes (checked before reading; `bytes` is then left empty).
FileReadStatus ReadFileBytes(const std::filesystem::path& path, std::string& bytes,
                             std::string* errorText = nullptr,
                             std::uint64_t maxBytes = kMaxFileBytes);

// ReadFileBytes for a file about to be read as a grid with `options`: TooManyCells when the
// grid would have more than `maxCells` cells (measured before any cell is made).
FileReadStatus ReadGridFileBytes(const std::filesystem::path& path, std::string& bytes,
                                 const GridReadOptions& options, long long maxCells,
                                 std::string* errorText = nullptr);

// The message for a failed read: "Error opening file." for Missing, the system's error text
// for Unreadable, FileTooLargeMessage() and TooLargeMessage() for the two caps.
std::string ReadFailureMessage(FileReadStatus status, const std::string& errorText);

// The grid as the data-matrix format: cells of a row separated by one blank, every row
// ended by CR LF.
std::string GridToText(const StringGrid& grid);

// Both writers go through WriteFileAtomically (OutputFile.h): an existing file is replaced
// whole or not at all, a link written through, a device or FIFO written into.
// Writes any string grid as a data-matrix file; on failure shows "Error writing file." and
// returns false.
bool SaveGridToFile(const StringGrid& grid, const std::filesystem::path& path, Messages& messages);

// Writes the lines, each ended by CR LF; returns false on failure (no message).
bool SaveLinesToFile(const std::vector<std::string>& lines, const std::filesystem::path& path);

// Case-insensitive name order, the order listings of "*.txt" files come in.
bool NameLessCaseInsensitive(const std::string& a, const std::string& b);

// Names (without folder) of the entries of `folder` whose names end in ".txt" (any case),
// directories included as the platform's pattern search includes them, in case-insensitive
// name order.
std::vector<std::string> ListTxtFiles(const std::filesystem::path& folder,
                                      bool regularFilesOnly = false);

// The map files of `folder`: its ".txt" entries as ListTxtFiles lists them and its regular
// files with a raster suffix (".tif", ".asc", ...; gis/FileSniff.h), in case-insensitive name
// order. Folders of area maps and of range maps are listed so.
std::vector<std::string> ListMapFiles(const std::filesystem::path& folder,
                                      bool regularFilesOnly = false);

} // namespace tessaly
