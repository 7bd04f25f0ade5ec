// The cost of a biogeography run per random number it consumes, against the bare generator.
// The order of draws is fixed, so a run's draw count is fixed; what the engine controls is
// how much work surrounds each draw. Workload: an 80 x 50 area map of varied values, 120
// species whose ranges (1 to a few hundred cells) are connected blobs, R = 30, N = 1000.
#include "core/rangesim/BiogeographyData.h"
#include "core/rangesim/BiogeographySession.h"
#include "core/rangesim/BiogeographySettings.h"
#include "core/toolkit/RunControl.h"
#include "core/workspace/Workspace.h"

#include "BareGenerator.h"
#include "BiogeographyWorkload.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tessaly;
using tessaly::bench::TheWorkload;
using tessaly::bench::Workload;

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
  // Per draw over the CPU time of the whole runs, so a loaded machine does not inflate it
  // (shown in seconds: 4.2n is 4.2 ns).
  state.counters["per_draw"] =
      benchmark::Counter(static_cast<double>(stats.draws) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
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

} // namespace
