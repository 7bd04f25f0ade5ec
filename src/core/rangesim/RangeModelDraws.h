#pragma once
// The range model's hot loops: the cell draws and the colonist and step draws of the growth
// loops, inline so that a whole layer's growth compiles into one loop around the generator.
// Included by the engines that grow ranges; everything else uses RangeModel.h.
#include "core/rangesim/GrowthFeasibility.h"
#include "core/rangesim/RangeModel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace tessaly {

template <bool kNarrow>
inline std::int32_t RangeModel::WeightedTable::Lookup::FindIn(double u, std::uint32_t state) const {
  const Guide& e = guide[state >> shift];
  const std::uint32_t within = state & low;
  // The entries are non-decreasing (or all NaN), so those below U come first. The guide
  // never counts the last index or one past it, so k stays within the map here.
  auto scan = [this, u](std::int32_t rest) {
    while (running[rest] < u)
      ++rest;
    return std::min(rest, last);
  };
  if constexpr (kNarrow) {
    std::int32_t k = e.k;
    for (int j = 0; j < kNarrowCount; ++j)
      k += static_cast<std::int32_t>(within > e.narrow[j]);
    if (within > e.narrow[kNarrowCount - 1]) [[unlikely]]
      return scan(e.k + kNarrowCount);
    return k;
  } else {
    const std::int32_t k = e.k + (within >= e.below[0]) + (within >= e.below[1]);
    if (within >= e.below[2]) [[unlikely]]
      return scan(e.k + 3);
    return k;
  }
}

inline std::int32_t RangeModel::WeightedTable::Lookup::Find(double u, std::uint32_t state) const {
  return narrow ? FindIn<true>(u, state) : FindIn<false>(u, state);
}

template <bool kNarrow, typename Free, typename Poll>
inline bool RangeModel::WeightedIndex(Random& g, const WeightedTable::Lookup table, Free free,
                                      std::int32_t& k, std::uint64_t& n, Poll poll) {
  for (;;) {
    const double u = g.NextReal();
    ++n;
    k = table.FindIn<kNarrow>(u, g.State());
    if (poll())
      return false;
    if (free(k))
      return true;
  }
}

template <bool kSeed, bool kEmpty>
inline bool RangeModel::WeightedDraw(Random& g, const WeightedTable& table, int& x, int& y,
                                     RunControl& control) {
  std::uint64_t n = 0;
  std::int32_t k = 0;
  auto draw = [&](auto narrow) {
    return WeightedIndex<decltype(narrow)::value>(
        g, table.View(),
        [this](std::int32_t cell) {
          if constexpr (kSeed) {
            // Usable on one bit a cell; the stamps only once the range holds a cell.
            const auto k = static_cast<std::size_t>(cell);
            return (seedBits_[k >> 6] >> (k & 63) & 1) != 0 && (kEmpty || !IsTaken(stamp_[k]));
          } else {
            return stamp_[static_cast<std::size_t>(cell)] < epoch_;
          }
        },
        k, n, [&control] { return control.Poll(); });
  };
  const bool ok = table.narrow ? draw(std::true_type{}) : draw(std::false_type{});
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

inline bool RangeModel::DrawFirstCell(Random& g, int rule, int& x, int& y, RunControl& control) {
  if (rule == Proportional || rule == Reciprocal)
    return WeightedDraw<true, true>(g, seedTable_, x, y, control);
  return DrawSeedCell(g, rule, x, y, control);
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

inline RangeModel::Search RangeModel::GrowTouching(Random& g, std::int64_t count,
                                                   std::int64_t& used, std::int64_t limit,
                                                   RunControl& control) {
  const bool mapped = neighbours_ == Neighbours::SearchMap;
  const bool blocks = mapped && search_ != CandidateSearch::Serial;
  const int most = static_cast<int>(found_.size());
  while (count > 0) {
    if (blocks && limit - 1 - used >= kSearchBlock) {
      // Blocks while even a block of nothing but candidates stays below the limit; the
      // control is asked after every scan, as often as the attempts one by one would ask it.
      constexpr std::int64_t kBlocksPerScan = 64;
      TouchingSearch search;
      search.state = g.State();
      search.used = used;
      search.limit = limit;
      search.found = found_.data();
      FindTouchingCells(search_, Area(), search, kBlocksPerScan,
                        static_cast<int>(std::min<std::int64_t>(count, most)));
      g.SetState(search.state);
      used = search.used;
      draws_ += 2 * static_cast<std::uint64_t>(search.attempts);
      // The cells found are in the search map already; they are marked even when the
      // control now reports an abort, so that the map and the stamps agree.
      for (int i = 0; i < search.foundCount; ++i) {
        const TouchingSearch::Cell& cell = found_[static_cast<std::size_t>(i)];
        MarkFound(cell.x, cell.y);
      }
      count -= search.foundCount;
      if (control.PollAfter(static_cast<int>(search.attempts)))
        return Search::Aborted;
      continue;
    }
    // One attempt after another (near the limit, or serial).
    int x = 0, y = 0;
    if (!DrawCandidateCell(g, Equiprobable, x, y, control))
      return Search::Aborted;
    if (++used == limit)
      return Search::AtLimit;
    // A candidate is free, so bit 1 of the search map tells whether it touches the range.
    if (mapped         ? (SearchBits(Padded(x, y)) & 2) != 0
        : searchQueen_ ? HasQueenNeighbour(x, y)
                       : HasRookNeighbour(x, y)) {
      Mark(x, y);
      --count;
    }
  }
  return Search::Found;
}

inline bool RangeModel::RainColonists(Random& g, int rule, int x, int y, std::int32_t count,
                                      bool last, RunControl& control) {
  if (rule != Proportional && rule != Reciprocal) {
    for (std::int32_t i = 0; i < count; ++i) {
      if (!DrawColonistCell(g, rule, x, y, control))
        return false;
      Mark(x, y);
    }
    return true;
  }
  std::uint64_t n = 0;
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
  const WeightedTable& table = colonizationTable_;
  const std::size_t seed = RowMajor(x, y);
  const bool ok = !table.Large() ? RainOnSmallMap(g, count, n, poll)
                  : table.narrow ? RainOnLargeMap<true>(g, seed, count, last, n, poll)
                                 : RainOnLargeMap<false>(g, seed, count, last, n, poll);
  draws_ += n;
  return ok;
}

template <typename Poll>
inline bool RangeModel::RainOnSmallMap(Random& g, std::int32_t count, std::uint64_t& counted,
                                       Poll poll) {
  // The generator and the count in locals of their own: the stores into the tables could be
  // the caller's for all the compiler knows, which would keep them in memory.
  Random local = g;
  std::uint64_t n = 0;
  // The guide is small, so it is never narrow (WeightedTable). The weighted draws take each
  // cell by its stamp alone and list its row-major index; a free usable cell is never
  // occupied, so Mark's work for the listed cells (with no test) follows in a pass of its
  // own, away from the draws that would wait on it.
  const WeightedTable::Lookup table = colonizationTable_.View();
  std::uint32_t* const stamp = stamp_.data();
  const std::uint32_t epoch = epoch_;
  std::int32_t* const drawn = drawn_.data();
  auto free = [stamp, epoch](std::int32_t k) { return stamp[static_cast<std::size_t>(k)] < epoch; };
  bool ok = true;
  std::int32_t taken = 0;
  for (; taken < count; ++taken) {
    std::int32_t k = 0;
    if (!WeightedIndex<false>(local, table, free, k, n, poll)) {
      ok = false;
      break;
    }
    stamp[static_cast<std::size_t>(k)] = epoch;
    drawn[taken] = k;
  }
  const std::int32_t* const columnMajorOf = columnMajorOf_.data();
  FreeCellMarker marker{*this};
  for (std::int32_t i = 0; i < taken; ++i)
    marker.Mark(columnMajorOf[static_cast<std::size_t>(drawn[i])]);
  g = local;
  counted += n;
  return ok;
}

template <bool kNarrow, typename Poll>
inline bool RangeModel::RainOnLargeMap(Random& g, std::size_t seed, std::int32_t count, bool last,
                                       std::uint64_t& counted, Poll poll) {
  // The guide is larger than the second-level cache. Every attempt takes one real, whatever
  // it finds, so the states of the draws to come are known in advance (a jump each), and the
  // guide entry of each is fetched kAhead draws ahead of it. The draws test their cells on
  // one bit a cell, with the range's own cells (its first cell, then each one taken) cleared
  // while it draws: free and usable as the stamps say, in a table 32 times smaller. Only
  // these bits decide which draws take a cell, in draw order. Mark's work for the cells taken
  // (with no test: a free usable cell is never occupied) and their stamps follow in a pass of
  // their own, away from the draws that would wait on them.
  const WeightedTable::Lookup table = colonizationTable_.View();
  std::uint64_t* const usable = colonizationBits_.data();
  auto bitOf = [](std::size_t k) { return std::uint64_t{1} << (k & 63); };
  const std::uint64_t seedBit = usable[seed >> 6] & bitOf(seed);
  usable[seed >> 6] &= ~bitOf(seed);
  std::int32_t* const drawn = drawn_.data();
  constexpr unsigned kRing = 32, kAhead = 32;
  static_assert(kAhead <= kRing && kAhead < GeneratorJumps::kCount);
  const GeneratorJumps& jumps = kGeneratorJumps;
  std::uint32_t states[kRing];
  auto fetch = [&table](std::uint32_t state) {
    __builtin_prefetch(table.guide + (state >> table.shift));
  };
  std::uint64_t n = 0;
  const std::uint32_t start = g.State();
  for (unsigned d = 0; d < kAhead; ++d) {
    states[d] = jumps.a[d + 1] * start + jumps.c[d + 1];
    fetch(states[d]);
  }
  bool ok = true;
  std::int32_t taken = 0;
  std::uint32_t consumed = start;
  for (unsigned i = 0; taken < count; ++i) {
    const unsigned slot = i % kRing;
    const std::uint32_t state = states[slot];
    const std::uint32_t ahead = jumps.a[kAhead] * state + jumps.c[kAhead];
    states[slot] = ahead;
    fetch(ahead);
    const auto k = static_cast<std::size_t>(
        table.FindIn<kNarrow>(static_cast<double>(state) * (1.0 / 4294967296.0), state));
    ++n;
    consumed = state;
    if (poll()) {
      ok = false;
      break;
    }
    std::uint64_t& word = usable[k >> 6];
    if (word & bitOf(k)) {
      word &= ~bitOf(k);
      drawn[taken++] = static_cast<std::int32_t>(k);
    }
  }
  g.SetState(consumed);
  usable[seed >> 6] |= seedBit;
  // The column-major index of each, worked out rather than looked up: the look-up table
  // would be one more place in memory to wait on. The stamps only for the layer's last
  // range: the next range frees every cell anyway.
  FreeCellMarker marker{*this};
  std::uint32_t* const stamp = stamp_.data();
  const std::uint32_t epoch = epoch_;
  const std::int32_t cols = cols_, rows = rows_;
  const std::uint64_t divide = divideByCols_;
  auto columnMajor = [cols, rows, divide](std::int32_t k) {
    const auto y = static_cast<std::int32_t>((static_cast<std::uint64_t>(k) * divide) >> 40);
    return (k - y * cols) * rows + y;
  };
  constexpr std::int32_t kMarkAhead = 8;
  for (std::int32_t i = 0; i < taken; ++i) {
    if (i + kMarkAhead < taken) {
      if (last)
        __builtin_prefetch(stamp + drawn[i + kMarkAhead], 1);
      __builtin_prefetch(marker.layer + columnMajor(drawn[i + kMarkAhead]), 1);
    }
    const std::int32_t k = drawn[i];
    usable[k >> 6] |= bitOf(static_cast<std::size_t>(k));
    if (last)
      stamp[k] = epoch;
    marker.Mark(columnMajor(k));
  }
  counted += n;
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

inline RangeModel::Step RangeModel::SteppingStoneDraws(Random& g, const StepLimit& limit) {
  return DrawStep(g, limit, kGeneratorJumps, draws_);
}

[[gnu::always_inline]] inline RangeModel::Step
RangeModel::DrawStep(Random& g, const StepLimit& bound, const Jumps& jumps, std::uint64_t& draws) {
  // The next six generator states follow from the present one independently (a jump of j
  // steps is one multiply-add), so a short step's numbers are all at hand at once, and the
  // generator ends where the draws one by one would leave it.
  const std::uint32_t s = g.State();
  const std::uint32_t* const a = jumps.a;
  const std::uint32_t* const c = jumps.c;
  const std::uint32_t s1 = a[1] * s + c[1];
  const std::uint32_t s2 = a[2] * s + c[2];
  const std::uint32_t s3 = a[3] * s + c[3];
  const std::uint32_t s4 = a[4] * s + c[4];
  // The products of the states, exact in whole numbers: their comparisons with the bounds
  // are the reals' comparisons with L, and the state the step ends on is chosen among the
  // jumps without waiting for a table.
  const std::uint64_t p2 = static_cast<std::uint64_t>(s1) * s2;
  const std::uint64_t high3 =
      static_cast<std::uint64_t>((static_cast<unsigned __int128>(p2) * s3) >> 32);
  const unsigned __int128 scaled4 = static_cast<unsigned __int128>(high3) * s4;
  const bool undecided = high3 - bound.below3High <= bound.above3High - bound.below3High;
  if (!bound.whole || undecided || scaled4 >= bound.below4Scaled) [[unlikely]]
    return DrawStepByReals(g, bound.limit, jumps, draws);
  // The products only fall, so each comparison that holds implies the ones before it.
  const bool b1 = s1 > bound.above1;
  const bool b2 = p2 > bound.above2;
  const bool b3 = high3 > bound.above3High;
  const std::uint32_t s5 = a[5] * s + c[5];
  const std::uint32_t s6 = a[6] * s + c[6];
  std::uint32_t quadrantState = b1 ? s3 : s2;
  std::uint32_t angleState = b1 ? s4 : s3;
  quadrantState = b2 ? s4 : quadrantState;
  angleState = b2 ? s5 : angleState;
  quadrantState = b3 ? s5 : quadrantState;
  angleState = b3 ? s6 : angleState;
  const int k = static_cast<int>(b1) + static_cast<int>(b2) + static_cast<int>(b3);
  g.SetState(angleState);
  draws += static_cast<std::uint64_t>(k) + 3;
  Step step;
  step.distance = k;
  step.near = k;
  step.quadrant = 1 + static_cast<int>((static_cast<std::uint64_t>(quadrantState) * 4) >> 32);
  step.angle = 1 + static_cast<int>((static_cast<std::uint64_t>(angleState) * 90) >> 32);
  return step;
}

template <typename Move>
inline bool RangeModel::SteppingStoneWalk(Random& g, const StepLimit& limit, std::int64_t count,
                                          int& walkerX, int& walkerY, Move move,
                                          RunControl& control) {
  // Everything a step reads and the walker, in locals: the stores of a settling cell could
  // be any of the model's fields for all the compiler knows, and reloading them would sit
  // on every step.
  Random local = g;
  const StepLimit bound = limit;
  std::uint64_t draws = 0;
  int x = walkerX, y = walkerY;
  std::uint32_t* const stamp = stamp_.data();
  const std::uint32_t epoch = epoch_;
  const std::size_t cols = static_cast<std::size_t>(cols_);
  const std::size_t rows = static_cast<std::size_t>(rows_);
  const bool weighted = WeightedColonization;
  const double* const weights = ColonizationWeights.Data();
  FreeCellMarker marker{*this};
  // The control is asked at every 16th step: its countdown lives in memory that the stores
  // below could alias. The draws are the same; an abort is seen a few steps later.
  int untilPoll = 1;
  bool ok = true;
  // A walk that settles nothing for this many steps is taken to settle nothing ever (a
  // step longer than the map is lost again and again, a tiny Poisson value hardly moves);
  // the steps are counted where the control is asked.
  const std::int64_t idleLimit =
      kWalkStepsPerCell * static_cast<std::int64_t>(cols) * static_cast<std::int64_t>(rows);
  std::int64_t idle = 0;
  walkStalled_ = false;
  while (count > 0) {
    const Step step = DrawStep(local, bound, kGeneratorJumps, draws);
    const bool lost = move(x, y, step);
    if (--untilPoll == 0) {
      untilPoll = 16;
      if (control.Poll()) {
        ok = false;
        break;
      }
      if ((idle += 16) > idleLimit) [[unlikely]] {
        walkStalled_ = true;
        ok = false;
        break;
      }
    }
    const std::size_t rowMajor = static_cast<std::size_t>(y) * cols + static_cast<std::size_t>(x);
    const std::size_t i = static_cast<std::size_t>(x) * rows + static_cast<std::size_t>(y);
    if (!lost && stamp[rowMajor] < epoch) {
      bool settles = true;
      if (weighted) {
        ++draws;
        settles = local.NextReal() < weights[i];
      }
      if (settles) {
        stamp[rowMajor] = epoch;
        marker.Mark(static_cast<std::int32_t>(i));
        --count;
        idle = 0;
      }
    }
  }
  walkerX = x;
  walkerY = y;
  g = local;
  draws_ += draws;
  return ok;
}

inline double RangeModel::PoissonDraw(Random& g, double lambda) {
  return PoissonDrawWithLimit(g, std::exp(-lambda));
}

} // namespace tessaly
