// The biogeography engine, one concept per header: the validation of the observed data, the
// domain, the range selection, the growth of a layer and the deviation index.
#include "core/rangesim/DeviationIndex.h"
#include "core/rangesim/ObservedValidation.h"
#include "core/rangesim/RangeGrowth.h"
#include "core/rangesim/RangeSelection.h"
#include "core/rangesim/SimulationDomain.h"

#include "core/rangesim/MapText.h"
#include "core/rangesim/RangeModelDraws.h"
#include "core/toolkit/NumberText.h"
#include "core/toolkit/Statistics.h"
#include "core/workspace/Workspace.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>

namespace tessaly {

namespace {

std::int32_t RichnessAt(const Matrix& richness, int x, int y) {
  if (x < richness.XCount() && y < richness.YCount())
    return richness(x, y);
  return 0;
}

// Positions of the range-quantile blocks: n/2 and n/4 rounded half to even.
std::int64_t HalfToEven(std::int64_t numerator, std::int64_t denominator) {
  const std::int64_t whole = numerator / denominator;
  const std::int64_t rest = numerator % denominator;
  if (2 * rest > denominator || (2 * rest == denominator && whole % 2 != 0))
    return whole + 1;
  return whole;
}

// Runs `grow` on a copy of the program's generator and copies it back: with the state in a
// local variable whose address never leaves the loop, it stays in a register.
template <typename Grow> Growth WithLocalGenerator(RangeModel& model, Grow grow) {
  Random g = model.Generator();
  const Growth result = grow(g);
  model.Generator() = g;
  return result;
}

// Every range starts on an empty map with its first cell, which is always placed.
[[gnu::always_inline]] inline bool StartRange(RangeModel& model, Random& g,
                                              const GrowthRules& rules, int& x, int& y,
                                              RunControl& control) {
  model.ClearOccupied();
  if (!model.DrawFirstCell(g, rules.seeding, x, y, control))
    return false;
  model.Mark(x, y);
  return true;
}

} // namespace

void FillDomain(Real_Matrix& map, const StringGrid& mainGrid, const Matrix& speciesRichness,
                int domainItem) {
  const int cols = mainGrid.ColCount();
  const int rows = mainGrid.RowCount();
  map.Resize(cols, rows);
  auto value = [&](int x, int y) { return AreaValue(mainGrid.Cell(x, y)); };
  if (domainItem == 0) {
    for (int x = 0; x < cols; ++x)
      for (int y = 0; y < rows; ++y)
        map(x, y) = value(x, y);
    return;
  }
  if (domainItem < 1 || domainItem > 3)
    return;
  int left = cols, right = -1, top = rows, bottom = -1;
  for (int x = 0; x < cols; ++x)
    for (int y = 0; y < rows; ++y) {
      const std::int32_t r = RichnessAt(speciesRichness, x, y);
      if (domainItem != 3 && r != 0)
        map(x, y) = value(x, y);
      if (r > 0) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  if (domainItem == 1 || right < 0)
    return;
  if (domainItem == 3) {
    // Every row within the occupied columns.
    top = 0;
    bottom = rows - 1;
  }
  for (int x = left; x <= right; ++x)
    for (int y = top; y <= bottom; ++y)
      map(x, y) = value(x, y);
}

std::vector<std::int32_t> RangeQuantileBlock(const std::vector<std::int32_t>& sorted, int item) {
  const std::int64_t n = static_cast<std::int64_t>(sorted.size());
  const std::int64_t h = HalfToEven(n, 2);
  const std::int64_t q = HalfToEven(n, 4);
  std::int64_t from = 0, to = n;
  switch (item) {
  case 1: // upper 50%
    from = h;
    break;
  case 2: // lower 50%
    to = h;
    break;
  case 3: // 1-25%
    to = q;
    break;
  case 4: // 26-50%
    from = q;
    to = h;
    break;
  case 5: // 51-75%
    from = h;
    to = 3 * q;
    break;
  case 6: // 76%-100%
    from = n % 2 != 0 ? 3 * q - 1 : 3 * q;
    break;
  default:
    break;
  }
  from = std::clamp<std::int64_t>(from, 0, n);
  to = std::clamp<std::int64_t>(to, from, n);
  return {sorted.begin() + from, sorted.begin() + to};
}

namespace {

// The species of a GIS file read for a run in one pass over the file: each species as often
// as the list grows it, the species map left as that of the species grown last.
void ReadSpeciesOfSource(BiogeographyData& data, const MapGeoreference& map, int cols, int rows,
                         const std::function<void(const StringGrid&, int)>& addSpecies,
                         Messages& messages) {
  std::map<std::string, int> times;
  for (const std::string& name : data.FileList)
    ++times[name];
  const std::string last = data.FileList.empty() ? std::string() : data.FileList.back();
  StringGrid lastCells;
  std::string message;
  const bool read = ForEachSpeciesOfFile(
      data.SpeciesFile, cols, rows, map,
      [&](const std::string& name, const StringGrid& cells) {
        const auto at = times.find(name);
        if (at == times.end() || at->second == 0)
          return true;
        addSpecies(cells, at->second);
        at->second = 0;
        if (name == last)
          lastCells = cells;
        return true;
      },
      message);
  if (!read) {
    messages.Show(message);
    return;
  }
  for (const auto& [name, left] : times)
    if (left > 0)
      messages.Show(data.SpeciesFile.path.string() + ": no species \"" + name + "\"");
  if (!last.empty() && lastCells.ColCount() == cols)
    addSpecies(lastCells, 0); // the species map of the species grown last
}

} // namespace

std::vector<std::int32_t> SelectRanges(BiogeographyData& data, int rangeQuantileItem,
                                       Messages& messages, const MapGeoreference& map) {
  StringGrid& list = data.SpeciesRangeInfoGrid;
  StringGrid& richnessGrid = data.SpeciesRichnessGrid;
  const int cols = richnessGrid.ColCount();
  const int rows = richnessGrid.RowCount();

  // What the run changes, as it was, for the rows and cells the backups do not cover.
  data.RangeInfoBeforeRun.clear();
  for (int r = 0; r < list.RowCount(); ++r)
    data.RangeInfoBeforeRun.push_back({list.Cell(0, r), list.Cell(1, r)});
  data.RichnessBeforeRun.assign(static_cast<std::size_t>(cols), {});
  for (int x = 0; x < cols; ++x)
    for (int y = 0; y < rows; ++y)
      data.RichnessBeforeRun[static_cast<std::size_t>(x)].push_back(richnessGrid.Cell(x, y));

  data.SpeciesRichness.Resize(cols, rows);
  data.FileList.clear();

  const int count = list.RowCount();
  std::vector<std::int32_t> sizes(static_cast<std::size_t>(count));
  for (int r = 0; r < count; ++r)
    sizes[static_cast<std::size_t>(r)] = ReadInteger(list.Cell(1, r));
  if (count > 0)
    QuickSortIntegers(sizes.data(), 0, count - 1);
  sizes = RangeQuantileBlock(sizes, rangeQuantileItem);

  data.SpeciesMap.Resize(cols, rows);
  auto addSpecies = [&](const StringGrid& cells, int times) {
    for (int x = 0; x < cols; ++x)
      for (int y = 0; y < rows; ++y) {
        const std::int32_t value = ReadInteger(cells.Cell(x, y));
        data.SpeciesMap(x, y) = value;
        if (value > 0)
          for (int t = 0; t < times; ++t)
            data.SpeciesRichness(x, y) =
                static_cast<std::int32_t>(static_cast<std::uint32_t>(data.SpeciesRichness(x, y)) +
                                          static_cast<std::uint32_t>(value));
      }
  };
  // Each row is read once: rows of equal size are all read at the first entry of that
  // size. (Marking a row done by its "0" alone would read species of size 0 again at every
  // later entry of size 0.) The files' numbers come from the reading of the richness map
  // while the files stay as they were.
  std::vector<bool> done(static_cast<std::size_t>(count), false);
  static const SpeciesFiles::Values kNotAFile;
  std::vector<std::int32_t> mapped; // the cells of the species map set by the file read last
  for (const std::int32_t size : sizes) {
    for (int r = 0; r < count; ++r) {
      if (done[static_cast<std::size_t>(r)] || ReadInteger(list.Cell(1, r)) != size)
        continue;
      done[static_cast<std::size_t>(r)] = true;
      const std::string name = list.Cell(0, r);
      data.FileList.push_back(name);
      if (data.SpeciesFile.Empty()) {
        const std::filesystem::path path = data.SpeciesFolder / name;
        const SpeciesFiles::Values& read =
            IsPlainFileName(name) ? data.SpeciesFileNumbers.Read(path, cols, rows, map) : kNotAFile;
        if (read.status == MapReadStatus::Refused)
          messages.Show(read.refusal);
        else if (read.status != MapReadStatus::Read && read.status != MapReadStatus::NoLine)
          messages.Show(MessageKind::LostData, FullPath(path.string()) + ": Error opening file.");
        else
          TakeSpeciesFile(read, data.SpeciesMap, data.SpeciesRichness, mapped);
      }
      list.SetCell(1, r, "0");
    }
  }
  if (!data.SpeciesFile.Empty())
    ReadSpeciesOfSource(data, map, cols, rows, addSpecies, messages);
  return sizes;
}

void RestoreObservedGrids(BiogeographyData& data) {
  StringGrid& richness = data.SpeciesRichnessGrid;
  for (int x = 0; x < richness.ColCount(); ++x)
    for (int y = 0; y < richness.RowCount(); ++y) {
      const auto ux = static_cast<std::size_t>(x);
      const auto uy = static_cast<std::size_t>(y);
      if (ux < data.RichnessBackup.size() && uy < data.RichnessBackup[ux].size())
        richness.SetCell(x, y, data.RichnessBackup[ux][uy]);
      else if (ux < data.RichnessBeforeRun.size() && uy < data.RichnessBeforeRun[ux].size())
        richness.SetCell(x, y, data.RichnessBeforeRun[ux][uy]);
    }
  StringGrid& list = data.SpeciesRangeInfoGrid;
  data.FileList.clear();
  for (int r = 0; r < list.RowCount(); ++r) {
    const auto ur = static_cast<std::size_t>(r);
    const std::array<std::string, 2>* row = nullptr;
    if (ur < data.RangeInfoBackup.size())
      row = &data.RangeInfoBackup[ur];
    else if (ur < data.RangeInfoBeforeRun.size())
      row = &data.RangeInfoBeforeRun[ur];
    if (row) {
      list.SetCell(0, r, (*row)[0]);
      list.SetCell(1, r, (*row)[1]);
    }
    data.FileList.push_back(list.Cell(0, r));
  }
}

Growth GrowPropaguleRain(RangeModel& model, const std::vector<std::int32_t>& sizes,
                         const GrowthRules& rules, RunControl& control) {
  model.TrackNeighbours(RangeModel::Neighbours::None);
  return WithLocalGenerator(model, [&](Random& g) {
    int x = 0, y = 0;
    for (std::size_t s = 0; s < sizes.size(); ++s) {
      if (!StartRange(model, g, rules, x, y, control))
        return Growth::Aborted;
      if (sizes[s] > 1 && !model.RainColonists(g, rules.colonization, x, y, sizes[s] - 1,
                                               s + 1 == sizes.size(), control))
        return Growth::Aborted;
    }
    return Growth::Done;
  });
}

Growth GrowContiguous(RangeModel& model, const std::vector<std::int32_t>& sizes,
                      const GrowthRules& rules, RunControl& control, GrowthCounters& counters) {
  const bool queen = rules.contiguousPattern == 1;
  // Under the equiprobable rule every attempt takes two draws, and the candidates are searched
  // in blocks; a weighted rule's acceptance real makes the number of draws per attempt depend
  // on the cell, so its candidates are drawn one after another.
  const bool blocks =
      rules.colonization == Equiprobable && model.CandidateSearchInUse() != CandidateSearch::Serial;
  model.TrackNeighbours(blocks ? RangeModel::Neighbours::SearchMap : RangeModel::Neighbours::Counts,
                        queen);
  const std::int64_t limit = model.AttemptLimit;
  std::int64_t attempts = 0;
  const Growth result = WithLocalGenerator(model, [&](Random& g) {
    int x = 0, y = 0;
    for (const std::int32_t size : sizes) {
      if (!StartRange(model, g, rules, x, y, control))
        return Growth::Aborted;
      // Counted per species, over all its cells: one species may use AttemptLimit candidates
      // in all.
      std::int64_t used = 0;
      std::int64_t remaining = static_cast<std::int64_t>(size) - 1;
      if (blocks) {
        const RangeModel::Search grown = model.GrowTouching(g, remaining, used, limit, control);
        attempts += used;
        if (grown == RangeModel::Search::Found)
          continue;
        return grown == RangeModel::Search::Aborted ? Growth::Aborted : Growth::Failed;
      }
      while (remaining > 0) {
        if (!model.DrawCandidateCell(g, rules.colonization, x, y, control)) {
          attempts += used;
          return Growth::Aborted;
        }
        ++used;
        const bool touches = queen ? model.HasQueenNeighbour(x, y) : model.HasRookNeighbour(x, y);
        if (!touches && used != limit)
          continue;
        // The limit-th candidate fails the layer even when it touches the range.
        if (used == limit) {
          attempts += used;
          return Growth::Failed;
        }
        model.Mark(x, y);
        --remaining;
      }
      attempts += used;
    }
    return Growth::Done;
  });
  counters.candidateAttempts += static_cast<std::uint64_t>(attempts);
  return result;
}

namespace {

// Truncated toward zero, so cos 90 degrees (about 6e-17) moves nothing. The clamp only keeps
// absurd distances inside the integer range; the map edge clamps far earlier.
std::int64_t WholeStep(double v) {
  return static_cast<std::int64_t>(std::clamp(std::trunc(v), -1e15, 1e15));
}

// The quadrant's signs from a table: the quadrant is random, so a switch would mispredict.
constexpr int kSignX[5] = {0, 1, 1, -1, -1};
constexpr int kSignY[5] = {0, 1, -1, -1, 1};

// cos and sin of the whole angles 0 ... 90 degrees, each the value of the same expression
// worked out once, and the whole moves of the short distances 0 ... 3 most steps take, with
// the quadrant's signs, at [quadrant][distance][angle]: one look-up per axis, its index
// made by shifts (the angles padded to 128).
struct StepTable {
  static constexpr int kNear = 4;
  double cos[91], sin[91];
  std::int8_t dx[5][kNear][128], dy[5][kNear][128];
  StepTable() : dx{}, dy{} {
    for (int a = 0; a <= 90; ++a) {
      const double t = a * std::numbers::pi / 180;
      cos[a] = std::cos(t);
      sin[a] = std::sin(t);
      for (int d = 0; d < kNear; ++d) {
        const auto wholeX = WholeStep(cos[a] * static_cast<double>(d));
        const auto wholeY = WholeStep(sin[a] * static_cast<double>(d));
        for (int q = 0; q < 5; ++q) {
          dx[q][d][a] = static_cast<std::int8_t>(kSignX[q] * wholeX);
          dy[q][d][a] = static_cast<std::int8_t>(kSignY[q] * wholeY);
        }
      }
    }
  }
};
const StepTable kStepTable;

// SteppingStoneMove for a whole distance below StepTable::kNear, a quadrant 1 ... 4 and an
// angle 0 ... 90, without a branch on the step's own numbers.
[[gnu::always_inline]] inline bool NearMove(int& x, int& y, int distance, int quadrant, int angle,
                                            int cols, int rows, int edgesItem) {
  const int nx = x + kStepTable.dx[quadrant][distance][angle];
  const int ny = y + kStepTable.dy[quadrant][distance][angle];
  const int cx = std::max(std::min(nx, cols - 1), 0);
  const int cy = std::max(std::min(ny, rows - 1), 0);
  const bool outside = (cx != nx) | (cy != ny);
  x = cx;
  y = cy;
  return outside & (edgesItem != 1);
}

} // namespace

bool SteppingStoneMove(int& x, int& y, double distance, int quadrant, int angle, int cols, int rows,
                       int edgesItem) {
  const StepTable& table = kStepTable;
  const bool tabled = angle >= 0 && angle <= 90;
  const double t = angle * std::numbers::pi / 180;
  const double cosine = tabled ? table.cos[angle] : std::cos(t);
  const double sine = tabled ? table.sin[angle] : std::sin(t);
  const std::int64_t dx = WholeStep(cosine * distance);
  const std::int64_t dy = WholeStep(sine * distance);
  const int q = quadrant >= 1 && quadrant <= 4 ? quadrant : 0;
  std::int64_t nx = x + kSignX[q] * dx;
  std::int64_t ny = y + kSignY[q] * dy;
  bool outside = false;
  auto clampInto = [&outside](std::int64_t& v, int size) {
    if (v > size - 1) {
      v = size - 1;
      outside = true;
    }
    if (v < 0) {
      v = 0;
      outside = true;
    }
  };
  clampInto(nx, cols);
  clampInto(ny, rows);
  x = static_cast<int>(nx);
  y = static_cast<int>(ny);
  // Paratroopers land on the edge; otherwise a colonist that left the map is lost.
  return outside && edgesItem != 1;
}

Growth GrowSteppingStone(RangeModel& model, const std::vector<std::int32_t>& sizes,
                         const GrowthRules& rules, RunControl& control) {
  model.TrackNeighbours(RangeModel::Neighbours::None);
  const RangeModel::StepLimit limit(std::exp(-rules.lambda));
  const int cols = model.Cols(), rows = model.Rows();
  const int edges = rules.steppingEdges;
  auto move = [cols, rows, edges](int& x, int& y, const RangeModel::Step& step) {
    static_assert(StepTable::kNear == 4, "short steps are the distances 0 ... 3");
    return step.near >= 0 ? NearMove(x, y, step.near, step.quadrant, step.angle, cols, rows, edges)
                          : SteppingStoneMove(x, y, step.distance, step.quadrant, step.angle, cols,
                                              rows, edges);
  };
  return WithLocalGenerator(model, [&](Random& g) {
    int x = 0, y = 0;
    for (const std::int32_t size : sizes) {
      if (!StartRange(model, g, rules, x, y, control))
        return Growth::Aborted;
      // Per step: the Poisson reals, the quadrant, the angle, then the acceptance real only
      // if the step reaches the acceptance test.
      if (!model.SteppingStoneWalk(g, limit, static_cast<std::int64_t>(size) - 1, x, y, move,
                                   control))
        return Growth::Aborted;
    }
    return Growth::Done;
  });
}

double DeviationIndex(const Real_Matrix& expected, const Matrix& richness) {
  double sum = 0;
  // Every layer is scored, so the common case of equal sizes runs down both arrays
  // (column by column, rows within, like the loop below) without a bounds test per cell.
  if (richness.XCount() == expected.XCount() && richness.YCount() == expected.YCount()) {
    const double* e = expected.Data();
    const std::int32_t* r = richness.Data();
    for (std::size_t i = 0; i < expected.Size(); ++i) {
      const double d = e[i] - r[i];
      sum += d * d;
    }
    return sum;
  }
  for (int x = 0; x < expected.XCount(); ++x)
    for (int y = 0; y < expected.YCount(); ++y) {
      const double d = expected(x, y) - RichnessAt(richness, x, y);
      sum += d * d;
    }
  return sum;
}

} // namespace tessaly
