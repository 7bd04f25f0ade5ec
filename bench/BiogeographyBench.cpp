// The cost of a biogeography run per random number it consumes, against the bare generator.
// The order of draws is fixed, so a run's draw count is fixed; what the engine controls is
// how much work surrounds each draw. Workloads (BiogeographyWorkload.h): the small one (an
// 80 x 50 map, 120 species; R = 30, N = 1000) by each dispersal algorithm, and the large one
// (301 x 801, 50 species of 5 to 500 cells) as a realistic study runs it, with a few
// replications and iterations of the study's 30 and 1000: contiguous growth with its
// candidates searched one attempt at a time (as before the blocks) and in blocks, and
// proportional rain.
#include "core/rangesim/BiogeographyData.h"
#include "core/rangesim/BiogeographySession.h"
#include "core/rangesim/BiogeographySettings.h"
#include "core/rangesim/CandidateSearch.h"
#include "core/toolkit/RunControl.h"
#include "core/workspace/Workspace.h"

#include "BareGenerator.h"
#include "BiogeographyWorkload.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tessaly;
using tessaly::bench::TheLargeWorkload;
using tessaly::bench::TheWorkload;
using tessaly::bench::Workload;

void RunWorkload(benchmark::State& state, const Workload& w, BiogeographySettings settings,
                 const char* iterations, const char* replications, CandidateSearch search) {
  SetPreferredCandidateSearch(search);
  SilentMessages messages;
  Workspace ws;
  BiogeographySession session(ws);
  LoadInput(session, w.folder / "areamap.txt", w.folder / "species", messages);
  settings.IterationsText = iterations;
  settings.ReplicationsText = replications;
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
  SetPreferredCandidateSearch(CandidateSearch::Best);
  state.counters["draws"] = static_cast<double>(stats.draws);
  state.counters["candidates"] = static_cast<double>(stats.candidateAttempts);
  state.counters["retries"] = static_cast<double>(stats.layerRetries);
  // Per draw over the CPU time of the whole runs, so a loaded machine does not inflate it
  // (shown in seconds: 4.2n is 4.2 ns).
  state.counters["per_draw"] =
      benchmark::Counter(static_cast<double>(stats.draws) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BiogeographySettings Settings(int dispersal, int pattern, int rule) {
  BiogeographySettings settings;
  settings.DispersalAlgorithm = static_cast<Dispersal>(dispersal);
  settings.Contiguous = static_cast<ContiguousPattern>(pattern);
  settings.Seeding = static_cast<PlacementRule>(rule);
  settings.Colonization = static_cast<PlacementRule>(rule);
  return settings;
}

// One small workload run per dispersal algorithm; `rule` is the seeding and colonization rule.
void BM_Run(benchmark::State& state, int dispersal, int pattern, int rule) {
  RunWorkload(state, TheWorkload(), Settings(dispersal, pattern, rule), "1000", "30",
              CandidateSearch::Best);
}
BENCHMARK_CAPTURE(BM_Run, ContiguousQueen, 1, 1, 0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Run, PropaguleRainProportional, 0, 0, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_Run, SteppingStoneLost, 2, 0, 0)->Unit(benchmark::kMillisecond)->Iterations(1);

// The large workload: R = 3 and N = 7, a hundredth of the study's layers.
void BM_Large(benchmark::State& state, int dispersal, int rule, CandidateSearch search) {
  if (search == CandidateSearch::Avx2 && !Avx2Available()) {
    state.SkipWithError("no AVX2 on this processor");
    return;
  }
  RunWorkload(state, TheLargeWorkload(), Settings(dispersal, 1, rule), "7", "3", search);
}
BENCHMARK_CAPTURE(BM_Large, ContiguousQueenSerial, 1, 0, CandidateSearch::Serial)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_Large, ContiguousQueenBlocks, 1, 0, CandidateSearch::Blocks)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_Large, ContiguousQueenAvx2, 1, 0, CandidateSearch::Avx2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_Large, PropaguleRainProportional, 0, 1, CandidateSearch::Best)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
