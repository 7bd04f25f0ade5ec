#pragma once
// The spatial pattern engine: the check of the observed range before a run and the area maps
// every cell of the map is admitted to. The ranges grow by the biogeography analysis's growth
// (GrowLayer of rangesim/GrowthRun.h), so a seed gives the same ranges in both.
#include "core/rangesim/RangeModel.h"
#include "core/spatial/SpatialSession.h"
#include "core/toolkit/Messages.h"
#include "core/toolkit/StringGrid.h"

namespace tessaly {

// True when the observed range may be simulated. Checks, in order: the table's sizes sum
// to more than 0 ("Error: Species richness <= 0"); no range cell exceeds the number of
// species ("Error: Species Richness cell [x,y] > Species count"); the sizes sum to the range
// ("Error: Species limits<total> <> <sum> Species richness"); no range cell lacks area
// (each listed in the debug lines, the last one shown as "Error: cell[x,y] ; Area <= 0;
// Range >= 1"). A failure sets `abortRequested`.
bool ValidateSpatialInput(const StringGrid& mainGrid, SpatialSession& session, Messages& messages,
                          bool& abortRequested);

// Both the seeding and the colonization map take every map cell's area value.
void LoadAreaMaps(RangeModel& model, const StringGrid& mainGrid);

} // namespace tessaly
