#pragma once
// The deviation index that scores a richness map against the expected matrix.
#include "core/toolkit/Matrix.h"

namespace tessaly {

// Sum over all cells of (expected - richness)^2, columns outer, rows inner; cells beyond
// `richness` count as 0.
double DeviationIndex(const Real_Matrix& expected, const Matrix& richness);

} // namespace tessaly
