#pragma once
// The spatial pattern engine: the check of the observed range before a run, the area maps
// every cell of the map is admitted to, and the growth of one simulated range per species
// of the table into a layer of the shared range model, by the three dispersal algorithms.
#include "core/rangesim/RangeGrowth.h"
#include "core/rangesim/RangeModel.h"
#include "core/spatial/SpatialSession.h"
#include "core/toolkit/Messages.h"
#include "core/toolkit/RunControl.h"
#include "core/toolkit/StringGrid.h"

#include <cstdint>
#include <vector>

namespace tessaly {

// True when the observed range may be simulated. Checks, in order: the table's sizes sum
// to more than 0 ("Error: Species richness <= 0"); no range cell exceeds the number of
// species ("Error: Species Richness cell [x,y] > Species count"); the sizes sum to the range
// ("Error: Species limits<total> <> <sum> Species richness"); no range cell lacks area
// (each listed in the debug list, the last one shown as "Error: cell[x,y] ; Area <= 0;
// Range >= 1" with the debug tab made visible). A failure sets `abortRequested`.
bool ValidateSpatialInput(const StringGrid& mainGrid, SpatialSession& session, Messages& messages,
                          bool& abortRequested);

// Both the seeding and the colonization map take every map cell's area value.
void LoadAreaMaps(RangeModel& model, const StringGrid& mainGrid);

// One range per size, in order, grown into model.Layer: the seed by the seeding rule, the
// further cells by the dispersal algorithm. The same growth as the biogeography analysis's,
// so a seed gives the same ranges in both. Contiguous growth fails when one range used
// AttemptLimit candidates (the caller grows the layer again).
Growth PropaguleRainLayer(RangeModel& model, const std::vector<std::int32_t>& sizes,
                          const GrowthRules& rules, RunControl& control);
Growth ContiguousLayer(RangeModel& model, const std::vector<std::int32_t>& sizes,
                       const GrowthRules& rules, RunControl& control, GrowthCounters& counters);
Growth SteppingStoneLayer(RangeModel& model, const std::vector<std::int32_t>& sizes,
                          const GrowthRules& rules, RunControl& control);

} // namespace tessaly
