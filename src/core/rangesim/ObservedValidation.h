#pragma once
// The checks of the observed data before a biogeography run may simulate it.
#include "core/rangesim/BiogeographyData.h"
#include "core/toolkit/Messages.h"
#include "core/toolkit/StringGrid.h"

namespace tessaly {

// True when the observed data may be simulated. Checks, in order: the species list's sizes
// sum to more than 0 ("Error: Species richness <= 0"); no richness cell exceeds the number
// of species ("Error: Species Richness cell [x,y] > Species count"); the sizes sum to the
// richness ("Error: Species limits<total> <> <sum> Species richness"); no cell with species
// lacks area (each listed in data.DebugLines, the last one shown as "Error: cell[x,y] ;
// Area < 1; Range > 1", and DebugLinesFound set). A failure sets `abortRequested`.
bool ValidateObserved(const StringGrid& mainGrid, BiogeographyData& data, Messages& messages,
                      bool& abortRequested);

} // namespace tessaly
