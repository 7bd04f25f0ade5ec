#include "core/rangesim/RangeModelDraws.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tessaly;

// The stepping-stone draws work several generator states out at once and decide the
// distance on whole-number products; they must take the very numbers, in the very order,
// that the draws one by one take.
void ExpectDrawsOneByOne(std::uint32_t state, double limit) {
  const RangeModel::StepLimit bound(limit);
  RangeModel fast, slow;
  Random a, b;
  a.SetState(state);
  b.SetState(state);
  const RangeModel::Step step = fast.SteppingStoneDraws(a, bound);
  const double distance = slow.PoissonDrawWithLimit(b, limit);
  const int quadrant = 1 + slow.RandomInt(b, 4);
  const int angle = 1 + slow.RandomInt(b, 90);
  ASSERT_EQ(step.distance, distance) << limit << " " << state;
  ASSERT_EQ(step.quadrant, quadrant);
  ASSERT_EQ(step.angle, angle);
  ASSERT_EQ(a.State(), b.State());
  ASSERT_EQ(fast.Draws(), slow.Draws());
}

TEST(RangeModelDraws, SteppingStoneDrawsEqualTheDrawsOneByOne) {
  const double lambdas[] = {0.0, 0.4, 1.0,  2.7,
                            3.5, 9.0, -1.0, std::numeric_limits<double>::quiet_NaN()};
  Random seeds;
  seeds.SetState(99);
  for (const double lambda : lambdas)
    for (int trial = 0; trial < 20000; ++trial) {
      const std::uint32_t state = static_cast<std::uint32_t>(seeds.NextInt(0x7fffffff)) * 2u +
                                  static_cast<std::uint32_t>(trial & 1);
      ASSERT_NO_FATAL_FAILURE(ExpectDrawsOneByOne(state, std::exp(-lambda)));
    }
}

// Where the whole-number bounds are closest to wrong: L equal to one of the step's own
// products p1 ... p4, and the doubles just beside it.
TEST(RangeModelDraws, SteppingStoneDrawsEqualTheDrawsOneByOneWithLAtAProduct) {
  Random seeds;
  seeds.SetState(4242);
  for (int trial = 0; trial < 20000; ++trial) {
    const std::uint32_t state = static_cast<std::uint32_t>(seeds.NextInt(0x7fffffff)) * 2u +
                                static_cast<std::uint32_t>(trial & 1);
    Random g;
    g.SetState(state);
    double p = 1;
    for (int j = 0; j < 4; ++j) {
      p *= g.NextReal();
      for (const double limit : {p, std::nextafter(p, 0.0), std::nextafter(p, 1.0)})
        ASSERT_NO_FATAL_FAILURE(ExpectDrawsOneByOne(state, limit));
    }
  }
}
