// tessaly-cli density, driven as a user runs it.
#include "cli/CliRunner.h"
#include "core/density/DensityRun.h"
#include "core/toolkit/DataMatrixFile.h"
#include "core/workspace/Workspace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace tessaly {
namespace {

namespace fs = std::filesystem;

using clitest::CliResult;
using clitest::ReadAll;

// Runs the density command as a user would and checks it against the core library's result for the
// same data. Each test works in a scratch folder holding a fresh copy of the example data, so
// relative file names resolve there. Run starts the program and captures its status and both
// streams, while CoreResults makes the equivalent run in-process. The two agree only when data,
// column, models, iteration count and seed all match. The remaining tests pin the order of input
// checks, the reporting of failed fits and the files that are written.
class DensityCli : public ::testing::Test {
protected:
  void SetUp() override {
    fs::copy_file(fs::path(TESSALY_SOURCE_DIR) / "examples/density/breeding_pairs.txt",
                  dir_ / "pairs.txt");
  }
  void TearDown() override { fs::remove_all(dir_); }

  CliResult Run(const std::vector<std::string>& args) { return clitest::RunCli(args, dir_); }

  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }

  // The core run for the same file and settings, as the results window holds it.
  DensityResults CoreResults(int xIndex, int null, int alternative, std::int32_t iterations,
                             const std::string& seed) {
    // The workspace is declared before the session and the control built from it, so it is
    // destroyed after them.
    Workspace ws;
    DensitySession session{ws};
    CollectedMessages messages;
    EXPECT_TRUE(LoadInput(session, dir_ / "pairs.txt", messages));
    // Iterations and seed go in as text, the form the settings hold them in, so the core parses
    // them itself.
    session.settings.iterationsText = std::to_string(iterations);
    session.settings.xIndex = xIndex;
    // The numbers index two different lists: no-lag is 2 as a null model but 1 as an alternative,
    // and 0 is the default in both, random-walk and exponential.
    session.settings.nullModel = DensityNullModel(null);
    session.settings.alternativeModel = DensityAlternativeModel(alternative);
    session.settings.randomSeedText = seed;
    DensityResults results;
    RunControl control(ws.AbortRequested);
    EXPECT_EQ(tessaly::Run(session, control, messages, results), DensityOutcome::Completed);
    return results;
  }

  // Must stay above dir_, which is initialised from it; members are constructed in declaration
  // order.
  tessaly::testsupport::ScratchFolder scratch_{"tessaly-density-cli"};
  fs::path dir_ = scratch_.Path();
};

TEST_F(DensityCli, PrintsTheSummaryTheResultsWindowSaves) {
  // x counts from 0 while --x counts from 1, so "--x 2" pairs with x = 1. Options left out pair
  // with 0, which also checks the command's defaults.
  struct Case {
    std::vector<std::string> options;
    int x, null, alternative;
  } cases[] = {
      {{"--x", "1"}, 0, 0, 0},
      {{"--x", "2", "--null", "exponential", "--alternative", "no-lag"}, 1, 1, 1},
      {{"--x", "1", "--null", "no-lag", "--alternative", "one-lag"}, 0, 2, 2},
      {{"--x", "2", "--alternative", "one-lag"}, 1, 0, 2},
  };
  for (const auto& c : cases) {
    // The 150 iterations and seed 8191 are repeated in the CoreResults call below; changing one
    // without the other makes the random draws differ.
    std::vector<std::string> args{"density", "--data", "pairs.txt", "--iterations",
                                  "150",     "--seed", "8191"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const CliResult r = Run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const DensityResults core = CoreResults(c.x, c.null, c.alternative, 150, "8191");
    EXPECT_EQ(r.out, JoinLinesCrLf(core.summary));
    // The first report line names the file by its absolute path with links resolved, although the
    // command was given only "pairs.txt".
    EXPECT_EQ(r.out.substr(0, r.out.find("\r\n")),
              "Input file = " + (fs::canonical(dir_) / "pairs.txt").string());
  }
}

TEST_F(DensityCli, WritesTheReportAndTheLastFit) {
  const CliResult r = Run({"density", "--data", "pairs.txt", "--x", "1", "--alternative", "one-lag",
                           "--null", "no-lag", "--iterations", "40", "--seed", "3", "--out",
                           "report.txt", "--fit-report", "fit.txt"});
  ASSERT_EQ(r.status, 0) << r.err;
  // With --out the report goes to the file alone, and standard output stays empty.
  EXPECT_EQ(r.out, "");
  // Column 1, null no-lag and alternative one-lag become 0, 2 and 2.
  const DensityResults core = CoreResults(0, 2, 2, 40, "3");
  EXPECT_EQ(ReadAll(dir_ / "report.txt"), JoinLinesCrLf(core.summary));
  const std::string fit = ReadAll(dir_ / "fit.txt");
  EXPECT_EQ(fit, JoinLinesCrLf(core.fitReport));
  EXPECT_NE(fit.find("----------------- Trial Block 1 Variables Added ------------------"),
            std::string::npos);
  EXPECT_NE(fit.find("onelag"), std::string::npos);
}

// Rows with two faults show which check comes first: a missing file with --x 9 reports the file,
// and --x 3 with 0 iterations reports the column. Status 2 marks a command line that cannot be
// used, status 1 a run refused over its file, iterations or values.
TEST_F(DensityCli, ChecksFileColumnIterationsSeedThenValues) {
  // The 0 in row b is the bad value. It is reported with seed 5, but seed 12a45 is reported first.
  Write("zero.txt", "t N\r\na 4\r\nb 0\r\nc 6\r\n");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err; // start of standard error
  } cases[] = {
      {{"--data", "missing.txt", "--x", "9", "--seed", "1"}, 1, "missing.txt: Error opening file."},
      // Numbers are read whole before anything is opened.
      {{"--data", "missing.txt", "--x", "9", "--seed", "x"},
       2,
       "tessaly-cli: --seed: 'x' is not a whole number"},
      {{"--data", "pairs.txt", "--x", "3", "--iterations", "0"},
       2,
       "tessaly-cli: --x must be a column number from 1 to 2"},
      {{"--data", "pairs.txt", "--x", "one"}, 2, "tessaly-cli: --x: 'one' is not a whole number"},
      {{"--data", "pairs.txt", "--x", "1", "--iterations", "0", "--seed", "3"},
       1,
       "Iterations must be > 0."},
      {{"--data", "pairs.txt", "--x", "1", "--iterations", "-5"}, 1, "Iterations must be > 0."},
      // More than the five-digit field holds; past the 32-bit range the text is no number.
      {{"--data", "pairs.txt", "--x", "1", "--iterations", "100000"},
       1,
       "Iterations must be < 100000."},
      {{"--data", "pairs.txt", "--x", "1", "--iterations", "99999999999"},
       2,
       "tessaly-cli: --iterations: '99999999999' is beyond the 32-bit range"},
      {{"--data", "pairs.txt", "--x", "1", "--iterations", "-2147483649"},
       2,
       "tessaly-cli: --iterations: '-2147483649' is beyond the 32-bit range"},
      // The default models fit no regression: there would be nothing to write.
      {{"--data", "pairs.txt", "--x", "1", "--fit-report", "fits.txt"},
       2,
       "tessaly-cli: --fit-report: --null random-walk and --alternative exponential fit no "
       "regression"},
      {{"--data", "zero.txt", "--x", "1", "--seed", "12a45"},
       2,
       "tessaly-cli: --seed: '12a45' is not a whole number"},
      {{"--data", "zero.txt", "--x", "1", "--seed", "5"}, 1, "Zero or missing value in column!"},
      {{"--data", "pairs.txt", "--x", "1", "--null", "logistic"}, 2, "tessaly-cli: --null"},
      {{"--data", "pairs.txt"}, 2, "tessaly-cli: --x is required"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"density"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliResult r = Run(args);
    EXPECT_EQ(r.status, c.status) << c.err;
    // Only the start is compared, so an expected text may stop early, as "tessaly-cli: --null"
    // does.
    EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
    EXPECT_EQ(r.out, "");
  }
}

TEST_F(DensityCli, FailingFitsAreReportedOnceAndTheRunCompletes) {
  // Two rows are too few for the no-lag fit to have any variability.
  Write("short.txt", "t N\r\na 10\r\nb 30\r\n");
  const CliResult r = Run({"density", "--data", "short.txt", "--x", "1", "--alternative", "no-lag",
                           "--iterations", "50", "--seed", "1"});
  EXPECT_EQ(r.status, 0);
  // Equality with a single line proves that 50 iterations do not repeat the message, and status 0
  // that the run still counts as completed.
  EXPECT_EQ(r.err, "ERROR! A selected variable has no variability-run aborted.\n");
  EXPECT_NE(r.out.find("Iterations = 50\r\n"), std::string::npos);
}

TEST_F(DensityCli, SavesSimulatedSeriesInTheCurrentFolder) {
  const CliResult r = Run({"density", "--data", "pairs.txt", "--x", "2", "--iterations", "3",
                           "--seed", "2", "--save-simulated"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string first = ReadAll(dir_ / "Sim1.txt");
  // The header holds the label column and the name of column 2, the one chosen by --x.
  EXPECT_EQ(first.substr(0, first.find("\r\n")), "species plotB_pairs");
  EXPECT_TRUE(fs::exists(dir_ / "Sim3.txt"));
}

} // namespace
} // namespace tessaly
