#pragma once
// The size limits every analysis shares, named once. Their messages keep their own wording
// ("4 < Cell limit < 241101, e.g. 301x801.", "Iterations must be < 50000.").
#include <cstdint>

namespace tessaly {

// Most cells of a matrix or an area map an analysis takes (301 x 801).
constexpr long long kCellLimit = 241101;
// Most simulations of one randomization run.
constexpr std::int32_t kMaxIterations = 50000;

} // namespace tessaly
