#include "core/spatial/SpatialEngine.h"

#include "core/rangesim/MapText.h"
#include "core/rangesim/ObservedValidation.h"

namespace tessaly {

bool ValidateSpatialInput(const StringGrid& mainGrid, SpatialSession& session, Messages& messages,
                          bool& abortRequested) {
  // The table's first row holds the titles, so it counts one species fewer than its rows.
  return CheckRangeTable(mainGrid, session.SpeciesRangeInfoGrid, session.SpeciesRichnessGrid,
                         session.SpeciesRangeInfoGrid.RowCount() - 1, " ; Area <= 0; Range >= 1",
                         session.DebugLines, messages, abortRequested) == RangeTableCheck::Usable;
}

void LoadAreaMaps(RangeModel& model, const StringGrid& mainGrid) {
  for (int x = 0; x < model.Cols(); ++x)
    for (int y = 0; y < model.Rows(); ++y) {
      const double value = AreaValue(mainGrid.Cell(x, y));
      model.SeedingMap(x, y) = value;
      model.ColonizationMap(x, y) = value;
    }
}

} // namespace tessaly
