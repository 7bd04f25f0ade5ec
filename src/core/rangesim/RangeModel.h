#pragma once
// The map and species-range model: the maps a run admits cells from, the cell draws by
// which ranges are grown one cell at a time, and the layer being grown. One object per run,
// passed to the engines; the order in which it consumes random numbers is what makes a run
// with a fixed seed repeatable, so every draw documents what it takes.
#include "core/toolkit/Matrix.h"
#include "core/toolkit/Messages.h"
#include "core/toolkit/Random.h"
#include "core/toolkit/RunControl.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tessaly {

// The item index of the seeding and colonization radio groups. Any other value makes a
// preparation or a draw do nothing.
enum PlacementRule : int { Equiprobable = 0, Proportional = 1, Reciprocal = 2 };

class RangeModel {
public:
  explicit RangeModel(Random& random = Rng()) : random_(&random) {}

  // Sizes every array to the map (cols x rows; map cell (x, y) is main-grid cell (x, y)),
  // zero-filled, and sets AttemptLimit = rows * cols * 100.
  void Resize(int cols, int rows);
  int Cols() const { return cols_; }
  int Rows() const { return rows_; }

  // Area value of each cell admitted as the first cell of a range (0 outside the domain);
  // a weighted rule rewrites it to the cell's probability. Usable while > 0.
  Real_Matrix SeedingMap;
  // The same for every further cell of a range.
  Real_Matrix ColonizationMap;
  // Acceptance weight 0 ... 1 of each cell under weighted colonization.
  Real_Matrix ColonizationWeights;
  // Probabilities in row-major order (k = y * Cols + x) under a weighted rule.
  std::vector<double> SeedingProbabilities;
  std::vector<double> ColonizationProbabilities;
  // True when the colonization rule is not equiprobable (set when Run is pressed).
  bool WeightedColonization = false;
  // 1 where the range being grown lies. Read it freely; change it (and Layer) only through
  // Mark, ClearOccupied and ClearLayer, which keep the model's look-up tables in step.
  Matrix Occupied;
  // The layer being grown: per cell, the ranges of this layer that cover it.
  Matrix Layer;
  // The most candidate draws one contiguous range may use.
  std::int32_t AttemptLimit = 0;

  // Make the maps, filled with their admitted area values, ready for the draws. A weighted
  // rule on a map without a usable value shows "Matrix = 0", sets `abortRequested` and
  // returns false. Call after the maps were filled, before any draw.
  bool PrepareSeeding(int rule, Messages& messages, bool& abortRequested);
  bool PrepareColonization(int rule, Messages& messages, bool& abortRequested);

  // The draws. Each attempt polls `control` once; when it reports an abort the draw returns
  // false at once and (x, y) is undefined: the caller discards the layer.
  // First cell of a range: equiprobable takes x then y (Random(Cols), Random(Rows)) until
  // the seeding value is > 0; weighted rules take one real per attempt.
  bool DrawSeedCell(int rule, int& x, int& y, RunControl& control);
  // A free usable cell for propagule rain, chosen directly by the colonization rule.
  bool DrawColonistCell(int rule, int& x, int& y, RunControl& control);
  // A free usable cell drawn uniformly and, under a weighted rule, accepted by
  // AcceptColonist; the caller still tests adjacency.
  bool DrawCandidateCell(int rule, int& x, int& y, RunControl& control);
  // True without a draw when colonization is not weighted; otherwise one real U and
  // U < ColonizationWeights[x][y].
  bool AcceptColonist(int x, int y);

  // A neighbour counts when it lies inside the map and is occupied.
  bool HasRookNeighbour(int x, int y) const {
    return tracking_ ? rookTouch_[Padded(x, y)] != 0 : CountNeighbours(x, y, false) != 0;
  }
  bool HasQueenNeighbour(int x, int y) const {
    return tracking_ ? queenTouch_[Padded(x, y)] != 0 : CountNeighbours(x, y, true) != 0;
  }
  // Keep per-cell counts of occupied neighbours while marking, so that the neighbour tests
  // are one look-up (on by default). Growth that never asks switches it off.
  void TrackNeighbours(bool on);

  // Multiplication method: k + 1 reals for the result k.
  double PoissonDraw(double lambda);

  // Before each range: no cell occupied.
  void ClearOccupied();
  // Before each layer (also a layer grown again): every count 0.
  void ClearLayer();
  // Takes (x, y) for the range being grown.
  void Mark(int x, int y);

  // Random numbers consumed through this model since it was made.
  std::uint64_t Draws() const { return draws_; }
  Random& Generator() { return *random_; }

  // The same draws on a generator the caller holds: a growth loop copies the program's
  // generator into a local one for a whole layer, so the state stays in a register, and
  // copies it back afterwards. The sequence of numbers is the same.
  bool DrawSeedCell(Random& g, int rule, int& x, int& y, RunControl& control);
  bool DrawColonistCell(Random& g, int rule, int& x, int& y, RunControl& control);
  bool DrawCandidateCell(Random& g, int rule, int& x, int& y, RunControl& control);
  bool AcceptColonist(Random& g, int x, int y);
  // `count` colonists of propagule rain for the range being grown, each drawn as
  // DrawColonistCell draws it and marked. False on an abort (the layer is discarded).
  bool RainColonists(Random& g, int rule, std::int32_t count, RunControl& control);
  double PoissonDraw(Random& g, double lambda);
  // The same with L = e^(-Lambda) worked out once by the caller.
  double PoissonDrawWithLimit(Random& g, double limit);

  // Random(n) on the caller's generator, counted with the model's draws.
  std::int32_t RandomInt(Random& g, std::int32_t n) {
    ++draws_;
    return g.NextInt(n);
  }

  // Whether (x, y) is free and usable for colonization (the candidate test).
  bool ColonizationFree(int x, int y) const { return stamp_[RowMajor(x, y)] < epoch_; }

private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(x) * static_cast<std::size_t>(rows_) +
           static_cast<std::size_t>(y);
  }
  std::size_t RowMajor(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(cols_) +
           static_cast<std::size_t>(x);
  }
  std::size_t Padded(int x, int y) const {
    return static_cast<std::size_t>(x + 1) * static_cast<std::size_t>(rows_ + 2) +
           static_cast<std::size_t>(y + 1);
  }
  struct MarkedCell {
    std::int32_t cell;   // column-major index
    std::int32_t padded; // index on the bordered neighbour-count maps
  };
  // Adds `delta` to the neighbour counts around the bordered index p.
  void Touch(std::size_t p, int delta);
  int CountNeighbours(int x, int y, bool queen) const;
  struct WeightedTable {
    // Running totals of the probabilities, added in index order as a sequential scan adds
    // them and kept non-decreasing (a running maximum), so the first index whose running
    // total reaches U is also the first whose entry here reaches it. Sentinels above every
    // U end the array.
    std::vector<double> running;
    // Bucket b holds the generator states whose U lies in [b / 2^bits, (b + 1) / 2^bits):
    // k is the first index whose entry reaches b / 2^bits, and below[j] tells, for the
    // entry at k + j, from which state on (counted from the bucket's first state) U lies
    // above it. U is the state times 2^-32 exactly, so comparing states is comparing the
    // reals; the answer is k plus the entries below U, three of them counted without a
    // branch, and only the rare rest scanned.
    struct Guide {
      std::int32_t k;
      std::uint32_t below[3];
    };
    std::vector<Guide> guide;
    int shift = 32;        // 32 - bits: the top bits of the generator state pick the bucket
    std::uint32_t low = 0; // the state's bits within its bucket
    std::int32_t last = 0;
    void Build(const std::vector<double>& probabilities);
    // What a draw reads, for a loop of draws to hold in locals: the tables' own fields
    // could be changed by the loop's stores for all the compiler knows.
    struct Lookup {
      const Guide* guide;
      const double* running;
      int shift;
      std::uint32_t low;
      std::int32_t last;
      std::int32_t Find(double u, std::uint32_t state) const;
    };
    Lookup View() const { return {guide.data(), running.data(), shift, low, last}; }
  };
  bool Prepare(int rule, Real_Matrix& map, std::vector<double>& probabilities, bool colonization,
               Messages& messages, bool& abortRequested);
  // Weighted draws of a row-major index k until free(k); n counts them. False on an abort.
  template <typename Free>
  bool WeightedIndex(Random& g, WeightedTable::Lookup table, Free free, std::int32_t& k,
                     std::uint64_t& n, RunControl& control);
  // The weighted draw of the seeding (kSeed) or the colonization side.
  template <bool kSeed>
  bool WeightedDraw(Random& g, const WeightedTable& table, int& x, int& y, RunControl& control);
  // Uniform attempts (x, then y) until cells[cell] == accept.
  template <typename Accept>
  bool UniformDraw(Random& g, Accept accept, int& x, int& y, RunControl& control);
  void RefreshUsable();

  Random* random_;
  int cols_ = 0;
  int rows_ = 0;
  std::uint64_t draws_ = 0;
  // Per cell (column-major like the matrices): seeding value > 0; colonization value > 0;
  // occupied or not usable for colonization (one load decides a candidate).
  std::vector<std::uint8_t> seedUsable_, colonizationUsable_;
  // Per cell in row-major order, where the weighted draw finds cells: a cell is free and
  // usable for colonization while its stamp is below epoch_. Marking stamps it with the
  // epoch, a new range starts a new epoch (so nothing needs clearing), and cells that are
  // never usable carry the highest stamp.
  std::vector<std::uint32_t> stamp_;
  std::uint32_t epoch_ = 1;
  static constexpr std::uint32_t kNeverUsable = 0xFFFFFFFFu;
  // Occupied neighbours of each cell, on a map with a border of one cell so the tests need
  // no bounds checks; kept up to date by Mark and ClearOccupied.
  std::vector<std::uint8_t> rookTouch_, queenTouch_;
  // Cells marked for the range being grown, so clearing costs the range, not the map; sized
  // to the map, the first markedCount_ in use.
  std::vector<MarkedCell> marked_;
  std::size_t markedCount_ = 0;
  bool tracking_ = true;
  // y = (k * divideByCols_) >> 40 is k div Cols for every row-major index k of the map.
  std::uint64_t divideByCols_ = 0;
  // Row-major indices of the colonists RainColonists has drawn for one range.
  std::vector<std::int32_t> drawn_;
  // Column-major and bordered index of the cell with row-major index k.
  std::vector<MarkedCell> cellOfRowMajor_;
  WeightedTable seedTable_, colonizationTable_;
};

// The draws are defined here so that the growth loops inline them.

inline std::int32_t RangeModel::WeightedTable::Lookup::Find(double u, std::uint32_t state) const {
  const Guide& e = guide[state >> shift];
  const std::uint32_t within = state & low;
  // The entries are non-decreasing (or all NaN), so those below U come first.
  std::int32_t k = e.k + (within >= e.below[0]) + (within >= e.below[1]);
  if (within >= e.below[2]) {
    ++k;
    while (running[k] < u)
      ++k;
  }
  return std::min(k, last);
}

template <typename Free>
inline bool RangeModel::WeightedIndex(Random& g, const WeightedTable::Lookup table, Free free,
                                      std::int32_t& k, std::uint64_t& n, RunControl& control) {
  for (;;) {
    const double u = g.NextReal();
    ++n;
    k = table.Find(u, g.State());
    if (control.Poll())
      return false;
    if (free(k))
      return true;
  }
}

template <bool kSeed>
inline bool RangeModel::WeightedDraw(Random& g, const WeightedTable& table, int& x, int& y,
                                     RunControl& control) {
  std::uint64_t n = 0;
  std::int32_t k = 0;
  const bool ok = WeightedIndex(
      g, table.View(),
      [this](std::int32_t cell) {
        if constexpr (kSeed) {
          const auto i =
              static_cast<std::size_t>(cellOfRowMajor_[static_cast<std::size_t>(cell)].cell);
          return Occupied.Data()[i] == 0 && seedUsable_[i] != 0;
        } else {
          return stamp_[static_cast<std::size_t>(cell)] < epoch_;
        }
      },
      k, n, control);
  if (ok) {
    y = static_cast<int>((static_cast<std::uint64_t>(k) * divideByCols_) >> 40);
    x = k - y * cols_;
  }
  draws_ += n;
  return ok;
}

template <typename Accept>
inline bool RangeModel::UniformDraw(Random& g, Accept accept, int& x, int& y, RunControl& control) {
  std::uint64_t n = 0;
  bool ok = true;
  for (;;) {
    x = g.NextInt(cols_);
    y = g.NextInt(rows_);
    n += 2;
    if (control.Poll()) {
      ok = false;
      break;
    }
    if (accept(x, y))
      break;
  }
  draws_ += n;
  return ok;
}

inline bool RangeModel::DrawSeedCell(Random& g, int rule, int& x, int& y, RunControl& control) {
  if (rule == Proportional || rule == Reciprocal)
    return WeightedDraw<true>(g, seedTable_, x, y, control);
  if (rule != Equiprobable)
    return true;
  // Occupied is not consulted: the first cell of a range is drawn on an empty map.
  return UniformDraw(
      g, [this](int cx, int cy) { return seedUsable_[Index(cx, cy)] != 0; }, x, y, control);
}

inline bool RangeModel::DrawColonistCell(Random& g, int rule, int& x, int& y, RunControl& control) {
  if (rule == Proportional || rule == Reciprocal)
    return WeightedDraw<false>(g, colonizationTable_, x, y, control);
  if (rule != Equiprobable)
    return true;
  return UniformDraw(
      g, [this](int cx, int cy) { return ColonizationFree(cx, cy); }, x, y, control);
}

inline bool RangeModel::AcceptColonist(Random& g, int x, int y) {
  if (!WeightedColonization)
    return true;
  ++draws_;
  return g.NextReal() < ColonizationWeights.Data()[Index(x, y)];
}

inline bool RangeModel::DrawCandidateCell(Random& g, int rule, int& x, int& y,
                                          RunControl& control) {
  const bool weighted = rule == Proportional || rule == Reciprocal;
  if (!weighted && rule != Equiprobable)
    return true;
  // Candidates are drawn uniformly under every rule; a weighted rule then accepts a free
  // usable cell by its weight instead of drawing it by probability.
  for (;;) {
    if (!UniformDraw(
            g, [this](int cx, int cy) { return ColonizationFree(cx, cy); }, x, y, control))
      return false;
    if (!weighted || AcceptColonist(g, x, y))
      return true;
  }
}

inline bool RangeModel::RainColonists(Random& g, int rule, std::int32_t count,
                                      RunControl& control) {
  if (rule != Proportional && rule != Reciprocal) {
    int x = 0, y = 0;
    for (std::int32_t i = 0; i < count; ++i) {
      if (!DrawColonistCell(g, rule, x, y, control))
        return false;
      Mark(x, y);
    }
    return true;
  }
  // The weighted draws take each cell by its stamp alone and list its row-major index;
  // a free usable cell is never occupied, so Mark's work for the listed cells (with no
  // test) follows in a pass of its own, away from the draws that would wait on it.
  const WeightedTable::Lookup table = colonizationTable_.View();
  std::uint32_t* const stamp = stamp_.data();
  const std::uint32_t epoch = epoch_;
  std::int32_t* const drawn = drawn_.data();
  std::uint64_t n = 0;
  auto free = [stamp, epoch](std::int32_t k) { return stamp[static_cast<std::size_t>(k)] < epoch; };
  // The generator in a local of its own: the stores into the tables could be the
  // caller's generator for all the compiler knows, which would keep its state in memory.
  Random local = g;
  bool ok = true;
  std::int32_t taken = 0;
  for (; taken < count; ++taken) {
    std::int32_t k = 0;
    if (!WeightedIndex(local, table, free, k, n, control)) {
      ok = false;
      break;
    }
    stamp[static_cast<std::size_t>(k)] = epoch;
    drawn[taken] = k;
  }
  const MarkedCell* const cellOf = cellOfRowMajor_.data();
  std::int32_t* const layer = Layer.Data();
  std::int32_t* const occupied = Occupied.Data();
  MarkedCell* const marked = marked_.data();
  std::size_t markedCount = markedCount_;
  for (std::int32_t i = 0; i < taken; ++i) {
    const MarkedCell cell = cellOf[static_cast<std::size_t>(drawn[i])];
    layer[cell.cell] += 1;
    occupied[cell.cell] = 1;
    marked[markedCount++] = cell;
    if (tracking_)
      Touch(static_cast<std::size_t>(cell.padded), 1);
  }
  g = local;
  markedCount_ = markedCount;
  draws_ += n;
  return ok;
}

inline double RangeModel::PoissonDrawWithLimit(Random& g, double limit) {
  double k = -1;
  double p = 1;
  do {
    k += 1;
    p *= g.NextReal();
    ++draws_;
  } while (p > limit);
  return k;
}

inline double RangeModel::PoissonDraw(Random& g, double lambda) {
  return PoissonDrawWithLimit(g, std::exp(-lambda));
}

inline void RangeModel::Mark(int x, int y) {
  const std::size_t i = Index(x, y);
  Layer.Data()[i] += 1;
  if (Occupied.Data()[i] != 0)
    return;
  Occupied.Data()[i] = 1;
  std::uint32_t& stamp = stamp_[RowMajor(x, y)];
  if (stamp != kNeverUsable)
    stamp = epoch_;
  const std::size_t p = Padded(x, y);
  marked_[markedCount_++] = {static_cast<std::int32_t>(i), static_cast<std::int32_t>(p)};
  if (tracking_)
    Touch(p, 1);
}

// Expected richness: the running sum of `layers` layers divided by that count, as doubles;
// all 0 when `layers` is 0 or less.
using LayerSum = Array2D<std::int64_t>;
void ComputeExpected(const LayerSum& layerSum, std::int32_t layers, Real_Matrix& expected);

} // namespace tessaly
