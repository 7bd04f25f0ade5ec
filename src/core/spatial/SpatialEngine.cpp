#include "core/spatial/SpatialEngine.h"

#include "core/rangesim/MapText.h"
#include "core/toolkit/NumberText.h"

namespace tessaly {

namespace {

std::string CellText(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

} // namespace

bool ValidateSpatialInput(const StringGrid& mainGrid, SpatialSession& session, Messages& messages,
                          bool& abortRequested) {
  auto fail = [&](const std::string& text) {
    messages.Show(text);
    abortRequested = true;
    return false;
  };
  const StringGrid& table = session.SpeciesRangeInfoGrid;
  const StringGrid& range = session.SpeciesRichnessGrid;
  const int cols = mainGrid.ColCount();
  const int rows = mainGrid.RowCount();

  std::int64_t total = 0;
  for (int r = 0; r < table.RowCount(); ++r)
    total += ReadInteger(table.Cell(1, r));
  if (total <= 0)
    return fail("Error: Species richness <= 0");

  const std::int64_t species = table.RowCount() - 1;
  std::int64_t richness = 0;
  for (int x = 0; x < cols; ++x)
    for (int y = 0; y < rows; ++y) {
      const std::int32_t r = ReadInteger(range.Cell(x, y));
      richness += r;
      if (r > species)
        return fail("Error: Species Richness cell [" + CellText(x, y) + "]" + " > Species count");
    }
  if (total != richness)
    return fail("Error: Species limits" + std::to_string(total) + " <> " +
                std::to_string(richness) + " Species richness");

  session.DebugLines.clear();
  std::string last;
  for (int x = 0; x < cols; ++x)
    for (int y = 0; y < rows; ++y)
      if (ReadInteger(range.Cell(x, y)) > 0 && !(AreaValue(mainGrid.Cell(x, y)) > 0)) {
        session.DebugLines.push_back("Error: cell[" + CellText(x, y) + "]");
        last = "Error: cell[" + CellText(x, y) + "]" + " ; Area <= 0; Range >= 1";
      }
  if (!last.empty())
    return fail(last);
  return true;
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
