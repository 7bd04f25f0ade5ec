#pragma once
// The regression randomization test as machine-readable results: the JSON document of
// --json and the simulated values of --simulated-values.
#include "core/regression/RegressionRun.h"

#include <nlohmann/json.hpp>

#include <string>

namespace tessaly {

// Inputs (the data file as an absolute path, the columns and their titles, the seed used,
// iterations), the statistics blocks of the y-intercept, the slope and r, the observed
// pairs, the last shuffled Y and the fitted lines.
nlohmann::ordered_json RegressionJson(const RegressionSession& session,
                                      const RegressionResults& results,
                                      const std::string& dataPath);

// Columns "intercept", "slope", "r", one row per shuffle in the order simulated.
std::string RegressionSimulatedCsv(const RegressionResults& results);

} // namespace tessaly
