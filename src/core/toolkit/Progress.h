#pragma once
// Setting up the progress display for a run over the main grid.
#include "core/toolkit/RunControl.h"
#include "core/toolkit/StringGrid.h"

#include <cstdint>
#include <string>

namespace tessaly {

// "10 rows × 12 columns" ("1 row", "1 column"), for status lines and the progress window; the
// reports keep their own counts.
inline std::string RowsByColumnsText(int rows, int cols) {
  return std::to_string(rows) + (rows == 1 ? " row" : " rows") + " \u00d7 " + std::to_string(cols) +
         (cols == 1 ? " column" : " columns");
}

// The data matrix of the main grid: the rows and columns after the titles.
inline std::string MatrixSizeText(const StringGrid& mainGrid) {
  return RowsByColumnsText(mainGrid.RowCount() - 1, mainGrid.ColCount() - 1);
}

// An area map is the whole grid: its first row and column are cells of the map too.
inline std::string MapSizeText(const StringGrid& map) {
  return RowsByColumnsText(map.RowCount(), map.ColCount());
}

// Bar at 0 with `iterations` steps, the model name and the matrix size text, then shown.
inline void StartProgress(RunControl& control, const std::string& modelName,
                          std::int32_t iterations, const StringGrid& mainGrid) {
  control.StartProgress(modelName, iterations, MatrixSizeText(mainGrid));
}

} // namespace tessaly
