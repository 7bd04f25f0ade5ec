#pragma once
// The program's one pseudo-random generator: a 32-bit linear congruential recurrence whose
// exact sequence published runs depend on. Every analysis reseeds it when a run starts.
#include <cstdint>
#include <string_view>

namespace tessaly {

class Random {
public:
  static constexpr std::uint32_t kMultiplier = 134775813u;
  static constexpr std::uint32_t kIncrement = 1u;
  // One step of the recurrence; every draw performs exactly one.
  void Step() { state_ = state_ * kMultiplier + kIncrement; }

  // A double in [0, 1): the new state divided by 2^32.
  double NextReal() {
    Step();
    return static_cast<double>(state_) * (1.0 / 4294967296.0);
  }

  // An integer in 0 ... n-1 (n >= 1): the upper half of the 64-bit product state * n.
  std::int32_t NextInt(std::int32_t n) {
    Step();
    return static_cast<std::int32_t>(
        (static_cast<std::uint64_t>(state_) * static_cast<std::uint32_t>(n)) >> 32);
  }

  void SetState(std::uint32_t state) { state_ = state; }
  std::uint32_t State() const { return state_; }

  // The lower 32 bits of a monotonic high-resolution clock.
  void SeedFromClock();

  // The seed rule of every run: the typed seed read leniently; 0 or less takes the clock.
  // Returns the seed used, as the reports print it (signed 32-bit).
  std::int32_t SeedFromText(std::string_view typedSeed);

private:
  std::uint32_t state_ = 0;
};

// Jumps of the recurrence: the state j steps after the state s is a[j] * s + c[j], so several
// states ahead are at hand at once, each one multiply-add from the present one. Up to 32
// steps: a block of 16 uniform cell attempts of two draws each.
struct GeneratorJumps {
  static constexpr int kCount = 33;
  std::uint32_t a[kCount];
  std::uint32_t c[kCount];
};
constexpr GeneratorJumps MakeGeneratorJumps() {
  GeneratorJumps jumps{};
  std::uint32_t a = 1, c = 0;
  for (int j = 0; j < GeneratorJumps::kCount; ++j) {
    jumps.a[j] = a;
    jumps.c[j] = c;
    a = a * Random::kMultiplier;
    c = c * Random::kMultiplier + Random::kIncrement;
  }
  return jumps;
}
inline constexpr GeneratorJumps kGeneratorJumps = MakeGeneratorJumps();

// The process-wide generator shared by all windows and runs.
Random& Rng();

} // namespace tessaly
