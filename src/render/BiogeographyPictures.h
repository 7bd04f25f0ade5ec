#pragma once
// The pictures of a biogeography run: the area map, the observed and simulated richness, the
// expected matrix, observed minus expected, and the deviation index's null distribution.
// The results window shows them and the Save menu and `tessaly-cli biogeography --png` write
// them, all from these lists.
#include "core/rangesim/BiogeographyRun.h"
#include "render/ConvergencePainter.h"
#include "render/MapPainter.h"
#include "render/NullDistributionPainter.h"

#include <string>
#include <vector>

namespace tessaly::render {

// In this order: "area-map", "observed-richness", "simulated-richness", "expected-matrix",
// "observed-minus-expected". The sources refer to the grids of `results`.
std::vector<NamedMap> BiogeographyMaps(const tessaly::BiogeographyResults& results);
// The deviation index of the last completed run.
NullDistribution BiogeographyDistribution(const tessaly::BiogeographyResults& results);
// The maps, then "index-histogram" and "index-convergence".
std::vector<ResultPicture> BiogeographyPictures(const tessaly::BiogeographyResults& results);

} // namespace tessaly::render
