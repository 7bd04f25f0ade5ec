#include "core/toolkit/Random.h"

#include "core/toolkit/NumberText.h"

#include <chrono>

namespace tessaly {

void Random::SeedFromClock() {
  // Kept in 1 ... 2147483647: the report prints the seed as a signed number, and only a
  // positive one typed back repeats the run (0 or less would take the clock again).
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  const std::uint32_t seed = static_cast<std::uint32_t>(ticks) & 0x7FFFFFFFu;
  state_ = seed == 0 ? 1u : seed;
}

std::int32_t Random::SeedFromText(std::string_view typedSeed) {
  const std::int32_t typed = ReadInteger(typedSeed);
  if (typed <= 0)
    SeedFromClock();
  else
    SetState(static_cast<std::uint32_t>(typed));
  return static_cast<std::int32_t>(state_);
}

Random& Rng() {
  static Random generator;
  return generator;
}

} // namespace tessaly
