// The growers alone, per random number they consume, against the bare generator: one layer
// after another grown by each dispersal algorithm, without the files, checks and reports
// around a run. Two maps: the biogeography benchmark's (80 x 50 of varied area values, 120
// species of 1 to about 400 cells) and the largest map accepted (301 x 801, 50 species of 5
// to 500 cells, as a realistic study has them). Contiguous growth is timed with each way of
// searching its candidates: one attempt at a time, in portable blocks, in AVX2 blocks.
#include "BareGenerator.h"

#include "core/rangesim/CandidateSearch.h"
#include "core/rangesim/RangeGrowth.h"
#include "core/rangesim/RangeModel.h"
#include "core/toolkit/Messages.h"
#include "core/toolkit/Random.h"
#include "core/toolkit/RunControl.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using namespace tessaly;

struct Map {
  int cols, rows;
  bool large;
};
constexpr Map kSmall{80, 50, false};
constexpr Map kLarge{301, 801, true};

void BM_Grow(benchmark::State& state, Map map, int dispersal, int rule, int pattern,
             CandidateSearch search) {
  if (search == CandidateSearch::Avx2 && !Avx2Available()) {
    state.SkipWithError("no AVX2 on this processor");
    return;
  }
  Random setup;
  setup.SetState(20261215);
  Random generator;
  generator.SetState(2001);
  RangeModel model(generator);
  model.SetCandidateSearch(search);
  model.Resize(map.cols, map.rows);
  // As the runs do on a large map: each layer is cleared by the cells it was given.
  model.TrackLayerCells(map.large);
  for (int x = 0; x < map.cols; ++x)
    for (int y = 0; y < map.rows; ++y) {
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
  for (int s = 0; s < (map.large ? 50 : 120); ++s) {
    const double u = setup.NextReal();
    sizes.push_back(map.large ? static_cast<int>(std::lround(5 * std::pow(100.0, u)))
                              : 1 + static_cast<int>(400 * u * u * u));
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
  state.counters["draws"] = static_cast<double>(model.Draws() - before) /
                            static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
  // Per draw over CPU time (shown in seconds: 4.2n is 4.2 ns).
  state.counters["per_draw"] =
      benchmark::Counter(static_cast<double>(model.Draws() - before),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

constexpr CandidateSearch kSerial = CandidateSearch::Serial;
constexpr CandidateSearch kBlocks = CandidateSearch::Blocks;
constexpr CandidateSearch kAvx2 = CandidateSearch::Avx2;
constexpr CandidateSearch kBest = CandidateSearch::Best;

BENCHMARK_CAPTURE(BM_Grow, PropaguleRain, kSmall, 0, Equiprobable, 0, kBest)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Grow, PropaguleRainProportional, kSmall, 0, Proportional, 0, kBest)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Grow, ContiguousQueenSerial, kSmall, 1, Equiprobable, 1, kSerial)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Grow, ContiguousQueenBlocks, kSmall, 1, Equiprobable, 1, kBlocks)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Grow, ContiguousQueenAvx2, kSmall, 1, Equiprobable, 1, kAvx2)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Grow, ContiguousQueenProportional, kSmall, 1, Proportional, 1, kBest)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Grow, SteppingStone, kSmall, 2, Equiprobable, 0, kBest)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Grow, SteppingStoneProportional, kSmall, 2, Proportional, 0, kBest)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_CAPTURE(BM_Grow, Large_PropaguleRain, kLarge, 0, Equiprobable, 0, kBest)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Grow, Large_PropaguleRainProportional, kLarge, 0, Proportional, 0, kBest)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Grow, Large_ContiguousQueenSerial, kLarge, 1, Equiprobable, 1, kSerial)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Grow, Large_ContiguousQueenBlocks, kLarge, 1, Equiprobable, 1, kBlocks)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Grow, Large_ContiguousQueenAvx2, kLarge, 1, Equiprobable, 1, kAvx2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Grow, Large_ContiguousRookAvx2, kLarge, 1, Equiprobable, 0, kAvx2)
    ->Unit(benchmark::kMillisecond);

} // namespace
