#pragma once
// The conversion utility's grid conversions as one object: the input, map and output grids
// and the settings of its window, with the entry points the window and the command line
// share: LoadInput reads the input matrix (and a map), Run makes the chosen conversion.
#include "core/convert/GridConversions.h"
#include "core/toolkit/Messages.h"

#include <filesystem>
#include <string>

namespace tessaly {

// The four grid conversions, as the utility's menu lists them.
enum class Conversion {
  TwoColumnsToGrid,
  GridToTwoColumns,
  ThreeColumnsToGrid,
  GridToThreeColumns
};

struct ConversionSettings {
  Conversion conversion = Conversion::TwoColumnsToGrid;
  // "Number of rows" and "Number of columns" of the grid a list becomes, kept as typed and
  // read leniently when the conversion runs.
  std::string rowsText = "7";
  std::string colsText = "5";
};

struct ConversionSession {
  ConversionGrids grids;
  ConversionSettings settings;
};

// Reads `input` into the input grid and, when `map` is not empty, the map after clearing it.
// False, with the message shown, when a file cannot be read as a grid.
bool LoadInput(ConversionSession& session, const std::filesystem::path& input,
               const std::filesystem::path& map, Messages& messages);

// The chosen conversion into the output grid. False when it stopped on a message (a list
// conversion that met a bad column or row number keeps what it placed, which is no result).
bool Run(ConversionSession& session, Messages& messages);

} // namespace tessaly
