#pragma once
// The bare generator, the yardstick of every per-draw figure: the draws a uniform cell
// attempt takes (x then y, on a 200 x 300 map), and reals. Included by one
// benchmark file per executable, which registers them.
#include "core/toolkit/Random.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace tessaly::bench {

inline void BM_BareGeneratorInt(benchmark::State& state) {
  Random random;
  random.SetState(1);
  std::int64_t sum = 0;
  for (auto _ : state) {
    sum += random.NextInt(200);
    sum += random.NextInt(300);
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_BareGeneratorInt);

inline void BM_BareGeneratorReal(benchmark::State& state) {
  Random random;
  random.SetState(1);
  double sum = 0;
  for (auto _ : state)
    sum += random.NextReal();
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareGeneratorReal);

} // namespace tessaly::bench
