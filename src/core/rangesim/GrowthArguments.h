#pragma once
// The tessaly-cli options of the controls both range-growing dialogs share (biogeography,
// spatial pattern), in the words the command line takes.
#include "core/rangesim/RangeGrowth.h"
#include "core/rangesim/RangeModel.h"

#include <string>
#include <vector>

namespace tessaly {

// --seeding, --colonization, --dispersal, --pattern, --edges and --poisson, as "--name=value".
std::vector<std::string> GrowthArguments(PlacementRule seeding, PlacementRule colonization,
                                         Dispersal dispersal, ContiguousPattern pattern,
                                         SteppingStoneEdges edges, const std::string& poissonText);

} // namespace tessaly
