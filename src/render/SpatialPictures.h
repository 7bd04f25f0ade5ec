#pragma once
// The pictures of a spatial pattern run: the area map, the observed and the last simulated
// range, the expected matrix, and the null distribution of each statistic the run tested.
// The results window shows them and the Save menu and `tessaly-cli spatial --png` write them,
// all from these lists.
#include "core/spatial/SpatialRun.h"
#include "render/ConvergencePainter.h"
#include "render/MapPainter.h"
#include "render/NullDistributionPainter.h"

#include <string>
#include <vector>

namespace tessaly::render {

// In this order: "area-map", "observed-range", "simulated-range", "expected-matrix". The
// sources refer to the grids of `results`.
std::vector<NamedMap> SpatialMaps(const tessaly::SpatialResults& results);

// The null distributions of the index, the variance and the clump number, as the tabs show
// them (whether the run tested the last two is the results' tab visibility).
NullDistribution SpatialIndexDistribution(const tessaly::SpatialResults& results);
NullDistribution SpatialSpreadDistribution(const tessaly::SpatialResults& results);
NullDistribution SpatialClumpDistribution(const tessaly::SpatialResults& results);

// The maps, then "index-histogram", "index-convergence" and, where the run tested them,
// "variance-histogram" and "variance-convergence" or "clump-number-histogram" and
// "clump-number-convergence".
std::vector<ResultPicture> SpatialPictures(const tessaly::SpatialResults& results);

} // namespace tessaly::render
