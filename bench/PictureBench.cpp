// The regression's pictures (two scatter charts and three null distributions) of 10^5 and
// 3·10^6 data rows, encoded as PNG, beside their yardstick: the run of ten shuffles on the same
// rows. A scatter of more points than pixels is drawn by density, so the pictures cost about
// the pixels, whatever the rows.
#include "core/regression/RegressionRun.h"
#include "core/toolkit/NumberText.h"
#include "render/PictureRenderer.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <map>

namespace {

// One workspace and one completed run per row count, made once (3·10^6 rows take a while).
const tessaly::RegressionResults& ResultsOf(int rows, tessaly::Workspace*& workspace) {
  static std::map<int, std::pair<tessaly::Workspace, tessaly::RegressionResults>> made;
  auto [it, fresh] = made.try_emplace(rows);
  tessaly::Workspace& ws = it->second.first;
  workspace = &ws;
  if (fresh) {
    ws.MainGrid = tessaly::StringGrid(3, rows + 1);
    ws.MainGrid.SetRow(0, {"row", "x", "y"});
    tessaly::Random data;
    data.SetState(2024);
    for (int r = 1; r <= rows; ++r) {
      const double x = 100 * data.NextReal();
      const double y = 2 * x + 30 * data.NextReal();
      ws.MainGrid.SetRow(
          r, {"r" + std::to_string(r), tessaly::FormatGeneral(x), tessaly::FormatGeneral(y)});
    }
    tessaly::RegressionSession session(ws);
    session.settings = tessaly::ColumnSettings(ws.MainGrid, 0, 1, "12345");
    session.settings.iterationsText = "10";
    tessaly::RunControl control(ws.AbortRequested);
    tessaly::SilentMessages messages;
    tessaly::Run(session, control, messages, it->second.second);
  }
  return it->second.second;
}

// The yardstick: the run of ten shuffles the pictures show.
void BM_RegressionRunTenShuffles(benchmark::State& state) {
  tessaly::Workspace* ws = nullptr;
  ResultsOf(static_cast<int>(state.range(0)), ws);
  tessaly::RegressionSession session(*ws);
  session.settings = tessaly::ColumnSettings(ws->MainGrid, 0, 1, "12345");
  session.settings.iterationsText = "10";
  for (auto _ : state) {
    tessaly::RegressionResults results;
    tessaly::RunControl control(ws->AbortRequested);
    tessaly::SilentMessages messages;
    if (tessaly::Run(session, control, messages, results) != tessaly::RegressionOutcome::Completed)
      state.SkipWithError("run did not complete");
    benchmark::DoNotOptimize(results.slope.summary.mean);
  }
}
BENCHMARK(BM_RegressionRunTenShuffles)
    ->Arg(100000)
    ->Arg(3000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// What `tessaly-cli regression --png` adds to the run: the five pictures painted and encoded.
void BM_RegressionPictures(benchmark::State& state) {
  tessaly::Workspace* ws = nullptr;
  const tessaly::RegressionResults& results = ResultsOf(static_cast<int>(state.range(0)), ws);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const tessaly::render::EncodedPictures encoded =
        tessaly::render::BuiltInPictureRenderer().regression(results);
    if (encoded.pictures.size() != 5)
      state.SkipWithError("pictures missing");
    for (const auto& picture : encoded.pictures)
      bytes += picture.bytes.size();
  }
  state.counters["PNG bytes"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RegressionPictures)
    ->Arg(100000)
    ->Arg(3000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

// Painting text needs an application; the offscreen platform needs no display.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
