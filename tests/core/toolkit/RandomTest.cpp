/*
 * Checks a 32-bit linear congruential generator, state = state * 134775813 + 1 mod 2^32, whose
 * real draws are the new state divided by 2^32. Expected states are worked out by hand or by
 * running two generators side by side. Seeding from text takes a positive number as the state and
 * turns to the clock for other input.
 */
#include "core/toolkit/Random.h"

#include <gtest/gtest.h>

using tessaly::Random;

TEST(Random, RecurrenceFromZeroAndFromSeedOne) {
  Random g;
  // A new generator starts at state 0, so the first step gives 0 * 134775813 + 1 = 1 and the draw
  // is 1 / 2^32.
  EXPECT_DOUBLE_EQ(g.NextReal(), 1.0 / 4294967296.0);
  EXPECT_EQ(g.State(), 1u);
  g.Step();
  EXPECT_EQ(g.State(), 134775814u);

  Random seeded;
  EXPECT_EQ(seeded.SeedFromText("1"), 1);
  seeded.Step();
  EXPECT_EQ(seeded.State(), 134775814u);
}

TEST(Random, NextIntIsUpperHalfOfProduct) {
  Random g;
  g.SetState(0xFFFFFFFFu);
  // The next state is 0xFFFFFFFF * 134775813 + 1 mod 2^32.
  const std::uint32_t next = 0xFFFFFFFFu * 134775813u + 1u;
  EXPECT_EQ(g.NextInt(10), static_cast<std::int32_t>((std::uint64_t{next} * 10) >> 32));
  for (int i = 0; i < 1000; ++i) {
    EXPECT_EQ(g.NextInt(1), 0);
    const auto v = g.NextInt(7);
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 7);
    const double r = g.NextReal();
    EXPECT_GE(r, 0.0);
    EXPECT_LT(r, 1.0);
  }
}

TEST(Random, SeedRuleUsesClockForZeroNegativeAndLetters) {
  Random g;
  EXPECT_EQ(g.SeedFromText("  42"), 42);
  EXPECT_EQ(g.State(), 42u);
  for (const char* typed : {"0", "-5", "abc", ""}) {
    const std::int32_t used = g.SeedFromText(typed);
    // The clock seed is reported as the state in force, printed as a signed number.
    EXPECT_EQ(static_cast<std::uint32_t>(used), g.State()) << typed;
  }
}

TEST(Random, ClockSeedTypedBackRepeatsTheRun) {
  for (int run = 0; run < 1000; ++run) {
    Random clock, typedBack;
    const std::int32_t used = clock.SeedFromText("0");
    // The clock seed has to be positive: typed back as zero or a negative number it would take the
    // clock again and not repeat the run.
    ASSERT_GT(used, 0);
    EXPECT_EQ(typedBack.SeedFromText(std::to_string(used)), used);
    EXPECT_EQ(clock.NextInt(1000000), typedBack.NextInt(1000000));
  }
}

TEST(Random, SameSeedSameSequence) {
  Random a, b;
  a.SeedFromText("12345");
  b.SeedFromText("12345");
  for (int i = 0; i < 100; ++i)
    EXPECT_EQ(a.NextInt(1000), b.NextInt(1000));
}
