// Batches spread over worker processes: the same batch of eight files run by tessaly-cli
// with --jobs 1 and with --jobs 2, for biogeography, spatial pattern and regression. Each
// file takes about half a second alone, so the time is the analysis and not the start of
// the processes. The speed-up is the ratio of the two wall-clock times of an analysis
// (target on a 2-core machine: at least 1.8).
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
    const char* ranges[] = {"Clumped.txt", "Scattered.txt", "coastal.txt"};
    fs::create_directories(root / "spatial");
    for (int k = 1; k <= 8; ++k)
      fs::copy_file(kSource / "examples/spatial/ranges" / ranges[k % 3],
                    root / "spatial" / ("range" + std::to_string(k) + ".txt"));
    // Regression sites of 1500 plots each (species against area), so that a file's
    // iterations outweigh starting its process.
    fs::create_directories(root / "regression");
    Random random;
    random.SetState(2026);
    for (int k = 1; k <= 8; ++k) {
      std::ofstream file(root / "regression" / ("site" + std::to_string(k) + ".txt"),
                         std::ios::binary);
      file << "plot area species\r\n";
      for (int plot = 1; plot <= 1500; ++plot) {
        const double area = 1 + 5000 * random.NextReal();
        file << "p" << plot << ' ' << area << ' '
             << static_cast<int>(20 + 10 * std::pow(area, 0.25) + 10 * random.NextReal()) << "\r\n";
      }
    }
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

void RunBatch(benchmark::State& state, std::vector<std::string> args) {
  const Batches& batches = TheBatches();
  const fs::path out = batches.root / ("out-" + std::to_string(state.range(0)));
  fs::create_directories(out);
  for (std::string& arg : args)
    if (arg.starts_with("@"))
      arg = (batches.root / arg.substr(1)).string();
  args.insert(args.end(), {"--jobs", std::to_string(state.range(0)), "--out", "batch.txt"});
  for (auto _ : state)
    if (!RunCli(args, out)) {
      state.SkipWithError("tessaly-cli failed");
      break;
    }
  state.counters["files_per_s"] = benchmark::Counter(8.0 * static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate);
}

void BM_Biogeography(benchmark::State& state) {
  const std::string example = (kSource / "examples/biogeography").string();
  RunBatch(state, {"biogeography", "--map", example + "/areamap.txt", "--species",
                   example + "/species", "--seed", "7", "--iterations", "8000", "--replications",
                   "5", "--batch", "@biogeography"});
}
void BM_Spatial(benchmark::State& state) {
  const std::string example = (kSource / "examples/spatial").string();
  RunBatch(state, {"spatial", "--map", example + "/areamap.txt", "--range",
                   example + "/ranges/Clumped.txt", "--seed", "7", "--iterations", "50000",
                   "--dispersal", "stepping", "--statistic", "clumps", "--batch", "@spatial"});
}
void BM_Regression(benchmark::State& state) {
  RunBatch(state, {"regression", "--data", "@regression/site1.txt", "--seed", "7", "--iterations",
                   "50000", "--batch", "@regression"});
}

BENCHMARK(BM_Biogeography)->Arg(1)->Arg(2)->Iterations(2)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_Spatial)->Arg(1)->Arg(2)->Iterations(2)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_Regression)->Arg(1)->Arg(2)->Iterations(2)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace
