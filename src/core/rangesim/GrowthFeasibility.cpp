/*
 * Decides before a run whether the largest requested range can be grown on the model's maps, and
 * reports the first obstacle it finds. It works out which cells can be drawn as a first cell and
 * which as further ones, compares their number with the size wanted, and for contiguous dispersal
 * also checks that enough of them connect. Weighted draws are judged by counting the generator's
 * 32-bit states that lead to each cell, so a tiny positive probability may still count as out of
 * reach. The two texts at the end are for runs stopped by their retry or step limit.
 */
#include "core/rangesim/GrowthFeasibility.h"

#include "core/toolkit/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

namespace tessaly {

namespace {

// The number of generator states; once a running count gets here, nothing is left for later
// indices.
constexpr std::uint64_t kStates = std::uint64_t{1} << 32;

// The generator's reals s * 2^-32 (s = 0 ... 2^32 - 1) that are at most r.
std::uint64_t RealsUpTo(double r) {
  // A NaN bound takes every state.
  if (std::isnan(r))
    return kStates;
  if (r < 0)
    return 0;
  // Scaling by 2^32 turns the bound into a state number, and the 1 added below counts state 0: r =
  // 0.5 gives 2147483649 states, r = 0 gives one. Bounds of 1 or more, infinity included, return
  // before the cast, which could not hold them all.
  const double scaled = r * 4294967296.0;
  if (scaled >= 4294967296.0)
    return kStates;
  return static_cast<std::uint64_t>(std::floor(scaled)) + 1;
}

std::string Cells(std::int64_t n) { return std::to_string(n) + (n == 1 ? " cell" : " cells"); }

// Empty for a rule outside the three; the check below returns before it would put such a rule into
// a message.
const char* RuleWord(int rule) {
  switch (rule) {
  case Equiprobable:
    return "equiprobable";
  case Proportional:
    return "proportional";
  case Reciprocal:
    return "reciprocal";
  }
  return "";
}

bool Weighted(int rule) { return rule == Proportional || rule == Reciprocal; }

// Cells (column-major, as the maps) a draw of the rule can return from `map` (usable while
// > 0) with `probabilities` (row-major) under a weighted rule.
std::vector<bool> Drawable(const RangeModel& model, const Real_Matrix& map, int rule,
                           const std::vector<double>& probabilities) {
  const int cols = model.Cols(), rows = model.Rows();
  std::vector<bool> drawable(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows));
  // Left empty for an unweighted rule, where the map alone decides.
  const std::vector<bool> reach =
      Weighted(rule) ? WeightedReach(probabilities) : std::vector<bool>();
  for (int x = 0; x < cols; ++x)
    for (int y = 0; y < rows; ++y) {
      const std::size_t rowMajor = static_cast<std::size_t>(y) * static_cast<std::size_t>(cols) +
                                   static_cast<std::size_t>(x);
      // The two orders must not be mixed: on a map of 5 columns and 4 rows, cell (2, 1) is
      // drawable[9] but reach[7]. Under a weighted rule, cells beyond the end of the probabilities
      // count as not drawable.
      drawable[static_cast<std::size_t>(x) * static_cast<std::size_t>(rows) +
               static_cast<std::size_t>(y)] =
          map(x, y) > 0 && (!Weighted(rule) || (rowMajor < reach.size() && reach[rowMajor]));
    }
  return drawable;
}

// The largest range contiguous growth can complete from any drawable first cell: the first cell
// and the connected patches of colonizable cells it touches.
std::int64_t LargestContiguousRange(const RangeModel& model, const std::vector<bool>& seeds,
                                    const std::vector<bool>& colonizable, bool queen) {
  const int cols = model.Cols(), rows = model.Rows();
  const auto index = [rows](int x, int y) {
    return static_cast<std::size_t>(x) * static_cast<std::size_t>(rows) +
           static_cast<std::size_t>(y);
  };
  // The patch label of each cell, an index into patchSize; -1 marks a cell that is not colonizable
  // or not yet visited.
  std::vector<std::int32_t> patch(colonizable.size(), -1);
  std::vector<std::int64_t> patchSize;
  std::vector<std::pair<int, int>> stack;
  // The rook's four moves come first in the tables and the diagonals last, so this bound alone
  // selects the pattern.
  const int reach = queen ? 8 : 4;
  const int dx[8] = {1, -1, 0, 0, 1, 1, -1, -1};
  const int dy[8] = {0, 0, 1, -1, 1, -1, 1, -1};
  for (int x = 0; x < cols; ++x)
    for (int y = 0; y < rows; ++y) {
      if (!colonizable[index(x, y)] || patch[index(x, y)] >= 0)
        continue;
      const auto label = static_cast<std::int32_t>(patchSize.size());
      patchSize.push_back(0);
      // A cell is labelled when it is pushed, not when it is popped; otherwise several neighbours
      // could push it and it would be counted more than once.
      patch[index(x, y)] = label;
      stack.assign(1, {x, y});
      while (!stack.empty()) {
        const auto [cx, cy] = stack.back();
        stack.pop_back();
        ++patchSize.back();
        for (int d = 0; d < reach; ++d) {
          const int nx = cx + dx[d], ny = cy + dy[d];
          if (nx < 0 || ny < 0 || nx >= cols || ny >= rows || !colonizable[index(nx, ny)] ||
              patch[index(nx, ny)] >= 0)
            continue;
          patch[index(nx, ny)] = label;
          stack.push_back({nx, ny});
        }
      }
    }
  std::int64_t largest = 0;
  std::vector<std::int32_t> touched;
  for (int x = 0; x < cols; ++x)
    for (int y = 0; y < rows; ++y) {
      if (!seeds[index(x, y)])
        continue;
      touched.clear();
      // The first cell counts even when it is not colonizable itself. If it lies in a patch, that
      // patch's size already includes it, hence the 1 taken off: a patch of 6 gives 1 + 5 = 6.
      std::int64_t cells = 1;
      if (patch[index(x, y)] >= 0) {
        touched.push_back(patch[index(x, y)]);
        cells += patchSize[static_cast<std::size_t>(patch[index(x, y)])] - 1;
      }
      for (int d = 0; d < reach; ++d) {
        const int nx = x + dx[d], ny = y + dy[d];
        if (nx < 0 || ny < 0 || nx >= cols || ny >= rows)
          continue;
        const std::int32_t p = patch[index(nx, ny)];
        // Several neighbours may belong to one patch, which must be added only once. A first cell
        // outside the patches can join separate ones: touching patches of 3 and 4 cells, it gives
        // a range of 8.
        if (p < 0 || std::find(touched.begin(), touched.end(), p) != touched.end())
          continue;
        touched.push_back(p);
        cells += patchSize[static_cast<std::size_t>(p)];
      }
      largest = std::max(largest, cells);
    }
  return largest;
}

} // namespace

// Turns the running totals into counts of generator states; an index can be drawn when its count
// exceeds the count before it. With {0.5, 0, 0.5} the first index takes 2147483649 states, the
// second adds none and is out of reach, and the last takes the rest. A first index of probability
// 0 still keeps state 0, because a total of 0 reaches a draw of 0.
std::vector<bool> WeightedReach(const std::vector<double>& probabilities) {
  const std::size_t n = probabilities.size();
  std::vector<bool> reach(n, false);
  double total = 0, highest = 0;
  std::uint64_t taken = 0; // reals given to the indices before
  for (std::size_t k = 0; k < n; ++k) {
    total += probabilities[k];
    // A negative entry can lower the running total, but draws already reached by an earlier index
    // stay with it, so the highest total so far counts. The first total is taken as it is, since
    // starting from 0 would hide a negative one.
    highest = k == 0 ? total : std::max(highest, total);
    // The first index whose running total reaches U is drawn; the last takes the rest.
    const std::uint64_t upTo = k + 1 == n ? kStates : std::max(taken, RealsUpTo(highest));
    reach[k] = upTo > taken;
    taken = upTo;
  }
  return reach;
}

// Returns false after showing exactly one message, and true when no obstacle is found or there is
// nothing to judge: no sizes, or a rule outside the three.
bool CheckRangesCanGrow(const RangeModel& model, const std::vector<std::int32_t>& sizes,
                        Dispersal dispersal, const GrowthRules& rules, Messages& messages) {
  if (sizes.empty())
    return true;
  // A rule other than the three draws nothing and places the cell where it stands.
  const auto known = [](int rule) { return rule == Equiprobable || Weighted(rule); };
  if (!known(rules.seeding))
    return true;
  const std::vector<bool> seeds =
      Drawable(model, model.SeedingMap, rules.seeding, model.SeedingProbabilities);
  if (std::find(seeds.begin(), seeds.end(), true) == seeds.end()) {
    messages.Show(std::string("No cell of the map can be drawn as the first cell of a range (") +
                  RuleWord(rules.seeding) + " seeding).");
    return false;
  }
  // The largest size stands for all of them: where it fits, the smaller ones do too. A size of 1
  // needs only the first cell, so the colonization tests are skipped.
  const std::int64_t largest = *std::max_element(sizes.begin(), sizes.end());
  if (largest <= 1 || !known(rules.colonization))
    return true;

  // Written as a negation so that NaN is refused as well. Zero and negative values fail, and so
  // does a positive one as small as 1e-17, whose exponential rounds to exactly 1.
  if (dispersal == Dispersal::SteppingStone && !(std::exp(-rules.lambda) < 1)) {
    messages.Show("The stepping stone walker never moves with a Poisson input value of " +
                  FormatGeneral(rules.lambda) + ": no range of more than one cell can be grown.");
    return false;
  }
  // Propagule rain draws colonists by the rule; contiguous growth and the stepping stone take
  // any free usable cell and accept it by its weight.
  std::vector<bool> colonizable;
  if (dispersal == Dispersal::PropaguleRain) {
    colonizable =
        Drawable(model, model.ColonizationMap, rules.colonization, model.ColonizationProbabilities);
  } else {
    colonizable = Drawable(model, model.ColonizationMap, Equiprobable, {});
    // Both sides use the same column-major index; a cell without positive weight would never be
    // accepted.
    if (model.WeightedColonization && Weighted(rules.colonization))
      for (std::size_t i = 0; i < colonizable.size(); ++i)
        colonizable[i] = colonizable[i] && model.ColonizationWeights.Data()[i] > 0;
  }
  const std::int64_t further = std::count(colonizable.begin(), colonizable.end(), true);
  // The first cell may be one of them; then it is not free for a further cell.
  bool seedAmong = false;
  for (std::size_t i = 0; i < seeds.size() && !seedAmong; ++i)
    seedAmong = seeds[i] && colonizable[i];
  // One possible first cell among the colonizable ones is enough to take one off. With 10
  // colonizable cells, 9 remain free, so a range of 10 passes and one of 11 is refused.
  const std::int64_t free = further - (seedAmong ? 1 : 0);
  if (largest - 1 > free) {
    messages.Show("A range of " + Cells(largest) + " cannot be grown: the " +
                  RuleWord(rules.colonization) + " colonization rule reaches only " +
                  Cells(std::max<std::int64_t>(free, 0)) + " more of the map.");
    return false;
  }
  // Enough cells in total do not suffice here, because contiguous growth cannot cross a gap: two
  // patches of 5 that no first cell joins pass the count for a range of 8, yet connect only 5.
  if (dispersal == Dispersal::Contiguous) {
    const bool queen = rules.contiguousPattern == 1;
    const std::int64_t connected = LargestContiguousRange(model, seeds, colonizable, queen);
    if (largest > connected) {
      messages.Show("A range of " + Cells(largest) + " cannot be grown by contiguous dispersal (" +
                    (queen ? "queen's" : "rook's") + " move): the map connects at most " +
                    Cells(connected) + " into one range.");
      return false;
    }
  }
  return true;
}

// The number is taken from the constant, so the text follows a change of the limit.
std::string LayerRetriesMessage() {
  return "Contiguous dispersal: no layer could be grown in " + std::to_string(kMaxLayerRetries) +
         " attempts in a row; the run is stopped.";
}

// The limit is worded per map cell, so the steps it stands for grow with the map.
std::string WalkStalledMessage() {
  return "Stepping stone: the walker settled no colonist in " + std::to_string(kWalkStepsPerCell) +
         " steps per map cell; the run is stopped.";
}

} // namespace tessaly
