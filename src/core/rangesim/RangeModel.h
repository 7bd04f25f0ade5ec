#pragma once
// The map and species-range model: the maps a run admits cells from, the cell draws by
// which ranges are grown one cell at a time, and the layer being grown. One object per run,
// passed to the engines; the order in which it consumes random numbers is what makes a run
// with a fixed seed repeatable, so every draw documents what it takes. The growth loops'
// inline draws are in RangeModelDraws.h.
#include "core/rangesim/CandidateSearch.h"
#include "core/toolkit/Matrix.h"
#include "core/toolkit/Messages.h"
#include "core/toolkit/Random.h"
#include "core/toolkit/RunControl.h"

#include <algorithm>
#include <array>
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
  // The layer being grown: per cell, the ranges of this layer that cover it. Read it
  // freely; change it only through Mark and ClearLayer, which keep the model's look-up
  // tables in step.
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
    return counting_ ? rookTouch_[Padded(x, y)] != 0 : CountNeighbours(x, y, false) != 0;
  }
  bool HasQueenNeighbour(int x, int y) const {
    return counting_ ? queenTouch_[Padded(x, y)] != 0 : CountNeighbours(x, y, true) != 0;
  }
  // What the model keeps of the range's neighbours while marking, besides the stamps:
  // nothing (growth that never asks); per-cell counts of occupied neighbours, so that the
  // neighbour tests are one look-up (the default); or the map of the blocked candidate
  // search (CandidateSearch.h) under the queen's pattern or the rook's.
  enum class Neighbours { None, Counts, SearchMap };
  void TrackNeighbours(Neighbours what, bool queen = false);
  // How contiguous growth searches its candidates (CandidateSearch::Best unless set). Serial
  // is the search one attempt at a time, which the blocks reproduce draw for draw.
  void SetCandidateSearch(CandidateSearch how) { search_ = ResolveCandidateSearch(how); }
  CandidateSearch CandidateSearchInUse() const { return search_; }
  enum class Search { Found, AtLimit, Aborted };
  // Takes `count` further cells for the range being grown by contiguous growth under the
  // equiprobable colonization rule: each is the next candidate that touches the range, as
  // DrawCandidateCell draws candidates one after another and the neighbour test (of the
  // pattern the search map is tracked for) takes them. `used` counts the candidates (free
  // usable cells) drawn; the limit-th ends the growth (AtLimit) even when it touches the
  // range. Searches in blocks unless the search is Serial; the generator ends where the
  // serial draws leave it. Aborted when `control` reports an abort.
  inline Search GrowTouching(Random& g, std::int64_t count, std::int64_t& used, std::int64_t limit,
                             RunControl& control);

  // Multiplication method: k + 1 reals for the result k.
  double PoissonDraw(double lambda);

  // Whether (x, y) lies in the range being grown.
  bool Occupied(int x, int y) const { return IsTaken(stamp_[RowMajor(x, y)]); }
  // Before each range: no cell occupied.
  void ClearOccupied();
  // Before each layer (also a layer grown again): every count 0.
  void ClearLayer();
  // The cells the layer has a count in (Layer > 0), as column-major indices in scan order
  // (columns, rows within each).
  void LayerCells(std::vector<std::int32_t>& cells) const;
  // Note the cells each layer is given as they are marked (off by default), so that
  // ClearLayer and LayerCells cost the layer's size rather than the map's: for small ranges
  // on large maps. Call before a layer is grown.
  void TrackLayerCells(bool on);
  // Takes (x, y) for the range being grown.
  void Mark(int x, int y);

  // Whether the last stepping-stone walk stopped because it settled nothing for too long.
  bool WalkStalled() const { return walkStalled_; }

  // Random numbers consumed through this model since it was made.
  std::uint64_t Draws() const { return draws_; }
  Random& Generator() { return *random_; }

  // The growth loops' draws, on a generator the caller holds: a growth loop copies the
  // program's generator into a local one for a whole layer, so the state stays in a
  // register, and copies it back afterwards. The sequence of numbers is the same. They are
  // defined in RangeModelDraws.h, which a growth loop includes so that they inline.
  inline bool DrawSeedCell(Random& g, int rule, int& x, int& y, RunControl& control);
  // DrawSeedCell for a range that holds no cell yet (right after ClearOccupied).
  inline bool DrawFirstCell(Random& g, int rule, int& x, int& y, RunControl& control);
  inline bool DrawColonistCell(Random& g, int rule, int& x, int& y, RunControl& control);
  inline bool DrawCandidateCell(Random& g, int rule, int& x, int& y, RunControl& control);
  inline bool AcceptColonist(Random& g, int x, int y);
  // `count` colonists of propagule rain for the range being grown, which holds only its
  // first cell (x, y), each drawn as DrawColonistCell draws it and marked. False on an abort
  // (the layer is discarded). With `last` false the next range starts right after
  // (ClearOccupied), so the weighted rules need not stamp the colonists: no stamp of this
  // range would ever be read.
  inline bool RainColonists(Random& g, int rule, int x, int y, std::int32_t count, bool last,
                            RunControl& control);
  inline double PoissonDraw(Random& g, double lambda);
  // The same with L = e^(-Lambda) worked out once by the caller.
  inline double PoissonDrawWithLimit(Random& g, double limit);
  // L = e^(-Lambda) of a stepping-stone walk, with the same bound on the products of the
  // generator states themselves: the Poisson real p_j is the product of j states times
  // 2^(-32 j), so p_j > L can be asked of the whole-number product against L * 2^(32 j),
  // without the conversions and multiplications of the reals. Made once per layer.
  struct StepLimit {
    explicit StepLimit(double limit);
    double limit;
    // Whether the whole-number bounds below stand (0 < L < 1); otherwise every step takes
    // the reals.
    bool whole = false;
    // p1 > L exactly when state1 > above1; p2 > L exactly when state1 * state2 > above2.
    std::uint32_t above1 = 0;
    std::uint64_t above2 = 0;
    // p3 and p4 are rounded twice and three times on the way, so their products only tell
    // for sure away from L * 2^96 and L * 2^128. They are asked in 64-bit pieces: with
    // high3 = (state1 * state2 * state3) >> 32, p3 > L surely when high3 > above3High, and
    // p3 <= L surely when high3 < below3High; between them (about one step in 2^49) the
    // step takes the reals. p4 <= L surely when high3 * state4 < below4Scaled; otherwise
    // (a long step, or one close to it) the step takes the reals too.
    std::uint64_t below3High = 0, above3High = 0;
    unsigned __int128 below4Scaled = 0;
  };
  // The draws of one stepping-stone step, in their order: the Poisson reals of the
  // distance, then the quadrant 1 + Random(4), then the angle 1 + Random(90).
  struct Step {
    double distance;
    int quadrant;
    int angle;
    int near; // the distance when it is 0 ... 3 (most steps), otherwise -1
  };
  inline Step SteppingStoneDraws(Random& g, const StepLimit& limit);
  // The stepping-stone walk of the range being grown, from the walker at (x, y): each step
  // takes SteppingStoneDraws, moves the walker with move(x, y, step) (true when the colonist
  // was lost over the edge), polls `control`, and settles the colonist on a free usable cell
  // it was not lost on and that AcceptColonist accepts, until `count` cells have settled.
  // False on an abort, and when the walker took kWalkStepsPerCell steps per map cell without
  // settling a colonist (WalkStalled() then tells it).
  template <typename Move>
  inline bool SteppingStoneWalk(Random& g, const StepLimit& limit, std::int64_t count, int& x,
                                int& y, Move move, RunControl& control);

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
    // Bucket b holds the generator states whose U lies in [b / 2^bits, (b + 1) / 2^bits),
    // 2^bits about twice the number of indices: k is the first index whose entry reaches
    // b / 2^bits, and below[j] tells, for the entry at k + j, from which state on (counted
    // from the bucket's first state) U lies above it. U is the state times 2^-32 exactly, so
    // comparing states is comparing the reals; the answer is k plus the entries below U,
    // counted without a branch, and only the rare rest scanned. The last index and those
    // past it are never counted (below[j] is the bucket's whole width): a U above the last
    // entry draws the last index all the same. On the large maps a quarter as many buckets,
    // of at most 2^16 states, hold six entries in 16 bits each (each less one) instead of
    // three in 32 bits: a quarter of the table (2 MB on the largest map), from which few
    // draws need to scan.
    struct Guide {
      std::int32_t k;
      union {
        std::uint32_t below[3];
        std::uint16_t narrow[6];
      };
    };
    static constexpr int kNarrowCount = 6;
    std::vector<Guide> guide;
    int shift = 32;        // 32 - bits: the top bits of the generator state pick the bucket
    std::uint32_t low = 0; // the state's bits within its bucket
    bool narrow = false;   // buckets of at most 2^16 states
    std::int32_t last = 0;
    // Larger than the second-level cache holds: its draws fetch their entries ahead.
    bool Large() const { return guide.size() * sizeof(Guide) > (std::size_t{256} << 10); }
    void Build(const std::vector<double>& probabilities);
    // What a draw reads, for a loop of draws to hold in locals: the tables' own fields
    // could be changed by the loop's stores for all the compiler knows.
    struct Lookup {
      const Guide* guide;
      const double* running;
      int shift;
      std::uint32_t low;
      bool narrow;
      bool large;
      std::int32_t last;
      std::int32_t Find(double u, std::uint32_t state) const;
      template <bool kNarrow> std::int32_t FindIn(double u, std::uint32_t state) const;
    };
    Lookup View() const {
      return {guide.data(), running.data(), shift, low, narrow, Large(), last};
    }
  };
  bool Prepare(int rule, Real_Matrix& map, std::vector<double>& probabilities, bool colonization,
               Messages& messages, bool& abortRequested);
  // The weighted colonists of RainColonists, where the colonization guide fits the
  // second-level cache and where it does not.
  template <typename Poll>
  bool RainOnSmallMap(Random& g, std::int32_t count, std::uint64_t& n, Poll poll);
  template <bool kNarrow, typename Poll>
  bool RainOnLargeMap(Random& g, std::size_t seed, std::int32_t count, bool last, std::uint64_t& n,
                      Poll poll);
  // Weighted draws of a row-major index k until free(k); n counts them; poll() after each
  // draw. False on an abort.
  template <bool kNarrow, typename Free, typename Poll>
  bool WeightedIndex(Random& g, WeightedTable::Lookup table, Free free, std::int32_t& k,
                     std::uint64_t& n, Poll poll);
  // The weighted draw of the seeding side (kSeed; kEmpty when the range holds no cell) or the
  // colonization side.
  template <bool kSeed, bool kEmpty = false>
  bool WeightedDraw(Random& g, const WeightedTable& table, int& x, int& y, RunControl& control);
  // Uniform attempts (x, then y) until cells[cell] == accept.
  template <typename Accept>
  bool UniformDraw(Random& g, Accept accept, int& x, int& y, RunControl& control);
  void RefreshUsable();
  using Jumps = GeneratorJumps;
  static inline Step DrawStep(Random& g, const StepLimit& limit, const Jumps& jumps,
                              std::uint64_t& draws);
  // The same on the reals alone: for the steps the whole-number bounds cannot decide, and
  // the long ones.
  [[gnu::noinline]] static Step DrawStepByReals(Random& g, double limit, const Jumps& jumps,
                                                std::uint64_t& draws);

  Random* random_;
  int cols_ = 0;
  int rows_ = 0;
  std::uint64_t draws_ = 0;
  bool walkStalled_ = false;
  // Per cell (column-major like the matrices): seeding value > 0; colonization value > 0.
  std::vector<std::uint8_t> seedUsable_, colonizationUsable_;
  // Per cell in row-major order, where the weighted draw finds cells, the one record of
  // which cells the range being grown occupies: a cell is occupied when its stamp (without
  // the top bit) is epoch_, and free and usable for colonization while its stamp is below
  // epoch_. Marking stamps it with the epoch, and a new range starts a new epoch, so
  // nothing needs clearing. Cells that are never usable for colonization carry the top bit,
  // above every epoch.
  std::vector<std::uint32_t> stamp_;
  std::uint32_t epoch_ = 1;
  static constexpr std::uint32_t kNeverUsable = 0x80000000u;
  bool IsTaken(std::uint32_t stamp) const { return (stamp & ~kNeverUsable) == epoch_; }
  // Occupied neighbours of each cell, on a map with a border of one cell so the tests need
  // no bounds checks; kept up to date by Mark and ClearOccupied.
  std::vector<std::uint8_t> rookTouch_, queenTouch_;
  // While neighbours are counted, the cells marked for the range being grown, so that
  // clearing their counts costs the range, not the map; sized to the map, the first
  // markedCount_ in use.
  std::vector<MarkedCell> marked_;
  std::size_t markedCount_ = 0;
  // While the layer's cells are tracked, one bit per cell (column-major) that has a count in
  // the layer. Set at every mark without asking whether it was set, a test that would be
  // guessed wrong whenever ranges overlap at random.
  bool trackingLayer_ = false;
  std::vector<std::uint64_t> layerBits_;
  void NoteLayerCell(std::size_t i) {
    if (trackingLayer_)
      layerBits_[i >> 6] |= std::uint64_t{1} << (i & 63);
  }
  // Mark's work for a cell known to be free and usable, for a growth loop that marks many:
  // the model's arrays held in locals (the loop's stores could change the model's own
  // fields for all the compiler knows, and reloading them would sit on every mark). The
  // caller stamps the cell.
  struct FreeCellMarker {
    RangeModel& model;
    std::int32_t* const layer = model.Layer.Data();
    const bool tracking = model.listing_;
    std::uint64_t* const layerBits = model.trackingLayer_ ? model.layerBits_.data() : nullptr;
    // `cell` is the column-major index.
    void Mark(std::int32_t cell) {
      const auto at = static_cast<std::size_t>(cell);
      layer[at] += 1;
      if (layerBits)
        layerBits[at >> 6] |= std::uint64_t{1} << (at & 63);
      if (tracking)
        model.NoteNeighbours(at);
    }
  };
  // While neighbours are tracked: lists the newly occupied cell (x, y) and counts it in its
  // neighbours' counts or enters it in the search map.
  inline void CountAround(int x, int y);
  // The blocked candidate search's map (SearchArea in CandidateSearch.h), kept while
  // Neighbours::SearchMap is tracked.
  std::vector<std::uint32_t> searchBits_;
  bool searchQueen_ = false;
  CandidateSearch search_ = ResolveCandidateSearch(PreferredCandidateSearch());
  std::uint32_t SearchBits(std::size_t p) const {
    return (searchBits_[p >> 4] >> ((p & 15) * 2)) & 3;
  }
  void SetSearchBits(std::size_t p, std::uint32_t bits) {
    std::uint32_t& word = searchBits_[p >> 4];
    const unsigned shift = static_cast<unsigned>(p & 15) * 2;
    word = (word & ~(std::uint32_t{3} << shift)) | (bits << shift);
  }
  SearchArea Area() {
    return {searchBits_.data(),
            static_cast<std::uint32_t>(cols_),
            static_cast<std::uint32_t>(rows_),
            static_cast<std::uint32_t>(rows_ + 2),
            static_cast<std::uint32_t>(rows_ + 3),
            searchQueen_};
  }
  // The bordered cell p was taken: no longer free, and its free neighbours under the
  // pattern now touch the range.
  void SearchTaken(std::size_t p) {
    TakeInSearchMap(searchBits_.data(), p, static_cast<std::size_t>(rows_ + 2), searchQueen_);
  }
  // Mark's work for a cell the search has found and entered in its map.
  inline void MarkFound(int x, int y);
  // The cells a blocked search found, before they are marked.
  std::array<TouchingSearch::Cell, 64> found_{};
  // The ranges' neighbours are all free again: the bits of every listed cell and its
  // neighbours.
  void SearchCleared();
  // Every cell's two bits from the stamps.
  void RebuildSearchBits();
  // The same for the column-major index i, out of line: the loops that mark many cells do
  // not count neighbours.
  [[gnu::noinline]] void NoteNeighbours(std::size_t i);
  Neighbours neighbours_ = Neighbours::Counts;
  bool counting_ = true; // neighbours_ is Counts
  bool listing_ = true;  // neighbours_ is not None: marked_ lists the range's cells
  // y = (k * divideByCols_) >> 40 is k div Cols for every row-major index k of the map.
  std::uint64_t divideByCols_ = 0;
  // Per cell in row-major order, one bit: usable for seeding, usable for colonization. The
  // weighted draws test their cells here rather than on the stamps, which are 32 times
  // larger: rain clears the cells it takes while it draws, and the first cell of a range
  // needs no stamp at all.
  std::vector<std::uint64_t> seedBits_, colonizationBits_;
  // Row-major indices of the colonists RainColonists has drawn for one range.
  std::vector<std::int32_t> drawn_;
  // Column-major index of the cell with row-major index k.
  std::vector<std::int32_t> columnMajorOf_;
  WeightedTable seedTable_, colonizationTable_;
};

inline void RangeModel::Mark(int x, int y) {
  const std::size_t i = Index(x, y);
  Layer.Data()[i] += 1;
  NoteLayerCell(i);
  std::uint32_t& stamp = stamp_[RowMajor(x, y)];
  if (IsTaken(stamp))
    return;
  stamp = (stamp & kNeverUsable) | epoch_;
  if (listing_)
    CountAround(x, y);
}

inline void RangeModel::MarkFound(int x, int y) {
  const std::size_t i = Index(x, y);
  Layer.Data()[i] += 1;
  NoteLayerCell(i);
  std::uint32_t& stamp = stamp_[RowMajor(x, y)];
  stamp = (stamp & kNeverUsable) | epoch_;
  marked_[markedCount_++] = {static_cast<std::int32_t>(i), static_cast<std::int32_t>(Padded(x, y))};
}

inline void RangeModel::CountAround(int x, int y) {
  const std::size_t p = Padded(x, y);
  marked_[markedCount_++] = {static_cast<std::int32_t>(Index(x, y)), static_cast<std::int32_t>(p)};
  if (counting_)
    Touch(p, 1);
  else
    SearchTaken(p);
}

// Expected richness: the running sum of `layers` layers divided by that count, as doubles;
// all 0 when `layers` is 0 or less.
using LayerSum = Array2D<std::int64_t>;
void ComputeExpected(const LayerSum& layerSum, std::int32_t layers, Real_Matrix& expected);

} // namespace tessaly
