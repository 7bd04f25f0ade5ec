#pragma once
// The spatial pattern results as georeferenced maps (GeoreferencedMaps.h): the area map, the
// observed range and the expected range (the mean of the simulated ranges), on the area map's
// grid.
#include "core/spatial/SpatialRun.h"
#include "core/toolkit/GeoreferencedMaps.h"

#include <string>
#include <vector>

namespace tessaly {

// "area", "observed_range", "expected_range".
std::vector<std::string> SpatialMapNames();

// The layers of a completed run, in that order.
std::vector<MapLayer> SpatialMapLayers(const SpatialResults& results);

} // namespace tessaly
