#pragma once
// The data-matrix text format: one line per grid row ended by CR LF, fields separated by one
// blank, row 0 the column titles, column 0 the row titles. Reading also takes the files of
// other systems and of spreadsheets: a line may end in CR LF, CR or LF, and a comma or a tab
// separates fields as a blank does. One character-level reader serves every caller through
// its options.
#include "core/toolkit/Messages.h"
#include "core/toolkit/StringGrid.h"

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
  bool sawLineEnd = false; // the first-line-done mark: at least one line ending was read
  int lineEnds = 0;        // line endings read (CR LF, CR or LF)
};

// Reads `bytes` into `grid`. With resize the grid starts as 1 x 1 and empty and ends with one
// row per line ending and one column more than the separators of the first line; text after
// the last line ending is dropped. A byte 26 ends the text like its physical end.
GridReadResult ReadGridText(std::string_view bytes, StringGrid& grid,
                            const GridReadOptions& options = {});

// The size a text gives when read with resize: columns from the separators of the first line,
// rows from the line endings. Lets callers refuse a tiny file that would make a huge grid.
struct GridTextSize {
  long long cols = 1;
  long long rows = 0;
  long long Cells() const { return cols * rows; }
};
GridTextSize MeasureGridText(std::string_view bytes, const GridReadOptions& options = {});

enum class FileReadStatus { Ok, Missing, Unreadable };

// Reads a whole file into memory: Missing when there is no such regular file (a directory
// counts as missing), Unreadable on an input/output error.
FileReadStatus ReadFileBytes(const std::filesystem::path& path, std::string& bytes,
                             std::string* errorText = nullptr);

// The grid as the data-matrix format: cells of a row separated by one blank, every row
// ended by CR LF.
std::string GridToText(const StringGrid& grid);

// Writes `bytes` so that the target is never left half-written: a temporary file in the
// same folder is written, flushed and renamed over the target. On failure the old file is
// untouched and the temporary file removed.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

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

} // namespace tessaly
