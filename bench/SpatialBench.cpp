// The spatial pattern analysis on a 200 x 300 area map with a range of 2000 cells: the cost
// of each statistic on one simulated layer (a clumped and a scattered range), and the cost
// of whole runs per random number they consume, against the bare generator.
#include "core/spatial/SpatialRun.h"
#include "core/spatial/SpatialStatistics.h"
#include "core/toolkit/Random.h"
#include "core/toolkit/RunControl.h"
#include "core/workspace/Workspace.h"
#include "core/workspace/WorkspaceCommands.h"

#include "BareGenerator.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using namespace tessaly;
namespace fs = std::filesystem;

constexpr int kCols = 200;
constexpr int kRows = 300;
constexpr int kRangeSize = 2000;

// A connected blob of `size` cells grown from the map's middle by random side steps.
std::set<std::pair<int, int>> Blob(Random& random, int size) {
  std::set<std::pair<int, int>> range{{kCols / 2, kRows / 2}};
  std::vector<std::pair<int, int>> list(range.begin(), range.end());
  static const int step[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  while (static_cast<int>(range.size()) < size) {
    const auto [x0, y0] =
        list[static_cast<std::size_t>(random.NextInt(static_cast<int>(list.size())))];
    const int d = random.NextInt(4);
    const int x = x0 + step[d][0], y = y0 + step[d][1];
    if (x >= 0 && x < kCols && y >= 0 && y < kRows && range.insert({x, y}).second)
      list.push_back({x, y});
  }
  return range;
}

// The area map and the range file, written once per process.
struct Workload {
  fs::path folder;
  Workload() {
    folder = fs::temp_directory_path() / ("tessaly-bench-spatial-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    Random random;
    random.SetState(20261215);
    auto write = [&](const fs::path& path, auto cell) {
      std::ofstream file(path, std::ios::binary);
      for (int y = 0; y < kRows; ++y) {
        for (int x = 0; x < kCols; ++x)
          file << (x ? " " : "") << cell(x, y);
        file << "\r\n";
      }
    };
    write(folder / "areamap.txt",
          [&](int x, int y) { return 1 + (x + 2 * y + random.NextInt(40)) % 100; });
    const auto range = Blob(random, kRangeSize);
    write(folder / "range.txt", [&](int x, int y) { return range.count({x, y}) ? 1 : 0; });
  }
  ~Workload() { fs::remove_all(folder); }
};

const Workload& TheWorkload() {
  static Workload workload;
  return workload;
}

// One layer: the clumped blob, or 2000 cells scattered over the whole map.
Matrix Layer(bool clumped) {
  Random random;
  random.SetState(7);
  Matrix layer(kCols, kRows);
  if (clumped) {
    for (const auto& [x, y] : Blob(random, kRangeSize))
      layer(x, y) = 1;
  } else {
    for (int placed = 0; placed < kRangeSize;) {
      std::int32_t& cell = layer(random.NextInt(kCols), random.NextInt(kRows));
      if (cell == 0) {
        cell = 1;
        ++placed;
      }
    }
  }
  return layer;
}

// The statistic on the layer's cell list, as a run measures each layer; "WithScan" also
// lists the cells by scanning the whole map, as a layer grown without its cells tracked is.
void BM_Statistic(benchmark::State& state, int statistic, bool clumped) {
  const Matrix layer = Layer(clumped);
  const std::vector<OccupiedCell> cells = OccupiedCellsOfLayer(layer);
  SpatialMeasure measure(kCols, kRows);
  for (auto _ : state) {
    const SpatialIndex index = measure.Measure(cells, statistic, true);
    benchmark::DoNotOptimize(index);
  }
}
void BM_StatisticWithScan(benchmark::State& state, int statistic, bool clumped) {
  const Matrix layer = Layer(clumped);
  SpatialMeasure measure(kCols, kRows);
  for (auto _ : state) {
    const SpatialIndex index = SimulatedSpatialIndex(layer, statistic, true, measure);
    benchmark::DoNotOptimize(index);
  }
}
BENCHMARK_CAPTURE(BM_StatisticWithScan, NearestNeighborScattered, 0, false)
    ->Unit(benchmark::kMicrosecond);
#define SPATIAL_STATISTIC(name, statistic)                                                         \
  BENCHMARK_CAPTURE(BM_Statistic, name##Clumped, statistic, true)->Unit(benchmark::kMicrosecond);  \
  BENCHMARK_CAPTURE(BM_Statistic, name##Scattered, statistic, false)->Unit(benchmark::kMicrosecond)
SPATIAL_STATISTIC(NearestNeighbor, 0);
SPATIAL_STATISTIC(NearestEdge, 1);
SPATIAL_STATISTIC(DistinctClumps, 2);
SPATIAL_STATISTIC(SumOfVariances, 3);
SPATIAL_STATISTIC(FreeEdges, 4);
SPATIAL_STATISTIC(FractalDimension, 5);

// A whole run of `iterations` iterations; `rule` is the seeding and colonization rule.
void BM_Run(benchmark::State& state, Dispersal dispersal, PlacementRule rule,
            SpatialStatistic statistic, const char* iterations) {
  const Workload& w = TheWorkload();
  SilentMessages messages;
  Workspace ws;
  SpatialSession session(ws);
  LoadInput(session, w.folder / "areamap.txt", w.folder / "range.txt", messages);
  session.settings.IterationsText = iterations;
  session.settings.RandomSeedText = "2001";
  session.settings.DispersalAlgorithm = dispersal;
  session.settings.Seeding = rule;
  session.settings.Colonization = rule;
  session.settings.Contiguous = ContiguousPattern::Queen;
  session.settings.Statistic = statistic;
  session.outputFolder = w.folder;
  SpatialRunStats stats;
  for (auto _ : state) {
    SpatialResults results;
    RunControl control(ws.AbortRequested);
    if (Run(session, control, messages, results) != SpatialOutcome::ShowResults)
      state.SkipWithError("run stopped");
    stats = results.Stats;
  }
  state.counters["draws"] = static_cast<double>(stats.draws);
  // Per draw over the CPU time of the whole runs, so a loaded machine does not inflate it
  // (shown in seconds: 4.2n is 4.2 ns).
  state.counters["per_draw"] =
      benchmark::Counter(static_cast<double>(stats.draws) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["measure_share"] = stats.measureSeconds / stats.seconds;
}
// 200 iterations, and the program's default of 1000 for the stepping-stone walk with a
// statistic that costs little beside the walk.
BENCHMARK_CAPTURE(BM_Run, PropaguleRain, Dispersal::PropaguleRain, Equiprobable, NearestNeighbor,
                  "200")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_Run, PropaguleRainProportional, Dispersal::PropaguleRain, Proportional,
                  NearestNeighbor, "200")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
// The program's default 1000 iterations of rain with the costliest statistic of scattered
// ranges: run on one processor and on two (taskset), the second measures layer i while
// layer i + 1 grows.
BENCHMARK_CAPTURE(BM_Run, PropaguleRainProportional1000, Dispersal::PropaguleRain, Proportional,
                  NearestNeighbor, "1000")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Run, PropaguleRainFractal1000, Dispersal::PropaguleRain, Equiprobable,
                  FractalDimension, "1000")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Run, ContiguousQueen, Dispersal::Contiguous, Equiprobable, DistinctClumps,
                  "200")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_Run, SteppingStone, Dispersal::SteppingStone, Equiprobable, FractalDimension,
                  "200")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_Run, SteppingStoneVariances1000, Dispersal::SteppingStone, Equiprobable,
                  SumOfVariances, "1000")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace
