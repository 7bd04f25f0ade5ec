// The desktop's parallel batch hands an analysis's settings to tessaly-cli workers. A worker
// must analyse a file exactly as the session's own batch does: for each setting the worker's
// report and summary row are compared with those of the in-process batch.
#include "cli/CliRunner.h"
#include "core/rangesim/BiogeographyWorker.h"
#include "core/regression/RegressionWorker.h"
#include "core/spatial/SpatialRun.h"
#include "core/spatial/SpatialWorker.h"
#include "core/toolkit/DataMatrixFile.h"
#include "core/workspace/BatchWorkers.h"
#include "core/workspace/Workspace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using clitest::ReadAll;
using clitest::RunCli;

// Gathers the messages as text, each ended by a newline, so that a batch's messages can be
// compared afterwards with what a worker writes to its error output.
struct Silent : Messages {
  void Tell(const Message& message) override { shown += ShownText(message) + "\n"; }
  std::string shown;
};

// What a batch over one file leaves behind. The defaulted comparison covers all three texts, so a
// worker matches only if its report, its summary and its messages equal the session's character
// for character.
struct BatchFiles {
  std::string report, summary, messages;
  bool operator==(const BatchFiles&) const = default;
};

// The session's batch over one file in this process, into `folder`.
BatchFiles InProcess(Workspace& ws, const std::string& file, const fs::path& folder,
                     const std::function<void(Messages&)>& run) {
  // The caller must have set the session's outputFolder to this same folder: nothing here passes
  // it on, yet the results are read from it below.
  fs::create_directories(folder);
  ws.BatchList = {file};
  ClearBatchGrid(ws);
  // The state of a batch lives in the workspace, so it is set in full before the loop starts:
  // batch mode on, the first file next, and no stop request left standing.
  ws.BatchMode = true;
  ws.BatchIndex = 0;
  ws.AbortRequested = false;
  ws.KeepRunning = true;
  Silent messages;
  // The loop and the analysis get the same Messages object, so what either of them tells ends up
  // in one text, in the order told.
  RunBatchLoop(ws, messages, [&] { run(messages); });
  return {ReadAll(folder / ("Summary" + FileNamePart(file))), ReadAll(folder / "BatchSummary.txt"),
          messages.shown};
}

// The same file by a worker with `arguments`, as the desktop starts it.
BatchFiles ByWorker(std::vector<std::string> arguments, const std::string& file,
                    const fs::path& folder) {
  fs::create_directories(folder);
  // The list names just this file, which makes it task 1. The relative names in the arguments hold
  // because the worker runs in this folder, where its report and summary are then read.
  WriteFileAtomically(folder / "list.txt", BatchListFileText({file}));
  arguments.insert(arguments.end(), {"--batch-list=list.txt", "--batch-task=1", "--out=out.txt"});
  const clitest::CliResult result = RunCli(arguments, folder);
  // Not an ASSERT: that returns without a value, which a function returning BatchFiles cannot do.
  // After a failure the texts are still read and compared by the caller.
  EXPECT_EQ(result.status, 0) << result.err;
  return {ReadAll(folder / ("Summary" + FileNamePart(file))), ReadAll(folder / "BatchSummary.txt"),
          result.err};
}

// Each case loads the data, derives the worker's arguments from the session, runs the session's
// own batch and then the worker on the same file. The two write into sibling folders, so neither
// can read or overwrite the other's results.
TEST(BatchWorkerArguments, RegressionWorkersAnalyseAsTheSession) {
  const tessaly::testsupport::ScratchFolder scratch{"tessaly-worker-regression"};
  const fs::path& folder = scratch.Path();
  const std::string data = std::string(TESSALY_SOURCE_DIR) + "/examples/regression/islands.txt";
  // Iterations and seed are texts, as a user may type them, because how a text is read is part of
  // what has to agree.
  struct Case {
    int x, y;
    const char* iterations;
    const char* seed;
    bool save;
  };
  // Blanks, leading zeros, a plus sign and a trailing letter: whatever number the session reads
  // from such a text, the worker has to run with the same one.
  const Case cases[] = {
      {0, 1, "40", "5", false}, {2, 0, " 30 ", "0077", true}, {1, 2, "25x", "+9", false}};
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(++k);
    // A new workspace for each case, since the batch run changes its list, index and flags.
    Workspace ws;
    RegressionSession session(ws);
    Silent loading;
    ASSERT_TRUE(LoadInput(session, data, loading));
    // Needs the loaded grid, so it follows LoadInput; the title is altered only after the columns
    // are chosen.
    SelectColumns(session.settings, ws.MainGrid, c.x, c.y);
    // Titles as the dialog lists them, not necessarily those of the file analysed.
    session.settings.xTitle += "_x";
    session.settings.iterationsText = c.iterations;
    session.settings.randomSeedText = c.seed;
    session.settings.saveSimulated = c.save;
    const fs::path here = folder / std::to_string(k);
    fs::create_directories(here / "scratch");
    // The arguments are taken before the session's batch runs, so they rest on the settings and
    // the loaded data, not on anything the run leaves. The scratch folder is kept until the worker
    // has finished, as its arguments may name files there.
    const BatchWorkerCommand worker = RegressionBatchWorker(session, here / "scratch");
    ASSERT_EQ(worker.refusal, "");
    session.outputFolder = here / "session";
    RegressionResults results;
    RunControl control(ws.AbortRequested);
    const BatchFiles own = InProcess(ws, data, here / "session", [&](Messages& messages) {
      // The qualification is needed: within a test body a plain Run would find the member function
      // of testing::Test first.
      tessaly::Run(session, control, messages, results);
    });
    // Makes sure the altered title reached the report; otherwise the comparison below could hold
    // with both sides printing another title.
    EXPECT_NE(own.report.find("XVariable = " + session.settings.xTitle), std::string::npos);
    EXPECT_EQ(ByWorker(worker.arguments, data, here / "worker"), own);
  }
  fs::remove_all(folder);
}

TEST(BatchWorkerArguments, ARegressionTitleNoDataFileCanHoldIsRefused) {
  const tessaly::testsupport::ScratchFolder scratch{"tessaly-worker-regression-refused"};
  const fs::path& folder = scratch.Path();
  Workspace ws;
  RegressionSession session(ws);
  session.settings.xTitle = "body mass"; // a blank splits it in a data file
  session.settings.yTitle = "species";
  // An empty refusal means a worker can be used. Only the presence of a reason is checked here,
  // not its wording.
  EXPECT_NE(RegressionBatchWorker(session, folder).refusal, "");
  fs::remove_all(folder);
}

TEST(BatchWorkerArguments, SpatialWorkersAnalyseAsTheSession) {
  const tessaly::testsupport::ScratchFolder scratch{"tessaly-worker-spatial"};
  const fs::path& folder = scratch.Path();
  const std::string source = TESSALY_SOURCE_DIR;
  const std::string map = source + "/examples/spatial/areamap.txt";
  const std::string range = source + "/examples/spatial/ranges/Clumped.txt";
  // Not the map the session loads, so in a batch of maps a worker that analysed the session's map
  // instead of the listed one would give itself away.
  const std::string otherMap = source + "/examples/spatial/maps/island2020.txt";
  // Each settings case as a batch of ranges on the map and as a batch of maps with the range.
  const auto settingsOf = [](auto change) {
    // Common ground of the cases: 12 iterations and seed 31 unless the change sets others, as the
    // third case does with its 9 iterations.
    SpatialSettings s;
    s.IterationsText = "12";
    s.RandomSeedText = "31";
    change(s);
    return s;
  };
  const SpatialSettings cases[] = {
      settingsOf([](SpatialSettings&) {}),
      settingsOf([](SpatialSettings& s) {
        s.Seeding = Proportional;
        s.Colonization = Reciprocal;
        s.DispersalAlgorithm = Dispersal::Contiguous;
        s.Contiguous = ContiguousPattern::Queen;
        s.Statistic = DistinctClumps;
        s.Clumping = ClumpingPattern::Rook;
      }),
      settingsOf([](SpatialSettings& s) {
        s.Seeding = Reciprocal;
        s.DispersalAlgorithm = Dispersal::SteppingStone;
        s.SteppingStone = SteppingStoneEdges::Paratrooper;
        s.PoissonText = "2.5";
        s.Statistic = FractalDimension;
        s.SaveMatrices = true;
        s.IterationsText = " 9 ";
      }),
      settingsOf([](SpatialSettings& s) {
        s.Colonization = Proportional;
        s.Statistic = SumOfVariances;
        s.RandomSeedText = "-0"; // read as 0: the clock; only the report's texts compared
      }),
  };
  int k = 0;
  for (const SpatialBatchFiles files : {SpatialBatchFiles::Ranges, SpatialBatchFiles::AreaMaps})
    for (SpatialSettings settings : cases) {
      SCOPED_TRACE(++k);
      Workspace ws;
      SpatialSession session(ws);
      Silent loading;
      const bool ranges = files == SpatialBatchFiles::Ranges;
      ASSERT_TRUE(LoadInput(session, map, ranges ? "" : range, loading));
      settings.BatchFiles = files;
      // Replaces the settings as a whole, BatchFiles included, and must come before
      // SpatialBatchWorker, whose demands on map and range depend on the kind of batch.
      session.settings = settings;
      const BatchWorkerCommand worker = SpatialBatchWorker(session);
      ASSERT_EQ(worker.refusal, "");
      const fs::path here = folder / std::to_string(k);
      session.outputFolder = here / "session";
      SpatialResults results;
      RunControl control(ws.AbortRequested);
      const std::string file = ranges ? range : otherMap;
      BatchFiles own = InProcess(ws, file, here / "session", [&](Messages& messages) {
        tessaly::Run(session, control, messages, results);
      });
      // Without a row for the file, two empty summaries would compare as equal.
      EXPECT_NE(own.summary.find(FileNamePart(file)), std::string::npos);
      BatchFiles apart = ByWorker(worker.arguments, file, here / "worker");
      if (settings.RandomSeedText == "-0") {
        // The clock seeds both: only the lines naming the settings can be compared.
        const auto head = [](const std::string& report) {
          // If the line is not found, find gives npos and the whole report is compared.
          return report.substr(0, report.find("Random seed"));
        };
        EXPECT_EQ(head(apart.report), head(own.report));
        EXPECT_NE(apart.report.find("sum of variances"), std::string::npos);
        // Skips the full comparison, so for this case the summary rows and messages are not
        // compared with each other.
        continue;
      }
      EXPECT_EQ(apart, own);
    }
  fs::remove_all(folder);
}

TEST(BatchWorkerArguments, ASpatialMapOrRangeEditedSinceItWasReadIsRefused) {
  const std::string example = std::string(TESSALY_SOURCE_DIR) + "/examples/spatial";
  Workspace ws;
  SpatialSession session(ws);
  Silent loading;
  // A batch of ranges needs only the map from its file.
  session.settings.BatchFiles = SpatialBatchFiles::Ranges;
  ASSERT_TRUE(LoadInput(session, example + "/areamap.txt", "", loading));
  EXPECT_EQ(SpatialBatchWorker(session).refusal, "");
  // A batch of maps also hands over the range: a range never read, or edited, is refused.
  session.settings.BatchFiles = SpatialBatchFiles::AreaMaps;
  // The same session was accepted just above; only the kind of batch has changed.
  EXPECT_EQ(SpatialBatchWorker(session).refusal, "the range was not read from a file");
  ASSERT_TRUE(
      LoadInput(session, example + "/areamap.txt", example + "/ranges/Clumped.txt", loading));
  EXPECT_EQ(SpatialBatchWorker(session).refusal, "");
  session.SpeciesRichnessGrid.SetCell(0, 0, "1");
  EXPECT_NE(SpatialBatchWorker(session).refusal, "");
  // With the 1 still in the range, the next refusal could come from the range instead of the map.
  session.SpeciesRichnessGrid.SetCell(0, 0, "0");
  session.MapGrid.SetCell(3, 3, "42");
  EXPECT_NE(SpatialBatchWorker(session).refusal, "");
  session.AreaFileName.clear(); // a map typed in, never read from a file
  EXPECT_NE(SpatialBatchWorker(session).refusal, "");
}

TEST(BatchWorkerArguments, BiogeographyWorkersAnalyseAsTheSession) {
  const tessaly::testsupport::ScratchFolder scratch{"tessaly-worker-biogeography"};
  const fs::path& folder = scratch.Path();
  const std::string example = std::string(TESSALY_SOURCE_DIR) + "/examples/biogeography";
  const std::string map = example + "/areamap.txt";
  const auto settingsOf = [](auto change) {
    BiogeographySettings s;
    s.IterationsText = "6";
    s.ReplicationsText = " 3";
    s.RandomSeedText = "17";
    change(s);
    return s;
  };
  const BiogeographySettings cases[] = {
      settingsOf([](BiogeographySettings&) {}),
      settingsOf([](BiogeographySettings& s) {
        s.Seeding = Proportional;
        s.DispersalAlgorithm = Dispersal::PropaguleRain;
        s.Domain = MapDomain::OccupiedCells;
        s.SaveMatrices = true;
      }),
      settingsOf([](BiogeographySettings& s) {
        s.Colonization = Proportional;
        s.DispersalAlgorithm = Dispersal::SteppingStone;
        s.SteppingStone = SteppingStoneEdges::Paratrooper;
        s.PoissonText = "1.7";
        s.Contiguous = ContiguousPattern::Queen;
        s.Domain = MapDomain::Longitude;
      }),
      // The count chosen by the run: the precision travels with it (0.005 would take 5000).
      settingsOf([](BiogeographySettings& s) {
        s.IterationsText = "auto";
        s.PPrecisionText = "0.008";
        s.ReplicationsText = "5";
        s.RandomSeedText = "7";
      }),
  };
  int k = 0;
  for (const BiogeographySettings& settings : cases) {
    SCOPED_TRACE(++k);
    Workspace ws;
    BiogeographySession session(ws);
    Silent loading;
    ASSERT_TRUE(LoadInput(session, map, example + "/species", loading));
    session.settings = settings;
    const BatchWorkerCommand worker = BiogeographyBatchWorker(session);
    ASSERT_EQ(worker.refusal, "");
    const fs::path here = folder / std::to_string(k);
    session.outputFolder = here / "session";
    BiogeographyResults results;
    RunControl control(ws.AbortRequested);
    // The batch list holds only the map, so the species have to reach the worker through its
    // arguments.
    const BatchFiles own = InProcess(ws, map, here / "session", [&](Messages& messages) {
      tessaly::Run(session, control, messages, results);
    });
    EXPECT_EQ(ByWorker(worker.arguments, map, here / "worker"), own);
    if (settings.PPrecisionText == "0.008") {
      // Two blocks of 1000. The error sqrt(p (1 - p) / n) falls below 0.008 at n = 1000 only for p
      // under about 0.07, at n = 2000 for p under about 0.15.
      EXPECT_NE(own.report.find("\r\nIterations = 2000\r\n"), std::string::npos);
    }
  }
  fs::remove_all(folder);
}

TEST(BatchWorkerArguments, BiogeographySessionsTheCommandLineCannotGiveAreRefused) {
  const std::string example = std::string(TESSALY_SOURCE_DIR) + "/examples/biogeography";
  Workspace ws;
  BiogeographySession session(ws);
  Silent loading;
  ASSERT_TRUE(LoadInput(session, example + "/areamap.txt", example + "/species", loading));
  EXPECT_EQ(BiogeographyBatchWorker(session).refusal, "");
  // Each lambda has a type of its own, so std::function is what lets them share an array.
  const std::function<void(BiogeographySession&)> changes[] = {
      [](BiogeographySession& s) { s.settings.Quantile = RangeQuantile::Upper50; },
      [](BiogeographySession& s) { s.settings.Colonization = Reciprocal; },
      [](BiogeographySession& s) { s.data.SpeciesRangeInfoGrid.SetCell(1, 1, "999"); },
      [](BiogeographySession& s) { s.data.SpeciesFolder.clear(); },
  };
  for (const auto& change : changes) {
    // Each change starts from a copy of the session accepted above, so that each refusal answers
    // to one change.
    BiogeographySession changed = session;
    change(changed);
    EXPECT_NE(BiogeographyBatchWorker(changed).refusal, "");
  }
}

// Counting from the right keeps a file name with blanks whole: the first line has four blanks, and
// the leftmost stays in the name.
TEST(BatchWorkerArguments, RowLinesSplitAtTheirLastThreeBlanks) {
  EXPECT_EQ(SplitBatchRowLine("my map.txt -0.12345 0.25000 0.75000"),
            (std::array<std::string, 4>{"my map.txt", "-0.12345", "0.25000", "0.75000"}));
  // The parentheses around the expected value keep the macro from splitting it at the comma in the
  // template arguments.
  EXPECT_EQ(SplitBatchRowLine("a.txt 1 2 3"), (std::array<std::string, 4>{"a.txt", "1", "2", "3"}));
}

} // namespace
} // namespace tessaly
