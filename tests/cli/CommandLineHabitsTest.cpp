// What every tessaly-cli command does alike, driven as a script runs it: numbers, messages,
// progress and Ctrl+C, the shared option words, standard input and output.
#include "cli/CliRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tessaly {
namespace {

namespace fs = std::filesystem;

using clitest::CliResult;

const fs::path kExamples = fs::path(TESSALY_SOURCE_DIR) / "examples";

class CommandLineHabits : public ::testing::Test {
protected:
  void SetUp() override { dir_ = clitest::FreshTestFolder("tessaly_habits"); }
  void TearDown() override { fs::remove_all(dir_); }
  CliResult Run(const std::vector<std::string>& args, const std::string& wrapper = "") {
    return clitest::RunCli(args, dir_, wrapper);
  }
  fs::path dir_;
};

std::string Islands() { return (kExamples / "regression/islands.txt").string(); }

// One rule for every number option of every command: the text is taken only when all of it
// is read; otherwise a usage error that quotes it and says what is taken.
TEST_F(CommandLineHabits, NumbersAreTakenOnlyWhenTheWholeTextIsANumber) {
  const struct {
    const char* text;
    bool accepted;
  } texts[] = {{"31", true},   {"$1F", true},    {"0x1F", true},       {" 12 ", true},
               {"1e3", false}, {"1e+05", false}, {"5,000", false},     {"12abc", false},
               {"3.9", false}, {"", false},      {"2147483648", false}};
  // Every command that takes a whole number, with the rest of a line that runs.
  const std::vector<std::pair<std::string, std::vector<std::string>>> options = {
      {"--iterations", {"regression", "--data", Islands(), "--seed", "3"}},
      {"--seed", {"regression", "--data", Islands(), "--iterations", "5"}},
      {"--seed",
       {"density", "--data", (kExamples / "density/breeding_pairs.txt").string(), "--x", "1",
        "--iterations", "5"}},
      {"--iterations",
       {"spatial", "--map", (kExamples / "spatial/areamap.txt").string(), "--range",
        (kExamples / "spatial/ranges/Clumped.txt").string(), "--seed", "5"}},
  };
  for (const auto& [option, line] : options)
    for (const auto& t : texts) {
      std::vector<std::string> args = line;
      args.insert(args.end(), {option, t.text});
      const CliResult r = Run(args);
      const std::string what = line[0] + " " + option + " '" + t.text + "': " + r.err;
      if (t.accepted) {
        EXPECT_EQ(r.status, 0) << what;
        continue;
      }
      EXPECT_EQ(r.status, 2) << what;
      EXPECT_NE(r.err.find(option + ": '" + std::string(t.text) + "'"), std::string::npos) << what;
      EXPECT_NE(r.err.find(std::string(t.text) == "2147483648" ? "32-bit range" : "hexadecimal"),
                std::string::npos)
          << what;
    }
  // Options bound to a column number and the batch's counts follow the same rule.
  for (const auto& [option, text] :
       std::vector<std::pair<std::string, std::string>>{{"--x", "1e0"}, {"--y", "2.0"}}) {
    const CliResult r = Run({"regression", "--data", Islands(), option, text});
    EXPECT_EQ(r.status, 2) << option << " " << text;
    EXPECT_NE(r.err.find("'" + text + "' is not a whole number"), std::string::npos) << r.err;
  }
  EXPECT_EQ(Run({"regression", "--data", Islands(), "--x", "$1", "--y", "0x2", "--iterations", "5",
                 "--seed", "1"})
                .status,
            0);
  EXPECT_EQ(Run({"convert", "two-to-grid", "--in", (kExamples / "convert/cells.txt").string(),
                 "--rows", "6", "--cols", "8e0"})
                .status,
            2);
}

// Real-valued options keep their decimals, but the whole text must be a number.
TEST_F(CommandLineHabits, RealOptionsTakeDecimalsButNotPartNumbers) {
  const std::string stats = (kExamples / "stats/islands.txt").string();
  EXPECT_EQ(Run({"stepwise", "--data", stats, "--dep", "richness", "--vars", "area,elevation",
                 "--in-prob", "0.05", "--out-prob", "1e-1"})
                .status,
            0);
  const CliResult partial = Run({"stepwise", "--data", stats, "--dep", "richness", "--vars",
                                 "area,elevation", "--in-prob", "0,05"});
  EXPECT_EQ(partial.status, 2);
  EXPECT_NE(partial.err.find("--in-prob: '0,05' is not a number"), std::string::npos)
      << partial.err;
  EXPECT_EQ(
      Run({"xyplot", "--data", stats, "--x", "area", "--y", "richness", "--confidence", "95%"})
          .status,
      2);
}

// A message about a file names it first, the program's own text after it unchanged; a usage
// error is the one wrong thing and where the options are told.
TEST_F(CommandLineHabits, MessagesNameTheirFileAndUsageErrorsAreShort) {
  const std::string species = (kExamples / "biogeography/species").string();
  const std::vector<std::vector<std::string>> lines = {
      {"matrix", "--file", "missing.txt"},
      {"regression", "--data", "missing.txt"},
      {"density", "--data", "missing.txt", "--x", "1"},
      {"stepwise", "--data", "missing.txt", "--dep", "a", "--vars", "b"},
      {"block-regression", "--data", "missing.txt", "--dep", "a", "--block", "b"},
      {"xyplot", "--data", "missing.txt", "--x", "a", "--y", "b"},
      {"convert", "two-to-grid", "--in", "missing.txt"},
      {"biogeography", "--map", "missing.txt", "--species", species},
  };
  for (const auto& line : lines) {
    const CliResult r = Run(line);
    EXPECT_EQ(r.status, 1) << line[0];
    EXPECT_EQ(r.err, "missing.txt: Error opening file.\n") << line[0];
  }
  const CliResult usage = Run({"regression", "--data", Islands(), "--no-such-option"});
  EXPECT_EQ(usage.status, 2);
  EXPECT_EQ(usage.err, "tessaly-cli: The following argument was not expected: --no-such-option\n"
                       "Run 'tessaly-cli regression --help' for its options.\n");
}

} // namespace
} // namespace tessaly
