#pragma once
// A grid conversion's result as a machine-readable document: its inputs (the list or grid
// read, the zero-cells map, the typed counts) and the grid it made.
#include "core/convert/ConversionSession.h"

#include <nlohmann/json.hpp>

#include <string>

namespace tessaly {

// `mode` is the conversion's command word ("two-to-grid"); `map` empty when none was given.
nlohmann::ordered_json ConversionJson(const ConversionSession& session, const std::string& mode,
                                      const std::string& input, const std::string& map);

} // namespace tessaly
