/*
 * Decides whether an observed richness map and its table of range sizes agree well enough to be
 * simulated. The checks run from the totals to the single cells, and the first failing one shows
 * its message, sets the abort flag and ends the validation. The biogeography wrapper supplies its
 * own grids and turns the result into the flag of the debug page.
 */
#include "core/rangesim/ObservedValidation.h"

#include "core/rangesim/MapText.h"
#include "core/toolkit/NumberText.h"

namespace tessaly {

namespace {

std::string CellText(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

} // namespace

RangeTableCheck CheckRangeTable(const StringGrid& mainGrid, const StringGrid& table,
                                const StringGrid& richness, std::int64_t species,
                                const std::string& withoutAreaText,
                                std::vector<std::string>& debugLines, Messages& messages,
                                bool& abortRequested) {
  auto fail = [&](const std::string& text, RangeTableCheck check) {
    messages.Show(text);
    abortRequested = true;
    return check;
  };
  const int cols = mainGrid.ColCount();
  const int rows = mainGrid.RowCount();

  std::int64_t total = 0;
  // Row 0 counts as well: the table has no title row.
  for (int r = 0; r < table.RowCount(); ++r)
    total += ReadInteger(table.Cell(1, r));
  if (total <= 0)
    return fail("Error: Species richness <= 0", RangeTableCheck::Refused);

  std::int64_t sum = 0;
  for (int x = 0; x < cols; ++x)
    for (int y = 0; y < rows; ++y) {
      const std::int32_t r = ReadInteger(richness.Cell(x, y));
      sum += r;
      if (r > species)
        return fail("Error: Species Richness cell [" + CellText(x, y) + "]" + " > Species count",
                    RangeTableCheck::Refused);
    }
  // Each occupied cell of a range adds one to the richness map, so two species with ranges of 3
  // and 2 cells need richness values that sum to 5.
  if (total != sum)
    return fail("Error: Species limits" + std::to_string(total) + " <> " + std::to_string(sum) +
                    " Species richness",
                RangeTableCheck::Refused);

  // Emptied only after the earlier checks pass, so a refused run keeps the previous list, just as
  // ValidateObserved then keeps DebugLinesFound.
  debugLines.clear();
  std::string last;
  for (int x = 0; x < cols; ++x)
    for (int y = 0; y < rows; ++y)
      if (ReadInteger(richness.Cell(x, y)) > 0 && !(AreaValue(mainGrid.Cell(x, y)) > 0)) {
        debugLines.push_back("Error: cell[" + CellText(x, y) + "]");
        // Overwritten on each hit: the list collects every such cell, while the message names the
        // last in column order.
        last = "Error: cell[" + CellText(x, y) + "]" + withoutAreaText;
      }
  if (!last.empty())
    return fail(last, RangeTableCheck::CellsWithoutArea);
  return RangeTableCheck::Usable;
}

bool ValidateObserved(const StringGrid& mainGrid, BiogeographyData& data, Messages& messages,
                      bool& abortRequested) {
  // One table row per species, so the row count is the highest richness a cell may have.
  const RangeTableCheck check =
      CheckRangeTable(mainGrid, data.SpeciesRangeInfoGrid, data.SpeciesRichnessGrid,
                      data.SpeciesRangeInfoGrid.RowCount(), " ; Area < 1; Range > 1",
                      data.DebugLines, messages, abortRequested);
  // The debug page shows only when the last check listed cells.
  if (check != RangeTableCheck::Refused)
    data.DebugLinesFound = check == RangeTableCheck::CellsWithoutArea;
  return check == RangeTableCheck::Usable;
}

} // namespace tessaly
