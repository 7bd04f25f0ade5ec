// How soon a run sees Abort, and what watching for it costs. A run services its run control
// once per simulation and every few thousand cell draws inside one; the desktop's control then
// reads the clock and, at most every few milliseconds, lets pending events through (the Abort
// button's click among them). The longest gap between two services is therefore the longest a
// click can wait beyond that interval (target: well under 100 ms on the biogeography workload
// with each dispersal algorithm), and services per second times one clock read is what the
// watching costs between event passes (target: under 2% of the run).
#include "core/rangesim/BiogeographySession.h"
#include "core/rangesim/BiogeographySettings.h"
#include "core/toolkit/RunControl.h"
#include "core/workspace/Workspace.h"

#include "BiogeographyWorkload.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

using namespace tessaly;
using Clock = std::chrono::steady_clock;

// A run control that times the gaps between services instead of serving a window.
class GapTimingControl : public RunControl {
public:
  using RunControl::RunControl;
  Clock::duration longestGap{};
  long long services = 0;

protected:
  void Service() override {
    const Clock::time_point now = Clock::now();
    if (services > 0)
      longestGap = std::max(longestGap, now - last_);
    last_ = now;
    ++services;
  }

private:
  Clock::time_point last_{};
};

void BM_AbortLatency(benchmark::State& state, Dispersal dispersal) {
  const bench::Workload& w = bench::TheWorkload();
  SilentMessages messages;
  Workspace ws;
  BiogeographySession session(ws);
  LoadInput(session, w.folder / "areamap.txt", w.folder / "species", messages);
  BiogeographySettings settings;
  settings.DispersalAlgorithm = dispersal;
  settings.Seeding = Proportional;
  settings.Colonization = Proportional;
  settings.IterationsText = "200";
  settings.ReplicationsText = "30";
  settings.RandomSeedText = "2001";
  session.settings = settings;
  session.outputFolder = w.folder;
  Clock::duration longest{};
  long long services = 0;
  double seconds = 0;
  for (auto _ : state) {
    BiogeographyResults results;
    GapTimingControl control(ws.AbortRequested);
    const Clock::time_point start = Clock::now();
    if (Run(session, control, messages, results) != BiogeographyOutcome::ShowResults)
      state.SkipWithError("run stopped");
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
    longest = std::max(longest, control.longestGap);
    services += control.services;
  }
  state.counters["longest_gap_ms"] = std::chrono::duration<double, std::milli>(longest).count();
  state.counters["services_per_s"] = static_cast<double>(services) / seconds;
}
BENCHMARK_CAPTURE(BM_AbortLatency, PropaguleRain, Dispersal::PropaguleRain)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_AbortLatency, Contiguous, Dispersal::Contiguous)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_AbortLatency, SteppingStone, Dispersal::SteppingStone)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
