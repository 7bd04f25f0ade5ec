// The regression randomization test at its largest usual size: 1000 data rows, 50000
// shuffles. Each shuffle costs n draws, n swaps and one least-squares pass.
#include "core/regression/RegressionRun.h"
#include "core/toolkit/NumberText.h"

#include <benchmark/benchmark.h>

namespace {

// Row 0 holds the headers, so the grid takes rows + 1 rows and the data start at row 1. The fixed
// generator seed gives every call with the same row count the same table. Species rise linearly
// with area under uniform noise: an area of 500 gives 5 + 20 = 25 plus up to 20 more.
tessaly::Workspace MakeWorkspace(int rows) {
  tessaly::Workspace ws;
  ws.MainGrid = tessaly::StringGrid(3, rows + 1);
  ws.MainGrid.SetRow(0, {"plot", "area", "species"});
  tessaly::Random data;
  data.SetState(2024);
  for (int r = 1; r <= rows; ++r) {
    const double area = 1 + 999 * data.NextReal();
    const double species = 5 + 0.04 * area + 20 * data.NextReal();
    ws.MainGrid.SetRow(r, {"p" + std::to_string(r), tessaly::FormatGeneral(area),
                           tessaly::FormatGeneral(species)});
  }
  return ws;
}

void BM_RegressionRun(benchmark::State& state) {
  tessaly::Workspace ws = MakeWorkspace(static_cast<int>(state.range(0)));
  tessaly::RegressionSession session(ws);
  session.settings = tessaly::ColumnSettings(ws.MainGrid, 0, 1, "12345");
  // Set after the assignment above, which replaces the whole settings object and would overwrite
  // an earlier count.
  session.settings.iterationsText = std::to_string(state.range(1));
  for (auto _ : state) {
    tessaly::RegressionResults results;
    tessaly::RunControl control(ws.AbortRequested);
    tessaly::SilentMessages messages;
    if (tessaly::Run(session, control, messages, results) != tessaly::RegressionOutcome::Completed)
      state.SkipWithError("run did not complete");
    benchmark::DoNotOptimize(results.slope.summary.mean);
  }
  // Total shuffles over all passes, divided by the measured CPU time: 3 passes of 50000 count as
  // 150000.
  state.counters["shuffles/s"] = benchmark::Counter(
      static_cast<double>(state.iterations() * state.range(1)), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RegressionRun)
    ->Args({1000, 50000})
    ->Args({100, 10000})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// One shuffle and refit of 1000 pairs: the inner loop alone.
void BM_RegressionShuffleAndFit(benchmark::State& state) {
  tessaly::Workspace ws = MakeWorkspace(1000);
  std::vector<double> x, y, sortedX;
  tessaly::InitMatrices(ws.MainGrid, 1, 2, x, y, sortedX);
  tessaly::Random rng;
  rng.SetState(7);
  double slope = 0, intercept = 0, r = 0;
  for (auto _ : state) {
    // y is not restored between passes, so each shuffle starts from the order the last one left; x
    // stays put, which is what re-pairs the values.
    tessaly::RandomizeLists(y, rng);
    tessaly::Do_Regression(x, y, 1000, slope, intercept, r);
    benchmark::DoNotOptimize(slope);
  }
}
BENCHMARK(BM_RegressionShuffleAndFit)->Unit(benchmark::kMicrosecond);

} // namespace
