#pragma once
// Growing one layer: one random range per species, smallest first, by one of the three
// dispersal algorithms, into the model's layer.
#include "core/rangesim/RangeModel.h"
#include "core/toolkit/RunControl.h"

#include <cstdint>
#include <vector>

namespace tessaly {

// Counts each growth and the draws it made, for --stats and the benchmarks.
struct GrowthCounters {
  std::uint64_t candidateAttempts = 0; // candidates drawn by contiguous growth
  std::uint64_t layerRetries = 0;      // contiguous layers grown again
};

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

} // namespace tessaly
