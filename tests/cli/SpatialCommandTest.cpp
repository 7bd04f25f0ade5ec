// tessaly-cli spatial, run as a separate process.
#include "cli/CliRunner.h"
#include "core/rangesim/RangeSimTestSupport.h"
#include "core/spatial/SpatialRun.h"
#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/ReportBlocks.h"
#include "core/workspace/WorkspaceCommands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace tessaly;
using tessaly::clitest::CliResult;

namespace {

// Compares the spatial command's output with the report that the library produces in this process
// for the same settings. RunSpatialCli starts the program in a scratch folder, while WindowReport
// loads the files into a session, lets the caller change the settings and returns the summary
// bytes. Fixing the seed on both sides is what makes the randomised runs comparable. Further tests
// cover defaults and paths, refusals, both kinds of batch, saved simulations and stopping by a
// signal.
const fs::path kExample = fs::path(TESSALY_SOURCE_DIR) / "examples/spatial";
const fs::path kMap = kExample / "areamap.txt";
const fs::path kClumped = kExample / "ranges/Clumped.txt";

using Scratch = tessaly::test::ScratchFolder;

// args is taken by value, so putting the command name in front leaves the caller's list alone. The
// wrapper is text for a command to run the program under, such as timeout.
CliResult RunSpatialCli(std::vector<std::string> args, const fs::path& folder,
                        const std::string& wrapper = "") {
  args.insert(args.begin(), "spatial");
  return tessaly::clitest::RunCli(args, folder, wrapper);
}

// The report the results window's "Su&mmary" save writes for the same dialog settings.
std::string WindowReport(const fs::path& range, const std::function<void(SpatialSettings&)>& set,
                         const fs::path& map = kMap) {
  // Declared before the session and the control, which are both built from it.
  Workspace ws;
  SpatialSession session(ws);
  CollectedMessages messages;
  LoadInput(session, map, range, messages);
  set(session.settings);
  SpatialResults results;
  RunControl control(ws.AbortRequested);
  Run(session, control, messages, results);
  return SummaryBytes(results);
}

} // namespace

// Each case states one choice of settings twice, as options and as assignments. A wrong mapping
// from an option word to a setting shows up as a different report.
TEST(SpatialCommand, ReportIsTheWindowsSummaryByteForByte) {
  struct Case {
    std::vector<std::string> options;
    std::function<void(SpatialSettings&)> set;
  };
  // The first case changes nothing on either side, so it checks that the program and the library
  // share their defaults.
  const Case cases[] = {
      {{}, [](SpatialSettings&) {}},
      {{"--dispersal", "stepping", "--edges", "paratrooper", "--poisson", "2.5", "--seeding",
        "reciprocal", "--colonization", "proportional", "--statistic", "fractal", "--clumping",
        "rook"},
       [](SpatialSettings& s) {
         s.DispersalAlgorithm = Dispersal::SteppingStone;
         s.SteppingStone = SteppingStoneEdges::Paratrooper;
         // Kept as text, as a dialog would hold it, so the library does the parsing.
         s.PoissonText = "2.5";
         s.Seeding = Reciprocal;
         s.Colonization = Proportional;
         s.Statistic = FractalDimension;
         s.Clumping = ClumpingPattern::Rook;
       }},
      {{"--dispersal", "contiguous", "--pattern", "queen", "--statistic", "clumps"},
       [](SpatialSettings& s) {
         s.DispersalAlgorithm = Dispersal::Contiguous;
         s.Contiguous = ContiguousPattern::Queen;
         s.Statistic = DistinctClumps;
       }},
      {{"--statistic", "edge", "--seeding", "proportional", "--colonization", "reciprocal"},
       [](SpatialSettings& s) {
         s.Statistic = NearestEdge;
         s.Seeding = Proportional;
         s.Colonization = Reciprocal;
       }},
      {{"--statistic", "variances"}, [](SpatialSettings& s) { s.Statistic = SumOfVariances; }},
      {{"--statistic", "free-edges"}, [](SpatialSettings& s) { s.Statistic = FreeEdges; }},
  };
  Scratch scratch;
  for (const Case& c : cases) {
    std::vector<std::string> args{"--map",  kMap.string(), "--range",      kClumped.string(),
                                  "--seed", "31",          "--iterations", "40"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const CliResult result = RunSpatialCli(args, scratch.Path());
    ASSERT_EQ(result.status, 0) << result.err;
    // The seed and iterations repeat the 31 and 40 of the command line. c.set runs last and adds
    // only what its case changes.
    EXPECT_EQ(result.out, WindowReport(kClumped, [&](SpatialSettings& s) {
                s.RandomSeedText = "31";
                s.IterationsText = "40";
                c.set(s);
              }));
    EXPECT_EQ(result.err, "");
  }
}

// The inputs are given as bare names, yet the report must show full paths.
TEST(SpatialCommand, DefaultsAndAbsolutePaths) {
  Scratch scratch;
  fs::copy_file(kMap, scratch.Path() / "map.txt");
  fs::copy_file(kClumped, scratch.Path() / "range.txt");
  const CliResult result = RunSpatialCli(
      {"--map", "map.txt", "--range", "range.txt", "--seed", "3", "--out", "report.txt"},
      scratch.Path());
  ASSERT_EQ(result.status, 0) << result.err;
  // With --out the report goes to the file and stdout stays empty.
  EXPECT_EQ(result.out, "");
  std::string bytes;
  ASSERT_EQ(ReadFileBytes(scratch.Path() / "report.txt", bytes), FileReadStatus::Ok);
  const auto lines = SplitLines(bytes);
  // The scratch path may lead through a symbolic link; canonical resolves it to match the path
  // that the program prints.
  const std::string folder = fs::canonical(scratch.Path()).string();
  EXPECT_EQ(lines[0], "Area file = " + folder + "/map.txt");
  EXPECT_EQ(lines[1], "Data file = " + folder + "/range.txt");
  // No --iterations was given, so this and the lines below pin the defaults.
  EXPECT_EQ(lines[3], "Iterations = 1000");
  EXPECT_EQ(lines[5], "Spatial statistic = nearest neighbor.");
  EXPECT_EQ(lines[6], "Dispersal = propagule rain.");
}

// Status 2 marks a command line that cannot be accepted, status 1 a run that fails on its files or
// settings.
TEST(SpatialCommand, RefusalsAndStops) {
  Scratch scratch;
  const std::string map = kMap.string(), range = kClumped.string();
  struct Case {
    std::vector<std::string> args;
    int status;
    // Only the start of the message is compared, so a bare "tessaly-cli: " accepts any wording
    // after it.
    const char* errorStart;
  };
  // --range is needed with --batch, which varies the maps, but refused with --batch-ranges, which
  // supplies the ranges itself. The two batch options also exclude each other.
  const Case cases[] = {
      {{"--range", range}, 2, "tessaly-cli: "},
      {{"--map", map}, 2, "tessaly-cli: --range is required"},
      {{"--map", map, "--range", range, "--statistic", "median"}, 2, "tessaly-cli: "},
      {{"--map", map, "--range", range, "--batch", "no-such-folder"}, 2, "tessaly-cli: --batch"},
      {{"--map", map, "--batch", kExample.string()}, 2, "tessaly-cli: --range is required"},
      {{"--map", map, "--range", range, "--batch-ranges", (kExample / "ranges").string()},
       2,
       "tessaly-cli: --range: not with --batch-ranges"},
      {{"--map", map, "--batch", kExample.string(), "--batch-ranges", kExample.string()},
       2,
       "tessaly-cli: "},
      {{"--map", map, "--range", "missing.txt"}, 1, "missing.txt: Error opening file.\n"},
      {{"--map", "missing.txt", "--range", range}, 1, "missing.txt: Error opening file.\n"},
      {{"--map", map, "--range", range, "--iterations", "0"}, 1, "Iterations must be > 0.\n"},
  };
  for (const Case& c : cases) {
    const CliResult result = RunSpatialCli(c.args, scratch.Path());
    EXPECT_EQ(result.status, c.status) << c.args[0] << " " << result.err;
    EXPECT_EQ(result.err.rfind(c.errorStart, 0), 0u) << result.err;
    // Nothing may reach stdout on a refusal, so a script that captures the report gets no partial
    // text.
    EXPECT_EQ(result.out, "");
  }
}

// --batch: every file of the folder an area map, analysed with the --range; --batch-ranges:
// every file a range, analysed on the --map. Each report equals the single run of its file.
TEST(SpatialCommand, BatchesGoThroughTheMapsOrTheRangesOfAFolder) {
  struct Case {
    std::vector<std::string> args;
    // In the order the summary must list them. Upper and lower case sort together: coastal comes
    // before Scattered, whereas plain byte order would put it last.
    std::vector<std::string> files;
    // These must describe the same pairing that the batch uses for files[1]: coastal.txt on the
    // common map in the first case, Clumped.txt on island2020.txt in the second.
    fs::path range, map; // of the single run of files[1]
  } cases[] = {
      {{"--batch-ranges", (kExample / "ranges").string()},
       {"Clumped.txt", "coastal.txt", "Scattered.txt"},
       kExample / "ranges/coastal.txt",
       kMap},
      {{"--range", kClumped.string(), "--batch", (kExample / "maps").string()},
       {"island1995.txt", "island2020.txt"},
       kClumped,
       kExample / "maps/island2020.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    // A new folder for each case, so a summary left by the previous one cannot satisfy the checks.
    Scratch scratch;
    // --map is passed in both cases, even beside --batch. --range is left to the case, because
    // --batch-ranges does not allow it.
    std::vector<std::string> args{"--map",        kMap.string(), "--seed",      "8",
                                  "--iterations", "20",          "--statistic", "clumps"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliResult result = RunSpatialCli(args, scratch.Path());
    ASSERT_EQ(result.status, 0) << result.err;
    const auto rows = SplitLines(result.out);
    // One heading row and one row per file, hence the i + 1 below.
    ASSERT_EQ(rows.size(), c.files.size() + 1);
    for (std::size_t i = 0; i < c.files.size(); ++i)
      EXPECT_EQ(rows[i + 1].rfind(c.files[i] + " ", 0), 0u) << rows[i + 1];
    // The same bytes must reach stdout and BatchSummary.txt.
    std::string batchFile;
    ASSERT_EQ(ReadFileBytes(scratch.Path() / "BatchSummary.txt", batchFile), FileReadStatus::Ok);
    EXPECT_EQ(batchFile, result.out);
    // Workers give the same batch.
    Scratch workers;
    // The parallel run writes to a folder of its own, so the report read below still comes from
    // the first run.
    args.insert(args.end(), {"--jobs", "2"});
    const CliResult parallel = RunSpatialCli(args, workers.Path());
    EXPECT_EQ(parallel.status, 0) << parallel.err;
    EXPECT_EQ(parallel.out, result.out);
    std::string report;
    ASSERT_EQ(ReadFileBytes(scratch.Path() / ("Summary" + c.files[1]), report), FileReadStatus::Ok);
    EXPECT_EQ(report, WindowReport(
                          c.range,
                          [](SpatialSettings& s) {
                            // Seed 8, 20 iterations and the clumps statistic repeat the arguments
                            // above; a change there must be made here too.
                            s.RandomSeedText = "8";
                            s.IterationsText = "20";
                            s.Statistic = DistinctClumps;
                          },
                          c.map));
  }
}

// Numbering starts at 0 for this command, so three iterations give Sim0 to Sim2 and no Sim3.
TEST(SpatialCommand, SavesSimulatedRangesAndStopsOnInterrupt) {
  Scratch scratch;
  const CliResult saved = RunSpatialCli({"--map", kMap.string(), "--range", kClumped.string(),
                                         "--iterations", "3", "--save-simulated"},
                                        scratch.Path());
  ASSERT_EQ(saved.status, 0) << saved.err;
  for (const char* name : {"Sim0.txt", "Sim1.txt", "Sim2.txt"})
    EXPECT_TRUE(fs::exists(scratch.Path() / name)) << name;
  EXPECT_FALSE(fs::exists(scratch.Path() / "Sim3.txt"));

  // Habitat on a diagonal: a contiguous rook range of two cells can never grow.
  const auto map = scratch.Write("diagonal.txt", "1 0 0\r\n0 1 0\r\n0 0 1\r\n");
  const auto range = scratch.Write("pair.txt", "1 0 0\r\n0 1 0\r\n0 0 0\r\n");
  // The run would not end by itself. timeout sends SIGINT after one second, and --preserve-status
  // passes on the program's own exit status instead of timeout's 124.
  const CliResult stopped = RunSpatialCli({"--map", map.string(), "--range", range.string(),
                                           "--dispersal", "contiguous", "--iterations", "5"},
                                          scratch.Path(), "timeout --preserve-status -s INT 1 ");
  // An interrupted run ends with status 1 and prints no partial report.
  EXPECT_EQ(stopped.status, 1);
  EXPECT_EQ(stopped.out, "");
}
