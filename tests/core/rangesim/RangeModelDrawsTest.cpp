#include "core/rangesim/RangeModelDraws.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tessaly;

// The stepping-stone draws work several generator states out at once; they must take the
// very numbers, in the very order, that the draws one by one take.
TEST(RangeModelDraws, SteppingStoneDrawsEqualTheDrawsOneByOne) {
  const double lambdas[] = {0.0, 0.4, 1.0,  2.7,
                            3.5, 9.0, -1.0, std::numeric_limits<double>::quiet_NaN()};
  Random seeds;
  seeds.SetState(99);
  for (const double lambda : lambdas) {
    const double limit = std::exp(-lambda);
    for (int trial = 0; trial < 20000; ++trial) {
      const std::uint32_t state = static_cast<std::uint32_t>(seeds.NextInt(0x7fffffff)) * 2u +
                                  static_cast<std::uint32_t>(trial & 1);
      RangeModel fast, slow;
      Random a, b;
      a.SetState(state);
      b.SetState(state);
      const RangeModel::Step step = fast.SteppingStoneDraws(a, limit);
      const double distance = slow.PoissonDrawWithLimit(b, limit);
      const int quadrant = 1 + slow.RandomInt(b, 4);
      const int angle = 1 + slow.RandomInt(b, 90);
      ASSERT_EQ(step.distance, distance) << lambda << " " << state;
      ASSERT_EQ(step.quadrant, quadrant);
      ASSERT_EQ(step.angle, angle);
      ASSERT_EQ(a.State(), b.State());
      ASSERT_EQ(fast.Draws(), slow.Draws());
    }
  }
}
