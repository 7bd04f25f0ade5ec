#pragma once
// The size limits every analysis shares, named once. Their messages keep their own wording
// ("4 < Cell limit < 241101, e.g. 301x801.", "Iterations must be < 50000.").
#include "core/toolkit/Messages.h"

#include <cstdint>
#include <string>

namespace tessaly {

// Most cells of a matrix or an area map an analysis takes (301 x 801).
constexpr long long kCellLimit = 241101;
// Most simulations of one randomization run.
constexpr std::int32_t kMaxIterations = 50000;
// Most simulated series of a density-dependence run: its iteration field holds five digits.
constexpr std::int32_t kMaxDensityIterations = 99999;

// Most memory a run may take for the arrays it sizes from a count the user typed (the
// iterations): a run that would need more is refused before it takes any.
constexpr std::uint64_t kRunMemoryLimit = std::uint64_t{2} << 30;

// True when a run's arrays of `bytes` fit within kRunMemoryLimit; otherwise shows "This run
// needs about N MB of memory, more than the 2048 MB a run may take." and returns false.
inline bool RunMemoryFits(std::uint64_t bytes, Messages& messages) {
  if (bytes <= kRunMemoryLimit)
    return true;
  constexpr std::uint64_t kMegabyte = std::uint64_t{1} << 20;
  messages.Show("This run needs about " + std::to_string((bytes + kMegabyte - 1) / kMegabyte) +
                " MB of memory, more than the " + std::to_string(kRunMemoryLimit / kMegabyte) +
                " MB a run may take.");
  return false;
}

} // namespace tessaly
