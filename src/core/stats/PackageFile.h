#pragma once
// A data-matrix file read straight into the statistics package: the names into row 0 of its
// data grid, the cells into its packed columns, with no grid of texts in between, so the
// command line fits a million rows by ten variables in the memory of the file's bytes.
#include "core/stats/StatsPackage.h"

#include <filesystem>
#include <string_view>

namespace tessaly {

// Most cells a file read this way may give (names and row labels included): a million rows
// by 29 variables. The main window's grid, which keeps a text object per cell for display,
// keeps its own lower cap.
constexpr long long kMaxPackageCells = 30'000'000;

// The package as LoadPackageGrid leaves it after the main window opened `bytes`: the same
// names, cells, counts and dictionary (the data-matrix reader's fields and lines: blanks,
// commas and tabs separate, CR LF, CR or LF end a line, a byte 26 ends the text, the text
// after the last line ending is not read, fields beyond the first line's are dropped).
// False when the text gives fewer than two rows or columns; the package is then unchanged.
bool ReadPackageText(StatsPackage& package, std::string_view bytes);

// Reads the file into the package: false with the message of the main window's Open (the
// file missing, unreadable, too large, "Row and Column counts incorrect.") or "Error opening
// file: more than 30000000 cells."; the package is then unchanged.
bool LoadPackageFile(StatsPackage& package, const std::filesystem::path& path, Messages& messages);

} // namespace tessaly
