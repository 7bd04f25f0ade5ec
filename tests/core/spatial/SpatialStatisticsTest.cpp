/*
 * Checks the spatial statistics in three ways: against small ranges with values worked by hand,
 * between the two input forms (a text grid and a numeric layer), and against slow all-pairs
 * versions on random ranges. LayerOf and GridOf build both input forms from one cell list, so any
 * difference in results comes from the reading or measuring. The slow versions label clumps by
 * joining neighbouring pairs and then derive each figure per cell or per clump. One SpatialMeasure
 * is reused across statistics, and in the random test it is resized from map to map, so state left
 * over from an earlier measurement would show as a mismatch.
 */
#include "core/spatial/SpatialStatistics.h"

#include "core/toolkit/Random.h"
#include "core/toolkit/Statistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numeric>
#include <string>
#include <vector>

using namespace tessaly;

namespace {

// A cols x rows layer with the given cells occupied.
Matrix LayerOf(int cols, int rows, const std::vector<OccupiedCell>& cells) {
  Matrix layer(cols, rows);
  // Just the listed cells are written, so the result relies on a new Matrix starting at zero.
  for (const auto& c : cells)
    layer(c.x, c.y) = 1;
  return layer;
}

// The same range as a range grid of "1" and "0" texts.
StringGrid GridOf(int cols, int rows, const std::vector<OccupiedCell>& cells) {
  StringGrid grid(cols, rows);
  for (int x = 0; x < cols; ++x)
    for (int y = 0; y < rows; ++y)
      grid.SetCell(x, y, "0");
  for (const auto& c : cells)
    grid.SetCell(c.x, c.y, "1");
  return grid;
}

// One range with its expected figures. The SpatialIndex triples read index, spread, clump count;
// the test compares the spread for nearest and edge, and the clump count for clumps.
struct EdgeCase {
  const char* name;
  int cols, rows;
  std::vector<OccupiedCell> cells;
  bool queen;
  SpatialIndex nearest, edge, clumps;
  double variances, freeEdges, fractal;
};

} // namespace

TEST(SpatialStatistics, SmallRangesGiveTheirKnownValues) {
  // Each case with a clump of several cells has a perimeter of 8, so they share this numerator.
  // The queen diagonal pair has 4 + 4 free sides and size 2, giving log 8 / log 2 = 3.
  const double log8 = std::log10(8.0);
  const EdgeCase cases[] = {
      {"single cell", 6, 5, {{2, 3}}, true, {10000, 0, 0}, {1, 0, 0}, {1, 0, 1}, 0, 4, 1.0},
      {"diagonal pair, rook clumps",
       6,
       5,
       {{1, 1}, {2, 2}},
       false,
       {1, 0, 0},
       {1.5, 0.5, 0},
       {1, 0, 2},
       1.0,
       8,
       1.0},
      {"diagonal pair, queen clumps",
       6,
       5,
       {{1, 1}, {2, 2}},
       true,
       {1, 0, 0},
       {1.5, 0.5, 0},
       {2, 0, 1},
       1.0,
       8,
       log8 / std::log10(2.0)},
      {"2 x 2 block in the top-left corner",
       5,
       5,
       {{0, 0}, {0, 1}, {1, 0}, {1, 1}},
       true,
       {1, 0, 0},
       {0.25, 0.25, 0},
       {4, 0, 1},
       1.0 / 3 + 1.0 / 3,
       8,
       log8 / std::log10(4.0)},
      {"three in a line",
       7,
       5,
       {{2, 2}, {3, 2}, {4, 2}},
       false,
       {1, 0, 0},
       {2, 0, 0},
       {3, 0, 1},
       1.0,
       8,
       log8 / std::log10(3.0)},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    SpatialMeasure measure(c.cols, c.rows);
    const SpatialIndex nearest = measure.Measure(c.cells, NearestNeighbor, c.queen);
    EXPECT_EQ(nearest.index, c.nearest.index);
    EXPECT_EQ(nearest.spread, c.nearest.spread);
    // For the pair (1,1) and (2,2) on 6 x 5 the distances to the border are 1 and 2: mean 1.5, and
    // variance 0.5 with n - 1 as divisor.
    const SpatialIndex edge = measure.Measure(c.cells, NearestEdge, c.queen);
    EXPECT_EQ(edge.index, c.edge.index);
    EXPECT_EQ(edge.spread, c.edge.spread);
    const SpatialIndex clumps = measure.Measure(c.cells, DistinctClumps, c.queen);
    EXPECT_EQ(clumps.index, c.clumps.index);
    EXPECT_EQ(clumps.clumpCount, c.clumps.clumpCount);
    EXPECT_DOUBLE_EQ(measure.Measure(c.cells, SumOfVariances, c.queen).index, c.variances);
    EXPECT_EQ(measure.Measure(c.cells, FreeEdges, c.queen).index, c.freeEdges);
    EXPECT_DOUBLE_EQ(measure.Measure(c.cells, FractalDimension, c.queen).index, c.fractal);

    // The observed range grid gives the same values as a layer of the same cells.
    const StringGrid grid = GridOf(c.cols, c.rows, c.cells);
    const Matrix layer = LayerOf(c.cols, c.rows, c.cells);
    for (int statistic = 0; statistic < 6; ++statistic) {
      const SpatialIndex a = ObservedSpatialIndex(grid, c.cols, c.rows, statistic, c.queen);
      const SpatialIndex b = SimulatedSpatialIndex(layer, statistic, c.queen, measure);
      EXPECT_EQ(a.index, b.index);
      EXPECT_EQ(a.spread, b.spread);
      EXPECT_EQ(a.clumpCount, b.clumpCount);
    }
  }
}

TEST(SpatialStatistics, FreeSidesCountTheMapBorderAndEmptyNeighbours) {
  const std::vector<OccupiedCell> block{{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  const StringGrid grid = GridOf(4, 4, block);
  const Matrix layer = LayerOf(4, 4, block);
  for (const auto& c : block) {
    // Each cell of the block has two occupied neighbours, whichever mix of border and empty cells
    // makes up its other two sides.
    EXPECT_EQ(FreeSides(grid, 4, 4, c.x, c.y), 2);
    EXPECT_EQ(FreeSides(layer, c.x, c.y), 2);
  }
  // The cell asked about is itself empty: its own state does not matter, and two borders plus two
  // empty neighbours give 4.
  EXPECT_EQ(FreeSides(grid, 4, 4, 3, 3), 4);
}

TEST(SpatialStatistics, RangeGridTextsReadAsWholeNumbers) {
  StringGrid grid(3, 2);
  // A cell counts as occupied when its whole number is above zero: "1" and "2" do, while "abc",
  // "-2" and "0.5" do not.
  grid.SetCell(0, 0, "1");
  grid.SetCell(1, 0, "abc");
  grid.SetCell(2, 0, "-2");
  grid.SetCell(0, 1, "2");
  grid.SetCell(1, 1, "0.5");
  // (2, 1) stays empty; the frame reaches beyond the grid, whose cells read as empty.
  EXPECT_EQ(OccupiedCellsOfGrid(grid, 4, 2), (std::vector<OccupiedCell>{{0, 0}, {0, 1}}));
}

// The statistics as their definitions state them, over every pair of cells.
namespace {

// Union-find over all ordered pairs. For (1,1) and (2,2) the rook rule gives labels 0, 1 and the
// queen rule 0, 0.
std::vector<std::int32_t> BruteLabels(const std::vector<OccupiedCell>& cells, bool queen) {
  const std::size_t n = cells.size();
  std::vector<std::size_t> parent(n);
  std::iota(parent.begin(), parent.end(), 0);
  auto find = [&](std::size_t i) {
    while (parent[i] != i)
      i = parent[i];
    return i;
  };
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) {
      const int dx = std::abs(cells[i].x - cells[j].x), dy = std::abs(cells[i].y - cells[j].y);
      // Both rules give 0 for a cell paired with itself, so it is never its own neighbour.
      const bool neighbours = queen ? std::max(dx, dy) == 1 : dx + dy == 1;
      if (neighbours)
        parent[find(j)] = find(i);
    }
  // Numbered by each clump's first cell in the list.
  std::map<std::size_t, std::int32_t> number;
  std::vector<std::int32_t> labels;
  for (std::size_t i = 0; i < n; ++i) {
    const auto root = find(i);
    if (!number.count(root)) {
      // The size is read before the insertion, so the first clump gets 0. Labels follow list order
      // because the test compares them element by element with LabelClumps.
      const auto next = static_cast<std::int32_t>(number.size());
      number[root] = next;
    }
    labels.push_back(number[root]);
  }
  return labels;
}

SpatialIndex BruteForce(const std::vector<OccupiedCell>& cells, int cols, int rows, int statistic,
                        bool queen) {
  const auto n = static_cast<std::int32_t>(cells.size());
  auto occupied = [&](int x, int y) {
    return std::find(cells.begin(), cells.end(), OccupiedCell{x, y}) != cells.end();
  };
  auto freeSides = [&](const OccupiedCell& c) {
    int sides = 0;
    sides += c.x + 1 == cols || !occupied(c.x + 1, c.y);
    sides += c.x == 0 || !occupied(c.x - 1, c.y);
    sides += c.y + 1 == rows || !occupied(c.x, c.y + 1);
    sides += c.y == 0 || !occupied(c.x, c.y - 1);
    return sides;
  };
  SpatialIndex result;
  std::vector<double> values;
  switch (statistic) {
  case NearestNeighbor:
    for (const auto& a : cells) {
      // 10000 serves both as the value for a cell without neighbours and as a cap: cells farther
      // apart than that keep it.
      double d = 10000;
      for (const auto& b : cells) {
        const int distance = std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
        if (distance > 0 && distance < d)
          d = distance;
      }
      values.push_back(d);
    }
    // The reals helper returns the variance before the mean, the reverse of the integer and string
    // helpers, so the index receives the mean.
    MeanVarianceOfReals(n, values, result.spread, result.index);
    break;
  case NearestEdge:
    for (const auto& c : cells)
      values.push_back(std::min({c.x, c.y, cols - 1 - c.x, rows - 1 - c.y}));
    MeanVarianceOfReals(n, values, result.spread, result.index);
    break;
  case SumOfVariances: {
    std::vector<std::string> xs, ys;
    for (const auto& c : cells) {
      xs.push_back(std::to_string(c.x));
      ys.push_back(std::to_string(c.y));
    }
    double mean = 0, vx = 0, vy = 0;
    MeanVarianceOfStrings(xs, mean, vx);
    MeanVarianceOfStrings(ys, mean, vy);
    result.index = vx + vy;
    break;
  }
  case FreeEdges:
    for (const auto& c : cells)
      result.index += freeSides(c);
    break;
  // Distinct clumps and fractal dimension share this branch, as both need the clump labels and
  // sizes.
  default: {
    const auto labels = BruteLabels(cells, queen);
    // Labels run from 0 without gaps, so the highest plus one is the count; an empty range has no
    // maximum to read.
    const std::int32_t k = labels.empty() ? 0 : *std::max_element(labels.begin(), labels.end()) + 1;
    std::vector<std::int32_t> sizes(static_cast<std::size_t>(k), 0);
    std::vector<double> perimeter(static_cast<std::size_t>(k), 0);
    for (std::size_t i = 0; i < cells.size(); ++i) {
      ++sizes[static_cast<std::size_t>(labels[i])];
      perimeter[static_cast<std::size_t>(labels[i])] += freeSides(cells[i]);
    }
    result.clumpCount = k;
    if (statistic == DistinctClumps) {
      double variance = 0;
      MeanVarianceOfIntegers(k, sizes.data(), result.index, variance);
    } else {
      for (std::int32_t c = 0; c < k; ++c) {
        const auto a = static_cast<std::size_t>(c);
        // A clump of one cell would divide by log 1 = 0, so it is given 1.0. A 2 x 2 block gives
        // log 8 / log 4 = 1.5.
        values.push_back(sizes[a] > 1 ? std::log10(perimeter[a]) / std::log10(double(sizes[a]))
                                      : 1.0);
      }
      double variance = 0;
      MeanVarianceOfReals(k, values, variance, result.index);
    }
    break;
  }
  }
  return result;
}

} // namespace

TEST(SpatialStatistics, FastStatisticsEqualAllPairsDefinitionsOnRandomRanges) {
  Random random;
  // The fixed state repeats the same sequence of draws, so a failing trial number can be run
  // again.
  random.SetState(424242);
  SpatialMeasure measure;
  for (int trial = 0; trial < 90; ++trial) {
    // Small maps, and from trial 60 on wider ones whose columns span more than one word of
    // bits, and long thin ones where cells lie 10000 and more apart.
    const bool thin = trial >= 80;
    const int cols = thin ? 1 + random.NextInt(3) : 1 + random.NextInt(trial < 60 ? 30 : 200);
    const int rows =
        thin ? 15000 + random.NextInt(9000) : 1 + random.NextInt(trial < 60 ? 30 : 150);
    // From a sprinkling of single cells to nearly full maps, and blobs in between.
    const double density = random.NextReal() * (trial % 3 == 0 || trial >= 60 ? 0.05 : 0.7);
    Matrix layer(cols, rows);
    for (int x = 0; x < cols; ++x)
      for (int y = 0; y < rows; ++y)
        layer(x, y) = !thin && random.NextReal() < density ? 1 + random.NextInt(2) : 0;
    // Three placements at most, which may coincide, keep the all-pairs work small on maps of 15000
    // rows and more while reaching the 10000 cap.
    for (int placed = 0; thin && placed < 3; ++placed)
      layer(random.NextInt(cols), random.NextInt(rows)) = 1;
    const auto cells = OccupiedCellsOfLayer(layer);
    measure.Resize(cols, rows);
    for (const bool queen : {false, true}) {
      EXPECT_EQ(measure.LabelClumps(cells, queen), BruteLabels(cells, queen)) << trial;
      for (int statistic = 0; statistic < 6; ++statistic) {
        SCOPED_TRACE("trial " + std::to_string(trial) + " statistic " + std::to_string(statistic));
        const SpatialIndex fast = SimulatedSpatialIndex(layer, statistic, queen, measure);
        const SpatialIndex brute = BruteForce(cells, cols, rows, statistic, queen);
        // Equality is exact, so the fast code must round to the same doubles as summing in list
        // order.
        EXPECT_EQ(fast.index, brute.index);
        EXPECT_EQ(fast.spread, brute.spread);
        EXPECT_EQ(fast.clumpCount, brute.clumpCount);
      }
    }
  }
}
