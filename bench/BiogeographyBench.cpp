// The cost of a biogeography run per random number it consumes, against the bare generator.
// The order of draws is fixed, so a run's draw count is fixed; what the engine controls is
// how much work surrounds each draw. Workload: an 80 x 50 area map of varied values, 120
// species whose ranges (1 to a few hundred cells) are connected blobs, R = 30, N = 1000.
#include "core/rangesim/BiogeographyData.h"
#include "core/rangesim/BiogeographySession.h"
#include "core/rangesim/BiogeographySettings.h"
#include "core/toolkit/Random.h"
#include "core/toolkit/RunControl.h"
#include "core/workspace/Workspace.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>
#include <utility>

namespace {

using namespace tessaly;
namespace fs = std::filesystem;

constexpr int kCols = 80;
constexpr int kRows = 50;
constexpr int kSpecies = 120;

// Writes the area map and the species folder once per process.
struct Workload {
  fs::path folder;
  Workload() {
    folder = fs::temp_directory_path() / ("tessaly-bench-bio-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "species");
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
    // Area values 1 ... 100 with a gradient, so the weighted rules have something to weigh.
    write(folder / "areamap.txt",
          [&](int x, int y) { return 1 + (x + 2 * y + random.NextInt(40)) % 100; });
    for (int s = 0; s < kSpecies; ++s) {
      // Sizes from 1 to about 400, most of them small.
      const double u = random.NextReal();
      const int size = 1 + static_cast<int>(400 * u * u * u);
      std::set<std::pair<int, int>> range{{random.NextInt(kCols), random.NextInt(kRows)}};
      while (static_cast<int>(range.size()) < size) {
        auto it = range.begin();
        std::advance(it, random.NextInt(static_cast<int>(range.size())));
        static const int step[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        const int d = random.NextInt(4);
        const int x = it->first + step[d][0], y = it->second + step[d][1];
        if (x >= 0 && x < kCols && y >= 0 && y < kRows)
          range.insert({x, y});
      }
      write(folder / "species" / ("species" + std::to_string(1000 + s) + ".txt"),
            [&](int x, int y) {
              return range.count({x, y}) ? 1 : 0;
            });
    }
  }
  ~Workload() { fs::remove_all(folder); }
};

const Workload& TheWorkload() {
  static Workload workload;
  return workload;
}

void RunWorkload(benchmark::State& state, BiogeographySettings settings) {
  const Workload& w = TheWorkload();
  SilentMessages messages;
  Workspace ws;
  BiogeographySession session(ws);
  LoadInput(session, w.folder / "areamap.txt", w.folder / "species", messages);
  settings.IterationsText = "1000";
  settings.ReplicationsText = "30";
  settings.RandomSeedText = "2001";
  session.settings = settings;
  session.outputFolder = w.folder;
  BiogeographyRunStats stats;
  for (auto _ : state) {
    BiogeographyResults results;
    RunControl control(ws.AbortRequested);
    if (Run(session, control, messages, results) != BiogeographyOutcome::ShowResults)
      state.SkipWithError("run stopped");
    stats = results.Stats;
  }
  state.counters["draws"] = static_cast<double>(stats.draws);
  state.counters["candidates"] = static_cast<double>(stats.candidateAttempts);
  state.counters["retries"] = static_cast<double>(stats.layerRetries);
  state.counters["ns_per_draw"] = stats.seconds * 1e9 / static_cast<double>(stats.draws);
}

// One workload run per dispersal algorithm; `rule` is the seeding and colonization rule.
void BM_Run(benchmark::State& state, int dispersal, int pattern, int rule) {
  BiogeographySettings settings;
  settings.DispersalAlgorithm = static_cast<Dispersal>(dispersal);
  settings.Contiguous = static_cast<ContiguousPattern>(pattern);
  settings.Seeding = static_cast<PlacementRule>(rule);
  settings.Colonization = static_cast<PlacementRule>(rule);
  RunWorkload(state, settings);
}
BENCHMARK_CAPTURE(BM_Run, ContiguousQueen, 1, 1, 0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Run, PropaguleRainProportional, 0, 0, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_Run, SteppingStoneLost, 2, 0, 0)->Unit(benchmark::kMillisecond)->Iterations(1);

// The bare generator: the draws a uniform cell attempt takes (x then y), and reals.
void BM_BareGeneratorInt(benchmark::State& state) {
  Random random;
  random.SetState(1);
  std::int64_t sum = 0;
  for (auto _ : state) {
    sum += random.NextInt(kCols);
    sum += random.NextInt(kRows);
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_BareGeneratorInt);

void BM_BareGeneratorReal(benchmark::State& state) {
  Random random;
  random.SetState(1);
  double sum = 0;
  for (auto _ : state)
    sum += random.NextReal();
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareGeneratorReal);

} // namespace
