// The growers against the same growth written one draw at a time, as plainly as it can be
// written. The growers take shortcuts for speed (look-up tables, jumps of the generator,
// batches of colonists, whole-number bounds on the Poisson products, a layer cleared and
// listed from the cells it was given); a seeded run must still make every draw the plain
// growth makes, in its order, and grow the very same layers.
#include "core/rangesim/RangeGrowth.h"
#include "core/rangesim/RangeModel.h"
#include "core/toolkit/Messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace tessaly;

namespace {

class PlainGrowth {
public:
  PlainGrowth(const RangeModel& prepared, std::uint32_t state, const GrowthRules& rules)
      : m_(prepared), rules_(rules), cols_(prepared.Cols()), rows_(prepared.Rows()),
        layer(cols_, rows_), occupied_(cols_, rows_) {
    g_.SetState(state);
  }

  Growth Grow(int dispersal, const std::vector<std::int32_t>& sizes) {
    layer.Fill(0);
    for (const std::int32_t size : sizes) {
      occupied_.Fill(0);
      int x = 0, y = 0;
      Seed(x, y);
      Mark(x, y);
      if (dispersal == 0) {
        for (std::int32_t i = 1; i < size; ++i) {
          Colonist(x, y);
          Mark(x, y);
        }
      } else if (dispersal == 1) {
        if (!Contiguous(size))
          return Growth::Failed;
      } else {
        Walk(x, y, size - 1);
      }
    }
    return Growth::Done;
  }

  Random g_;
  std::uint64_t draws = 0;
  std::uint64_t candidates = 0; // contiguous candidates drawn

private:
  bool Weighted(int rule) const { return rule == Proportional || rule == Reciprocal; }
  double Real() {
    ++draws;
    return g_.NextReal();
  }
  int Int(int n) {
    ++draws;
    return g_.NextInt(n);
  }
  // The first row-major index whose running total of the probabilities reaches U.
  int Scan(const std::vector<double>& p, double u) const {
    double total = 0;
    int k = 0;
    const int n = static_cast<int>(p.size());
    for (; k < n; ++k) {
      total += p[static_cast<std::size_t>(k)];
      if (total >= u)
        break;
    }
    return std::min(k, n - 1);
  }
  bool Free(int x, int y) const { return m_.ColonizationMap(x, y) > 0 && occupied_(x, y) == 0; }
  void Mark(int x, int y) {
    layer(x, y) += 1;
    occupied_(x, y) = 1;
  }
  void Seed(int& x, int& y) {
    for (;;) {
      if (Weighted(rules_.seeding)) {
        const int k = Scan(m_.SeedingProbabilities, Real());
        x = k % cols_;
        y = k / cols_;
        if (occupied_(x, y) == 0 && m_.SeedingMap(x, y) > 0)
          return;
      } else {
        x = Int(cols_);
        y = Int(rows_);
        if (m_.SeedingMap(x, y) > 0)
          return;
      }
    }
  }
  void Colonist(int& x, int& y) {
    for (;;) {
      if (Weighted(rules_.colonization)) {
        const int k = Scan(m_.ColonizationProbabilities, Real());
        x = k % cols_;
        y = k / cols_;
      } else {
        x = Int(cols_);
        y = Int(rows_);
      }
      if (Free(x, y))
        return;
    }
  }
  bool Accepted(int x, int y) {
    return !Weighted(rules_.colonization) || Real() < m_.ColonizationWeights(x, y);
  }
  bool Touches(int x, int y) const {
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) {
        const int nx = x + dx, ny = y + dy;
        const bool diagonal = dx != 0 && dy != 0;
        if ((dx == 0 && dy == 0) || (diagonal && rules_.contiguousPattern != 1))
          continue;
        if (nx >= 0 && nx < cols_ && ny >= 0 && ny < rows_ && occupied_(nx, ny) != 0)
          return true;
      }
    return false;
  }
  bool Contiguous(std::int32_t size) {
    std::int64_t used = 0;
    for (std::int32_t remaining = size - 1; remaining > 0;) {
      int x = 0, y = 0;
      do {
        do {
          x = Int(cols_);
          y = Int(rows_);
        } while (!Free(x, y));
      } while (!Accepted(x, y));
      ++used;
      ++candidates;
      if (used == m_.AttemptLimit)
        return false;
      if (Touches(x, y)) {
        Mark(x, y);
        --remaining;
      }
    }
    return true;
  }
  void Walk(int& x, int& y, std::int32_t count) {
    const double limit = std::exp(-rules_.lambda);
    while (count > 0) {
      double k = -1, p = 1;
      do {
        k += 1;
        p *= Real();
      } while (p > limit);
      const int quadrant = 1 + Int(4);
      const int angle = 1 + Int(90);
      const bool lost =
          SteppingStoneMove(x, y, k, quadrant, angle, cols_, rows_, rules_.steppingEdges);
      if (Free(x, y) && !lost && Accepted(x, y)) {
        Mark(x, y);
        --count;
      }
    }
  }

  const RangeModel& m_;

public:
  GrowthRules rules_;

private:
  int cols_, rows_;

public:
  Matrix layer;
  bool Occupied(int x, int y) const { return occupied_(x, y) != 0; }

private:
  Matrix occupied_;
};

// Fills both maps of a sized model: some cells without area (about one in `noArea`), which
// neither a seed nor a colonist may take, and some that only a seed may take (one in
// `seedOnly` of the others).
void FillMaps(RangeModel& model, Random& setup, int noArea, int seedOnly) {
  for (int x = 0; x < model.Cols(); ++x)
    for (int y = 0; y < model.Rows(); ++y) {
      const double value = setup.NextInt(noArea) == 0 ? 0 : 1 + setup.NextInt(50);
      model.SeedingMap(x, y) = value;
      model.ColonizationMap(x, y) = setup.NextInt(seedOnly) == 0 ? 0 : value;
    }
}

struct Map {
  int cols, rows;
  std::vector<std::int32_t> sizes;
};

// The growers' layers, occupied cells, generator states, draw counts and layer cell lists
// equal the plain growth's, layer after layer, for each dispersal algorithm, placement rule
// and pattern, on a small crowded map and on larger ones where a range covers little of it.
TEST(Growers, MakeTheDrawsAndLayersOfThePlainGrowth) {
  // The weighted tables take other forms and paths as the map grows: 391 cells, 16500 (a
  // guide beyond the second-level cache, its entries fetched ahead) and 75250 (narrow
  // buckets of six entries).
  const Map maps[] = {
      {23, 17, {1, 2, 5, 9, 9, 30, 70}}, {150, 110, {1, 40, 300}}, {301, 250, {2, 60, 250}}};
  const int rules[] = {Equiprobable, Proportional, Reciprocal};
  Random setup;
  setup.SetState(777);
  for (const Map& map : maps)
    for (int dispersal = 0; dispersal < 3; ++dispersal)
      for (const int rule : rules)
        for (int variant = 0; variant < 2; ++variant) {
          SCOPED_TRACE(std::to_string(map.cols) + " dispersal " + std::to_string(dispersal) +
                       " rule " + std::to_string(rule) + " variant " + std::to_string(variant));
          Random generator;
          RangeModel model(generator);
          model.Resize(map.cols, map.rows);
          FillMaps(model, setup, 7, 9);
          CollectedMessages messages;
          bool abort = false;
          ASSERT_TRUE(model.PrepareSeeding(rule, messages, abort));
          ASSERT_TRUE(model.PrepareColonization(rule, messages, abort));
          model.WeightedColonization = rule != Equiprobable;
          model.TrackLayerCells(variant == 1);
          GrowthRules growth;
          growth.seeding = rule;
          growth.colonization = rule;
          growth.contiguousPattern = variant;
          growth.steppingEdges = variant;
          growth.lambda = variant == 0 ? 1.0 : 3.3;
          RunControl control(abort);
          GrowthCounters counters;
          generator.SetState(1000 + static_cast<std::uint32_t>(dispersal * 10 + rule));
          PlainGrowth plain(model, generator.State(), growth);
          for (int layer = 0; layer < 4; ++layer) {
            const std::uint64_t before = model.Draws();
            model.ClearLayer();
            const Growth grown =
                dispersal == 0   ? GrowPropaguleRain(model, map.sizes, growth, control)
                : dispersal == 1 ? GrowContiguous(model, map.sizes, growth, control, counters)
                                 : GrowSteppingStone(model, map.sizes, growth, control);
            ASSERT_EQ(grown, plain.Grow(dispersal, map.sizes));
            ASSERT_EQ(generator.State(), plain.g_.State()) << "layer " << layer;
            ASSERT_EQ(model.Draws() - before, plain.draws);
            plain.draws = 0;
            std::vector<std::int32_t> expectedCells;
            for (int x = 0; x < map.cols; ++x)
              for (int y = 0; y < map.rows; ++y) {
                ASSERT_EQ(model.Layer(x, y), plain.layer(x, y)) << x << "," << y;
                ASSERT_EQ(model.Occupied(x, y), plain.Occupied(x, y)) << x << "," << y;
                if (plain.layer(x, y) > 0)
                  expectedCells.push_back(x * map.rows + y);
              }
            std::vector<std::int32_t> cells;
            model.LayerCells(cells);
            ASSERT_EQ(cells, expectedCells);
          }
        }
}

// Contiguous growth searches its candidates one attempt at a time, in portable blocks or in
// AVX2 blocks; each makes the plain growth's draws and layers, also when a species runs into
// the attempt limit (made small here so that the blocks meet it), and when one model grows
// layers by every dispersal and both patterns in turn, as a batch of runs does.
TEST(Growers, SearchContiguousCandidatesInBlocksAsOneAtATime) {
  struct Case {
    int cols, rows;
    std::vector<std::int32_t> sizes;
    std::int32_t attemptLimit; // 0: the model's own
  };
  const Case cases[] = {{23, 17, {1, 2, 5, 9, 9, 30, 70}, 0},
                        {150, 110, {1, 5, 40, 300}, 0},
                        {31, 29, {3, 60, 200}, 300},
                        {1, 40, {2, 7, 20}, 0},
                        {70, 3, {4, 50}, 0}};
  std::vector<CandidateSearch> searches = {CandidateSearch::Serial, CandidateSearch::Blocks};
  if (Avx2Available())
    searches.push_back(CandidateSearch::Avx2);
  Random setup;
  setup.SetState(4242);
  for (const Case& c : cases)
    for (const CandidateSearch search : searches)
      for (const int seeding : {Equiprobable, Proportional}) {
        SCOPED_TRACE(std::to_string(c.cols) + "x" + std::to_string(c.rows) + " search " +
                     std::to_string(static_cast<int>(search)) + " seeding " +
                     std::to_string(seeding));
        Random generator;
        RangeModel model(generator);
        model.Resize(c.cols, c.rows);
        FillMaps(model, setup, 6, 8);
        CollectedMessages messages;
        bool abort = false;
        ASSERT_TRUE(model.PrepareSeeding(seeding, messages, abort));
        ASSERT_TRUE(model.PrepareColonization(Equiprobable, messages, abort));
        if (c.attemptLimit > 0)
          model.AttemptLimit = c.attemptLimit;
        model.SetCandidateSearch(search);
        GrowthRules growth;
        growth.seeding = seeding;
        growth.colonization = Equiprobable;
        RunControl control(abort);
        GrowthCounters counters;
        generator.SetState(99 + static_cast<std::uint32_t>(seeding));
        PlainGrowth plain(model, generator.State(), growth);
        for (int layer = 0; layer < 9; ++layer) {
          // Contiguous layers by both patterns, between them the other dispersals.
          const int dispersal = layer % 3 == 2 ? layer % 2 * 2 : 1;
          growth.contiguousPattern = layer / 3 % 2;
          plain.rules_ = growth;
          const std::uint64_t before = model.Draws();
          const std::uint64_t candidatesBefore = counters.candidateAttempts;
          model.ClearLayer();
          const Growth grown = dispersal == 0 ? GrowPropaguleRain(model, c.sizes, growth, control)
                               : dispersal == 1
                                   ? GrowContiguous(model, c.sizes, growth, control, counters)
                                   : GrowSteppingStone(model, c.sizes, growth, control);
          ASSERT_EQ(grown, plain.Grow(dispersal, c.sizes)) << "layer " << layer;
          ASSERT_EQ(generator.State(), plain.g_.State()) << "layer " << layer;
          ASSERT_EQ(model.Draws() - before, plain.draws) << "layer " << layer;
          ASSERT_EQ(counters.candidateAttempts - candidatesBefore, plain.candidates);
          plain.draws = 0;
          plain.candidates = 0;
          for (int x = 0; x < c.cols; ++x)
            for (int y = 0; y < c.rows; ++y) {
              ASSERT_EQ(model.Layer(x, y), plain.layer(x, y)) << x << "," << y;
              ASSERT_EQ(model.Occupied(x, y), plain.Occupied(x, y)) << x << "," << y;
            }
        }
      }
}

} // namespace
