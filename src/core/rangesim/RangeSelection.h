#pragma once
// The range sizes a biogeography run grows: the species files read again, the block of the
// range quantile kept, and the observed lists put back when the run ends.
#include "core/rangesim/BiogeographyData.h"
#include "core/toolkit/Messages.h"

#include <cstdint>
#include <vector>

namespace tessaly {

// Builds the ascending range sizes of the run (the block of the range quantile item) and
// re-reads the species files into data.SpeciesRichness, listing them in growth order in
// data.FileList and setting each read row's column 1 to "0". Missing files show their full
// path + ": Error opening file." and add nothing. Species of a GIS file (data.SpeciesFile)
// are read in one pass over it, range polygons rasterized onto the grid of `map` (the area
// map's georeference).
std::vector<std::int32_t> SelectRanges(BiogeographyData& data, int rangeQuantileItem,
                                       Messages& messages,
                                       const MapGeoreference& map = MapGeoreference{});

// The block of the ascending sizes a range quantile item keeps (h = n/2, q = n/4, rounded
// half to even).
std::vector<std::int32_t> RangeQuantileBlock(const std::vector<std::int32_t>& sorted, int item);

// Puts back what SelectRanges changed: the richness grid from its backup, the species list
// from its backup (rows it does not cover from their text before the run), and the file
// list as the names of the species-list rows.
void RestoreObservedGrids(BiogeographyData& data);

} // namespace tessaly
