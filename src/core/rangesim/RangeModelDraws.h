#pragma once
// The range model's hot loops: the cell draws and the colonist and step draws of the growth
// loops, inline so that a whole layer's growth compiles into one loop around the generator.
// Included by the engines that grow ranges; everything else uses RangeModel.h.
#include "core/rangesim/RangeModel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tessaly {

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

template <typename Free, typename Poll>
inline bool RangeModel::WeightedIndex(Random& g, const WeightedTable::Lookup table, Free free,
                                      std::int32_t& k, std::uint64_t& n, Poll poll) {
  for (;;) {
    const double u = g.NextReal();
    ++n;
    k = table.Find(u, g.State());
    if (poll())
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
      k, n, [&control] { return control.Poll(); });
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
  // The control is asked at every 64th draw: its countdown lives in memory that the stores
  // below could alias, and reloading it at every draw would sit on the loop. The draws are
  // the same; an abort is seen a few draws later, and the layer is discarded anyway.
  int untilPoll = 1;
  auto poll = [&untilPoll, &control] {
    if (--untilPoll > 0)
      return false;
    untilPoll = 64;
    return control.Poll();
  };
  bool ok = true;
  std::int32_t taken = 0;
  for (; taken < count; ++taken) {
    std::int32_t k = 0;
    if (!WeightedIndex(local, table, free, k, n, poll)) {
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

inline RangeModel::Step RangeModel::SteppingStoneDraws(Random& g, double limit) {
  return DrawStep(g, limit, jumps_, draws_);
}

inline RangeModel::Step RangeModel::DrawStep(Random& g, double limit, const Jumps& jumps,
                                             std::uint64_t& draws) {
  // The next four generator states follow from the present one independently (a jump of j
  // steps is one multiply-add), so the reals of a short walk are all at hand at once and
  // the distance is counted without a branch: the products of the reals only fall, so k is
  // the number of them still above L. The operations on each real are the draw's own, and
  // the generator ends where the draws one by one would leave it.
  constexpr double kScale = 1.0 / 4294967296.0;
  const std::uint32_t s = g.State();
  const std::uint32_t* const a = jumps.a;
  const std::uint32_t* const c = jumps.c;
  const double p1 = 1.0 * (static_cast<double>(a[1] * s + c[1]) * kScale);
  const double p2 = p1 * (static_cast<double>(a[2] * s + c[2]) * kScale);
  const double p3 = p2 * (static_cast<double>(a[3] * s + c[3]) * kScale);
  const double p4 = p3 * (static_cast<double>(a[4] * s + c[4]) * kScale);
  Step step{};
  if (!(p4 > limit)) {
    const int k = (p1 > limit) + (p2 > limit) + (p3 > limit);
    const std::uint32_t quadrantState = a[k + 2] * s + c[k + 2];
    const std::uint32_t angleState = a[k + 3] * s + c[k + 3];
    g.SetState(angleState);
    draws += static_cast<std::uint64_t>(k) + 3;
    step.distance = k;
    step.quadrant = 1 + static_cast<int>((static_cast<std::uint64_t>(quadrantState) * 4) >> 32);
    step.angle = 1 + static_cast<int>((static_cast<std::uint64_t>(angleState) * 90) >> 32);
    return step;
  }
  // A long step: the rest of the reals one by one.
  g.SetState(a[4] * s + c[4]);
  double k = 3;
  double p = p4;
  do {
    k += 1;
    p *= g.NextReal();
    ++draws;
  } while (p > limit);
  draws += 4 + 2;
  step.distance = k;
  step.quadrant = 1 + g.NextInt(4);
  step.angle = 1 + g.NextInt(90);
  return step;
}

template <typename Move>
inline bool RangeModel::SteppingStoneWalk(Random& g, double limit, std::int64_t count, int& x,
                                          int& y, Move move, RunControl& control) {
  // Everything a step reads, in locals: the stores of a settling cell could be any of the
  // model's fields for all the compiler knows, and reloading them would sit on every step.
  Random local = g;
  const Jumps jumps = jumps_;
  std::uint64_t draws = 0;
  const std::uint32_t* const stamp = stamp_.data();
  const std::uint32_t epoch = epoch_;
  const std::size_t cols = static_cast<std::size_t>(cols_);
  const bool weighted = WeightedColonization;
  bool ok = true;
  while (count > 0) {
    const Step step = DrawStep(local, limit, jumps, draws);
    const bool lost = move(x, y, step);
    if (control.Poll()) {
      ok = false;
      break;
    }
    const bool free =
        stamp[static_cast<std::size_t>(y) * cols + static_cast<std::size_t>(x)] < epoch;
    if (free && !lost && (!weighted || AcceptColonist(local, x, y))) {
      Mark(x, y);
      --count;
    }
  }
  g = local;
  draws_ += draws;
  return ok;
}

inline double RangeModel::PoissonDraw(Random& g, double lambda) {
  return PoissonDrawWithLimit(g, std::exp(-lambda));
}

} // namespace tessaly
