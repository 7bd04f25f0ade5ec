#pragma once
// The biogeography engine: checks the observed data, admits the cells of the chosen
// domain, takes the species' range sizes, and grows one random range per species into a
// layer by one of three dispersal algorithms; a layer is scored by its squared deviation
// from the expected matrix.
#include "core/rangesim/BiogeographyData.h"
#include "core/rangesim/RangeModel.h"
#include "core/toolkit/Matrix.h"
#include "core/toolkit/Messages.h"
#include "core/toolkit/RunControl.h"
#include "core/toolkit/StringGrid.h"

#include <cstdint>
#include <vector>

namespace tessaly {

// True when the observed data may be simulated. Checks, in order: the species list's sizes
// sum to more than 0 ("Error: Species richness <= 0"); no richness cell exceeds the number
// of species ("Error: Species Richness cell [x,y] > Species count"); the sizes sum to the
// richness ("Error: Species limits<total> <> <sum> Species richness"); no cell with species
// lacks area (each listed in the debug memo, the last one shown as "Error: cell[x,y] ;
// Area < 1; Range > 1" with the debug page made visible). A failure sets `abortRequested`.
bool ValidateObserved(const StringGrid& mainGrid, BiogeographyData& data, Messages& messages,
                      bool& abortRequested);

// Fills `map` (cols x rows of the main grid) with the area values the domain admits:
// 0 full map, 1 occupied cells, 2 latitude (bounding rectangle of the occupied cells),
// 3 longitude (every row within the occupied columns); 0 elsewhere. Occupied means
// SpeciesRichness > 0 (other than 0 for item 1).
void FillDomain(Real_Matrix& map, const StringGrid& mainGrid, const Matrix& speciesRichness,
                int domainItem);

// Counts each growth and the draws it made, for --stats and the benchmarks.
struct GrowthCounters {
  std::uint64_t candidateAttempts = 0; // candidates drawn by contiguous growth
  std::uint64_t layerRetries = 0;      // contiguous layers grown again
};

// Builds the ascending range sizes of the run (the block of the range quantile item) and
// re-reads the species files into data.SpeciesRichness, listing them in growth order in
// data.FileList and setting each read row's column 1 to "0". Missing files show their full
// path + ": Error opening file." and add nothing.
std::vector<std::int32_t> SelectRanges(BiogeographyData& data, int rangeQuantileItem,
                                       Messages& messages);

// The block of the ascending sizes a range quantile item keeps (h = n/2, q = n/4, rounded
// half to even).
std::vector<std::int32_t> RangeQuantileBlock(const std::vector<std::int32_t>& sorted, int item);

// Puts back what SelectRanges changed: the richness grid from its backup, the species list
// from its backup (rows it does not cover from their text before the run), and the file
// list as the names of the species-list rows.
void RestoreObservedGrids(BiogeographyData& data);

enum class Growth { Done, Failed, Aborted };

// The rules one layer is grown with.
struct GrowthRules {
  int seeding = Equiprobable;
  int colonization = Equiprobable;
  int contiguousPattern = 0; // 0 rook, 1 queen
  int steppingEdges = 0;     // 0 lost colonists, 1 paratrooper
  double lambda = 1.0;       // Poisson mean step length
};

// Grow every species of `sizes` (smallest first) into model.Layer. Contiguous growth
// returns Failed when one species used AttemptLimit candidates; the caller grows the layer
// again. Aborted when the control reported an abort.
Growth GrowPropaguleRain(RangeModel& model, const std::vector<std::int32_t>& sizes,
                         const GrowthRules& rules, RunControl& control);
Growth GrowContiguous(RangeModel& model, const std::vector<std::int32_t>& sizes,
                      const GrowthRules& rules, RunControl& control, GrowthCounters& counters);
Growth GrowSteppingStone(RangeModel& model, const std::vector<std::int32_t>& sizes,
                         const GrowthRules& rules, RunControl& control);

// One stepping-stone move: the walker at (x, y) goes `distance` in quadrant q (1 ... 4) at
// the angle a (1 ... 90 degrees), clamped into the map; returns true when the colonist was
// lost over an edge (edges item 0).
bool SteppingStoneMove(int& x, int& y, double distance, int quadrant, int angle, int cols, int rows,
                       int edgesItem);

// Sum over all cells of (expected - richness)^2, columns outer, rows inner; cells beyond
// `richness` count as 0.
double DeviationIndex(const Real_Matrix& expected, const Matrix& richness);

} // namespace tessaly
