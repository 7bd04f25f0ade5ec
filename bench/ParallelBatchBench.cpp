// Batches spread over worker processes: the same batch of eight files run by tessaly-cli
// with --jobs 1 and with --jobs 2, for biogeography, spatial pattern and regression. Each
// file takes about a second alone: a worker process takes some 45 ms to start, which a batch
// of shorter files pays out of its speed-up. The speed-up is the ratio of the two wall-clock
// times of an analysis (target on a 2-core machine: at least 1.8). BM_SmallFiles is the
// other end: a thousand files of a millisecond or two each, where a worker takes a share of
// the files rather than one (target: --jobs 2 no slower than --jobs 1).
#include "core/toolkit/Random.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using tessaly::Random;

const fs::path kSource = TESSALY_SOURCE_DIR;
constexpr int kCols = 40;
constexpr int kRows = 30;

// The batch folders, made once per process: eight files per analysis.
struct Batches {
  fs::path root;
  Batches() {
    root = fs::temp_directory_path() / ("tessaly-bench-parallel-" + std::to_string(::getpid()));
    fs::remove_all(root);
    // The species ranges fit the example map only, so every biogeography file is that map.
    fs::create_directories(root / "biogeography");
    for (int k = 1; k <= 8; ++k)
      fs::copy_file(kSource / "examples/biogeography/areamap.txt",
                    root / "biogeography" / ("map" + std::to_string(k) + ".txt"));
    // A 40 x 30 area map and eight ranges of 65 to 100 cells, each a blob of side steps.
    Random random;
    random.SetState(2026);
    fs::create_directories(root / "spatial");
    {
      std::ofstream map(root / "spatial-map.txt", std::ios::binary);
      for (int y = 0; y < kRows; ++y) {
        for (int x = 0; x < kCols; ++x)
          map << (x ? " " : "") << 1 + (x + 2 * y + random.NextInt(40)) % 100;
        map << "\r\n";
      }
    }
    for (int k = 1; k <= 8; ++k) {
      std::vector<char> range(static_cast<std::size_t>(kCols) * kRows, 0);
      std::vector<int> cells{(5 + random.NextInt(30)) * kRows + 5 + random.NextInt(20)};
      range[static_cast<std::size_t>(cells[0])] = 1;
      const int steps[4] = {kRows, -kRows, 1, -1};
      while (static_cast<int>(cells.size()) < 60 + 5 * k) {
        const int from =
            cells[static_cast<std::size_t>(random.NextInt(static_cast<int>(cells.size())))];
        const int to = from + steps[random.NextInt(4)];
        const bool inside = to >= 0 && to < kCols * kRows &&
                            (to % kRows != 0 || from % kRows != kRows - 1) &&
                            (from % kRows != 0 || to % kRows != kRows - 1);
        if (inside && range[static_cast<std::size_t>(to)] == 0) {
          range[static_cast<std::size_t>(to)] = 1;
          cells.push_back(to);
        }
      }
      std::ofstream file(root / "spatial" / ("range" + std::to_string(k) + ".txt"),
                         std::ios::binary);
      for (int y = 0; y < kRows; ++y) {
        for (int x = 0; x < kCols; ++x)
          file << (x ? " " : "")
               << static_cast<int>(range[static_cast<std::size_t>(x * kRows + y)]);
        file << "\r\n";
      }
    }
    // Regression sites of 3000 plots each (species against area).
    fs::create_directories(root / "regression");
    for (int k = 1; k <= 8; ++k) {
      std::ofstream file(root / "regression" / ("site" + std::to_string(k) + ".txt"),
                         std::ios::binary);
      file << "plot area species\r\n";
      for (int plot = 1; plot <= 3000; ++plot) {
        const double area = 1 + 5000 * random.NextReal();
        file << "p" << plot << ' ' << area << ' '
             << static_cast<int>(20 + 10 * std::pow(area, 0.25) + 10 * random.NextReal()) << "\r\n";
      }
    }
    // A thousand small files, the regression example each: a run of a millisecond or two, so
    // what a worker costs beside a file shows.
    fs::create_directories(root / "small");
    for (int k = 1; k <= 1000; ++k)
      fs::copy_file(kSource / "examples/regression/islands.txt",
                    root / "small" / ("f" + std::to_string(k) + ".txt"));
  }
  ~Batches() { fs::remove_all(root); }
};

const Batches& TheBatches() {
  static const Batches batches;
  return batches;
}

// Runs tessaly-cli with `args` in `folder`, its output thrown away; true on exit status 0.
bool RunCli(const std::vector<std::string>& args, const fs::path& folder) {
  std::vector<char*> argv;
  std::string program = TESSALY_CLI;
  argv.push_back(program.data());
  std::vector<std::string> copies = args;
  for (std::string& arg : copies)
    argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const fs::path before = fs::current_path();
  fs::current_path(folder);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  fs::current_path(before);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0)
    return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void RunBatch(benchmark::State& state, std::vector<std::string> args, double files = 8) {
  const Batches& batches = TheBatches();
  const fs::path out = batches.root / ("out-" + std::to_string(state.range(0)));
  fs::create_directories(out);
  for (std::string& arg : args)
    if (arg.starts_with("@"))
      arg = (batches.root / arg.substr(1)).string();
  args.insert(args.end(), {"--jobs", std::to_string(state.range(0)), "--out", "batch.txt"});
  for (auto _ : state) {
    // Each run writes its files anew, as a first batch in the folder does.
    state.PauseTiming();
    for (const auto& entry : fs::directory_iterator(out))
      fs::remove(entry.path());
    state.ResumeTiming();
    if (!RunCli(args, out)) {
      state.SkipWithError("tessaly-cli failed");
      break;
    }
  }
  state.counters["files_per_s"] = benchmark::Counter(
      files * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Biogeography(benchmark::State& state) {
  const std::string example = (kSource / "examples/biogeography").string();
  RunBatch(state, {"biogeography", "--map", example + "/areamap.txt", "--species",
                   example + "/species", "--seed", "7", "--iterations", "25000", "--replications",
                   "5", "--batch", "@biogeography"});
}
void BM_Spatial(benchmark::State& state) {
  RunBatch(state, {"spatial", "--map", "@spatial-map.txt", "--seed", "7", "--iterations", "40000",
                   "--dispersal", "contiguous", "--statistic", "fractal", "--batch", "@spatial"});
}
void BM_Regression(benchmark::State& state) {
  RunBatch(state, {"regression", "--data", "@regression/site1.txt", "--seed", "7", "--iterations",
                   "50000", "--batch", "@regression"});
}

// A thousand files of a millisecond or two: --jobs 2 must not be slower than --jobs 1.
void BM_SmallFiles(benchmark::State& state) {
  RunBatch(state,
           {"regression", "--data", "@small/f1.txt", "--seed", "7", "--iterations", "10", "--batch",
            "@small"},
           1000);
}

BENCHMARK(BM_SmallFiles)->Arg(1)->Arg(2)->Iterations(5)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_Biogeography)->Arg(1)->Arg(2)->Iterations(2)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_Spatial)->Arg(1)->Arg(2)->Iterations(2)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_Regression)->Arg(1)->Arg(2)->Iterations(2)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace
