#include "core/spatial/SpatialStatistics.h"

#include "core/toolkit/NumberText.h"
#include "core/toolkit/Statistics.h"

#include <algorithm>
#include <bit>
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
  const std::size_t bordered =
      static_cast<std::size_t>(cols_ + 2) * static_cast<std::size_t>(rows_ + 2);
  occupied_.assign(bordered, 0);
  label_.assign(bordered, 0);
  rowWords_ = (cols_ + 63) / 64;
  rowBits_.assign(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(rowWords_ + 2), 0);
  columnWords_ = (rows_ + 63) / 64;
  columnBits_.assign(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(columnWords_ + 2),
                     0);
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

int SpatialMeasure::NearestInColumn(int x, int y, int limit, bool self) const {
  // Column x has a word of 0 bits before and after its own, so the 64 bits of rows y - 32 ...
  // y + 31 can be read at once: most nearest cells lie in them.
  const std::uint64_t* const column =
      columnBits_.data() +
      static_cast<std::size_t>(x) * static_cast<std::size_t>(columnWords_ + 2) + 1;
  const int from = y - 32;
  const int w = from >> 6; // -1 for the first rows
  const unsigned at = static_cast<unsigned>(from) & 63;
  const std::uint64_t window =
      at == 0 ? column[w] : (column[w] >> at) | (column[w + 1] << (64 - at));
  // Bit 32 is row y; above it the rows below y's row number... rows y + 1 and on, below it
  // rows y - 1 and before.
  const std::uint64_t above = window >> 33, below = window << 32;
  int nearest = limit;
  if (!self && (window >> 32 & 1))
    return 0;
  if (above != 0)
    nearest = std::min(nearest, std::countr_zero(above) + 1);
  if (below != 0)
    nearest = std::min(nearest, std::countl_zero(below) + 1);
  if (nearest <= 31)
    return nearest;
  // Farther: word by word, as far as a distance below `nearest` reaches.
  for (int word = (y + 32) >> 6; word < columnWords_ && word * 64 - y < nearest; ++word) {
    const std::uint64_t bits =
        column[word] &
        (word == (y + 32) >> 6 ? ~std::uint64_t{0} << ((y + 32) & 63) : ~std::uint64_t{0});
    if (bits != 0) {
      nearest = std::min(nearest, word * 64 + std::countr_zero(bits) - y);
      break;
    }
  }
  for (int word = (y - 33) >> 6; y - 33 >= 0 && word >= 0 && y - (word * 64 + 63) < nearest;
       --word) {
    const std::uint64_t bits =
        column[word] &
        (word == (y - 33) >> 6 ? ~std::uint64_t{0} >> (63 - ((y - 33) & 63)) : ~std::uint64_t{0});
    if (bits != 0) {
      nearest = std::min(nearest, y - (word * 64 + 63 - std::countl_zero(bits)));
      break;
    }
  }
  return nearest;
}

namespace {

// Whether bits first ... first + count - 1 (count at most 63) of a bit row hold a set bit; the
// row has a word of 0 bits before and after its own, so `first` may lie up to 63 bits before
// the row and the bits after it read as 0.
inline bool AnyInWindow(const std::uint64_t* row, int first, int count) {
  const int w = first >> 6; // -1 just before the row
  const unsigned at = static_cast<unsigned>(first) & 63;
  const std::uint64_t bits = at == 0 ? row[w] : (row[w] >> at) | (row[w + 1] << (64 - at));
  return (bits & ((std::uint64_t{1} << count) - 1)) != 0;
}

} // namespace

SpatialIndex SpatialMeasure::NearestNeighbourIndex(const std::vector<OccupiedCell>& cells) {
  // The eight neighbours first, on the bordered map without bounds tests: in a clumped range
  // most cells have one.
  Mark(cells);
  const std::uint8_t* occupied = occupied_.data();
  const std::size_t stride = static_cast<std::size_t>(rows_ + 2);
  std::vector<double>& distances = distances_;
  distances.assign(cells.size(), kNoNeighbour);
  farther_.clear();
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const std::size_t p = At(cells[i].x, cells[i].y);
    if (occupied[p - 1] | occupied[p + 1] | occupied[p - stride - 1] | occupied[p - stride] |
        occupied[p - stride + 1] | occupied[p + stride - 1] | occupied[p + stride] |
        occupied[p + stride + 1])
      distances[i] = 1;
    else
      farther_.push_back(i);
  }
  for (const OccupiedCell& c : cells)
    occupied_[At(c.x, c.y)] = 0;
  // The others on one bit per cell, row by row and column by column. Ring d around a cell (the
  // cells at chessboard distance d) is two rows and two columns of at most 2d + 1 cells, each
  // tested at once; the first ring that holds a cell gives the distance. Beyond the rings of a
  // word's reach, the columns are searched outwards while a nearer cell could lie in them.
  // Only distances below 10000 count, as only they replace the starting 10000.
  if (!farther_.empty()) {
    for (const OccupiedCell& c : cells) {
      columnBits_[ColumnWord(c.x, c.y)] |= std::uint64_t{1} << (c.y & 63);
      rowBits_[RowWord(c.x, c.y)] |= std::uint64_t{1} << (c.x & 63);
    }
    const std::size_t rowStride = static_cast<std::size_t>(rowWords_ + 2);
    const std::size_t columnStride = static_cast<std::size_t>(columnWords_ + 2);
    auto row = [&](int y) { return rowBits_.data() + static_cast<std::size_t>(y) * rowStride + 1; };
    auto column = [&](int x) {
      return columnBits_.data() + static_cast<std::size_t>(x) * columnStride + 1;
    };
    const int none = static_cast<int>(kNoNeighbour);
    for (const std::size_t i : farther_) {
      const int x = cells[i].x, y = cells[i].y;
      const int farthest = std::max({x, y, cols_ - 1 - x, rows_ - 1 - y});
      const int rings = std::min(farthest, 31);
      int nearest = none;
      for (int d = 2; d <= rings; ++d)
        if ((y - d >= 0 && AnyInWindow(row(y - d), x - d, 2 * d + 1)) ||
            (y + d < rows_ && AnyInWindow(row(y + d), x - d, 2 * d + 1)) ||
            (x - d >= 0 && AnyInWindow(column(x - d), y - d + 1, 2 * d - 1)) ||
            (x + d < cols_ && AnyInWindow(column(x + d), y - d + 1, 2 * d - 1))) {
          nearest = d;
          break;
        }
      if (nearest == none && farthest > rings) {
        nearest = NearestInColumn(x, y, none, true);
        for (int dx = 1; dx < nearest && (x - dx >= 0 || x + dx < cols_); ++dx)
          // A cell of a column dx away lies at least dx away.
          for (const int c : {x - dx, x + dx})
            if (c >= 0 && c < cols_)
              nearest = std::min(nearest, std::max(dx, NearestInColumn(c, y, nearest, false)));
      }
      distances[i] = nearest;
    }
    for (const OccupiedCell& c : cells) {
      columnBits_[ColumnWord(c.x, c.y)] = 0;
      rowBits_[RowWord(c.x, c.y)] = 0;
    }
  }
  SpatialIndex result;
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
