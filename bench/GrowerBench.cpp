// The growers alone, per random number they consume, against the bare generator: one layer
// after another of the biogeography benchmark's ranges (an 80 x 50 map of varied area
// values, 120 species of 1 to about 400 cells) grown by each dispersal algorithm, without
// the files, checks and reports around a run.
#include "BareGenerator.h"

#include "core/rangesim/RangeGrowth.h"
#include "core/rangesim/RangeModel.h"
#include "core/toolkit/Messages.h"
#include "core/toolkit/Random.h"
#include "core/toolkit/RunControl.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

using namespace tessaly;

constexpr int kCols = 80;
constexpr int kRows = 50;
constexpr int kSpecies = 120;

void BM_Grow(benchmark::State& state, int dispersal, int rule, int pattern) {
  Random setup;
  setup.SetState(20261215);
  Random generator;
  generator.SetState(2001);
  RangeModel model(generator);
  model.Resize(kCols, kRows);
  for (int x = 0; x < kCols; ++x)
    for (int y = 0; y < kRows; ++y) {
      const double value = 1 + (x + 2 * y + setup.NextInt(40)) % 100;
      model.SeedingMap(x, y) = value;
      model.ColonizationMap(x, y) = value;
    }
  SilentMessages messages;
  bool abort = false;
  model.PrepareSeeding(rule, messages, abort);
  model.PrepareColonization(rule, messages, abort);
  model.WeightedColonization = rule != Equiprobable;
  std::vector<std::int32_t> sizes;
  for (int s = 0; s < kSpecies; ++s) {
    const double u = setup.NextReal();
    sizes.push_back(1 + static_cast<int>(400 * u * u * u));
  }
  GrowthRules rules;
  rules.seeding = rule;
  rules.colonization = rule;
  rules.contiguousPattern = pattern;
  GrowthCounters counters;
  RunControl control(abort);
  const std::uint64_t before = model.Draws();
  for (auto _ : state) {
    model.ClearLayer();
    switch (dispersal) {
    case 0:
      GrowPropaguleRain(model, sizes, rules, control);
      break;
    case 1:
      GrowContiguous(model, sizes, rules, control, counters);
      break;
    default:
      GrowSteppingStone(model, sizes, rules, control);
      break;
    }
  }
  // Per draw over CPU time (shown in seconds: 4.2n is 4.2 ns).
  state.counters["per_draw"] =
      benchmark::Counter(static_cast<double>(model.Draws() - before),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_Grow, PropaguleRain, 0, Equiprobable, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Grow, PropaguleRainProportional, 0, Proportional, 0)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Grow, ContiguousQueen, 1, Equiprobable, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Grow, SteppingStone, 2, Equiprobable, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Grow, SteppingStoneProportional, 2, Proportional, 0)
    ->Unit(benchmark::kMicrosecond);

} // namespace
