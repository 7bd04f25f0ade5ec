#pragma once
// The grid conversions of the conversion utility: cell lists of two columns (cell number,
// value) and three columns (column, row, value) turned into grids and back, and the reading
// of their input and map files. The utility works on grids of its own, never on the main
// data grid.
#include "core/toolkit/Messages.h"
#include "core/toolkit/StringGrid.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace tessaly {

// The three grids of the utility. The map selects which zero cells the grid-to-list
// conversions list; an empty map lists none.
struct ConversionGrids {
  StringGrid InGrid{3, 10};
  StringGrid OutGrid{5, 7};
  StringGrid MapGrid{2, 2};
};

enum class ConversionReadResult { Read, Missing, BadCounts, ReadError };

// Reads a file of blank-separated fields (a comma is an ordinary character) into `grid`.
// Missing shows "Error opening file." and leaves the grid alone; ReadError shows the
// system's error text and leaves it alone; fewer than 2 rows or 2 columns shows "Row and
// Column counts incorrect." and keeps what was read.
ConversionReadResult ReadConversionGrid(const std::filesystem::path& path, StringGrid& grid,
                                        Messages& messages);

// Open input matrix: reads the file into InGrid; row 0 becomes the fixed title row.
ConversionReadResult OpenInputMatrix(const std::filesystem::path& path, ConversionGrids& grids,
                                     Messages& messages);

// Clear map file: every map cell "0", then a map of 2 rows and 2 columns.
void ClearMapFile(StringGrid& mapGrid);

// Open map file after the map was cleared: reads the file into MapGrid, which then takes
// the row and column counts of InGrid (cut or extended with empty cells).
ConversionReadResult ReadMapFile(const std::filesystem::path& path, ConversionGrids& grids,
                                 Messages& messages);

// Conversions 1 and 3 produce a grid of `rows` x `cols` cells, "0" where no value is given.
// A count below 1, or a grid too large to hold, shows "Col and row error!" before anything
// is placed and returns false with OutGrid unchanged. A list of which no row lands on the
// grid (coordinates read as numbers of cells far beyond it) is no result: it shows
// NothingPlacedMessage and returns false, keeping the grid of zeros.
//
// Two columns to grid: InGrid rows 1.. hold a cell number (counted from 1, row by row from
// the top-left cell) and a value. Numbers below 1 or above rows x cols are skipped; a later
// row with the same number overwrites an earlier one. MapGrid takes InGrid's counts.
bool TwoColumnsToGrid(ConversionGrids& grids, std::int32_t rows, std::int32_t cols,
                      Messages& messages);

// Three columns to grid: InGrid rows 1.. hold a column number, a row number (both counted
// from 1) and a value. A number below 1 shows "Col and row error!" and stops, keeping what
// was placed; positions outside the grid are skipped.
bool ThreeColumnsToGrid(ConversionGrids& grids, std::int32_t rows, std::int32_t cols,
                        Messages& messages);

// "No row of the list lies on the grid of R rows and C columns."
std::string NothingPlacedMessage(std::int32_t rows, std::int32_t cols);

// Grid to two columns ("cell", "value") and grid to three columns ("column", "row",
// "value"): every InGrid cell, titles included, numbered from 1 row by row. A cell whose
// leading number is above 0 is listed with its text; one whose number is 0 is listed as "0"
// only where the map cell's text sorts after "0" byte by byte; negative cells never.
void GridToTwoColumns(ConversionGrids& grids);
void GridToThreeColumns(ConversionGrids& grids);

} // namespace tessaly
