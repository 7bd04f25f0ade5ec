/*
 * Feeds the conversion routines from one shared session. LoadInput fills the input grid and then
 * the map, which takes its size from that input, so the order matters; Run parses the typed
 * settings and passes the same grids to the chosen conversion.
 */
#include "core/convert/ConversionSession.h"

#include "core/toolkit/NumberText.h"

namespace tessaly {

bool LoadInput(ConversionSession& session, const std::filesystem::path& input,
               const std::filesystem::path& map, Messages& messages) {
  if (OpenInputMatrix(input, session.grids, messages) != ConversionReadResult::Read)
    return false;
  // An omitted map leaves MapGrid untouched, so one loaded earlier still applies.
  if (map.empty())
    return true;
  ClearMapFile(session.grids.MapGrid);
  return ReadMapFile(map, session.grids, messages) == ConversionReadResult::Read;
}

bool Run(ConversionSession& session, Messages& messages) {
  ConversionGrids& grids = session.grids;
  const ConversionSettings& s = session.settings;
  switch (s.conversion) {
  case Conversion::TwoColumnsToGrid:
    return TwoColumnsToGrid(grids, ReadInteger(s.rowsText), ReadInteger(s.colsText), messages);
  case Conversion::ThreeColumnsToGrid:
    return ThreeColumnsToGrid(grids, ReadInteger(s.rowsText), ReadInteger(s.colsText), messages);
  case Conversion::GridToTwoColumns:
    GridToTwoColumns(grids);
    return true;
  case Conversion::GridToThreeColumns:
    GridToThreeColumns(grids);
    return true;
  }
  return false;
}

} // namespace tessaly
