#include "core/rangesim/RangeModel.h"
#include "RangeSimTestSupport.h"
#include "support/AbortingControls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace tessaly;

namespace {

// The state whose next step gives `next`: the recurrence run backwards.
std::uint32_t StateBefore(std::uint32_t next) {
  std::uint32_t inverse = 134775813u;
  for (int i = 0; i < 5; ++i)
    inverse *= 2u - 134775813u * inverse;
  return (next - 1u) * inverse;
}

// The cell a sequential scan of the probabilities chooses for U.
int ScanIndex(const std::vector<double>& p, double u) {
  const int n = static_cast<int>(p.size());
  double total = 0;
  int k = 0;
  for (; k < n; ++k) {
    total += p[static_cast<std::size_t>(k)];
    if (total >= u)
      break;
  }
  return std::min(k, n - 1);
}

struct ModelFixture {
  Random random;
  RangeModel model{random};
  bool abort = false;
  RunControl control{abort};
  CollectedMessages messages;

  // `values` row by row (y outer), both maps filled with them.
  ModelFixture(int cols, int rows, const std::vector<double>& values) {
    test::FillBothMaps(model, cols, rows, values);
  }
};

} // namespace

TEST(RangeModel, ProportionalOnlyPositiveCellIsAlwaysTheSeed) {
  ModelFixture f(3, 2, {5, 0, 0, 0, 0, 0});
  ASSERT_TRUE(f.model.PrepareSeeding(Proportional, f.messages, f.abort));
  EXPECT_EQ(f.model.SeedingProbabilities[0], 1.0);
  for (std::size_t k = 1; k < 6; ++k)
    EXPECT_EQ(f.model.SeedingProbabilities[k], 0.0);
  f.random.SetState(99);
  for (int i = 0; i < 20; ++i) {
    int x = -1, y = -1;
    const std::uint64_t before = f.model.Draws();
    ASSERT_TRUE(f.model.DrawSeedCell(Proportional, x, y, f.control));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(f.model.Draws() - before, 1u);
  }
}

TEST(RangeModel, WeightedDrawAtZeroTakesIndexZeroThenRejectsIt) {
  // Index 0 has probability 0: U = 0 still picks it, the cell is unusable and a second real
  // is drawn.
  ModelFixture f(3, 1, {0, 1, 1});
  ASSERT_TRUE(f.model.PrepareColonization(Proportional, f.messages, f.abort));
  f.random.SetState(StateBefore(0));
  int x = -1, y = -1;
  ASSERT_TRUE(f.model.DrawColonistCell(Proportional, x, y, f.control));
  EXPECT_EQ(f.model.Draws(), 2u);
  EXPECT_NE(x, 0);
}

TEST(RangeModel, WeightedDrawMatchesSequentialScan) {
  // The running-total table must choose exactly the cell the sequential scan chooses,
  // also for probabilities of 0, uneven weights and negative area values.
  const int cols = 7, rows = 5;
  std::vector<double> values;
  for (int k = 0; k < cols * rows; ++k)
    values.push_back(k % 6 == 0 ? 0.0 : (k % 11 == 3 ? -2.0 : 0.1 + (k * 37 % 13) * 1.7));
  ModelFixture f(cols, rows, values);
  ASSERT_TRUE(f.model.PrepareColonization(Proportional, f.messages, f.abort));
  const auto& p = f.model.ColonizationProbabilities;
  Random reference;
  f.random.SetState(12345);
  reference.SetState(12345);
  for (int i = 0; i < 20000; ++i) {
    int x = 0, y = 0;
    ASSERT_TRUE(f.model.DrawColonistCell(Proportional, x, y, f.control));
    int chosen = -1;
    while (chosen < 0) {
      const int k = ScanIndex(p, reference.NextReal());
      if (f.model.ColonizationMap(k % cols, k / cols) > 0)
        chosen = k;
    }
    ASSERT_EQ(chosen % cols, x) << "draw " << i;
    ASSERT_EQ(chosen / cols, y) << "draw " << i;
  }
  EXPECT_EQ(reference.State(), f.random.State());
}

TEST(RangeModel, WeightedDrawMatchesSequentialScanAtEveryBoundary) {
  // The states right at, below and above each running total, where a table that compares
  // anything but the very reals the scan compares would choose a neighbour, and the highest
  // state, whose U may lie above the last total. Runs of tiny weights put many totals into
  // one bucket of the table. On the small map the table's buckets hold three entries of 32
  // bits; on the large one six of 16 bits.
  struct Map {
    int cols, rows;
  };
  for (const Map map : {Map{9, 4}, Map{301, 250}}) {
    const int cols = map.cols, rows = map.rows, n = cols * rows;
    std::vector<double> values;
    for (int k = 0; k < n; ++k)
      values.push_back((k / 4) % 2 == 0 || k % 1000 < 40 ? 1e-7 * (k % 97 + 1)
                                                         : 1.0 + (k * 29 % 17));
    ModelFixture f(cols, rows, values);
    ASSERT_TRUE(f.model.PrepareColonization(Proportional, f.messages, f.abort));
    const auto& p = f.model.ColonizationProbabilities;
    // The scan's running totals, added as the scan adds them; the probabilities are not
    // negative, so the scan's choice is the first total that reaches U.
    std::vector<double> totals;
    double total = 0;
    for (int k = 0; k < n; ++k)
      totals.push_back(total += p[static_cast<std::size_t>(k)]);
    auto scan = [&totals, n](double u) {
      return std::min(
          static_cast<int>(std::lower_bound(totals.begin(), totals.end(), u) - totals.begin()),
          n - 1);
    };
    ASSERT_EQ(scan(0.5), ScanIndex(p, 0.5));
    for (int k = 0; k < n; ++k) {
      const double at = std::floor(totals[static_cast<std::size_t>(k)] * 4294967296.0);
      for (const double state : {at - 1, at, at + 1, 4294967295.0}) {
        if (state < 0 || state > 4294967295.0)
          continue;
        const auto s = static_cast<std::uint32_t>(state);
        f.random.SetState(StateBefore(s));
        int x = -1, y = -1;
        ASSERT_TRUE(f.model.DrawColonistCell(Proportional, x, y, f.control));
        ASSERT_EQ(y * cols + x, scan(s * (1.0 / 4294967296.0))) << cols << " state " << s;
      }
    }
  }
}

TEST(RangeModel, ReciprocalProbabilitiesAndWeights) {
  ModelFixture f(3, 1, {2, 4, 0});
  ASSERT_TRUE(f.model.PrepareColonization(Reciprocal, f.messages, f.abort));
  EXPECT_DOUBLE_EQ(f.model.ColonizationProbabilities[0], 2.0 / 3.0);
  EXPECT_DOUBLE_EQ(f.model.ColonizationProbabilities[1], 1.0 / 3.0);
  EXPECT_EQ(f.model.ColonizationProbabilities[2], 0.0);
  EXPECT_EQ(f.model.ColonizationWeights(0, 0), 1.0);
  EXPECT_EQ(f.model.ColonizationWeights(1, 0), 0.5);
  EXPECT_EQ(f.model.ColonizationWeights(2, 0), 0.0);
}

TEST(RangeModel, ProportionalRowMajorOrderAndWeights) {
  // k = 5 on a 3-column map is (2, 1); k = 3 is (0, 1).
  ModelFixture f(3, 2, {1, 1, 1, 2, 1, 4});
  ASSERT_TRUE(f.model.PrepareColonization(Proportional, f.messages, f.abort));
  EXPECT_DOUBLE_EQ(f.model.ColonizationProbabilities[5], 0.4);
  EXPECT_DOUBLE_EQ(f.model.ColonizationProbabilities[3], 0.2);
  EXPECT_DOUBLE_EQ(f.model.ColonizationWeights(2, 1), 1.0);
  EXPECT_DOUBLE_EQ(f.model.ColonizationWeights(0, 1), 0.5);
}

TEST(RangeModel, MapWithoutUsableValueFailsEachWeightedPreparation) {
  ModelFixture f(2, 2, {0, -1, 0, -3});
  EXPECT_FALSE(f.model.PrepareSeeding(Proportional, f.messages, f.abort));
  EXPECT_FALSE(f.model.PrepareColonization(Proportional, f.messages, f.abort));
  EXPECT_TRUE(f.abort);
  EXPECT_EQ(f.messages.texts, (std::vector<std::string>{"Matrix = 0", "Matrix = 0"}));

  ModelFixture g(2, 2, {0, -1, 0, -3});
  EXPECT_TRUE(g.model.PrepareSeeding(Equiprobable, g.messages, g.abort));
  EXPECT_FALSE(g.model.PrepareSeeding(Reciprocal, g.messages, g.abort));
  EXPECT_EQ(g.messages.texts.size(), 1u);
}

TEST(RangeModel, AcceptColonistDrawsOnlyUnderWeightedColonization) {
  ModelFixture f(2, 2, {1, 2, 3, 4});
  ASSERT_TRUE(f.model.PrepareColonization(Proportional, f.messages, f.abort));
  f.random.SetState(7);
  EXPECT_TRUE(f.model.AcceptColonist(0, 0));
  EXPECT_EQ(f.random.State(), 7u);
  f.model.WeightedColonization = true;
  // Weight of (1, 1) is 1: every real in [0, 1) is below it.
  EXPECT_TRUE(f.model.AcceptColonist(1, 1));
  EXPECT_NE(f.random.State(), 7u);
  EXPECT_EQ(f.model.Draws(), 1u);
}

TEST(RangeModel, CandidateDrawTakesXThenYThenAcceptance) {
  ModelFixture f(4, 3, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
  ASSERT_TRUE(f.model.PrepareColonization(Proportional, f.messages, f.abort));
  f.model.WeightedColonization = true;
  f.random.SetState(2024);
  Random reference;
  reference.SetState(2024);
  int x = -1, y = -1;
  ASSERT_TRUE(f.model.DrawCandidateCell(Proportional, x, y, f.control));
  EXPECT_EQ(x, reference.NextInt(4));
  EXPECT_EQ(y, reference.NextInt(3));
  reference.NextReal(); // weight 1 accepts
  EXPECT_EQ(reference.State(), f.random.State());
}

TEST(RangeModel, PoissonDraw) {
  ModelFixture f(2, 2, {1, 1, 1, 1});
  f.random.SetState(StateBefore(0)); // first real 0 <= e^-1
  EXPECT_EQ(f.model.PoissonDraw(1.0), 0.0);
  EXPECT_EQ(f.model.Draws(), 1u);
  for (std::uint32_t seed : {1u, 77u, 4000000000u}) {
    f.random.SetState(seed);
    const std::uint64_t before = f.model.Draws();
    EXPECT_EQ(f.model.PoissonDraw(0.0), 0.0);
    EXPECT_EQ(f.model.Draws() - before, 1u);
  }
  // k + 1 reals for the result k.
  f.random.SetState(5);
  const std::uint64_t before = f.model.Draws();
  const double k = f.model.PoissonDraw(4.0);
  EXPECT_EQ(f.model.Draws() - before, static_cast<std::uint64_t>(k) + 1);
}

TEST(RangeModel, NeighbourTestsAtCornersAndDiagonals) {
  ModelFixture f(3, 3, std::vector<double>(9, 1.0));
  ASSERT_TRUE(f.model.PrepareSeeding(Equiprobable, f.messages, f.abort));
  f.model.Mark(1, 1);
  EXPECT_TRUE(f.model.HasQueenNeighbour(0, 0));
  EXPECT_FALSE(f.model.HasRookNeighbour(0, 0));
  EXPECT_TRUE(f.model.HasRookNeighbour(1, 0));
  EXPECT_TRUE(f.model.HasRookNeighbour(2, 1));
  EXPECT_FALSE(f.model.HasRookNeighbour(1, 1)); // a cell is not its own neighbour
  f.model.ClearOccupied();
  f.model.Mark(2, 2);
  EXPECT_FALSE(f.model.HasRookNeighbour(0, 0));
  EXPECT_TRUE(f.model.HasRookNeighbour(2, 1));
  EXPECT_TRUE(f.model.HasQueenNeighbour(1, 1));
  EXPECT_FALSE(f.model.HasQueenNeighbour(0, 2));
  f.model.ClearOccupied();
  EXPECT_FALSE(f.model.Occupied(2, 2));
  EXPECT_EQ(f.model.Layer(2, 2), 1); // the layer keeps its count
  EXPECT_FALSE(f.model.HasQueenNeighbour(1, 1));

  // A single column: only the cells above and below are neighbours.
  ModelFixture column(1, 4, {1, 1, 1, 1});
  column.model.Mark(0, 1);
  EXPECT_TRUE(column.model.HasRookNeighbour(0, 0));
  EXPECT_TRUE(column.model.HasRookNeighbour(0, 2));
  EXPECT_FALSE(column.model.HasRookNeighbour(0, 3));
  EXPECT_FALSE(column.model.HasQueenNeighbour(0, 3));
}

TEST(RangeModel, ComputeExpected) {
  LayerSum sum(2, 1);
  sum(0, 0) = 3;
  sum(1, 0) = 1;
  Real_Matrix expected;
  ComputeExpected(sum, 0, expected);
  EXPECT_EQ(expected(0, 0), 0.0);
  EXPECT_EQ(expected(1, 0), 0.0);
  ComputeExpected(sum, 2, expected);
  EXPECT_EQ(expected(0, 0), 1.5);
  EXPECT_EQ(expected(1, 0), 0.5);
}

TEST(RangeModel, AttemptLimitAndAbortDuringDraw) {
  ModelFixture f(2, 2, {0, 0, 0, 0});
  EXPECT_EQ(f.model.AttemptLimit, 400);
  ASSERT_TRUE(f.model.PrepareSeeding(Equiprobable, f.messages, f.abort));
  // No usable cell: the draw only ends with an abort.
  testsupport::AbortAtService control(f.abort);
  int x = 0, y = 0;
  EXPECT_FALSE(f.model.DrawSeedCell(Equiprobable, x, y, control));
  EXPECT_TRUE(f.abort);
}
