#pragma once
// The map and species-range model: the maps a run admits cells from, the cell draws by
// which ranges are grown one cell at a time, and the layer being grown. One object per run,
// passed to the engines; the order in which it consumes random numbers is what makes a run
// with a fixed seed repeatable, so every draw documents what it takes.
#include "toolkit/Matrix.h"
#include "toolkit/Messages.h"
#include "toolkit/Random.h"
#include "toolkit/RunControl.h"

#include <cstdint>
#include <vector>

namespace tessaly {

// The item index of the seeding and colonization radio groups. Any other value makes a
// preparation or a draw do nothing.
enum PlacementRule : int { Equiprobable = 0, Proportional = 1, Reciprocal = 2 };

class RangeModel {
public:
  explicit RangeModel(Random &random = Rng()) : random_(&random) {}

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
  // 1 where the range being grown lies.
  Matrix Occupied;
  // The layer being grown: per cell, the ranges of this layer that cover it.
  Matrix Layer;
  // The most candidate draws one contiguous range may use.
  std::int32_t AttemptLimit = 0;

  // Make the maps, filled with their admitted area values, ready for the draws. A weighted
  // rule on a map without a usable value shows "Matrix = 0", sets `abortRequested` and
  // returns false. Call after the maps were filled, before any draw.
  bool PrepareSeeding(int rule, Messages &messages, bool &abortRequested);
  bool PrepareColonization(int rule, Messages &messages, bool &abortRequested);

  // The draws. Each attempt polls `control` once; when it reports an abort the draw returns
  // false at once and (x, y) is undefined: the caller discards the layer.
  // First cell of a range: equiprobable takes x then y (Random(Cols), Random(Rows)) until
  // the seeding value is > 0; weighted rules take one real per attempt.
  bool DrawSeedCell(int rule, int &x, int &y, RunControl &control);
  // A free usable cell for propagule rain, chosen directly by the colonization rule.
  bool DrawColonistCell(int rule, int &x, int &y, RunControl &control);
  // A free usable cell drawn uniformly and, under a weighted rule, accepted by
  // AcceptColonist; the caller still tests adjacency.
  bool DrawCandidateCell(int rule, int &x, int &y, RunControl &control);
  // True without a draw when colonization is not weighted; otherwise one real U and
  // U < ColonizationWeights[x][y].
  bool AcceptColonist(int x, int y);

  // A neighbour counts when it lies inside the map and is occupied.
  bool HasRookNeighbour(int x, int y) const;
  bool HasQueenNeighbour(int x, int y) const;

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
  Random &Generator() { return *random_; }

private:
  bool Prepare(int rule, Real_Matrix &map, std::vector<double> &probabilities, bool colonization,
               Messages &messages, bool &abortRequested);
  bool WeightedDraw(const Real_Matrix &map, const std::vector<double> &probabilities,
                    const std::vector<double> &runningMax, const std::vector<std::int32_t> &guide,
                    int &x, int &y, RunControl &control);
  void BuildWeightedTable(const std::vector<double> &probabilities, std::vector<double> &runningMax,
                          std::vector<std::int32_t> &guide);

  Random *random_;
  int cols_ = 0;
  int rows_ = 0;
  std::uint64_t draws_ = 0;
  // Cells marked for the range being grown, so clearing costs the range, not the map.
  std::vector<std::int32_t> marked_;
  // Running totals of the probabilities, as the sequential scan adds them, kept
  // non-decreasing; a guide table maps the top bits of U to the first candidate index.
  std::vector<double> seedRunning_, colonizationRunning_;
  std::vector<std::int32_t> seedGuide_, colonizationGuide_;
};

// Expected richness: the running sum of `layers` layers divided by that count, as doubles;
// all 0 when `layers` is 0 or less.
using LayerSum = Array2D<std::int64_t>;
void ComputeExpected(const LayerSum &layerSum, std::int32_t layers, Real_Matrix &expected);

} // namespace tessaly
