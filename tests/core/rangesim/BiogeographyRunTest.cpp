/*
 * Runs the biogeography analysis end to end from map and species files and checks its report,
 * grids, messages and saved files. An Analysis loads a session from disk, and its Run passes that
 * session to the library's Run, keeps the outcome and statistics, and returns the report's bytes
 * for comparison. Workspace, session and results stay with the Analysis, so a test can change
 * settings after loading, clear the loading messages, or compare the dialog's data before and
 * after a run. The tests cover exact output, refused settings, aborts in both phases, batch
 * processing, and scoring on a second thread.
 */
#include "core/rangesim/BiogeographySession.h"

#include "RangeSimTestSupport.h"
#include "core/rangesim/MapText.h"
#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/SecondThread.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tessaly;
using tessaly::test::AbortingControl;
using tessaly::test::MapText;
using tessaly::test::ScratchFolder;

namespace {

const std::filesystem::path kHand =
    std::filesystem::path(TESSALY_SOURCE_DIR) / "tests/core/rangesim/fixtures/hand";
const std::filesystem::path kIsland =
    std::filesystem::path(TESSALY_SOURCE_DIR) / "examples/biogeography";

// A session filled from files with the given settings, and the results of its runs.
struct Analysis {
  // The workspace has to be declared before the session, because members are initialised in
  // declaration order and the session is built on ws. The two references below only shorten the
  // access: writing a.settings changes the session's own settings.
  Workspace ws;
  BiogeographySession session{ws};
  BiogeographyData& data = session.data;
  BiogeographySettings& settings = session.settings;
  BiogeographyResults results;
  CollectedMessages messages;
  BiogeographyOutcome outcome{};
  BiogeographyRunStats stats;

  // Settings go in before the files are loaded. Anything the loading reports stays in messages, so
  // a test that compares the messages of a run clears them first. The current file name is fixed
  // to areamap.txt whatever map was given; batch rows, batch messages and the Summary file name
  // are expected to carry it.
  Analysis(const std::filesystem::path& map, const std::filesystem::path& species,
           BiogeographySettings chosen = {}) {
    settings = std::move(chosen);
    LoadInput(session, map, species, messages);
    ws.CurrentFileName = "areamap.txt";
  }
  // Uses a control that is tied to the workspace's abort flag and made anew for each run.
  std::string Run(const std::filesystem::path& output = ".") {
    RunControl control(ws.AbortRequested);
    return Run(control, output);
  }
  // Sets the output folder on every call, so a folder assigned to the session beforehand is
  // replaced, by the current folder if none is passed. The returned bytes come from results even
  // when the run did not finish, so the outcome has to be checked separately.
  std::string Run(RunControl& control, const std::filesystem::path& output = ".") {
    session.outputFolder = output;
    // The qualification is needed: inside this struct the plain name Run finds the member
    // functions, not the library function.
    outcome = tessaly::Run(session, control, messages, results);
    stats = results.Stats;
    return SummaryBytes(results);
  }
};

// Numbers are passed as text, as the dialog holds them, which lets a test hand over blanks or
// words. Replications keep their default, which the abort test below sees as 30.
BiogeographySettings Settings(const char* iterations, const char* seed,
                              Dispersal dispersal = Dispersal::Contiguous) {
  BiogeographySettings s;
  s.IterationsText = iterations;
  s.RandomSeedText = seed;
  s.DispersalAlgorithm = dispersal;
  return s;
}

} // namespace

TEST(BiogeographyRun, HandCheckedReportByteForByte) {
  // 2 x 2 map, species of sizes 1 and 2, seed 1, R = 2, N = 3: the draws, layers and every
  // report number were worked out by hand from the rules (see fixtures/hand).
  BiogeographySettings settings = Settings("3", "1");
  settings.ReplicationsText = "2";
  Analysis a(kHand / "areamap.txt", kHand / "species", settings);
  AbortingControl progress(a.ws.AbortRequested, -1, 0); // watches, never aborts
  const std::string report = a.Run(progress);
  ASSERT_EQ(a.outcome, BiogeographyOutcome::ShowResults);
  // The bar counts the replications, then the iterations, and is closed at the end.
  EXPECT_EQ(progress.maxima, (std::vector<std::int32_t>{2, 3}));
  // The position is that of the second phase, 3 of 3 iterations; the 2 replications were counted
  // in a phase of their own.
  EXPECT_EQ(progress.Position(), 3);
  EXPECT_EQ(progress.closed, 1);
  std::string expected;
  ASSERT_EQ(ReadFileBytes(kHand / "report.txt", expected), FileReadStatus::Ok);
  EXPECT_EQ(report, expected);

  // The pages the window shows.
  EXPECT_EQ(a.results.SimulationGrid.Row(0), (std::vector<std::string>{"1", "0"}));
  // The last simulated layer, compared row by row with the drawing worked out by hand.
  EXPECT_EQ(a.results.SimulationGrid.Row(1), (std::vector<std::string>{"1", "1"}));
  EXPECT_EQ(a.results.ObservedSpeciesGrid.Row(0), (std::vector<std::string>{"1", "1"}));
  EXPECT_EQ(a.results.SimulationSpeciesGrid.Row(1), (std::vector<std::string>{"1", "1"}));
  // These three values lead to the batch row below. Their mean is 3.5 and their sample deviation
  // is the root of (4 + 1 + 9) / 2 = 7, about 2.64575. The observed index 0.5 then gives (0.5 -
  // 3.5) / 2.64575 = -1.13389. No simulated index lies below 0.5 and all three lie above it, hence
  // the tails 0 and 1.
  EXPECT_EQ(a.results.SimulatedIndices, (std::vector<double>{1.5, 2.5, 6.5}));
  EXPECT_EQ(a.results.Index.observedMarker, "0.50000.................>");
  EXPECT_EQ(a.results.Index.lines.size(), 7u);
  EXPECT_EQ(a.results.Index.lines[6], "p(observed >= expected) = 1.00000");
  // 2 x 19 = 38 draws. An exact count catches an additional or a missing draw, which would shift
  // the random sequence for everything after it.
  EXPECT_EQ(a.stats.draws, 2u * (3 + 4 + 4 + 3 + 5));
  // The batch row of the run.
  EXPECT_EQ(a.ws.BatchGrid.Row(1),
            (std::vector<std::string>{"areamap.txt", "-1.13389", "0.00000", "1.00000"}));
  // The dialog's grids are back as they were built.
  EXPECT_EQ(a.data.FileList, (std::vector<std::string>{"a.txt", "b.txt"}));
  EXPECT_EQ(a.data.SpeciesRangeInfoGrid.Row(1), (std::vector<std::string>{"b.txt", "2"}));
}

TEST(BiogeographyRun, SameSeedSameReportAndClockSeedIsPrinted) {
  // The blanks before 20 are deliberate: the iterations text has to be read with leading spaces.
  const auto settings = Settings("   20", "77");
  Analysis first(kIsland / "areamap.txt", kIsland / "species", settings);
  Analysis second(kIsland / "areamap.txt", kIsland / "species", settings);
  const std::string report = first.Run();
  EXPECT_EQ(report, second.Run());
  EXPECT_NE(report.find("\r\nRandom seed = 77\r\n"), std::string::npos);

  // Seed 0 asks for a seed from the clock. The report has to print the seed really used, not the
  // 0, or the run could not be repeated.
  Analysis clock(kIsland / "areamap.txt", kIsland / "species", Settings("5", "0"));
  const std::string clockReport = clock.Run();
  ASSERT_EQ(clock.outcome, BiogeographyOutcome::ShowResults);
  const std::int32_t used = clock.results.SeedUsed;
  EXPECT_NE(clockReport.find("Random seed = " + std::to_string(used) + "\r\n"), std::string::npos);
  // Typed back as the seed, a positive clock seed repeats the run.
  if (used > 0) {
    // The temporary string behind c_str() lives until the end of this whole declaration, so the
    // pointer is valid while Settings reads it.
    Analysis again(kIsland / "areamap.txt", kIsland / "species",
                   Settings("5", std::to_string(used).c_str()));
    EXPECT_EQ(again.Run(), clockReport);
  }
}

TEST(BiogeographyRun, SummaryLinePositionsForEachDispersal) {
  struct Case {
    Dispersal dispersal;
    ContiguousPattern pattern;
    SteppingStoneEdges edges;
    std::vector<std::string> lines4to6;
  };
  const std::vector<Case> cases{
      {Dispersal::PropaguleRain,
       ContiguousPattern::Rook,
       SteppingStoneEdges::LostColonists,
       {"Dispersal = propagule rain.", "", ""}},
      {Dispersal::Contiguous,
       ContiguousPattern::Queen,
       SteppingStoneEdges::LostColonists,
       {"Dispersal = contiguous dispersal.", "Contiguous Pattern = 8 cells.", ""}},
      {Dispersal::SteppingStone,
       ContiguousPattern::Rook,
       SteppingStoneEdges::Paratrooper,
       {"Dispersal = stepping stone model.", "Stepping Stone Pattern = paratrooper model.",
        "Poisson Input Value = 2.5"}},
  };
  for (const auto& c : cases) {
    // Pattern, edges and Poisson value are set in every case, also where the dispersal does not
    // use them. The expected lines thus show that an unused setting stays out of the report.
    BiogeographySettings settings = Settings("12", "5", c.dispersal);
    settings.Contiguous = c.pattern;
    settings.SteppingStone = c.edges;
    settings.PoissonText = "2.5";
    settings.Domain = MapDomain::Latitude;
    settings.Seeding = Proportional;
    settings.Colonization = Proportional;
    Analysis a(kIsland / "areamap.txt", kIsland / "species", settings);
    a.Run();
    ASSERT_EQ(a.outcome, BiogeographyOutcome::ShowResults) << static_cast<int>(c.dispersal);
    const auto& lines = a.results.SummaryLines;
    // Stops the case before the fixed positions below are read from a report that is too short.
    ASSERT_GT(lines.size(), 60u);
    // These are the last indices counted from 0, not the sizes: the example map has 10 rows and 12
    // columns.
    EXPECT_EQ(lines[1], "Rows = 9; Columns = 11");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 4, lines.begin() + 7), c.lines4to6);
    EXPECT_EQ(lines[7], "Map Limits = latitude;  Range quantile = full data set.");
    EXPECT_EQ(lines[8], "Seeding = first cell proportional to area map values.");
    EXPECT_EQ(lines[9], "Colonization = Proportional to area map values.");
    EXPECT_EQ(lines[12], "INDEX");
    // rfind with position 0 can match only at the start, so a result of 0 means that the line
    // begins with this text. The number after it is left open.
    EXPECT_EQ(lines[19].rfind("Number of times observed index < simulated indices = ", 0), 0u);
    EXPECT_EQ(lines[24], "Simulation frequencies:");
    // The 14-line histogram block: first and last hold only the two blanks.
    EXPECT_EQ(lines[26], "  ");
    EXPECT_NE(lines[27], "  ");
    EXPECT_EQ(lines[39], "  ");
    EXPECT_EQ(lines[40], std::string(46, '_'));
    EXPECT_EQ(lines[42], "REGRESSION");
    EXPECT_EQ(lines[43].rfind("Slope = ", 0), 0u);
    EXPECT_EQ(lines[47], "");
    EXPECT_EQ(lines[50], "SPECIES LIMITS:");
    EXPECT_EQ(lines[52], "Anolis.txt 1 ");
    // The last line of the report is a map row with one value for each of the 12 columns and a
    // blank after each value, the last one included.
    EXPECT_EQ(lines.back(), "0 0 0 0 0 6.8 4.7 0 0 0 0 0 ");
  }
}

// Each case breaks one rule and expects one message, the outcome NotStarted and a given state of
// the abort flag. The flag is part of the contract: a map with too few cells leaves it clear,
// while a bad number in the settings sets it.
TEST(BiogeographyRun, InitRefusals) {
  struct Case {
    const char* name;
    std::vector<std::string> map;
    const char* iterations;
    const char* replications;
    int dispersal;
    const char* poisson;
    std::string message;
    bool abortSet;
  };
  // The map of the first case has 3 cells, one fewer than the 2 x 2 map that the next test runs.
  // In the second case the word abc is not reported as malformed but refused like a count that is
  // not positive.
  const std::vector<Case> cases{
      {"too few cells",
       {"1 1 1"},
       "10",
       "30",
       1,
       "1.0",
       "4 < Cell limit < 241101, e.g. 301x801.",
       false},
      {"no iterations", {"1 1", "1 1"}, "abc", "30", 1, "1.0", "Iterations must be > 0.", true},
      {"too many iterations",
       {"1 1", "1 1"},
       "50001",
       "30",
       1,
       "1.0",
       "Iterations must be < 50000.",
       true},
      {"no replications", {"1 1", "1 1"}, "10", "0", 1, "1.0", "Replications must be > 0.", true},
      {"step length no number",
       {"1 1", "1 1"},
       "10",
       "30",
       2,
       "x1",
       "'x1' is not a valid floating point value",
       true},
  };
  for (const auto& c : cases) {
    ScratchFolder folder;
    const auto map = folder.Write("map.txt", MapText(c.map));
    // A single cell is enough for the species, since these runs are refused before any range is
    // grown.
    folder.Write("species/s.txt", MapText({"1"}));
    BiogeographySettings settings =
        Settings(c.iterations, "1", static_cast<Dispersal>(c.dispersal));
    settings.ReplicationsText = c.replications;
    settings.PoissonText = c.poisson;
    Analysis a(map, folder.Path() / "species", settings);
    // Drops what loading reported, so that the comparison below sees the refusal alone.
    a.messages.texts.clear();
    a.Run();
    EXPECT_EQ(a.outcome, BiogeographyOutcome::NotStarted) << c.name;
    EXPECT_EQ(a.messages.texts, std::vector<std::string>{c.message}) << c.name;
    EXPECT_EQ(a.ws.AbortRequested, c.abortSet) << c.name;
  }
}

// The accepted side of the limits in the test above: 4 cells run where 3 are refused, and 50000
// iterations run where 50001 are refused.
TEST(BiogeographyRun, AcceptsFourCellsAndFiftyThousandIterationsLimit) {
  ScratchFolder folder;
  const auto map = folder.Write("map.txt", MapText({"1 1", "1 1"}));
  folder.Write("species/s.txt", MapText({"1 0", "0 0"}));
  Analysis a(map, folder.Path() / "species", Settings("50000", "3"));
  // One replication keeps this long run short. Setting it after loading works because the run
  // reads the text when it starts.
  a.settings.ReplicationsText = "1";
  a.Run();
  EXPECT_EQ(a.outcome, BiogeographyOutcome::ShowResults);
  EXPECT_EQ(a.results.SimulatedIndices.size(), 50000u);
}

TEST(BiogeographyRun, AbortInEitherPhaseRestoresTheDialog) {
  for (int phase : {0, 1}) {
    Analysis a(kIsland / "areamap.txt", kIsland / "species", Settings("10", "9"));
    // These are copies, not references. A reference would compare the data with themselves after
    // the run and could not fail.
    const auto list = a.data.SpeciesRangeInfoGrid;
    const auto richness = a.data.SpeciesRichnessGrid;
    const auto files = a.data.FileList;
    // Stands for the report of a previous run; an aborted run must leave it in place.
    a.results.SummaryLines = {"earlier report"};
    AbortingControl control(a.ws.AbortRequested, phase, 2);
    a.Run(control);
    EXPECT_EQ(a.outcome, BiogeographyOutcome::Aborted) << phase;
    EXPECT_TRUE(a.ws.AbortRequested);
    EXPECT_GE(control.closed, 1);
    EXPECT_EQ(a.data.SpeciesRangeInfoGrid, list) << phase;
    EXPECT_EQ(a.data.SpeciesRichnessGrid, richness) << phase;
    EXPECT_EQ(a.data.FileList, files) << phase;
    EXPECT_EQ(a.results.SummaryLines, std::vector<std::string>{"earlier report"});
    // The one row is the heading; the first finished run would be row 1.
    EXPECT_EQ(a.ws.BatchGrid.RowCount(), 1); // no batch row
    EXPECT_EQ(control.maxima.front(), 30);   // the first phase counts replications
  }
}

TEST(BiogeographyRun, WeightedRuleOnEmptyDomainStopsBeforeReplications) {
  // Domain "occupied cells" with a richness matrix of zeros (never built): both weighted
  // preparations fail.
  BiogeographySettings settings = Settings("10", "4");
  settings.Domain = MapDomain::OccupiedCells;
  settings.Seeding = Proportional;
  settings.Colonization = Proportional;
  Analysis a(kIsland / "areamap.txt", kIsland / "species", settings);
  // Clears the numeric matrix only. The grid of texts shown in the dialog keeps its values, so the
  // weights are shown to come from the matrix.
  a.data.SpeciesRichness.Fill(0);
  a.messages.texts.clear();
  a.Run();
  EXPECT_EQ(a.outcome, BiogeographyOutcome::Aborted);
  // One message for seeding and one for colonization: the second preparation is still tried after
  // the first has failed. No random number has been drawn by then.
  EXPECT_EQ(a.messages.texts, (std::vector<std::string>{"Matrix = 0", "Matrix = 0"}));
  EXPECT_EQ(a.stats.draws, 0u);
}

TEST(BiogeographyRun, SavesEachSimulatedMapAndBatchFiles) {
  ScratchFolder out;
  BiogeographySettings settings = Settings("3", "8");
  settings.SaveMatrices = true;
  Analysis a(kHand / "areamap.txt", kHand / "species", settings);
  // With both flags set the run also writes its summary and the batch summary, and it ends with
  // BatchSaved instead of ShowResults.
  a.ws.BatchMode = true;
  a.ws.KeepRunning = true;
  a.Run(out.Path());
  EXPECT_EQ(a.outcome, BiogeographyOutcome::BatchSaved);
  for (const char* name : {"Sim0.txt", "Sim1.txt", "Sim2.txt"}) {
    std::string bytes;
    ASSERT_EQ(ReadFileBytes(out.Path() / name, bytes), FileReadStatus::Ok) << name;
    // One line for each of the map's 2 rows, each with its line end.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 2) << name;
  }
  std::string sim2;
  ReadFileBytes(out.Path() / "Sim2.txt", sim2);
  // The file of the last iteration and the simulation grid left in the results have to be the same
  // layer.
  EXPECT_EQ(sim2, GridToText(a.results.SimulationGrid));
  std::string summary;
  ASSERT_EQ(ReadFileBytes(out.Path() / "Summaryareamap.txt", summary), FileReadStatus::Ok);
  EXPECT_EQ(summary, SummaryBytes(a.results));
  std::string batch;
  ASSERT_EQ(ReadFileBytes(out.Path() / "BatchSummary.txt", batch), FileReadStatus::Ok);
  EXPECT_EQ(batch.rfind("FileName Standard-Effect LowerTailP UpperTailP\r\nareamap.txt ", 0), 0u);
}

TEST(BiogeographyRun, BatchSummaryThatCannotBeWrittenEndsTheBatch) {
  Analysis a(kHand / "areamap.txt", kHand / "species", Settings("3", "8"));
  a.ws.BatchMode = true;
  a.ws.KeepRunning = true;
  a.messages.texts.clear();
  // The folder does not exist, so the batch summary cannot be created there. The abort flag is
  // what then stops a batch from going on to its next map.
  a.Run(std::filesystem::path(kHand) / "no such folder");
  EXPECT_EQ(a.outcome, BiogeographyOutcome::BatchSaveFailed);
  EXPECT_TRUE(a.ws.AbortRequested);
  // In batch mode every message names its file.
  EXPECT_EQ(a.messages.texts,
            (std::vector<std::string>{"areamap.txt: Error saving batch summary...Aborting.",
                                      "areamap.txt: Batch processing error."}));
}

// Every map of a batch is analysed on the species data of the dialog, and the batch leaves
// them as they were: a map of another size (which the run reads the species on) keeps nothing
// of its own in the richness map or the species list.
TEST(BiogeographyRun, ABatchLeavesTheSpeciesDataAsTheyWere) {
  StringGrid island;
  ASSERT_EQ(ReadMapFile(kIsland / "areamap.txt", island), MapReadStatus::Read);
  StringGrid larger = island;
  // Enlarges the map from 12 x 10 to 15 x 12. The loop below gives a value to the cells that are
  // still empty, so the second map has no gaps.
  larger.Resize(island.ColCount() + 3, island.RowCount() + 2);
  for (int y = 0; y < larger.RowCount(); ++y)
    for (int x = 0; x < larger.ColCount(); ++x)
      if (larger.Cell(x, y).empty())
        larger.SetCell(x, y, "7");
  ScratchFolder maps, out;
  maps.Write("a.txt", GridToText(island));
  maps.Write("b.txt", GridToText(larger));
  BiogeographySettings settings = Settings("20", "4");
  settings.ReplicationsText = "4";
  settings.Domain = MapDomain::OccupiedCells;
  Analysis a(kIsland / "areamap.txt", kIsland / "species", settings);
  // A full copy taken before the batch, for comparison at the end.
  const BiogeographyData before = a.data;
  a.session.outputFolder = out.Path();
  BeginBatchRun(a.ws, maps.Path());
  // Calls the library directly, because the Run of Analysis would set the output folder back to
  // the current one.
  RunBatchLoop(a.ws, a.messages, [&] {
    RunControl control(a.ws.AbortRequested);
    tessaly::Run(a.session, control, a.messages, a.results);
  });
  // The message after << is evaluated only when the check fails, and then there is a first text to
  // show.
  EXPECT_TRUE(a.messages.texts.empty()) << a.messages.texts.front();
  // The heading and one row for each of the two maps.
  EXPECT_EQ(a.ws.BatchGrid.RowCount(), 3);
  EXPECT_EQ(a.data.SpeciesRichnessGrid, before.SpeciesRichnessGrid);
  EXPECT_EQ(a.data.SpeciesRangeInfoGrid, before.SpeciesRangeInfoGrid);
  EXPECT_EQ(a.data.SpeciesRichness, before.SpeciesRichness);
  EXPECT_EQ(a.data.FileList, before.FileList);
}

// A map large enough for each layer to be scored on a second thread while the next grows:
// the report, the simulated indices and every "Sim" file are those of scoring each layer in
// turn, under each dispersal; an abort in the simulation phase still ends the run and puts
// the dialog back.
TEST(BiogeographyRun, ScoringBesideTheGrowthGivesTheSameRun) {
  ScratchFolder folder;
  const int cols = 120, rows = 100;
  std::vector<std::string> area, a, b;
  for (int y = 0; y < rows; ++y) {
    std::string line, lineA, lineB;
    for (int x = 0; x < cols; ++x) {
      // Values run from 1 to 9 in a repeating pattern, so no cell is empty or zero: x = 1, y = 1
      // gives 1 + 10 % 9 = 2.
      line += (x ? " " : "") + std::to_string(1 + (x * 7 + y * 3) % 9);
      // Species a fills columns 41 to 43 of rows 31 to 34, 12 cells; species b fills columns 91 to
      // 99 of row 70, 9 cells.
      lineA += x ? (x > 40 && x < 44 && y > 30 && y < 35 ? " 1" : " 0") : "0";
      lineB += x ? (x > 90 && x < 100 && y == 70 ? " 1" : " 0") : "0";
    }
    area.push_back(line);
    a.push_back(lineA);
    b.push_back(lineB);
  }
  folder.Write("areamap.txt", MapText(area));
  folder.Write("species/a.txt", MapText(a));
  folder.Write("species/b.txt", MapText(b));
  for (const Dispersal dispersal :
       {Dispersal::PropaguleRain, Dispersal::Contiguous, Dispersal::SteppingStone}) {
    SCOPED_TRACE(static_cast<int>(dispersal));
    BiogeographySettings settings = Settings("6", "31", dispersal);
    settings.ReplicationsText = "3";
    settings.SaveMatrices = true;
    std::string reports[2];
    std::vector<double> indices[2];
    ScratchFolder outputs[2];
    // The flag doubles as the array index: 0 holds the run that scores in turn, 1 the run that may
    // use a second thread. Each has its own output folder, or the second run would overwrite the
    // Sim files of the first.
    for (const bool beside : {false, true}) {
      AllowSecondThreads(beside);
      Analysis run(folder.Path() / "areamap.txt", folder.Path() / "species", settings);
      reports[beside] = run.Run(outputs[beside].Path());
      indices[beside] = run.results.SimulatedIndicesByIteration;
      ASSERT_EQ(run.outcome, BiogeographyOutcome::ShowResults);
    }
    // Allows second threads again for the abort check below and for the tests that follow.
    AllowSecondThreads(true);
    EXPECT_EQ(reports[1], reports[0]);
    // Compared in iteration order, so a score filed under the wrong iteration shows up even if the
    // set of values is the same.
    EXPECT_EQ(indices[1], indices[0]);
    for (int i = 0; i < 6; ++i) {
      std::string sims[2];
      for (int k = 0; k < 2; ++k)
        ASSERT_EQ(ReadFileBytes(outputs[k].Path() / ("Sim" + std::to_string(i) + ".txt"), sims[k]),
                  FileReadStatus::Ok);
      EXPECT_EQ(sims[1], sims[0]) << i;
    }
  }
  Analysis aborted(folder.Path() / "areamap.txt", folder.Path() / "species", Settings("8", "5"));
  const auto list = aborted.data.SpeciesRangeInfoGrid;
  // Phase 1 is the simulation, where a layer may still be being scored when the abort comes.
  AbortingControl control(aborted.ws.AbortRequested, 1, 3);
  aborted.Run(control);
  EXPECT_EQ(aborted.outcome, BiogeographyOutcome::Aborted);
  EXPECT_EQ(aborted.data.SpeciesRangeInfoGrid, list);
  EXPECT_GE(control.closed, 1);
}
