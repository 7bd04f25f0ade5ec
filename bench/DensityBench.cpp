// The density-dependence run as ecologists load it: thousands of simulated series of a
// short abundance column, each refitted through the statistics package (two regressions per
// iteration with the one-lag alternative), beside the bare generator its draws come from.
#include "BareGenerator.h"

#include "core/density/DensityRun.h"
#include "core/density/GeneralText.h"
#include "core/toolkit/NumberText.h"
#include "core/toolkit/Random.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A regulated population of 50 time steps around 120 individuals.
tessaly::StringGrid Series(int rows) {
  tessaly::Random noise;
  noise.SetState(31);
  tessaly::StringGrid grid(2, rows + 1);
  grid.SetCell(1, 0, "pairs");
  double x = std::log(60.0);
  for (int r = 1; r <= rows; ++r) {
    grid.SetCell(0, r, "y" + std::to_string(r));
    grid.SetCell(1, r, std::to_string(int(std::lround(std::exp(x)))));
    x += 0.4 * (1 - std::exp(x) / 120) + 0.3 * (noise.NextReal() - 0.5);
  }
  return grid;
}

void BM_DensityRun(benchmark::State& state) {
  tessaly::Workspace ws;
  ws.MainGrid = Series(50);
  tessaly::DensitySession session(ws);
  session.settings.iterationsText = std::to_string(state.range(2));
  session.settings.nullModel = tessaly::DensityNullModel(static_cast<int>(state.range(0)));
  session.settings.alternativeModel =
      tessaly::DensityAlternativeModel(static_cast<int>(state.range(1)));
  session.settings.randomSeedText = "12345";
  tessaly::SilentMessages messages;
  for (auto _ : state) {
    tessaly::DensityResults results;
    tessaly::RunControl control(ws.AbortRequested);
    if (tessaly::Run(session, control, messages, results) != tessaly::DensityOutcome::Completed)
      state.SkipWithError("run failed");
    benchmark::DoNotOptimize(results.summary.data());
  }
}
BENCHMARK(BM_DensityRun)
    ->Args({0, 2, 5000})
    ->Args({2, 2, 5000})
    ->Args({2, 1, 5000})
    ->ArgNames({"null", "alternative", "iterations"})
    ->Unit(benchmark::kMillisecond);

// The grid texts: the fast general format against the C library's.
void BM_GeneralText(benchmark::State& state) {
  const bool fast = state.range(0) != 0;
  tessaly::Random rng;
  rng.SetState(5);
  std::vector<double> values(1024);
  for (double& v : values)
    v = std::log(1 + 500 * rng.NextReal()) - 2.5;
  std::string cell;
  for (auto _ : state)
    for (double v : values) {
      if (fast)
        tessaly::AssignGeneralText(cell, v);
      else
        cell = tessaly::FormatGeneral(v);
      benchmark::DoNotOptimize(cell.data());
    }
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_GeneralText)->Arg(1)->Arg(0)->ArgName("fast");

// The fits' 15-digit rounding of a value: worked out without the text, against writing the
// text and reading it back as the statistics package did.
void BM_FifteenDigitRounding(benchmark::State& state) {
  const bool numeric = state.range(0) != 0;
  tessaly::Random rng;
  rng.SetState(5);
  std::vector<double> values(1024);
  for (double& v : values)
    v = std::log(1 + 500 * rng.NextReal()) - 2.5;
  std::string cell;
  for (auto _ : state)
    for (double v : values) {
      double rounded = 0;
      if (numeric) {
        rounded = tessaly::RoundToGeneralDigits(v);
      } else {
        tessaly::AssignGeneralText(cell, v);
        tessaly::TextToReal(cell, rounded);
      }
      benchmark::DoNotOptimize(rounded);
    }
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_FifteenDigitRounding)->Arg(1)->Arg(0)->ArgName("numeric");

} // namespace
