#include "core/spatial/SpatialRun.h"

#include "SpatialTestSupport.h"
#include "core/rangesim/MapText.h"
#include "core/rangesim/RangeSimTestSupport.h"
#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/NumberText.h"
#include "core/toolkit/ReportBlocks.h"
#include "core/toolkit/SecondThread.h"
#include "support/AbortingControls.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tessaly;
using tessaly::test::kSpatialExample;
using tessaly::test::MapText;
using tessaly::test::ScratchFolder;
using tessaly::test::SpatialAnalysis;
using tessaly::testsupport::AbortAtService;

namespace {

const std::filesystem::path kMap = kSpatialExample / "areamap.txt";
const std::filesystem::path kClumped = kSpatialExample / "ranges/Clumped.txt";
const std::string kRule(46, '_');

std::vector<std::string> Lines(const std::string& bytes) { return SplitLines(bytes); }

std::function<void(SpatialSettings&)> Choose(SpatialStatistic statistic,
                                             Dispersal dispersal = Dispersal::PropaguleRain,
                                             const char* iterations = "25",
                                             const char* seed = "77") {
  return [=](SpatialSettings& s) {
    s.Statistic = statistic;
    s.DispersalAlgorithm = dispersal;
    s.IterationsText = iterations;
    s.RandomSeedText = seed;
  };
}

} // namespace

TEST(SpatialRun, ReportLinesStandWhereTheStatisticPutsThem) {
  struct Case {
    SpatialStatistic statistic;
    const char* line5;
    const char* block; // the heading of the second block, or null
    const char* caption;
  };
  const Case cases[] = {
      {NearestNeighbor, "Spatial statistic = nearest neighbor.", "VARIANCE", "Spatial statistic"},
      {NearestEdge, "Spatial statistic = nearest edge", "VARIANCE", "Spatial statistic"},
      {DistinctClumps, "Deviation statistic = distinct clumps; Clumping pattern = 8 cells ",
       "CLUMP NUMBER", "Clump size"},
      {SumOfVariances, "Spatial statistic = sum of variances", nullptr, "Spatial statistic"},
      {FreeEdges, "Spatial statistic = number of free edges", nullptr, "Spatial statistic"},
      {FractalDimension, "Spatial statistic = fractal dimension; Clumping pattern = 8 cells ",
       nullptr, "Spatial statistic"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statistic);
    SpatialAnalysis a(kMap, kClumped, Choose(c.statistic));
    const auto lines = Lines(a.Run());
    ASSERT_EQ(a.outcome, SpatialOutcome::ShowResults);
    ASSERT_GT(lines.size(), 80u);
    EXPECT_EQ(lines[0], "Area file = " + FullPath(kMap.string()));
    EXPECT_EQ(lines[1], "Data file = " + FullPath(kClumped.string()));
    EXPECT_EQ(lines[2], "Rows = 14; Columns = 19");
    EXPECT_EQ(lines[3], "Iterations = 25");
    EXPECT_EQ(lines[4], "Random seed = 77");
    EXPECT_EQ(lines[5], c.line5);
    EXPECT_EQ(lines[6], "Dispersal = propagule rain.");
    EXPECT_EQ(lines[9], "Seeding = first cell equiprobable.");
    EXPECT_EQ(lines[10], "Colonization = equiprobable.");
    EXPECT_EQ(lines[11], kRule);
    EXPECT_EQ(lines[13], "INDEX");
    EXPECT_EQ(lines[14].rfind("Observed index = ", 0), 0u);
    EXPECT_EQ(lines[20].rfind("Number of times observed index < simulated indices = ", 0), 0u);
    EXPECT_EQ(lines[23].rfind("Standardized Effect Size = ", 0), 0u);
    EXPECT_EQ(lines[25], "Simulation frequencies:");
    EXPECT_EQ(lines[27], "  ");
    EXPECT_EQ(lines[40], "  ");
    EXPECT_EQ(lines[41], kRule);
    EXPECT_EQ(lines[42], "");
    const std::size_t limits = c.block ? 75 : 43;
    EXPECT_EQ(lines[limits], "SPECIES LIMITS:");
    EXPECT_EQ(lines[limits + 2], "Species CellsOccupied ");
    EXPECT_EQ(lines[limits + 3], "species1 21 ");
    if (c.block) {
      EXPECT_EQ(lines[43], kRule);
      EXPECT_EQ(lines[45], c.block);
      EXPECT_EQ(lines[59], "  ");
      EXPECT_EQ(lines[72], "  ");
      EXPECT_EQ(lines[73], kRule);
    }
    if (c.statistic == 2) {
      EXPECT_EQ(lines[46].rfind("Observed avg. clump number = 1.00000", 0), 0u);
      EXPECT_EQ(
          lines[52].rfind("Number of times observed clump number < simulated clump numbers = ", 0),
          0u);
    }
    EXPECT_EQ(a.results.StatisticTabCaption, c.caption);
    EXPECT_EQ(a.results.VarianceTabVisible, c.statistic <= 1);
    EXPECT_EQ(a.results.ClumpNumberTabVisible, c.statistic == 2);
    // The closing sections: the range, the expected matrix and the area map, row by row.
    const auto grid = std::find(lines.begin(), lines.end(), "SPECIES RICHNESS GRID:");
    const auto expected = std::find(lines.begin(), lines.end(), "EXPECTED MATRIX:");
    const auto area = std::find(lines.begin(), lines.end(), "AREA:");
    ASSERT_NE(area, lines.end());
    EXPECT_EQ(expected - grid, 15 + 4);
    EXPECT_EQ(area - expected, 15 + 6);
    EXPECT_EQ(lines.end() - area, 15 + 2);
    EXPECT_EQ(*(area - 4), kRule);
    EXPECT_EQ(*(area - 2), kRule);
  }
}

TEST(SpatialRun, AFixedSeedRepeatsEveryFigureUnderEveryDispersal) {
  for (int dispersal = 0; dispersal < 3; ++dispersal)
    for (int rule = 0; rule < 3; ++rule) {
      SCOPED_TRACE(dispersal * 10 + rule);
      auto choose = [&](SpatialSettings& s) {
        Choose(dispersal == 1 ? DistinctClumps : NearestNeighbor, static_cast<Dispersal>(dispersal),
               "30", "2024")(s);
        s.Seeding = static_cast<PlacementRule>(rule);
        s.Colonization = static_cast<PlacementRule>(rule);
        s.Contiguous = ContiguousPattern::Queen;
        s.SteppingStone = SteppingStoneEdges::Paratrooper;
      };
      SpatialAnalysis first(kMap, kClumped, choose);
      SpatialAnalysis second(kMap, kClumped, choose);
      const std::string report = first.Run();
      ASSERT_EQ(first.outcome, SpatialOutcome::ShowResults);
      EXPECT_EQ(second.Run(), report);
      EXPECT_EQ(second.stats.draws, first.stats.draws);
      EXPECT_GT(first.stats.draws, 0u);
    }
}

TEST(SpatialRun, RangeOfOneCellGrowsOnlyItsSeedAndEachLayerIsSaved) {
  ScratchFolder folder;
  std::vector<std::string> rows(15, std::string(39, ' '));
  for (auto& row : rows)
    for (std::size_t i = 0; i < row.size(); i += 2)
      row[i] = '0';
  rows[7][20] = '1';
  const auto range = folder.Write("one.txt", MapText(rows));
  SpatialAnalysis a(kMap, range, [](SpatialSettings& s) {
    Choose(NearestNeighbor, Dispersal::SteppingStone, "3")(s);
    s.SaveMatrices = true;
  });
  a.Run(folder.Path());
  ASSERT_EQ(a.outcome, SpatialOutcome::ShowResults);
  // A single cell has no neighbour: every index is the no-neighbour distance.
  EXPECT_EQ(a.results.IndexValues, std::vector<double>(3, 10000.0));
  for (int i = 0; i < 3; ++i) {
    StringGrid saved;
    std::string bytes;
    ASSERT_EQ(ReadFileBytes(folder.Path() / ("Sim" + std::to_string(i) + ".txt"), bytes),
              FileReadStatus::Ok);
    ReadGridText(bytes, saved);
    int ones = 0;
    for (int x = 0; x < saved.ColCount(); ++x)
      for (int y = 0; y < saved.RowCount(); ++y)
        ones += saved.Cell(x, y) == "1";
    EXPECT_EQ(ones, 1);
  }
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "Sim3.txt"));
}

TEST(SpatialRun, ChecksRefuseTheRunWithTheirMessages) {
  struct Case {
    const char* name;
    std::function<void(SpatialAnalysis&)> change;
    const char* message;
    bool abortSet;
  };
  const Case cases[] = {
      {"no iterations", [](SpatialAnalysis& a) { a.session.settings.IterationsText = "0"; },
       "Iterations must be > 0.", true},
      {"too many iterations",
       [](SpatialAnalysis& a) { a.session.settings.IterationsText = "50001"; },
       "Iterations must be < 50000.", true},
      {"map below the cell limit", [](SpatialAnalysis& a) { a.ws.MainGrid.Resize(3, 1); },
       "4 < Cell limit < 241101, e.g. 301x801.", false},
      {"empty range",
       [](SpatialAnalysis& a) {
         a.session.ClearRange();
         a.session.UpdateCount();
       },
       "Error: Species richness <= 0", true},
      {"range cell above the species count",
       [](SpatialAnalysis& a) { a.session.SpeciesRichnessGrid.SetCell(8, 6, "2"); },
       "Error: Species Richness cell [8,6] > Species count", true},
      {"species limits against the range",
       [](SpatialAnalysis& a) { a.session.SpeciesRangeInfoGrid.SetCell(1, 1, "20"); },
       "Error: Species limits20 <> 21 Species richness", true},
      {"range on cells without area",
       [&](SpatialAnalysis& a) {
         a.session.SpeciesRichnessGrid.SetCell(0, 0, "1");
         a.session.SpeciesRichnessGrid.SetCell(0, 1, "1");
         a.session.SpeciesRichnessGrid.SetCell(8, 6, "0");
         a.session.SpeciesRichnessGrid.SetCell(7, 6, "0");
       },
       "Error: cell[0,1] ; Area <= 0; Range >= 1", true},
      {"Poisson text that is no number",
       [](SpatialAnalysis& a) {
         a.session.settings.DispersalAlgorithm = Dispersal::SteppingStone;
         a.session.settings.PoissonText = "one";
       },
       "'one' is not a valid floating point value", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpatialAnalysis a(kMap, kClumped, Choose(NearestNeighbor));
    c.change(a);
    a.Run();
    EXPECT_EQ(a.outcome, SpatialOutcome::NotStarted);
    EXPECT_EQ(a.messages.texts, std::vector<std::string>{c.message});
    EXPECT_EQ(a.ws.AbortRequested, c.abortSet);
    EXPECT_TRUE(a.results.SummaryLines.empty());
  }
  // The area check lists every offending cell.
  SpatialAnalysis a(kMap, kClumped, Choose(NearestNeighbor));
  cases[6].change(a);
  a.Run();
  EXPECT_EQ(a.session.DebugLines,
            (std::vector<std::string>{"Error: cell[0,0]", "Error: cell[0,1]"}));
}

TEST(SpatialRun, MapSizesAtTheCellLimitsRun) {
  ScratchFolder folder;
  const auto small = folder.Write("small.txt", MapText({"1 2", "3 4"}));
  const auto range = folder.Write("range.txt", MapText({"1 0", "1 1"}));
  SpatialAnalysis a(small, range, Choose(FreeEdges, Dispersal::Contiguous, "5"));
  a.Run();
  EXPECT_EQ(a.outcome, SpatialOutcome::ShowResults);
  EXPECT_EQ(a.results.IndexValues, std::vector<double>(5, 8.0));
  EXPECT_TRUE(a.messages.texts.empty());
}

TEST(SpatialRun, GrowthThatCannotSucceedRunsUntilAbortAndKeepsTheLastResults) {
  ScratchFolder folder;
  // Habitat on the diagonal only: no second cell can touch the seed under the rook's move.
  const auto diagonal = folder.Write("diagonal.txt", MapText({"1 0 0", "0 1 0", "0 0 1"}));
  const auto pair = folder.Write("pair.txt", MapText({"1 0 0", "0 1 0", "0 0 0"}));
  struct Case {
    const char* name;
    std::function<void(SpatialSettings&)> choose;
  };
  const Case cases[] = {
      {"contiguous rook on a diagonal", Choose(NearestNeighbor, Dispersal::Contiguous, "5")},
      {"stepping stone that never moves",
       [](SpatialSettings& s) {
         Choose(NearestNeighbor, Dispersal::SteppingStone, "5")(s);
         s.PoissonText = "0";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpatialAnalysis a(diagonal, pair, c.choose);
    a.results.SummaryLines = {"previous report"};
    AbortAtService control(a.ws.AbortRequested, 50);
    a.Run(control);
    EXPECT_EQ(a.outcome, SpatialOutcome::Aborted);
    EXPECT_GE(control.closed, 1);
    EXPECT_EQ(a.results.SummaryLines, std::vector<std::string>{"previous report"});
  }
}

TEST(SpatialRun, ExpectedMatrixIsTheMeanOfTheSimulatedRanges) {
  SpatialAnalysis a(kMap, kClumped, Choose(SumOfVariances, Dispersal::PropaguleRain, "40"));
  a.Run();
  ASSERT_EQ(a.outcome, SpatialOutcome::ShowResults);
  // Every simulated range has 21 cells, so the expected matrix sums to 21.
  double total = 0;
  for (int x = 0; x < 20; ++x)
    for (int y = 0; y < 15; ++y) {
      double v = 0;
      ASSERT_TRUE(TextToReal(a.results.ExpectedGrid.Cell(x, y), v));
      total += v;
      if (a.ws.MainGrid.Cell(x, y) == "0") {
        EXPECT_EQ(v, 0);
      }
    }
  EXPECT_NEAR(total, 21.0, 1e-3);
  // The batch summary row carries the index figures.
  EXPECT_EQ(a.ws.BatchGrid.Cell(1, 1), a.results.Index.sesText);
}

// Both forms of batch: range files on the one area map, and area maps with the one range. The
// report names the map and the range each file gave, a file that fails names itself in its
// message, and every file is analysed on the dialog's input as it was: the session's map,
// range and table are the same after the batch, so the failing file poisons nothing.
TEST(SpatialRun, BatchesOfRangesAndOfMapsAnalyseEachFileOnTheSameInput) {
  // Three maps of the island: as it is; with a cell of the clumped range bare, which the
  // check refuses (and says so); with one more cell of land elsewhere.
  StringGrid island;
  ASSERT_EQ(ReadMapFile(kMap, island), MapReadStatus::Read);
  ScratchFolder maps, alone;
  maps.Write("a.txt", GridToText(island));
  StringGrid bare = island, grown = island;
  bare.SetCell(8, 7, "0");
  grown.SetCell(0, 7, "3.5");
  maps.Write("b.txt", GridToText(bare));
  maps.Write("c.txt", GridToText(grown));
  alone.Write("c.txt", GridToText(grown));
  struct Case {
    SpatialBatchFiles files;
    std::filesystem::path folder;
    std::vector<std::string> names, areaFiles, dataFiles, messages;
  } cases[] = {
      {SpatialBatchFiles::Ranges,
       kSpatialExample / "ranges",
       {"Clumped.txt", "coastal.txt", "Scattered.txt"},
       {kMap.string(), kMap.string(), kMap.string()},
       {(kSpatialExample / "ranges/Clumped.txt").string(),
        (kSpatialExample / "ranges/coastal.txt").string(),
        (kSpatialExample / "ranges/Scattered.txt").string()},
       {}},
      {SpatialBatchFiles::AreaMaps,
       maps.Path(),
       {"a.txt", "c.txt"},
       {(maps.Path() / "a.txt").string(), (maps.Path() / "c.txt").string()},
       {kClumped.string(), kClumped.string()},
       {"b.txt: Error: cell[8,7] ; Area <= 0; Range >= 1"}},
      {SpatialBatchFiles::AreaMaps,
       alone.Path(),
       {"c.txt"},
       {(alone.Path() / "c.txt").string()},
       {kClumped.string()},
       {}},
  };
  std::vector<std::string> rowsOfC;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder.string());
    ScratchFolder out;
    Workspace ws;
    SpatialSession session(ws);
    CollectedMessages messages;
    ASSERT_TRUE(LoadInput(session, kMap, kClumped, messages));
    session.settings.IterationsText = "10";
    session.settings.RandomSeedText = "5";
    session.settings.BatchFiles = c.files;
    session.outputFolder = out.Path();
    const SpatialSession before = session;
    BeginBatchRun(ws, c.folder);
    SpatialResults results;
    RunBatchLoop(ws, messages, [&] {
      RunControl control(ws.AbortRequested);
      tessaly::Run(session, control, messages, results);
      ws.AbortRequested = false; // a refused file does not end this batch
    });
    EXPECT_EQ(messages.texts, c.messages);
    ASSERT_EQ(ws.BatchGrid.RowCount(), static_cast<int>(c.names.size()) + 1);
    for (std::size_t i = 0; i < c.names.size(); ++i) {
      EXPECT_EQ(ws.BatchGrid.Cell(0, static_cast<int>(i) + 1), c.names[i]);
      std::string bytes;
      ASSERT_EQ(ReadFileBytes(out.Path() / ("Summary" + c.names[i]), bytes), FileReadStatus::Ok);
      const auto lines = SplitLines(bytes);
      EXPECT_EQ(lines[0], "Area file = " + FullPath(c.areaFiles[i]));
      EXPECT_EQ(lines[1], "Data file = " + FullPath(c.dataFiles[i]));
    }
    EXPECT_EQ(session.MapGrid, before.MapGrid);
    EXPECT_EQ(session.SpeciesRichnessGrid, before.SpeciesRichnessGrid);
    EXPECT_EQ(session.SpeciesRangeInfoGrid, before.SpeciesRangeInfoGrid);
    EXPECT_EQ(session.RangeFileName, before.RangeFileName);
    EXPECT_EQ(session.AreaFileName, before.AreaFileName);
    if (c.names.back() == "c.txt")
      rowsOfC.push_back(GridToText(ws.BatchGrid).substr(GridToText(ws.BatchGrid).rfind("c.txt")));
  }
  // The map after the refused one gives what it gives alone.
  ASSERT_EQ(rowsOfC.size(), 2u);
  EXPECT_EQ(rowsOfC[0], rowsOfC[1]);
}

namespace {

// A map of 130 x 90 cells, large enough for each statistic to be measured on a second thread
// while the next layer grows, with a range on a lattice ("range.txt") and one of cells
// scattered by a hash ("scattered.txt", a range like those grown at random by the rain).
void WriteMapMeasuredBeside(ScratchFolder& folder) {
  const int cols = 130, rows = 90;
  std::vector<std::string> area, range, scattered;
  for (int y = 0; y < rows; ++y) {
    std::string line, lineRange, lineScattered;
    for (int x = 0; x < cols; ++x) {
      const std::string gap = x ? " " : "";
      line += gap + std::to_string(1 + (x * 5 + y * 11) % 13);
      lineRange += gap + std::string((x * 31 + y * 17) % 97 == 0 ? "1" : "0");
      const auto hash =
          static_cast<std::uint32_t>(std::uint64_t(x * 7919 + y * 104729) * 2654435761u);
      lineScattered += gap + std::string(hash < 4294967296u / 90 ? "1" : "0");
    }
    area.push_back(line);
    range.push_back(lineRange);
    scattered.push_back(lineScattered);
  }
  folder.Write("areamap.txt", MapText(area));
  folder.Write("range.txt", MapText(range));
  folder.Write("scattered.txt", MapText(scattered));
}

} // namespace

// On a map large enough for each statistic to be measured on a second thread while the next
// layer grows, the report and every simulated value are those of measuring each layer in
// turn, for a statistic of each kind; an abort still ends the run without results.
TEST(SpatialRun, MeasuringBesideTheGrowthGivesTheSameRun) {
  ScratchFolder folder;
  WriteMapMeasuredBeside(folder);
  for (const SpatialStatistic statistic : {NearestNeighbor, DistinctClumps, FractalDimension}) {
    SCOPED_TRACE(static_cast<int>(statistic));
    std::string reports[2];
    std::vector<double> values[2];
    for (const bool beside : {false, true}) {
      AllowSecondThreads(beside);
      SpatialAnalysis run(folder.Path() / "areamap.txt", folder.Path() / "range.txt",
                          Choose(statistic, Dispersal::PropaguleRain, "20", "8"));
      reports[beside] = run.Run(folder.Path());
      values[beside] = run.results.IndexByIteration;
      values[beside].insert(values[beside].end(), run.results.ClumpCountsByIteration.begin(),
                            run.results.ClumpCountsByIteration.end());
      ASSERT_EQ(run.outcome, SpatialOutcome::ShowResults);
    }
    AllowSecondThreads(true);
    EXPECT_EQ(reports[1], reports[0]);
    EXPECT_EQ(values[1], values[0]);
  }
  SpatialAnalysis aborted(folder.Path() / "areamap.txt", folder.Path() / "range.txt",
                          Choose(NearestNeighbor, Dispersal::PropaguleRain, "200", "8"));
  AbortAtService control(aborted.ws.AbortRequested, 40);
  aborted.Run(control);
  EXPECT_EQ(aborted.outcome, SpatialOutcome::Aborted);
  EXPECT_GE(control.closed, 1);
}

// An automatic count with the statistics measured beside the growth: at a block's end the rule
// reads every value up to that layer's before the next layer grows, so the run stops where
// measuring each layer in turn stops, having drawn what the fixed run of its count draws, and
// that run repeats its report and values with and without the second thread. The nearest
// neighbour watches its index and spread, the clumps their count.
TEST(SpatialRun, AnAutomaticCountMeasuredBesideTheGrowthIsItsFixedCount) {
  ScratchFolder folder;
  WriteMapMeasuredBeside(folder);
  const struct {
    SpatialStatistic statistic;
    const char* precision;
    std::int32_t count; // past the first block, short of the limit
  } cases[] = {{NearestNeighbor, "0.01", 3000}, {DistinctClumps, "0.002", 2000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.statistic));
    struct Made {
      std::string report;
      std::vector<double> values;
      std::uint64_t draws = 0;
    };
    std::vector<Made> runs; // automatic then fixed, in turn then beside
    for (const bool beside : {false, true}) {
      AllowSecondThreads(beside);
      for (const std::string& iterations : {std::string("auto"), std::to_string(c.count)}) {
        SpatialAnalysis run(folder.Path() / "areamap.txt", folder.Path() / "scattered.txt",
                            [&](SpatialSettings& s) {
                              Choose(c.statistic, Dispersal::PropaguleRain, "", "8")(s);
                              s.IterationsText = iterations;
                              s.PPrecisionText = c.precision;
                            });
        Made made{run.Run(folder.Path()), run.results.IndexByIteration, run.stats.draws};
        for (const auto* more :
             {&run.results.SpreadByIteration, &run.results.ClumpCountsByIteration})
          made.values.insert(made.values.end(), more->begin(), more->end());
        runs.push_back(made);
        ASSERT_EQ(run.outcome, SpatialOutcome::ShowResults);
        EXPECT_EQ(run.results.Iterations, c.count);
        EXPECT_EQ(run.results.AutoIterations.targetReached, iterations == "auto");
      }
    }
    AllowSecondThreads(true);
    for (std::size_t k = 1; k < runs.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(runs[k].report, runs[0].report);
      EXPECT_EQ(runs[k].values, runs[0].values);
      EXPECT_EQ(runs[k].draws, runs[0].draws);
    }
  }
}
