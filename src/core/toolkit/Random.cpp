#include "core/toolkit/Random.h"

#include "core/toolkit/NumberText.h"

#include <chrono>

namespace tessaly {

void Random::SeedFromClock() {
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  state_ = static_cast<std::uint32_t>(ticks);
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
