// One block-entry fit as the density analysis runs thousands of them: the series written into
// the package's data grid as texts, the dependent and a block of two independents named,
// SetUpForLag, DoRegression, LastFit read. With the report recorded (as the output window
// gets it) and without (the density analysis's refits, which nobody reads).
#include "core/stats/BlockEntry.h"
#include "core/toolkit/NumberText.h"
#include "core/toolkit/Random.h"

#include <benchmark/benchmark.h>

namespace {

// Rows of y, x1 = N(t), x2 = N(t-1) as the density analysis writes them.
std::vector<std::vector<std::string>> MakeSeries(int rows) {
  tessaly::Random data;
  data.SetState(77);
  std::vector<std::vector<std::string>> texts;
  for (int r = 0; r < rows; ++r) {
    const double x1 = 10 + 5 * data.NextReal();
    const double x2 = 8 + 4 * data.NextReal();
    const double y = 0.5 - 0.03 * x1 + 0.02 * x2 + 0.1 * data.NextReal();
    texts.push_back(
        {tessaly::FormatGeneral(y), tessaly::FormatGeneral(x1), tessaly::FormatGeneral(x2)});
  }
  return texts;
}

void BM_DoRegression(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const bool record = state.range(1) != 0;
  const auto series = MakeSeries(rows);
  tessaly::StatsPackage package;
  package.Output.SetRecording(record);
  tessaly::BlockEntryProcedure procedure;
  tessaly::SilentMessages messages;
  for (auto _ : state) {
    // Fill the grid as each fit does.
    package.DataGrid.Resize(4, rows + 1);
    package.DataGrid.SetRow(0, {"", "y", "N(t)", "N(t-1)"});
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < 3; ++c)
        package.DataGrid.At(c + 1, r + 1) = series[std::size_t(r)][std::size_t(c)];
    package.GridVariableCount = 3;
    package.GridCaseCount = rows;
    procedure.DepVar = "y";
    procedure.BlockList = {"N(t)", "N(t-1)"};
    procedure.SetUpForLag(package);
    if (!tessaly::DoRegression(package, procedure, messages))
      state.SkipWithError("fit failed");
    benchmark::DoNotOptimize(package.LastFit.coefficients[0]);
  }
  state.counters["fits/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DoRegression)
    ->ArgsProduct({{20, 50}, {1, 0}})
    ->ArgNames({"rows", "report"})
    ->Unit(benchmark::kMicrosecond);

} // namespace
