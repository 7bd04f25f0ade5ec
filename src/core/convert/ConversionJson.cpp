/*
 * Describes a grid conversion as JSON: the inputs go through ResultsDocument, and the output grid
 * is then added under "grid". It reads the session without running anything, so the conversion
 * must have been made before.
 */
#include "core/convert/ConversionJson.h"

#include "core/toolkit/ResultsJson.h"

namespace tessaly {

nlohmann::ordered_json ConversionJson(const ConversionSession& session, const std::string& mode,
                                      const std::string& input, const std::string& map) {
  const ConversionSettings& s = session.settings;
  // A conversion from grid to list gets null for both counts, even though the settings still hold
  // texts such as "7" and "5".
  const bool toGrid = s.conversion == Conversion::TwoColumnsToGrid ||
                      s.conversion == Conversion::ThreeColumnsToGrid;
  const auto text = [](const std::string& value, bool given) {
    return given ? nlohmann::ordered_json(value) : nlohmann::ordered_json(nullptr);
  };
  // The counts a list conversion reads and the map a grid conversion may read: null where the
  // conversion takes none.
  nlohmann::ordered_json document =
      ResultsDocument("convert",
                      {{"conversion", mode},
                       {"data", AbsolutePathText(input)},
                       {"map", text(AbsolutePathText(map), !map.empty())},
                       {"rowsText", text(s.rowsText, toGrid)},
                       {"colsText", text(s.colsText, toGrid)}},
                      {{"data", input}, {"map", map}});
  document["grid"] = GridJson(session.grids.OutGrid);
  return document;
}

} // namespace tessaly
