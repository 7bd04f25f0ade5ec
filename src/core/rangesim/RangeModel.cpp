#include "core/rangesim/RangeModelDraws.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace tessaly {

void RangeModel::Resize(int cols, int rows) {
  cols_ = std::max(cols, 0);
  rows_ = std::max(rows, 0);
  SeedingMap.Resize(cols_, rows_);
  ColonizationMap.Resize(cols_, rows_);
  ColonizationWeights.Resize(cols_, rows_);
  const std::size_t cells = static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_);
  SeedingProbabilities.assign(cells, 0.0);
  ColonizationProbabilities.assign(cells, 0.0);
  Layer.Resize(cols_, rows_);
  AttemptLimit = static_cast<std::int32_t>(
      std::min<long long>(100LL * rows_ * cols_, std::numeric_limits<std::int32_t>::max()));
  seedUsable_.assign(cells, 0);
  colonizationUsable_.assign(cells, 0);
  stamp_.assign(cells, kNeverUsable);
  epoch_ = 1;
  const std::size_t padded =
      static_cast<std::size_t>(cols_ + 2) * static_cast<std::size_t>(rows_ + 2);
  rookTouch_.assign(padded, 0);
  queenTouch_.assign(padded, 0);
  searchBits_.assign((padded + 15) / 16 + 2, 0);
  marked_.assign(cells, MarkedCell{});
  layerBits_.assign((cells + 63) / 64, 0);
  drawn_.assign(cells, 0);
  seedBits_.assign((cells + 63) / 64, 0);
  colonizationBits_.assign((cells + 63) / 64, 0);
  markedCount_ = 0;
  divideByCols_ = cols_ > 0 ? (std::uint64_t{1} << 40) / static_cast<std::uint64_t>(cols_) + 1 : 0;
  columnMajorOf_.resize(cells);
  for (int y = 0; y < rows_; ++y)
    for (int x = 0; x < cols_; ++x)
      columnMajorOf_[RowMajor(x, y)] = static_cast<std::int32_t>(Index(x, y));
  seedTable_ = {};
  colonizationTable_ = {};
}

RangeModel::StepLimit::StepLimit(double l) : limit(l) {
  if (!(l > 0 && l < 1))
    return;
  using Wide = unsigned __int128;
  // L * 2^(32 j) is exact: a power of two only moves the exponent.
  const double d1 = std::ldexp(l, 32), d2 = std::ldexp(l, 64), d3 = std::ldexp(l, 96),
               d4 = std::ldexp(l, 128);
  // p1 is state1 * 2^-32 exactly.
  above1 = static_cast<std::uint32_t>(std::floor(d1));
  // p2 is state1 * state2 rounded once to a double (times 2^-64), so p2 > L exactly when the
  // product's double exceeds d2: above2 is the largest product whose double does not.
  std::uint64_t low = static_cast<std::uint64_t>(std::floor(d2));
  std::uint64_t high = ~std::uint64_t{0};
  if (static_cast<double>(high) <= d2) {
    low = high;
  } else {
    // The double of `low` is at most d2 and that of `high` above it.
    while (high - low > 1) {
      const std::uint64_t middle = low + (high - low) / 2;
      (static_cast<double>(middle) <= d2 ? low : high) = middle;
    }
  }
  above2 = low;
  // p3 rounds the double of the 64-bit product times state3: the two roundings move it by
  // less than 2^11 * 2^32 + 2^-53 * 2^96 = 2^44 from the exact product; p4 by less than
  // 2^44 * 2^32 + 2^-53 * 2^128 < 2^77. The margins are twice that.
  const Wide margin3 = Wide{1} << 45, margin4 = Wide{1} << 78;
  const Wide floor3 = static_cast<Wide>(std::floor(d3));
  const Wide floor4 = static_cast<Wide>(std::floor(d4));
  const Wide below3 = floor3 > margin3 ? floor3 - margin3 : 0;
  const Wide above3 = static_cast<Wide>(std::ceil(d3)) + margin3;
  const Wide below4 = floor4 > margin4 ? floor4 - margin4 : 0;
  // In 32-bit units, rounded toward caution. The product of three states is below 2^96, so
  // high3 fits 64 bits, and: high3 < below3 >> 32 means the product is below
  // (high3 + 1) * 2^32 <= below3; high3 > above3 >> 32 means it is at least
  // (high3 + 1) * 2^32 > above3. The product of four is below (high3 + 1) * 2^32 * state4 <=
  // (high3 * state4 + 2^32) * 2^32, so high3 * state4 < (below4 >> 32) - 2^32 means it is
  // below below4.
  below3High = static_cast<std::uint64_t>(below3 >> 32);
  above3High = static_cast<std::uint64_t>(above3 >> 32);
  const Wide below4High = below4 >> 32;
  below4Scaled = below4High > (Wide{1} << 32) ? below4High - (Wide{1} << 32) : 0;
  whole = true;
}

RangeModel::Step RangeModel::DrawStepByReals(Random& g, double limit, const Jumps& jumps,
                                             std::uint64_t& draws) {
  // The reals, as the draws one by one work them out: the distance is the number of
  // products still above L, which only fall.
  constexpr double kScale = 1.0 / 4294967296.0;
  const std::uint32_t s = g.State();
  const std::uint32_t* const a = jumps.a;
  const std::uint32_t* const c = jumps.c;
  const double p1 = 1.0 * (static_cast<double>(a[1] * s + c[1]) * kScale);
  const double p2 = p1 * (static_cast<double>(a[2] * s + c[2]) * kScale);
  const double p3 = p2 * (static_cast<double>(a[3] * s + c[3]) * kScale);
  const double p4 = p3 * (static_cast<double>(a[4] * s + c[4]) * kScale);
  Step step;
  if (!(p4 > limit)) {
    const int k = (p1 > limit) + (p2 > limit) + (p3 > limit);
    const std::uint32_t quadrantState = a[k + 2] * s + c[k + 2];
    const std::uint32_t angleState = a[k + 3] * s + c[k + 3];
    g.SetState(angleState);
    draws += static_cast<std::uint64_t>(k) + 3;
    step.distance = k;
    step.near = k;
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
  step.near = -1;
  step.quadrant = 1 + g.NextInt(4);
  step.angle = 1 + g.NextInt(90);
  return step;
}

bool RangeModel::PrepareSeeding(int rule, Messages& messages, bool& abortRequested) {
  const bool ok = Prepare(rule, SeedingMap, SeedingProbabilities, false, messages, abortRequested);
  if (ok && (rule == Proportional || rule == Reciprocal))
    seedTable_.Build(SeedingProbabilities);
  RefreshUsable();
  return ok;
}

bool RangeModel::PrepareColonization(int rule, Messages& messages, bool& abortRequested) {
  const bool ok =
      Prepare(rule, ColonizationMap, ColonizationProbabilities, true, messages, abortRequested);
  if (ok && (rule == Proportional || rule == Reciprocal))
    colonizationTable_.Build(ColonizationProbabilities);
  RefreshUsable();
  return ok;
}

bool RangeModel::Prepare(int rule, Real_Matrix& map, std::vector<double>& probabilities,
                         bool colonization, Messages& messages, bool& abortRequested) {
  auto fail = [&] {
    messages.Show("Matrix = 0");
    abortRequested = true;
    return false;
  };
  // Values near the largest double (or reciprocals of the smallest) add up to infinity: every
  // probability would be 0 and every weighted draw rejected for ever.
  auto failSum = [&] {
    messages.Show(std::string("The ") + (rule == Proportional ? "proportional" : "reciprocal") +
                  " rule cannot draw the " + (colonization ? "colonization" : "seeding") +
                  " cells: the sum of their weights is not finite.");
    abortRequested = true;
    return false;
  };
  // Cells are visited column by column, rows within, as every map loop of the engine does;
  // the sum is therefore the same sequence of additions on every machine.
  auto divideAndList = [&](double sum) {
    for (int x = 0; x < cols_; ++x)
      for (int y = 0; y < rows_; ++y)
        map(x, y) = map(x, y) / sum;
    for (int y = 0; y < rows_; ++y)
      for (int x = 0; x < cols_; ++x)
        probabilities[static_cast<std::size_t>(y) * static_cast<std::size_t>(cols_) +
                      static_cast<std::size_t>(x)] = map(x, y);
  };
  if (rule == Proportional) {
    double max = 0;
    for (int x = 0; x < cols_; ++x)
      for (int y = 0; y < rows_; ++y)
        if (map(x, y) > max)
          max = map(x, y);
    if (!(max > 0))
      return fail();
    if (colonization)
      for (int x = 0; x < cols_; ++x)
        for (int y = 0; y < rows_; ++y)
          ColonizationWeights(x, y) = map(x, y) / max;
    double sum = 0;
    for (int x = 0; x < cols_; ++x)
      for (int y = 0; y < rows_; ++y)
        sum += map(x, y);
    if (!std::isfinite(sum))
      return failSum();
    if (!(sum > 0))
      return fail();
    divideAndList(sum);
  } else if (rule == Reciprocal) {
    double min = 999999;
    for (int x = 0; x < cols_; ++x)
      for (int y = 0; y < rows_; ++y)
        if (map(x, y) > 0 && map(x, y) < min)
          min = map(x, y);
    if (colonization)
      for (int x = 0; x < cols_; ++x)
        for (int y = 0; y < rows_; ++y)
          ColonizationWeights(x, y) = map(x, y) > 0 ? min / map(x, y) : 0.0;
    double sum = 0;
    for (int x = 0; x < cols_; ++x)
      for (int y = 0; y < rows_; ++y) {
        map(x, y) = map(x, y) > 0 ? 1 / map(x, y) : 0.0;
        sum += map(x, y);
      }
    if (!std::isfinite(sum))
      return failSum();
    if (!(sum > 0))
      return fail();
    divideAndList(sum);
  }
  return true;
}

void RangeModel::RefreshUsable() {
  for (int x = 0; x < cols_; ++x)
    for (int y = 0; y < rows_; ++y) {
      const std::size_t i = Index(x, y);
      seedUsable_[i] = SeedingMap(x, y) > 0;
      colonizationUsable_[i] = ColonizationMap(x, y) > 0;
      std::uint32_t& stamp = stamp_[RowMajor(x, y)];
      stamp = (colonizationUsable_[i] ? 0 : kNeverUsable) | (IsTaken(stamp) ? epoch_ : 0);
      const std::size_t k = RowMajor(x, y);
      const std::uint64_t bit = std::uint64_t{1} << (k & 63);
      seedBits_[k >> 6] = seedUsable_[i] ? seedBits_[k >> 6] | bit : seedBits_[k >> 6] & ~bit;
      colonizationBits_[k >> 6] = colonizationUsable_[i] ? colonizationBits_[k >> 6] | bit
                                                         : colonizationBits_[k >> 6] & ~bit;
    }
  RebuildSearchBits();
}

void RangeModel::RebuildSearchBits() {
  if (neighbours_ != Neighbours::SearchMap)
    return;
  std::fill(searchBits_.begin(), searchBits_.end(), 0);
  for (int x = 0; x < cols_; ++x)
    for (int y = 0; y < rows_; ++y) {
      const bool free = stamp_[RowMajor(x, y)] < epoch_;
      const bool touching = free && CountNeighbours(x, y, searchQueen_) != 0;
      SetSearchBits(Padded(x, y), touching ? 3u : free ? 1u : 0u);
    }
}

void RangeModel::SearchCleared() {
  const std::size_t stride = static_cast<std::size_t>(rows_ + 2);
  auto untouch = [](std::uint64_t bits, unsigned at) {
    return bits & ~(std::uint64_t{0b101010} << at);
  };
  for (std::size_t m = 0; m < markedCount_; ++m) {
    const std::size_t p = static_cast<std::size_t>(marked_[m].padded);
    ChangeSearchWindow(searchBits_.data(), p - stride - 1, untouch);
    ChangeSearchWindow(searchBits_.data(), p - 1, untouch);
    ChangeSearchWindow(searchBits_.data(), p + stride - 1, untouch);
    SetSearchBits(p, colonizationUsable_[static_cast<std::size_t>(marked_[m].cell)] != 0 ? 1 : 0);
  }
}

namespace {

// The number of generator states s (0 ... 2^32 - 1) with s * 2^-32 <= r, so that r < U of
// a state s exactly when s reaches it. A NaN entry is never below U.
std::uint64_t StatesUpTo(double r) {
  constexpr double kStates = 4294967296.0;
  if (std::isnan(r))
    return std::uint64_t{1} << 32;
  if (r < 0)
    return 0;
  const double scaled = r * kStates; // exact: a power of two
  if (scaled >= kStates)
    return std::uint64_t{1} << 32;
  return static_cast<std::uint64_t>(std::floor(scaled)) + 1;
}

} // namespace

void RangeModel::WeightedTable::Build(const std::vector<double>& probabilities) {
  const std::size_t n = probabilities.size();
  running.assign(n + 3, std::numeric_limits<double>::infinity());
  double total = 0;
  double highest = 0;
  for (std::size_t k = 0; k < n; ++k) {
    total += probabilities[k];
    highest = k == 0 ? total : std::max(highest, total);
    running[k] = highest;
  }
  int bits = 1;
  while (bits < 22 && (std::size_t{1} << bits) < 2 * n)
    ++bits;
  // Buckets of at most 2^16 states hold six entries of 16 bits: a quarter as many buckets
  // as entries of 32 bits would need serve as well.
  narrow = bits - 2 >= 16;
  if (narrow)
    bits -= 2;
  shift = 32 - bits;
  low = (std::uint32_t{1} << shift) - 1;
  const std::size_t count = narrow ? kNarrowCount : 3;
  const std::size_t buckets = std::size_t{1} << bits;
  guide.assign(buckets, Guide{});
  last = std::max<std::int32_t>(static_cast<std::int32_t>(n) - 1, 0);
  // Each entry as the number of states whose U does not pass it, worked out once: an entry
  // lies below the U of a bucket's first state exactly when that many states reach no
  // further than the state before it. The last index and those after it never count.
  std::vector<std::uint64_t> states(n, std::uint64_t{1} << 32);
  for (std::size_t index = 0; index < static_cast<std::size_t>(last); ++index)
    states[index] = StatesUpTo(running[index]);
  std::int32_t k = 0;
  for (std::size_t b = 0; b < buckets; ++b) {
    const std::uint64_t first = static_cast<std::uint64_t>(b) << shift;
    const std::uint64_t end = static_cast<std::uint64_t>(b + 1) << shift;
    while (k < last && states[static_cast<std::size_t>(k)] <= first)
      ++k;
    Guide& e = guide[b];
    e.k = k;
    for (std::size_t j = 0; j < count; ++j) {
      // U above the last entry still draws the last index: it is never counted.
      const std::size_t index = static_cast<std::size_t>(k) + j;
      const std::uint64_t from =
          index >= static_cast<std::size_t>(last) ? end : std::clamp(states[index], first, end);
      // In a narrow bucket `from` is at least the bucket's first state plus 1: the entry at
      // k reaches b / 2^bits, and those after it lie no lower.
      if (narrow)
        e.narrow[j] = static_cast<std::uint16_t>(from - first - 1);
      else
        e.below[j] = static_cast<std::uint32_t>(from - first);
    }
  }
}

bool RangeModel::DrawSeedCell(int rule, int& x, int& y, RunControl& control) {
  return DrawSeedCell(*random_, rule, x, y, control);
}
bool RangeModel::DrawColonistCell(int rule, int& x, int& y, RunControl& control) {
  return DrawColonistCell(*random_, rule, x, y, control);
}
bool RangeModel::DrawCandidateCell(int rule, int& x, int& y, RunControl& control) {
  return DrawCandidateCell(*random_, rule, x, y, control);
}
bool RangeModel::AcceptColonist(int x, int y) { return AcceptColonist(*random_, x, y); }
double RangeModel::PoissonDraw(double lambda) { return PoissonDraw(*random_, lambda); }

// Kept out of line: only contiguous growth counts neighbours, and the other growth loops
// stay small without it.
void RangeModel::Touch(std::size_t p, int delta) {
  const std::size_t stride = static_cast<std::size_t>(rows_ + 2);
  for (const std::size_t q : {p - 1, p + 1, p - stride, p + stride}) {
    rookTouch_[q] = static_cast<std::uint8_t>(rookTouch_[q] + delta);
    queenTouch_[q] = static_cast<std::uint8_t>(queenTouch_[q] + delta);
  }
  for (const std::size_t q : {p - stride - 1, p - stride + 1, p + stride - 1, p + stride + 1})
    queenTouch_[q] = static_cast<std::uint8_t>(queenTouch_[q] + delta);
}

void RangeModel::NoteNeighbours(std::size_t i) {
  CountAround(static_cast<int>(i / static_cast<std::size_t>(rows_)),
              static_cast<int>(i % static_cast<std::size_t>(rows_)));
}

void RangeModel::ClearOccupied() {
  // Once per range: the neighbour counts of every cell it took, with the tables in locals.
  if (counting_) {
    const MarkedCell* const marked = marked_.data();
    const std::size_t count = markedCount_;
    for (std::size_t m = 0; m < count; ++m)
      Touch(static_cast<std::size_t>(marked[m].padded), -1);
  } else if (listing_) {
    SearchCleared();
  }
  markedCount_ = 0;
  // A new epoch frees every cell stamped so far. Before the epoch could reach the top bit
  // of the cells that are never usable, the stamps all start again from 0.
  if (++epoch_ == kNeverUsable) {
    for (std::uint32_t& stamp : stamp_)
      stamp &= kNeverUsable;
    epoch_ = 1;
  }
}

void RangeModel::TrackNeighbours(Neighbours what, bool queen) {
  if (what == neighbours_ && (what != Neighbours::SearchMap || queen == searchQueen_))
    return;
  neighbours_ = what;
  counting_ = what == Neighbours::Counts;
  listing_ = what != Neighbours::None;
  searchQueen_ = queen;
  std::fill(rookTouch_.begin(), rookTouch_.end(), 0);
  std::fill(queenTouch_.begin(), queenTouch_.end(), 0);
  RebuildSearchBits();
  // The cells marked while nobody tracked them are listed from their stamps (and counted).
  markedCount_ = 0;
  if (listing_)
    for (int x = 0; x < cols_; ++x)
      for (int y = 0; y < rows_; ++y)
        if (Occupied(x, y)) {
          const std::size_t p = Padded(x, y);
          marked_[markedCount_++] = {static_cast<std::int32_t>(Index(x, y)),
                                     static_cast<std::int32_t>(p)};
          if (counting_)
            Touch(p, 1);
        }
}

int RangeModel::CountNeighbours(int x, int y, bool queen) const {
  int count = 0;
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) {
      if ((dx == 0 && dy == 0) || (!queen && dx != 0 && dy != 0))
        continue;
      const int nx = x + dx, ny = y + dy;
      if (nx >= 0 && nx < cols_ && ny >= 0 && ny < rows_ && Occupied(nx, ny))
        ++count;
    }
  return count;
}

void RangeModel::ClearLayer() {
  if (!trackingLayer_) {
    Layer.Fill(0);
    return;
  }
  // Only the blocks of 64 cells that hold one of the layer's cells, each cleared whole.
  std::int32_t* const layer = Layer.Data();
  const std::size_t size = Layer.Size();
  for (std::size_t w = 0; w < layerBits_.size(); ++w)
    if (std::exchange(layerBits_[w], 0) != 0) {
      const std::size_t first = w * 64;
      std::fill(layer + first, layer + std::min(first + 64, size), 0);
    }
}

void RangeModel::LayerCells(std::vector<std::int32_t>& cells) const {
  cells.clear();
  if (!trackingLayer_) {
    for (std::size_t i = 0; i < Layer.Size(); ++i)
      if (Layer.Data()[i] > 0)
        cells.push_back(static_cast<std::int32_t>(i));
    return;
  }
  for (std::size_t w = 0; w < layerBits_.size(); ++w)
    for (std::uint64_t bits = layerBits_[w]; bits != 0; bits &= bits - 1)
      cells.push_back(
          static_cast<std::int32_t>(w * 64 + static_cast<std::size_t>(std::countr_zero(bits))));
}

void RangeModel::TrackLayerCells(bool on) {
  // Turned on, the bits start from the counts the layer holds now.
  if (on && !trackingLayer_) {
    std::fill(layerBits_.begin(), layerBits_.end(), 0);
    for (std::size_t i = 0; i < Layer.Size(); ++i)
      if (Layer.Data()[i] != 0)
        layerBits_[i >> 6] |= std::uint64_t{1} << (i & 63);
  }
  trackingLayer_ = on;
}

void ComputeExpected(const LayerSum& layerSum, std::int32_t layers, Real_Matrix& expected) {
  expected.Resize(layerSum.XCount(), layerSum.YCount());
  if (layers <= 0)
    return;
  for (int x = 0; x < layerSum.XCount(); ++x)
    for (int y = 0; y < layerSum.YCount(); ++y)
      expected(x, y) = static_cast<double>(layerSum(x, y)) / layers;
}

} // namespace tessaly
