// The statistics package at scale: a data matrix of ten independents and a dependent read
// from its text (as tessaly-cli reads a file) and the block-entry fit of the dependent on all
// ten, by the correlation-matrix method and by the precise fit. BM_FitMethods times both fits
// of 10^5 rows in the same iteration and reports their ratio; BM_LoadAndFit reads and fits
// 10^6 rows (compare with R's read.table and lm: bench/stats-scale.sh).
#include "core/stats/PackageFile.h"
#include "core/stats/StatsSession.h"
#include "core/toolkit/Random.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

// "obs y x1 .. x10", then rows of y = 5 + sum(0.1 i x_i) + noise with x_i in [0, 100), the
// values with three or four decimals as a field recorder writes them.
std::string MakeDataText(int rows) {
  tessaly::Random draws;
  draws.SetState(2024);
  std::string text = "obs y x1 x2 x3 x4 x5 x6 x7 x8 x9 x10\r\n";
  char field[32];
  double x[10];
  for (int r = 0; r < rows; ++r) {
    double y = 5.0;
    for (int i = 0; i < 10; ++i) {
      x[i] = std::floor(draws.NextReal() * 100000.0) / 1000.0;
      y += 0.1 * (i + 1) * x[i];
    }
    y += 3.0 * (draws.NextReal() - 0.5);
    text += "r" + std::to_string(r + 1);
    std::snprintf(field, sizeof field, " %.4f", y);
    text += field;
    for (double v : x) {
      std::snprintf(field, sizeof field, " %.3f", v);
      text += field;
    }
    text += "\r\n";
  }
  return text;
}

void SetUpFit(tessaly::StatsSession& session, bool precise) {
  tessaly::BlockEntrySettings& s = session.blockEntry;
  s.dependent = "y";
  s.blocks = {{"x1", "x2", "x3", "x4", "x5", "x6", "x7", "x8", "x9", "x10"}};
  s.precise = precise;
}

double FitSeconds(tessaly::StatsSession& session, bool precise) {
  SetUpFit(session, precise);
  bool abort = false;
  tessaly::RunControl control(abort);
  tessaly::SilentMessages messages;
  const auto start = std::chrono::steady_clock::now();
  const tessaly::StatsReportResults results = tessaly::RunBlockEntry(session, control, messages);
  const auto end = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(results.lines.size());
  if (!results.completed)
    return -1.0;
  return std::chrono::duration<double>(end - start).count();
}

void BM_FitMethods(benchmark::State& state) {
  const std::string text = MakeDataText(int(state.range(0)));
  tessaly::StatsSession session;
  if (!tessaly::ReadPackageText(session.package, text)) {
    state.SkipWithError("data not read");
    return;
  }
  double defaultSeconds = 0.0, preciseSeconds = 0.0;
  for (auto _ : state) {
    const double d = FitSeconds(session, false);
    const double p = FitSeconds(session, true);
    if (d < 0 || p < 0) {
      state.SkipWithError("fit failed");
      return;
    }
    defaultSeconds += d;
    preciseSeconds += p;
  }
  const double n = double(state.iterations());
  state.counters["default_ms"] = 1000.0 * defaultSeconds / n;
  state.counters["precise_ms"] = 1000.0 * preciseSeconds / n;
  state.counters["precise/default"] = preciseSeconds / defaultSeconds;
}
BENCHMARK(BM_FitMethods)->Arg(100000)->ArgName("rows")->Unit(benchmark::kMillisecond);

void BM_LoadAndFit(benchmark::State& state) {
  const std::string text = MakeDataText(int(state.range(0)));
  const bool precise = state.range(1) != 0;
  for (auto _ : state) {
    tessaly::StatsSession session;
    if (!tessaly::ReadPackageText(session.package, text) || FitSeconds(session, precise) < 0) {
      state.SkipWithError("not fitted");
      return;
    }
  }
  state.counters["MB_text"] = double(text.size()) / 1e6;
}
BENCHMARK(BM_LoadAndFit)
    ->ArgsProduct({{1000000}, {0, 1}})
    ->ArgNames({"rows", "precise"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace
