#pragma once
// The tessaly-cli options of the controls both range-growing dialogs share (biogeography,
// spatial pattern), in the words the command line takes.
#include "core/rangesim/GrowthSettings.h"

#include <string>
#include <vector>

namespace tessaly {

// --seeding, --colonization, --dispersal, --pattern, --edges and --poisson, as "--name=value".
std::vector<std::string> GrowthArguments(const GrowthSettings& settings);

} // namespace tessaly
