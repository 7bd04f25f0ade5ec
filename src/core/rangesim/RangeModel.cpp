#include "core/rangesim/RangeModelDraws.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
  Occupied.Resize(cols_, rows_);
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
  marked_.assign(cells, MarkedCell{});
  drawn_.assign(cells, 0);
  markedCount_ = 0;
  divideByCols_ = cols_ > 0 ? (std::uint64_t{1} << 40) / static_cast<std::uint64_t>(cols_) + 1 : 0;
  cellOfRowMajor_.resize(cells);
  for (int y = 0; y < rows_; ++y)
    for (int x = 0; x < cols_; ++x)
      cellOfRowMajor_[static_cast<std::size_t>(y) * static_cast<std::size_t>(cols_) +
                      static_cast<std::size_t>(x)] = {static_cast<std::int32_t>(Index(x, y)),
                                                      static_cast<std::int32_t>(Padded(x, y))};
  seedTable_ = {};
  colonizationTable_ = {};
}

void RangeModel::MakeJumps() {
  // The state after j steps is linear in the state before them: c_j from state 0, a_j + c_j
  // from state 1.
  for (int j = 0; j < 8; ++j) {
    Random zero, one;
    zero.SetState(0);
    one.SetState(1);
    for (int step = 0; step < j; ++step) {
      zero.Step();
      one.Step();
    }
    jumps_.c[j] = zero.State();
    jumps_.a[j] = one.State() - zero.State();
  }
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
      stamp_[RowMajor(x, y)] =
          !colonizationUsable_[i] ? kNeverUsable : (Occupied.Data()[i] != 0 ? epoch_ : 0);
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
  shift = 32 - bits;
  low = (std::uint32_t{1} << shift) - 1;
  const std::size_t buckets = std::size_t{1} << bits;
  guide.assign(buckets, Guide{});
  last = std::max<std::int32_t>(static_cast<std::int32_t>(n) - 1, 0);
  std::int32_t k = 0;
  for (std::size_t b = 0; b < buckets; ++b) {
    // b / 2^bits is exact in a double, and so is the U of a state in this bucket.
    const double lowest = static_cast<double>(b) / static_cast<double>(buckets);
    while (k < last && running[static_cast<std::size_t>(k)] < lowest)
      ++k;
    const std::uint64_t first = static_cast<std::uint64_t>(b) << shift;
    const std::uint64_t end = static_cast<std::uint64_t>(b + 1) << shift;
    Guide& e = guide[b];
    e.k = k;
    for (std::size_t j = 0; j < 3; ++j) {
      const std::uint64_t from =
          std::clamp(StatesUpTo(running[static_cast<std::size_t>(k) + j]), first, end);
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

void RangeModel::ClearOccupied() {
  // Once per range over every cell it took, so the loop keeps its tables in locals and
  // asks whether neighbours are counted only once.
  std::int32_t* const occupied = Occupied.Data();
  const MarkedCell* const marked = marked_.data();
  const std::size_t count = markedCount_;
  if (tracking_) {
    for (std::size_t m = 0; m < count; ++m) {
      occupied[static_cast<std::size_t>(marked[m].cell)] = 0;
      Touch(static_cast<std::size_t>(marked[m].padded), -1);
    }
  } else {
    for (std::size_t m = 0; m < count; ++m)
      occupied[static_cast<std::size_t>(marked[m].cell)] = 0;
  }
  markedCount_ = 0;
  // A new epoch frees every cell stamped so far. Before the stamps could reach the mark of
  // the cells that are never usable, they all start again from 0.
  if (++epoch_ == kNeverUsable) {
    for (std::uint32_t& stamp : stamp_)
      if (stamp != kNeverUsable)
        stamp = 0;
    epoch_ = 1;
  }
}

void RangeModel::TrackNeighbours(bool on) {
  if (on == tracking_)
    return;
  tracking_ = on;
  std::fill(rookTouch_.begin(), rookTouch_.end(), 0);
  std::fill(queenTouch_.begin(), queenTouch_.end(), 0);
  if (on)
    for (std::size_t m = 0; m < markedCount_; ++m)
      Touch(static_cast<std::size_t>(marked_[m].padded), 1);
}

int RangeModel::CountNeighbours(int x, int y, bool queen) const {
  int count = 0;
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) {
      if ((dx == 0 && dy == 0) || (!queen && dx != 0 && dy != 0))
        continue;
      const int nx = x + dx, ny = y + dy;
      if (nx >= 0 && nx < cols_ && ny >= 0 && ny < rows_ && Occupied(nx, ny) == 1)
        ++count;
    }
  return count;
}

void RangeModel::ClearLayer() { Layer.Fill(0); }

void ComputeExpected(const LayerSum& layerSum, std::int32_t layers, Real_Matrix& expected) {
  expected.Resize(layerSum.XCount(), layerSum.YCount());
  if (layers <= 0)
    return;
  for (int x = 0; x < layerSum.XCount(); ++x)
    for (int y = 0; y < layerSum.YCount(); ++y)
      expected(x, y) = static_cast<double>(layerSum(x, y)) / layers;
}

} // namespace tessaly
