// Maps and rules under which no draw could ever complete a range: refused with a message before
// the first draw, while every map a draw can finish on passes.
#include "core/rangesim/GrowthFeasibility.h"
#include "RangeSimTestSupport.h"
#include "core/rangesim/GrowthRun.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tessaly;

namespace {

// One map prepared for growth, ready for the checks and the grower to read. The order of the
// fields matters: `model` is constructed from `random`, so `random` must be declared, and so
// built, before it.
struct Prepared {
  Random random;
  RangeModel model{random};
  bool abort = false;
  CollectedMessages messages;

  // `values` row by row, both maps filled with them and prepared by the rules.
  Prepared(int cols, int rows, const std::vector<double>& values, int seeding, int colonization) {
    test::FillBothMaps(model, cols, rows, values);
    // The results of both preparations are dropped on purpose. A failure shows in `abort` and
    // `messages`, and the second preparation runs even when the first has failed, so one object
    // can collect a message from each.
    model.PrepareSeeding(seeding, messages, abort);
    model.PrepareColonization(colonization, messages, abort);
    // The preparation does not stand in for this flag: without it the acceptance test of a
    // colonist takes every cell and draws no real, even under a weighted rule.
    model.WeightedColonization = colonization != Equiprobable;
  }
};

// Two cells of the largest double add up to infinity, so dividing by the sum could give no usable
// probabilities. Both maps hold the same values, hence one message per map, seeding first.
TEST(GrowthFeasibility, WeightsWhoseSumIsNotFiniteAreRefusedNamingTheRule) {
  const double big = std::numeric_limits<double>::max();
  const double tiny = std::numeric_limits<double>::denorm_min();
  Prepared proportional(2, 2, {big, big, 1, 0}, Proportional, Proportional);
  EXPECT_TRUE(proportional.abort);
  EXPECT_EQ(proportional.messages.texts,
            (std::vector<std::string>{
                "The proportional rule cannot draw the seeding cells: the sum of their weights "
                "is not finite.",
                "The proportional rule cannot draw the colonization cells: the sum of their "
                "weights is not finite."}));
  // The reciprocal of the smallest double is infinite.
  Prepared reciprocal(2, 2, {tiny, 2, 3, 4}, Equiprobable, Reciprocal);
  // Seeding is equiprobable here and sums no weights, so only the colonization map is refused.
  EXPECT_EQ(reciprocal.messages.texts,
            (std::vector<std::string>{"The reciprocal rule cannot draw the colonization cells: "
                                      "the sum of their weights is not finite."}));
  // Large values whose sum stays finite are drawn as before.
  Prepared fine(2, 2, {big / 4, big / 4, 1, 0}, Proportional, Proportional);
  EXPECT_FALSE(fine.abort);
  EXPECT_TRUE(fine.messages.texts.empty());
}

// The reals are multiples of 2^-32, about 2.3e-10, and a draw takes the first index whose running
// total reaches U. With {0.5, 1e-12, 0.5}, U = 0.5 still takes index 0, and the next real already
// lies beyond 0.5 + 1e-12, so index 1 is skipped.
TEST(GrowthFeasibility, AWeightedDrawReachesOnlyCellsWithOneOfTheGeneratorsReals) {
  // 1e-12 is narrower than one step of the reals (2^-32): the second cell is never drawn.
  EXPECT_EQ(WeightedReach({0.5, 1e-12, 0.5}), (std::vector<bool>{true, false, true}));
  // A zero probability is drawn only at U = 0, and only as the first index.
  EXPECT_EQ(WeightedReach({0, 0.5, 0, 0.5}), (std::vector<bool>{true, true, false, true}));
  // Rounding that leaves the total below 1 gives the last index the rest.
  EXPECT_EQ(WeightedReach({1, 0}), (std::vector<bool>{true, false}));
  // The total is 0.95: a U of 0.8 takes the last index by its own share, and a U of 0.97, above
  // every total, falls to it as well.
  EXPECT_EQ(WeightedReach({0.75, 0.2}), (std::vector<bool>{true, true}));
}

// The seed takes one cell, so a range of n cells needs n - 1 colonists. Three usable cells
// therefore leave 2 for a range of 4, which needs 3. In the case of tiny weights, the weight
// relative to the largest is 1 / 1e12 = 1e-12: a real of 0 is still below it, so the stepping
// stone walk can settle there, however rarely.
TEST(GrowthFeasibility, RangesNoDrawCouldCompleteAreRefusedBeforeTheRun) {
  const struct {
    const char* name;
    int cols, rows;
    std::vector<double> values;
    int seeding, colonization;
    Dispersal dispersal;
    // 1 lets diagonal cells touch (queen's move), 0 only cells that share a side (rook's move).
    int pattern;
    // The walker's distance is drawn against the limit e^-lambda. For 0 the limit is 1, which the
    // first real never exceeds, so the distance is always 0.
    double lambda;
    std::vector<std::int32_t> sizes;
    std::string message; // empty: the ranges can grow
  } cases[] = {
      {"no usable cell",
       2,
       2,
       {0, 0, -1, 0},
       Equiprobable,
       Equiprobable,
       Dispersal::PropaguleRain,
       0,
       1,
       {1},
       "No cell of the map can be drawn as the first cell of a range (equiprobable seeding)."},
      {"a range of every usable cell",
       2,
       2,
       {1, 0, 1, 1},
       Equiprobable,
       Equiprobable,
       Dispersal::PropaguleRain,
       0,
       1,
       {3},
       ""},
      {"a range beyond the usable cells",
       2,
       2,
       {1, 0, 1, 1},
       Equiprobable,
       Equiprobable,
       Dispersal::PropaguleRain,
       0,
       1,
       {1, 4},
       "A range of 4 cells cannot be grown: the equiprobable colonization rule reaches only 2 "
       "cells more of the map."},
      {"cells a weighted draw never reaches",
       4,
       1,
       {1e12, 1, 1, 1.234567e12},
       Proportional,
       Proportional,
       Dispersal::PropaguleRain,
       0,
       1,
       {3},
       "A range of 3 cells cannot be grown: the proportional colonization rule reaches only 1 "
       "cell more of the map."},
      {"accepted by tiny weights",
       3,
       1,
       {1e12, 1, 1},
       Proportional,
       Proportional,
       Dispersal::SteppingStone,
       0,
       1,
       {3},
       ""},
      {"a diagonal habitat, rook's move",
       3,
       3,
       {1, 0, 0, 0, 1, 0, 0, 0, 1},
       Equiprobable,
       Equiprobable,
       Dispersal::Contiguous,
       0,
       1,
       {2},
       "A range of 2 cells cannot be grown by contiguous dispersal (rook's move): the map "
       "connects at most 1 cell into one range."},
      {"a diagonal habitat, queen's move",
       3,
       3,
       {1, 0, 0, 0, 1, 0, 0, 0, 1},
       Equiprobable,
       Equiprobable,
       Dispersal::Contiguous,
       1,
       1,
       {3},
       ""},
      {"a patch smaller than the range",
       4,
       1,
       {1, 1, 0, 1},
       Equiprobable,
       Equiprobable,
       Dispersal::Contiguous,
       0,
       1,
       {3},
       "A range of 3 cells cannot be grown by contiguous dispersal (rook's move): the map "
       "connects at most 2 cells into one range."},
      {"a walker that never moves",
       2,
       2,
       {1, 1, 1, 1},
       Equiprobable,
       Equiprobable,
       Dispersal::SteppingStone,
       0,
       0,
       {2},
       "The stepping stone walker never moves with a Poisson input value of 0: no range of more "
       "than one cell can be grown."},
      {"a walker that never moves, one-cell ranges",
       2,
       2,
       {1, 1, 1, 1},
       Equiprobable,
       Equiprobable,
       Dispersal::SteppingStone,
       0,
       0,
       {1, 1},
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Prepared p(c.cols, c.rows, c.values, c.seeding, c.colonization);
    // The weights of each case must pass the preparation. Otherwise its messages would mix with
    // those of the check, which are compared as a whole below.
    ASSERT_FALSE(p.abort);
    GrowthRules rules;
    rules.seeding = c.seeding;
    rules.colonization = c.colonization;
    rules.contiguousPattern = c.pattern;
    rules.lambda = c.lambda;
    // For sizes {1, 4} the one-cell range is possible, yet the whole list is refused, with a
    // single message that names the range of 4.
    const bool grows = CheckRangesCanGrow(p.model, c.sizes, c.dispersal, rules, p.messages);
    EXPECT_EQ(grows, c.message.empty());
    EXPECT_EQ(p.messages.texts,
              c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
  }
}

// The map itself allows a range of 2 cells; it is the length of the steps that keeps the one
// colonist from settling. Such a walk has to end by itself, with a message, instead of running on.
TEST(GrowthFeasibility, AWalkThatSettlesNothingStopsWithAMessage) {
  // Steps far longer than the map: every colonist is lost over an edge.
  Prepared p(3, 3, {1, 1, 1, 1, 1, 1, 1, 1, 1}, Equiprobable, Equiprobable);
  // This flag is separate from `p.abort`. The control and the grower must share the same one, so
  // that a stop raised by either is seen by both.
  bool abort = false;
  RunControl control(abort);
  GrowthRules rules;
  rules.steppingEdges = 0;
  // e^-1000 is too small for a double and becomes 0, so the Poisson product is multiplied on until
  // it underflows itself, after roughly 745 reals. A step of that length leaves a 3 by 3 map in
  // any direction.
  rules.lambda = 1000;
  GrowthCounters counters;
  EXPECT_FALSE(GrowNextLayer(p.model, {2}, Dispersal::SteppingStone, rules, control, counters,
                             abort, p.messages));
  EXPECT_TRUE(abort);
  // The list holds this one text, so the preparation added none and the stall is reported once.
  EXPECT_EQ(p.messages.texts, (std::vector<std::string>{WalkStalledMessage()}));
}

} // namespace
