/*
 * Lists the occupied cells of a range grid or a simulated layer and computes one of six spatial
 * statistics from that list. Statistics that look at neighbours first stamp the list onto a
 * bordered scratch map, read around each listed cell, then wipe those same cells, so both scratch
 * maps are zero again before the next call. Edge distance and the variance sum need the list
 * alone. Measure picks the statistic; an observed range gets a measure of its own, while simulated
 * layers share one that the caller keeps.
 */
#include "core/spatial/SpatialStatistics.h"

#include "core/toolkit/NumberText.h"
#include "core/toolkit/Statistics.h"

#include <algorithm>
#include <cmath>

namespace tessaly {

namespace {

// The distance a cell without any other occupied cell keeps.
constexpr double kNoNeighbour = 10000;

bool GridOccupied(const StringGrid& range, int x, int y) {
  return ReadInteger(range.Cell(x, y)) > 0;
}

// Sample variance of whole numbers held as decimal texts, with the mean and the sum of
// squares taken in list order: the same sequence of operations as reading each text back
// as a real, without making the texts.
template <typename Value>
double VarianceAsOfTexts(const std::vector<OccupiedCell>& cells, Value v) {
  const auto n = static_cast<std::int32_t>(cells.size());
  double sum = 0;
  for (const OccupiedCell& c : cells)
    sum += v(c);
  // With no cells the mean is set to 0, which avoids dividing by zero.
  const double mean = n == 0 ? 0.0 : sum / n;
  double squares = 0;
  for (const OccupiedCell& c : cells)
    squares += (v(c) - mean) * (v(c) - mean);
  // Fewer than two cells have no sample variance and give 0. For x = 1, 2, 3 the mean is 2, the
  // squares add up to 2 and the result is 2 / 2 = 1.
  return squares != 0 && n >= 2 ? squares / (n - 1) : 0.0;
}

} // namespace

std::vector<OccupiedCell> OccupiedCellsOfGrid(const StringGrid& range, int cols, int rows) {
  std::vector<OccupiedCell> cells;
  for (int x = 0; x < cols; ++x)
    for (int y = 0; y < rows; ++y)
      if (GridOccupied(range, x, y))
        cells.push_back({x, y});
  return cells;
}

std::vector<OccupiedCell> OccupiedCellsOfLayer(const Matrix& layer) {
  std::vector<OccupiedCell> cells;
  // One pointer walks the whole layer, stepping once per cell visited. This relies on the counts
  // lying column after column with y running fastest, so the two loops must not be swapped.
  const std::int32_t* count = layer.Data();
  for (int x = 0; x < layer.XCount(); ++x)
    for (int y = 0; y < layer.YCount(); ++y, ++count)
      if (*count > 0)
        cells.push_back({x, y});
  return cells;
}

void SpatialMeasure::Resize(int cols, int rows) {
  cols_ = std::max(cols, 0);
  rows_ = std::max(rows, 0);
  // Two extra columns and rows make room for the empty border: a 3 x 2 map takes 5 * 4 = 20
  // entries. The border lets neighbour reads skip bounds tests.
  const std::size_t bordered =
      static_cast<std::size_t>(cols_ + 2) * static_cast<std::size_t>(rows_ + 2);
  // Refilling with zeros also drops marks made under the old size, whose offsets would mean other
  // cells now.
  occupied_.assign(bordered, 0);
  label_.assign(bordered, 0);
}

// No bounds test is made here: a cell outside the map would set a border entry or write past the
// array.
void SpatialMeasure::Mark(const std::vector<OccupiedCell>& cells) {
  for (const OccupiedCell& c : cells)
    occupied_[At(c.x, c.y)] = 1;
}

// Must get the same list that Mark got. Clearing just those cells costs time by the size of the
// range instead of the map.
void SpatialMeasure::Unmark(const std::vector<OccupiedCell>& cells) {
  for (const OccupiedCell& c : cells) {
    occupied_[At(c.x, c.y)] = 0;
    // Label skips cells whose label is not 0, so a label left behind would hide a clump in the
    // next call.
    label_[At(c.x, c.y)] = 0;
  }
}

int SpatialMeasure::FreeSidesAt(int x, int y) const {
  // The border of the bordered map is never occupied, so the map edge needs no test.
  const std::size_t p = At(x, y);
  // Entries of one column are adjacent, so y changes by 1 and x by a whole stride.
  const std::size_t stride = static_cast<std::size_t>(rows_ + 2);
  // Each entry is 0 or 1, so subtracting counts the occupied sides. Two cells side by side have 3
  // free sides each.
  return 4 - occupied_[p + stride] - occupied_[p - stride] - occupied_[p + 1] - occupied_[p - 1];
}

SpatialIndex SpatialMeasure::Measure(const std::vector<OccupiedCell>& cells, int statistic,
                                     bool queenClumps) {
  switch (statistic) {
  case NearestNeighbor:
    return NearestNeighbourIndex(cells);
  case NearestEdge:
    return EdgeIndex(cells);
  case DistinctClumps:
    return ClumpIndex(cells, queenClumps);
  case SumOfVariances:
    return VarianceSumIndex(cells);
  case FreeEdges:
    return FreeEdgeIndex(cells);
  case FractalDimension:
    return FractalIndex(cells, queenClumps);
  // An unknown statistic yields an index, spread and clump count of 0.
  default:
    return {};
  }
}

SpatialIndex SpatialMeasure::NearestNeighbourIndex(const std::vector<OccupiedCell>& cells) {
  Mark(cells);
  const std::size_t stride = static_cast<std::size_t>(rows_ + 2);
  const std::uint8_t* occupied = occupied_.data();
  // Every cell of ring r around a cell lies at chessboard distance r, so the first ring
  // holding an occupied cell gives the nearest distance; the rings grow until one does or
  // the rings have left the map on every side.
  auto ringHasCell = [&](int x, int y, int r) {
    const int left = x - r, right = x + r, top = y - r, bottom = y + r;
    // Clipping to the map keeps the scans inside the array when part of the ring lies outside.
    const int fromX = std::max(left, 0), toX = std::min(right, cols_ - 1);
    // The side columns leave out the corner rows, which the row scans below cover. Around (5, 5)
    // with r = 2, columns 3 and 7 run over y 4 to 6 and rows 3 and 7 over x 3 to 7: 6 + 10 = 16
    // cells, each read once.
    const int fromY = std::max(top + 1, 0), toY = std::min(bottom - 1, rows_ - 1);
    if (left >= 0) {
      const std::uint8_t* column = occupied + At(left, 0);
      for (int cy = fromY; cy <= toY; ++cy)
        if (column[cy])
          return true;
    }
    if (right < cols_) {
      const std::uint8_t* column = occupied + At(right, 0);
      for (int cy = fromY; cy <= toY; ++cy)
        if (column[cy])
          return true;
    }
    // Moving along a row means jumping one stride per column. Both ends lie in the same row, so p
    // lands exactly on end.
    if (top >= 0)
      for (std::size_t p = At(fromX, top), end = At(toX, top); p <= end; p += stride)
        if (occupied[p])
          return true;
    if (bottom < rows_)
      for (std::size_t p = At(fromX, bottom), end = At(toX, bottom); p <= end; p += stride)
        if (occupied[p])
          return true;
    return false;
  };
  // Each distance starts at the no-neighbour value and is overwritten when a neighbour turns up,
  // so a cell alone on the map keeps 10000.
  std::vector<double> distances(cells.size(), kNoNeighbour);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const int x = cells[i].x, y = cells[i].y;
    // The eight neighbours first, on the bordered map without bounds tests.
    const std::size_t p = At(x, y);
    if (occupied[p - 1] | occupied[p + 1] | occupied[p - stride - 1] | occupied[p - stride] |
        occupied[p - stride + 1] | occupied[p + stride - 1] | occupied[p + stride] |
        occupied[p + stride + 1]) {
      distances[i] = 1;
      continue;
    }
    // Beyond the distance to the farthest map edge a ring holds no map cell. On a 10 x 10 map,
    // cell (2, 3) searches up to ring max(2, 3, 7, 6) = 7.
    const int lastRing = std::max({x, y, cols_ - 1 - x, rows_ - 1 - y});
    for (int r = 2; r <= lastRing; ++r)
      if (ringHasCell(x, y, r)) {
        distances[i] = r;
        break;
      }
  }
  Unmark(cells);
  SpatialIndex result;
  // The spread is passed before the index here, whereas MeanVarianceOfIntegers takes the index
  // first. Both are doubles, so a swap would compile unnoticed.
  MeanVarianceOfReals(static_cast<std::int32_t>(distances.size()), distances, result.spread,
                      result.index);
  return result;
}

// The distance counts steps to the closest map edge, so a cell on the edge has 0. On a 5 x 5 map,
// cell (1, 3) gives min(1, 3, 3, 1) = 1.
SpatialIndex SpatialMeasure::EdgeIndex(const std::vector<OccupiedCell>& cells) const {
  std::vector<double> distances;
  distances.reserve(cells.size());
  for (const OccupiedCell& c : cells)
    distances.push_back(std::min({c.x, c.y, cols_ - 1 - c.x, rows_ - 1 - c.y}));
  SpatialIndex result;
  MeanVarianceOfReals(static_cast<std::int32_t>(distances.size()), distances, result.spread,
                      result.index);
  return result;
}

// Expects the cells to be marked and their labels to be 0. The caller reads the labels before
// Unmark wipes them.
std::int32_t SpatialMeasure::Label(const std::vector<OccupiedCell>& cells, bool queen) {
  // The stride is signed because half of the steps go backwards.
  const std::ptrdiff_t stride = rows_ + 2;
  const std::ptrdiff_t rook[] = {1, -1, stride, -stride};
  const std::ptrdiff_t king[] = {1,          -1,         stride,      -stride,
                                 stride + 1, stride - 1, -stride + 1, -stride - 1};
  const std::ptrdiff_t* steps = queen ? king : rook;
  const int stepCount = queen ? 8 : 4;
  std::int32_t clumps = 0;
  for (const OccupiedCell& c : cells) {
    const std::size_t start = At(c.x, c.y);
    if (label_[start] != 0)
      continue;
    // A new clump, numbered in the order of its first cell in the list.
    const std::int32_t mark = ++clumps;
    // A cell is labelled when it is pushed, not when it is popped, so it enters the stack once
    // however many neighbours reach it.
    label_[start] = mark;
    stack_.clear();
    stack_.push_back(start);
    while (!stack_.empty()) {
      const std::size_t p = stack_.back();
      stack_.pop_back();
      for (int s = 0; s < stepCount; ++s) {
        // q may fall on the border but never beyond it, since p is a map cell. The border's zero
        // occupancy stops the fill there.
        const std::size_t q = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(p) + steps[s]);
        if (occupied_[q] && label_[q] == 0) {
          label_[q] = mark;
          stack_.push_back(q);
        }
      }
    }
  }
  return clumps;
}

std::vector<std::int32_t> SpatialMeasure::LabelClumps(const std::vector<OccupiedCell>& cells,
                                                      bool queen) {
  Mark(cells);
  Label(cells, queen);
  std::vector<std::int32_t> labels;
  labels.reserve(cells.size());
  // The map holds label + 1 so that 0 can mean unlabelled; callers get labels from 0.
  for (const OccupiedCell& c : cells)
    labels.push_back(label_[At(c.x, c.y)] - 1);
  Unmark(cells);
  return labels;
}

// The index is the mean number of cells per clump. Clumps of 1 and 3 cells give index 2 and clump
// count 2.
SpatialIndex SpatialMeasure::ClumpIndex(const std::vector<OccupiedCell>& cells, bool queen) {
  Mark(cells);
  const std::int32_t clumps = Label(cells, queen);
  std::vector<std::int32_t> sizes(static_cast<std::size_t>(clumps), 0);
  for (const OccupiedCell& c : cells)
    ++sizes[static_cast<std::size_t>(label_[At(c.x, c.y)] - 1)];
  Unmark(cells);
  SpatialIndex result;
  double variance = 0;
  MeanVarianceOfIntegers(clumps, sizes.data(), result.index, variance);
  result.clumpCount = clumps;
  return result;
}

// The x and y variances are added. Cells (0, 0) and (2, 0) give 2 for x and 0 for y, so the index
// is 2.
SpatialIndex SpatialMeasure::VarianceSumIndex(const std::vector<OccupiedCell>& cells) const {
  SpatialIndex result;
  result.index = VarianceAsOfTexts(cells, [](const OccupiedCell& c) { return double(c.x); }) +
                 VarianceAsOfTexts(cells, [](const OccupiedCell& c) { return double(c.y); });
  return result;
}

// Sides are added over all cells, so holes inside the range count as well as its outline. Three
// cells in a row give 3 + 2 + 3 = 8.
SpatialIndex SpatialMeasure::FreeEdgeIndex(const std::vector<OccupiedCell>& cells) {
  Mark(cells);
  std::int64_t sides = 0;
  for (const OccupiedCell& c : cells)
    sides += FreeSidesAt(c.x, c.y);
  Unmark(cells);
  SpatialIndex result;
  result.index = static_cast<double>(sides);
  return result;
}

SpatialIndex SpatialMeasure::FractalIndex(const std::vector<OccupiedCell>& cells, bool queen) {
  Mark(cells);
  const std::int32_t clumps = Label(cells, queen);
  // Labels run from 1 to the clump count without gaps, so label - 1 indexes these tables directly.
  std::vector<std::int64_t> area(static_cast<std::size_t>(clumps), 0);
  std::vector<std::int64_t> perimeter(static_cast<std::size_t>(clumps), 0);
  for (const OccupiedCell& c : cells) {
    const auto k = static_cast<std::size_t>(label_[At(c.x, c.y)] - 1);
    ++area[k];
    perimeter[k] += FreeSidesAt(c.x, c.y);
  }
  Unmark(cells);
  // The ratios in ascending label order, so the mean is one fixed sequence of additions.
  std::vector<double> ratios(static_cast<std::size_t>(clumps));
  // A one-cell clump takes the ratio 1 because log10(1) = 0 cannot be a divisor. A 2 x 2 block has
  // perimeter 8 and area 4, giving log 8 / log 4 = 1.5.
  for (std::size_t k = 0; k < ratios.size(); ++k)
    ratios[k] = area[k] > 1 ? std::log10(static_cast<double>(perimeter[k])) /
                                  std::log10(static_cast<double>(area[k]))
                            : 1.0;
  SpatialIndex result;
  double variance = 0;
  MeanVarianceOfReals(clumps, ratios, variance, result.index);
  result.clumpCount = clumps;
  return result;
}

int FreeSides(const StringGrid& range, int cols, int rows, int x, int y) {
  // The frame tests come first, so no cell outside cols x rows is looked up. The cell (x, y)
  // itself is not checked for being occupied.
  auto freeSide = [&](int nx, int ny) {
    return nx < 0 || ny < 0 || nx >= cols || ny >= rows || !GridOccupied(range, nx, ny);
  };
  return freeSide(x + 1, y) + freeSide(x - 1, y) + freeSide(x, y + 1) + freeSide(x, y - 1);
}

int FreeSides(const Matrix& layer, int x, int y) {
  auto freeSide = [&](int nx, int ny) {
    return nx < 0 || ny < 0 || nx >= layer.XCount() || ny >= layer.YCount() || layer(nx, ny) <= 0;
  };
  return freeSide(x + 1, y) + freeSide(x - 1, y) + freeSide(x, y + 1) + freeSide(x, y - 1);
}

SpatialIndex ObservedSpatialIndex(const StringGrid& range, int cols, int rows, int statistic,
                                  bool queenClumps) {
  SpatialMeasure measure(cols, rows);
  return measure.Measure(OccupiedCellsOfGrid(range, cols, rows), statistic, queenClumps);
}

SpatialIndex SimulatedSpatialIndex(const Matrix& layer, int statistic, bool queenClumps,
                                   SpatialMeasure& measure) {
  // The scratch maps are rebuilt only when the layer's size changes. They are written during each
  // call, so threads running at the same time need a measure each.
  if (measure.Cols() != layer.XCount() || measure.Rows() != layer.YCount())
    measure.Resize(layer.XCount(), layer.YCount());
  return measure.Measure(OccupiedCellsOfLayer(layer), statistic, queenClumps);
}

} // namespace tessaly
