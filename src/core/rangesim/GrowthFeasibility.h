#pragma once
// Whether the ranges of a run can be grown at all on its prepared maps. The cell draws repeat
// until they find a cell, so a range that no draw can ever complete (too few cells a rule can
// reach, no connected patch large enough for contiguous growth, a stepping-stone walker that
// never moves) would keep a run drawing forever; such a run is refused before its first draw.
#include "core/rangesim/RangeGrowth.h"
#include "core/rangesim/RangeModel.h"
#include "core/toolkit/Messages.h"

#include <cstdint>
#include <vector>

namespace tessaly {

// The cells (row-major) a weighted draw over `probabilities` can return: those the running
// total gives at least one of the 2^32 reals the generator draws (the last index also takes
// every real beyond the total).
std::vector<bool> WeightedReach(const std::vector<double>& probabilities);

// True when every range of `sizes` can be grown on `model` (maps prepared, WeightedColonization
// set) under `rules` and `dispersal`. Otherwise shows why and returns false:
// - no cell can be drawn as the first cell of a range;
// - a range needs more further cells than the colonization rule can reach;
// - contiguous growth: no first cell touches a connected patch large enough for the range;
// - the stepping stone with a Poisson input value that never moves the walker.
bool CheckRangesCanGrow(const RangeModel& model, const std::vector<std::int32_t>& sizes,
                        Dispersal dispersal, const GrowthRules& rules, Messages& messages);

// Most layers of contiguous growth in a row that may run out of attempts before the run is
// stopped with LayerRetriesMessage(): a layer that failed this often will not be grown.
constexpr std::uint64_t kMaxLayerRetries = 100000;
std::string LayerRetriesMessage();

// Most steps a stepping-stone walker may take without settling a colonist, per map cell:
// a walk that has settled nothing for that long is stopped with WalkStalledMessage().
constexpr std::int64_t kWalkStepsPerCell = 1000;
std::string WalkStalledMessage();

} // namespace tessaly
