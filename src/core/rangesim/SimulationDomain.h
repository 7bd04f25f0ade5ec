#pragma once
// The domain of a biogeography run: the map cells the chosen "Do&main" admits.
#include "core/toolkit/Matrix.h"
#include "core/toolkit/StringGrid.h"

namespace tessaly {

// Fills `map` (cols x rows of the main grid) with the area values the domain admits:
// 0 full map, 1 occupied cells, 2 latitude (bounding rectangle of the occupied cells),
// 3 longitude (every row within the occupied columns); 0 elsewhere. Occupied means
// SpeciesRichness > 0 (other than 0 for item 1).
void FillDomain(Real_Matrix& map, const StringGrid& mainGrid, const Matrix& speciesRichness,
                int domainItem);

} // namespace tessaly
