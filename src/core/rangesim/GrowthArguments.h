#pragma once
// The controls both range-growing dialogs share (biogeography, spatial pattern) in the words
// the command line takes: as tessaly-cli options and as the JSON documents' options.
#include "core/rangesim/GrowthSettings.h"

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace tessaly {

// The growth choices as (name, word) pairs in option order: seeding, colonization, dispersal,
// pattern, edges; the Poisson text follows them as typed.
std::vector<std::pair<std::string, std::string>> GrowthWords(const GrowthSettings& settings);

// The growth entries of a JSON document's "options", added to `options` in that order.
void AddGrowthOptionsJson(nlohmann::ordered_json& options, const GrowthSettings& settings);

// --seeding, --colonization, --dispersal, --pattern, --edges and --poisson, as "--name=value".
std::vector<std::string> GrowthArguments(const GrowthSettings& settings);

} // namespace tessaly
