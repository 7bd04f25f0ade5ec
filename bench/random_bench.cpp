// The generator's cost per draw: every simulation's speed is measured against it.
#include "core/toolkit/NumberText.h"
#include "core/toolkit/Random.h"

#include <benchmark/benchmark.h>

// Starting from a fixed state makes each run draw the same sequence, so timings of two builds
// compare the same work.
static void BM_NextInt(benchmark::State& state) {
  tessaly::Random g;
  g.SetState(12345);
  std::int32_t sum = 0;
  for (auto _ : state) {
    sum += g.NextInt(4000);
    // Makes the sum count as used; otherwise the compiler could drop the draws and time an empty
    // loop.
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NextInt);

static void BM_NextReal(benchmark::State& state) {
  tessaly::Random g;
  g.SetState(12345);
  double sum = 0;
  for (auto _ : state) {
    sum += g.NextReal();
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NextReal);

// The process-wide generator, as the engines reach it.
static void BM_GlobalNextInt(benchmark::State& state) {
  // Sets the state of the shared generator, which stays changed afterwards. Rng() is called again
  // for each draw, so the difference from BM_NextInt is the cost of reaching the generator.
  tessaly::Rng().SetState(12345);
  std::int32_t sum = 0;
  for (auto _ : state) {
    sum += tessaly::Rng().NextInt(4000);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_GlobalNextInt);

static void BM_FormatF(benchmark::State& state) {
  double v = 0.1234567;
  for (auto _ : state) {
    auto text = tessaly::FormatF(v);
    benchmark::DoNotOptimize(text);
    // Each pass formats another value: 0.1234567, then 1.1234577, and so on.
    v += 1.000001;
  }
}
BENCHMARK(BM_FormatF);
