#pragma once
// The checks of the observed data before a range-growing run may simulate it.
#include "core/rangesim/BiogeographyData.h"
#include "core/toolkit/Messages.h"
#include "core/toolkit/StringGrid.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tessaly {

enum class RangeTableCheck {
  Usable,
  Refused,          // the table or the map failed (its message shown)
  CellsWithoutArea, // range cells lie where the area map has no area (the last one shown)
};

// The checks both analyses make of an observed map (`richness`: species per cell) against
// its table of range sizes (column 1, one row per species), over the cells of `mainGrid`, in
// order: the sizes sum to more than 0 ("Error: Species richness <= 0"); no cell exceeds
// `species` ("Error: Species Richness cell [x,y] > Species count"); the sizes sum to the map
// ("Error: Species limits<total> <> <sum> Species richness"); no occupied cell lacks area:
// `debugLines` is emptied and lists each such cell ("Error: cell[x,y]"), the last one shown
// as "Error: cell[x,y]" + `withoutAreaText`. A failure sets `abortRequested`.
RangeTableCheck CheckRangeTable(const StringGrid& mainGrid, const StringGrid& table,
                                const StringGrid& richness, std::int64_t species,
                                const std::string& withoutAreaText,
                                std::vector<std::string>& debugLines, Messages& messages,
                                bool& abortRequested);

// True when the observed data may be simulated. Checks, in order: the species list's sizes
// sum to more than 0 ("Error: Species richness <= 0"); no richness cell exceeds the number
// of species ("Error: Species Richness cell [x,y] > Species count"); the sizes sum to the
// richness ("Error: Species limits<total> <> <sum> Species richness"); no cell with species
// lacks area (each listed in data.DebugLines, the last one shown as "Error: cell[x,y] ;
// Area < 1; Range > 1", and DebugLinesFound set). A failure sets `abortRequested`.
bool ValidateObserved(const StringGrid& mainGrid, BiogeographyData& data, Messages& messages,
                      bool& abortRequested);

} // namespace tessaly
