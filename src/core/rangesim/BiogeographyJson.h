#pragma once
// The biogeography run as machine-readable results: the JSON document of --json and the
// simulated indices of --simulated-values.
#include "core/rangesim/BiogeographySession.h"

#include <nlohmann/json.hpp>

#include <string>

namespace tessaly {

// Inputs (the area map and species folder as absolute paths, every option, the seed used,
// iterations, replications), the deviation index's statistics block, the regression of
// observed on expected richness and the maps of the results window.
nlohmann::ordered_json BiogeographyJson(const BiogeographySession& session,
                                        const BiogeographyResults& results,
                                        const std::string& mapPath,
                                        const std::string& speciesFolder);

// One column "index", one row per iteration in the order simulated.
std::string BiogeographySimulatedCsv(const BiogeographyResults& results);

} // namespace tessaly
