// tessaly-cli regression, driven as a user runs it.
#include "cli/CliRunner.h"
#include "core/regression/RegressionRun.h"
#include "core/toolkit/DataMatrixFile.h"
#include "core/workspace/Workspace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace tessaly {
namespace {

namespace fs = std::filesystem;

using clitest::CliResult;

// Drives the regression command in a scratch folder and compares its output with a report computed
// in this process by the core library. CoreReport loads the same file, applies the same columns,
// iterations and seed, and joins the summary lines, so the command-line layer may add or change
// nothing. The other tests cover exit codes (2 for a wrong command line, 1 for a run the core
// refuses) and the files that simulation saving and batches leave in the current folder.
std::string ReadAll(const fs::path& path) {
  std::string bytes;
  ReadFileBytes(path, bytes);
  return bytes;
}

// Every test starts with its own copy of islands.txt in the folder where the program runs, so
// command lines can use the bare file name. scratch_ must be declared before dir_, which takes its
// path.
class RegressionCli : public ::testing::Test {
protected:
  void SetUp() override {
    fs::copy_file(fs::path(TESSALY_SOURCE_DIR) / "examples/regression/islands.txt",
                  dir_ / "islands.txt");
  }

  // Runs tessaly-cli in the test folder.
  CliResult Run(const std::vector<std::string>& args) { return clitest::RunCli(args, dir_); }

  // The report the core run gives for the same file and settings.
  std::string CoreReport(const fs::path& data, int xIndex, int yIndex, std::int32_t iterations,
                         const std::string& seed) {
    // Declared first because the session and the run control are both built from it.
    Workspace ws;
    RegressionSession session(ws);
    CollectedMessages messages;
    // EXPECT and not ASSERT: the fatal form returns without a value, which a function returning a
    // string cannot do.
    EXPECT_TRUE(LoadInput(session, data, messages));
    // The indexes count from 0 while the command line counts from 1.
    SelectColumns(session.settings, ws.MainGrid, xIndex, yIndex);
    session.settings.iterationsText = std::to_string(iterations);
    session.settings.randomSeedText = seed;
    RegressionResults results;
    RunControl control(ws.AbortRequested);
    // Qualified, since the fixture's own Run would otherwise hide the library function.
    EXPECT_EQ(tessaly::Run(session, control, messages, results), RegressionOutcome::Completed);
    return JoinLinesCrLf(results.summary);
  }

  tessaly::testsupport::ScratchFolder scratch_{"tessaly-regression-cli"};
  fs::path dir_ = scratch_.Path();
};

TEST_F(RegressionCli, ReportIsTheCoreReportByteForByte) {
  const CliResult result =
      Run({"regression", "--data", "islands.txt", "--x", "3", "--y", "2", "--seed", "2024"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  // --x 3 and --y 2 become indexes 2 and 1. The 1000 is the command's default, as no --iterations
  // is passed.
  const std::string expected = CoreReport(dir_ / "islands.txt", 2, 1, 1000, "2024");
  EXPECT_EQ(result.out, expected);
  EXPECT_NE(result.out.find("XVariable = elevation_m\r\nYVariable = species\r\n"),
            std::string::npos);
  EXPECT_NE(result.out.find("Iterations = 1000\r\n"), std::string::npos);
  // The report ends with three line ends, that is, two blank lines after its last text.
  EXPECT_EQ(result.out.substr(result.out.size() - 6), "\r\n\r\n\r\n");

  ASSERT_EQ(Run({"regression", "--data", "islands.txt", "--x", "3", "--y", "2", "--seed", "2024",
                 "--out", "report.txt"})
                .status,
            0);
  EXPECT_EQ(ReadAll(dir_ / "report.txt"), expected);
}

// Columns count from 1, so --x 0 is refused, and --y 4 is refused for this file. The error points
// to --help without printing the whole usage text.
TEST_F(RegressionCli, WrongCommandLinesAreUsageErrors) {
  const std::vector<std::vector<std::string>> cases{
      {"regression"},
      {"regression", "--data", "islands.txt", "--x", "0"},
      {"regression", "--data", "islands.txt", "--y", "4"},
      {"regression", "--data", "islands.txt", "--x", "two"},
      {"regression", "--data", "islands.txt", "--bogus"},
      {"regression", "--data", "islands.txt", "--batch", "no-such-folder"},
  };
  for (const auto& args : cases) {
    const CliResult result = Run(args);
    EXPECT_EQ(result.status, 2) << args.back();
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("Run 'tessaly-cli regression --help' for its options."),
              std::string::npos);
    EXPECT_EQ(result.err.find("Usage:"), std::string::npos);
  }
}

// These command lines parse, so the status is 1 and not 2, and stderr must match in full.
TEST_F(RegressionCli, RefusedRunsPrintTheProgramsMessages) {
  {
    // The inner block closes the stream, so the bytes are on disk before the program reads them.
    // Beside the row labels the file has a single column, one short of the two needed.
    std::ofstream one(dir_ / "one.txt", std::ios::binary);
    one << "plot cover\r\np1 3\r\np2 4\r\n";
  }
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {{"--x", "2", "--y", "2"}, "XVariable cannot equal YVariable.\nInitialization failed.\n"},
      {{"--iterations", "0"}, "Iterations must be > 0.\nInitialization failed.\n"},
      {{"--iterations", "50001"}, "Iterations must be < 50000.\nInitialization failed.\n"},
      {{"--data", "missing.txt"}, "missing.txt: Error opening file.\n"},
      {{"--data", "one.txt"}, "At least two columns required.\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"regression", "--data", "islands.txt"};
    // Options appended later win: the cases with their own --data replace islands.txt this way.
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliResult result = Run(args);
    EXPECT_EQ(result.status, 1) << c.err;
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, "");
  }
}

TEST_F(RegressionCli, SavesSimulatedDataSetsInTheCurrentDirectory) {
  ASSERT_EQ(Run({"regression", "--data", "islands.txt", "--iterations", "3", "--seed", "9",
                 "--save-simulated"})
                .status,
            0);
  for (int i = 1; i <= 3; ++i) {
    const std::string sim = ReadAll(dir_ / ("Sim" + std::to_string(i) + ".txt"));
    // rfind with position 0 tests for a prefix. The header shows the default choice, area_km2 as X
    // and species as Y.
    EXPECT_EQ(sim.rfind("species area_km2 species\r\nspecies1 ", 0), 0u) << i;
  }
  // Numbering starts at 1 here: three iterations give Sim1 to Sim3.
  EXPECT_FALSE(fs::exists(dir_ / "Sim0.txt"));
  EXPECT_FALSE(fs::exists(dir_ / "Sim4.txt"));
}

TEST_F(RegressionCli, BatchWritesOneReportPerFileAndPrintsTheSummary) {
  const fs::path data = dir_ / "data";
  fs::create_directories(data);
  // Copied out of order, so the rows below show that the batch sorts by name.
  for (const char* name : {"b.txt", "a.txt", "c.txt"})
    fs::copy_file(dir_ / "islands.txt", data / name);
  const CliResult result = Run({"regression", "--data", "islands.txt", "--batch", "data",
                                "--iterations", "200", "--seed", "31"});
  ASSERT_EQ(result.status, 0) << result.err;
  // The summary and the reports go to the current folder, not to the data folder.
  const std::string summary = ReadAll(dir_ / "BatchSummary.txt");
  EXPECT_EQ(result.out, summary);
  const auto lines = SplitLines(summary);
  // One heading and three files.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "FileName Standard-Effect LowerTailP UpperTailP");
  EXPECT_EQ(lines[1].rfind("a.txt ", 0), 0u);
  EXPECT_EQ(lines[3].rfind("c.txt ", 0), 0u);
  // Each report is the one a single run of that file gives; the generator is reseeded per file.
  for (const char* name : {"a.txt", "b.txt", "c.txt"})
    EXPECT_EQ(ReadAll(dir_ / ("Summary" + std::string(name))),
              CoreReport(data / name, 0, 1, 200, "31"))
        << name;
}

} // namespace
} // namespace tessaly
