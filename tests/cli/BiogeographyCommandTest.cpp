// tessaly-cli biogeography, run as a separate process.
#include "cli/CliRunner.h"
#include "core/toolkit/DataMatrixFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using tessaly::clitest::CliResult;

const fs::path kSource = TESSALY_SOURCE_DIR;
const fs::path kHand = kSource / "tests/core/rangesim/fixtures/hand";
const fs::path kIsland = kSource / "examples/biogeography";

using Scratch = tessaly::testsupport::ScratchFolder;

// Runs "tessaly-cli biogeography ARGS" in `folder`, behind `wrapper` (a command prefix).
CliResult RunCli(std::vector<std::string> args, const fs::path& folder,
                 const std::string& wrapper = "") {
  // The command name goes in front of the by-value copy, so the caller's list stays as it was. The
  // shared runner pastes `wrapper` unquoted right before the quoted program path, so it must be
  // shell text that ends in a space.
  args.insert(args.begin(), "biogeography");
  return tessaly::clitest::RunCli(args, folder, wrapper);
}

// Starting line for several tests, which append their own options to the returned copy. The fixed
// seed and the small counts belong to the expected results: report.txt and the draw count of 38
// hold for these values, so a change here breaks those checks.
std::vector<std::string> HandArgs() {
  return {"--map",          (kHand / "areamap.txt").string(),
          "--species",      (kHand / "species").string(),
          "--seed",         "1",
          "--iterations",   "3",
          "--replications", "2"};
}

} // namespace

TEST(BiogeographyCli, ReportMatchesTheSummarySaveAndOut) {
  Scratch scratch;
  const CliResult printed = RunCli(HandArgs(), scratch.Path());
  ASSERT_EQ(printed.status, 0) << printed.err;
  EXPECT_EQ(printed.err, "");
  // The same bytes as the hand-checked summary save, with the map's absolute path.
  std::string expected;
  ASSERT_EQ(tessaly::ReadFileBytes(kHand / "report.txt", expected), tessaly::FileReadStatus::Ok);
  // The fixture names the map without a folder, but the program prints the path it was given.
  // Searching backwards from position 0 can only match at the start, so this proves the line is
  // there before its length is cut off below.
  const std::string firstLine = "Input file = areamap.txt\r\n";
  ASSERT_EQ(expected.rfind(firstLine, 0), 0u);
  expected = "Input file = " + (kHand / "areamap.txt").lexically_normal().string() + "\r\n" +
             expected.substr(firstLine.size());
  EXPECT_EQ(printed.out, expected);

  auto args = HandArgs();
  // The relative name lands in the scratch folder because the runner changes into it first. Adding
  // --stats here also shows that the statistics go to standard error: the file must still equal
  // the report printed without them.
  args.insert(args.end(), {"--out", "report.txt", "--stats"});
  const CliResult written = RunCli(args, scratch.Path());
  ASSERT_EQ(written.status, 0) << written.err;
  EXPECT_EQ(written.out, "");
  std::string file;
  ASSERT_EQ(tessaly::ReadFileBytes(scratch.Path() / "report.txt", file),
            tessaly::FileReadStatus::Ok);
  EXPECT_EQ(file, printed.out);
  // The draws are fixed by the seed and checked exactly. The texts stop right after "candidate
  // attempts: " and "elapsed: ", so those two values may differ without failing the test.
  EXPECT_NE(written.err.find("draws: 38\ncandidate attempts: "), std::string::npos) << written.err;
  EXPECT_NE(written.err.find("layer retries: 0\nelapsed: "), std::string::npos);
}

TEST(BiogeographyCli, UsageErrorsExitTwo) {
  Scratch scratch;
  // In order: no map, no species, an unknown dispersal word, an option with nothing after it, an
  // unknown option, a species folder that does not exist, and a batch folder that does not exist.
  // No m.txt is ever written, yet the status is 2 and not the 1 of an unreadable map, so these
  // checks must come before the map is opened.
  const std::vector<std::vector<std::string>> cases{
      {"--species", kHand.string()},
      {"--map", (kHand / "areamap.txt").string()},
      {"--map", "m.txt", "--species", (kHand / "species").string(), "--dispersal", "walk"},
      {"--map", "m.txt", "--species", (kHand / "species").string(), "--pattern"},
      {"--map", "m.txt", "--species", (kHand / "species").string(), "--colour", "red"},
      {"--map", "m.txt", "--species", (scratch.Path() / "none").string()},
      {"--map", "m.txt", "--species", (kHand / "species").string(), "--batch", "nowhere"},
  };
  for (const auto& args : cases) {
    const CliResult result = RunCli(args, scratch.Path());
    EXPECT_EQ(result.status, 2) << args.back();
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("Run 'tessaly-cli biogeography --help' for its options."),
              std::string::npos);
    EXPECT_EQ(result.err.find("Usage:"), std::string::npos);
  }
}

TEST(BiogeographyCli, RefusedRunsExitOneWithTheMessage) {
  Scratch scratch;
  // The species occupies only the top-left cell, and sea.txt gives that same cell an area of 0.
  // The two grids have the same size, so the clash at cell[0,0] is what gets reported.
  scratch.Write("species/s.txt", "1 0\r\n0 0\r\n");
  scratch.Write("sea.txt", "0 1\r\n1 1\r\n");
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const std::string species = (scratch.Path() / "species").string();
  const std::vector<Case> cases{
      {{"--map", "sea.txt", "--species", species}, "Error: cell[0,0] ; Area < 1; Range > 1\n"},
      {{"--map", (kHand / "areamap.txt").string(), "--species", species, "--iterations", "50001"},
       "Iterations must be < 50000.\n"},
      {{"--map", "gone.txt", "--species", species}, "gone.txt: Error opening file.\n"},
  };
  for (const auto& c : cases) {
    const CliResult result = RunCli(c.args, scratch.Path());
    EXPECT_EQ(result.status, 1) << c.err;
    // Compared whole, so a refused run must not add the help hint that usage errors end with.
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, "");
  }
}

TEST(BiogeographyCli, BatchWritesSummariesAndPrintsBatchSummary) {
  Scratch scratch;
  // The names differ in case on purpose: plain byte order would put B.txt first, while the checks
  // below want the a.txt row right after the header.
  scratch.Write("maps/B.txt", "1 2\r\n3 4\r\n");
  scratch.Write("maps/a.txt", "4 3\r\n2 1\r\n");
  auto args = HandArgs();
  args.insert(args.end(), {"--batch", (scratch.Path() / "maps").string()});
  const CliResult result = RunCli(args, scratch.Path());
  ASSERT_EQ(result.status, 0) << result.err;
  // All three files are looked for in the folder the run started in, not in maps/ beside the
  // inputs.
  std::string batch, summaryA, summaryB;
  ASSERT_EQ(tessaly::ReadFileBytes(scratch.Path() / "BatchSummary.txt", batch),
            tessaly::FileReadStatus::Ok);
  EXPECT_EQ(result.out, batch);
  EXPECT_EQ(batch.rfind("FileName Standard-Effect LowerTailP UpperTailP\r\na.txt ", 0), 0u);
  EXPECT_NE(batch.find("\r\nB.txt "), std::string::npos);
  ASSERT_EQ(tessaly::ReadFileBytes(scratch.Path() / "Summarya.txt", summaryA),
            tessaly::FileReadStatus::Ok);
  ASSERT_EQ(tessaly::ReadFileBytes(scratch.Path() / "SummaryB.txt", summaryB),
            tessaly::FileReadStatus::Ok);
  EXPECT_EQ(summaryA.rfind("Input file = " + (scratch.Path() / "maps/a.txt").string(), 0), 0u);
  // The two maps hold the same numbers in opposite order, so finding 4 3 over 2 1 shows that
  // Summarya.txt was made from a.txt and not from B.txt.
  EXPECT_NE(summaryA.find("\r\nINPUT MAP:\r\n\r\n4 3 \r\n2 1 \r\n"), std::string::npos);
}

TEST(BiogeographyCli, BundledExampleRuns) {
  Scratch scratch;
  const CliResult result =
      RunCli({"--map", (kIsland / "areamap.txt").string(), "--species",
              (kIsland / "species").string(), "--seed", "2001", "--iterations", "100"},
             scratch.Path());
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("\r\nIterations = 100\r\nRandom seed = 2001\r\n"), std::string::npos);
  EXPECT_NE(result.out.find("\r\nOrthetrum.txt 40 \r\n"), std::string::npos);
}

TEST(BiogeographyCli, InterruptStopsARunThatCannotEnd) {
  // With a step length of 0 the walker never leaves its first cell: only Ctrl+C ends it.
  Scratch scratch;
  auto args = HandArgs();
  args.insert(args.end(), {"--dispersal", "stepping", "--poisson", "0"});
  // After one second timeout sends SIGINT, and --preserve-status passes on the program's own exit
  // status instead of timeout's 124. No later kill is set, so a program that ignored the signal
  // would hang this test.
  const CliResult result = RunCli(args, scratch.Path(), "timeout --preserve-status -s INT 1 ");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
}

// The guide's surveys batch: the two forest maps differ only in how much forest their cells
// hold, which the proportional rules weigh and the equiprobable ones do not.
TEST(BiogeographyCli, SurveysBatchRowsDifferUnderTheGuidesProportionalRules) {
  // Runs the batch with the given extra rules and returns what follows the file name in each
  // forest row. Every call uses seed 7 and a new scratch folder, so two calls differ only in their
  // rules.
  const auto rows = [](const std::vector<std::string>& rules) {
    Scratch scratch;
    std::vector<std::string> args = {"--map",        (kIsland / "areamap.txt").string(),
                                     "--species",    (kIsland / "species").string(),
                                     "--batch",      (kIsland / "surveys").string(),
                                     "--seed",       "7",
                                     "--iterations", "200"};
    args.insert(args.end(), rules.begin(), rules.end());
    const CliResult run = RunCli(args, scratch.Path());
    // An ASSERT would not compile here, because it returns without a value and this lambda returns
    // a vector. After a failed run the size checks below stop the test before it indexes the rows.
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> values; // each row without its file name
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("forest", 0) == 0)
        values.push_back(line.substr(line.find(' ')));
    return values;
  };
  const auto proportional = rows({"--seeding", "proportional", "--colonization", "proportional"});
  ASSERT_EQ(proportional.size(), 2u);
  EXPECT_NE(proportional[0], proportional[1]);
  const auto equiprobable = rows({});
  ASSERT_EQ(equiprobable.size(), 2u);
  EXPECT_EQ(equiprobable[0], equiprobable[1]); // what the guide says the default rules give
}
