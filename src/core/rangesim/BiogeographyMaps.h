#pragma once
// The biogeography results as georeferenced maps (GeoreferencedMaps.h): the area map, the
// observed and the expected richness, and observed minus expected, on the area map's grid.
#include "core/rangesim/BiogeographyRun.h"
#include "core/toolkit/GeoreferencedMaps.h"

#include <string>
#include <vector>

namespace tessaly {

// "area", "observed_richness", "expected_richness", "observed_minus_expected".
std::vector<std::string> BiogeographyMapNames();

// The layers of a completed run, in that order.
std::vector<MapLayer> BiogeographyMapLayers(const BiogeographyResults& results);

} // namespace tessaly
