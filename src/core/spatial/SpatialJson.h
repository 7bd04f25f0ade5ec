#pragma once
// The spatial pattern run as machine-readable results: the JSON document of --json and the
// simulated values of --simulated-values.
#include "core/spatial/SpatialRun.h"

#include <nlohmann/json.hpp>

#include <string>

namespace tessaly {

// Inputs (the area map and range file as absolute paths, every option, the seed used,
// iterations), the statistics blocks the report prints (the index, and the variance or the
// clump number where the statistic has one), the species table and the maps of the window.
nlohmann::ordered_json SpatialJson(const SpatialSession& session, const SpatialResults& results,
                                   const std::string& mapPath, const std::string& rangePath);

// One column per reported statistic ("index", then "variance" or "clumpNumber"), one row
// per iteration in the order simulated.
std::string SpatialSimulatedCsv(const SpatialResults& results);

} // namespace tessaly
