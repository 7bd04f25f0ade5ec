#pragma once
// Setting up the progress display for a run over the main grid.
#include "core/toolkit/RunControl.h"
#include "core/toolkit/StringGrid.h"

#include <cstdint>
#include <string>

namespace tessaly {

// "<rows> rows; <columns> columns; " of the main grid, titles not counted.
inline std::string MatrixSizeText(const StringGrid& mainGrid) {
  return std::to_string(mainGrid.RowCount() - 1) + " rows; " +
         std::to_string(mainGrid.ColCount() - 1) + " columns; ";
}

// Bar at 0 with `iterations` steps, the model name and the matrix size text, then shown.
inline void StartProgress(RunControl& control, const std::string& modelName,
                          std::int32_t iterations, const StringGrid& mainGrid) {
  control.StartProgress(modelName, iterations, MatrixSizeText(mainGrid));
}

} // namespace tessaly
