#pragma once
// The six spatial statistics of one species' range on the map frame (every cell of the main
// grid a map cell): nearest-neighbour distance, distance to the map edge, clump size and
// number, sum of the coordinate variances, free edges and the perimeter-area ratio of the
// clumps. Each is computed from the list of occupied cells, for the observed range and for
// every simulated one, so each works in time linear in the range (plus, for the nearest
// neighbours, the rings searched around each cell, a row or column of a ring at once on one
// bit a cell) rather than over all pairs.
#include "core/toolkit/Matrix.h"
#include "core/toolkit/StringGrid.h"

#include <cstdint>
#include <vector>

namespace tessaly {

// The item index of the "Spatial statisti&c" group.
enum SpatialStatistic : int {
  NearestNeighbor = 0,
  NearestEdge = 1,
  DistinctClumps = 2,
  SumOfVariances = 3,
  FreeEdges = 4,
  FractalDimension = 5,
};

// What a statistic yields. `spread` is defined for the first two statistics only and
// `clumpCount` for the clump and fractal statistics; the others leave them at 0.
struct SpatialIndex {
  double index = 0;
  double spread = 0;
  double clumpCount = 0;
};

struct OccupiedCell {
  int x = 0;
  int y = 0;
  bool operator==(const OccupiedCell&) const = default;
};

// The occupied cells in scan order: columns x = 0 ... cols - 1, rows y within each column.
// A range-grid cell is occupied when its text reads as a whole number above 0 (the reading
// the input check counts with; text that is no number reads as 0, cells beyond the grid
// as empty); a layer cell when its count is above 0.
std::vector<OccupiedCell> OccupiedCellsOfGrid(const StringGrid& range, int cols, int rows);
std::vector<OccupiedCell> OccupiedCellsOfLayer(const Matrix& layer);

// Computes the statistics on a cols x rows map. Holds the scratch maps between calls so a
// run measures every simulated layer without allocating.
class SpatialMeasure {
public:
  SpatialMeasure(int cols = 0, int rows = 0) { Resize(cols, rows); }
  void Resize(int cols, int rows);
  int Cols() const { return cols_; }
  int Rows() const { return rows_; }

  // `cells` in scan order, inside the map. `queenClumps`: clumps join diagonal neighbours
  // ("8 cells (queen's move)"), else only the four side neighbours.
  SpatialIndex Measure(const std::vector<OccupiedCell>& cells, int statistic, bool queenClumps);

  // The parts, each on `cells` as Measure takes them.
  SpatialIndex NearestNeighbourIndex(const std::vector<OccupiedCell>& cells);
  SpatialIndex EdgeIndex(const std::vector<OccupiedCell>& cells) const;
  SpatialIndex ClumpIndex(const std::vector<OccupiedCell>& cells, bool queen);
  SpatialIndex VarianceSumIndex(const std::vector<OccupiedCell>& cells) const;
  SpatialIndex FreeEdgeIndex(const std::vector<OccupiedCell>& cells);
  SpatialIndex FractalIndex(const std::vector<OccupiedCell>& cells, bool queen);

  // A clump label per cell (0, 1, ... numbered by each clump's first cell in the list): the
  // connected components of the cells under the neighbourhood, by one flood fill.
  std::vector<std::int32_t> LabelClumps(const std::vector<OccupiedCell>& cells, bool queen);

private:
  // Marks the cells on the occupancy map (cleared again by Unmark).
  void Mark(const std::vector<OccupiedCell>& cells);
  void Unmark(const std::vector<OccupiedCell>& cells);
  std::size_t At(int x, int y) const {
    return static_cast<std::size_t>(x + 1) * static_cast<std::size_t>(rows_ + 2) +
           static_cast<std::size_t>(y + 1);
  }
  // Free sides of the occupied cell (x, y): sides on the map border or beside an empty cell.
  int FreeSidesAt(int x, int y) const;
  // Labels the cells (on the map: label + 1 at each cell) and returns the clump count.
  std::int32_t Label(const std::vector<OccupiedCell>& cells, bool queen);

  int cols_ = 0;
  int rows_ = 0;
  // Per cell of the map with a border of one empty cell: occupied (1) or not.
  std::vector<std::uint8_t> occupied_;
  // One bit per cell, column by column (columnWords_ words a column) and row by row
  // (rowWords_ a row), each between two words of 0 bits, set while the nearest neighbours
  // are measured.
  std::vector<std::uint64_t> columnBits_, rowBits_;
  std::vector<std::size_t> farther_; // cells without one of their eight neighbours
  std::vector<double> distances_;
  int columnWords_ = 0, rowWords_ = 0;
  std::size_t RowWord(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(rowWords_ + 2) + 1 +
           static_cast<std::size_t>(x >> 6);
  }
  std::size_t ColumnWord(int x, int y) const {
    return static_cast<std::size_t>(x) * static_cast<std::size_t>(columnWords_ + 2) + 1 +
           static_cast<std::size_t>(y >> 6);
  }
  // The distance from row y to the nearest set bit of column x (not row y itself when
  // `self`), or `limit` when none lies nearer.
  int NearestInColumn(int x, int y, int limit, bool self) const;
  // Per cell of the bordered map: the cell's clump label + 1 while labelling, else 0.
  std::vector<std::int32_t> label_;
  std::vector<std::int32_t> labels_;
  std::vector<std::size_t> stack_;
};

// Free sides of the cell (x, y) of a range grid or a layer: right, left, down and up, each
// free when it is the map border or the cell beyond it is not occupied.
int FreeSides(const StringGrid& range, int cols, int rows, int x, int y);
int FreeSides(const Matrix& layer, int x, int y);

// The spatial index of the observed range grid and of a simulated layer.
SpatialIndex ObservedSpatialIndex(const StringGrid& range, int cols, int rows, int statistic,
                                  bool queenClumps);
SpatialIndex SimulatedSpatialIndex(const Matrix& layer, int statistic, bool queenClumps,
                                   SpatialMeasure& measure);

} // namespace tessaly
