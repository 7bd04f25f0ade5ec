// --iterations auto: a run stops at the end of the first block of 1000 after which the
// largest Monte Carlo error of its statistics' smaller (k + 1) / (N + 1) p is below
// --p-precision, or at its analysis's most iterations; the rule is recomputed here from the
// simulated values the run writes. A rerun with the count the report gives and the same seed
// prints the same report, byte for byte, and simulates the same values.
#include "cli/CliRunner.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using clitest::CliResult;
using json = nlohmann::ordered_json;

std::string Example(const std::string& path) {
  return (fs::path(TESSALY_SOURCE_DIR) / "examples" / path).string();
}

struct AutoCase {
  std::string name;
  std::vector<std::string> args; // without --iterations
  std::string precision;
  int limit;
  std::string extraOutput; // a further file the run writes, compared as well ("" none)
};

void PrintTo(const AutoCase& c, std::ostream* os) { *os << c.name; }

std::vector<AutoCase> Cases() {
  const std::string pairs = Example("density/breeding_pairs.txt");
  return {
      {"biogeography",
       {"biogeography", "--map", Example("biogeography/areamap.txt"), "--species",
        Example("biogeography/species"), "--seed", "7", "--replications", "5"},
       "0.008",
       50000,
       ""},
      // Two statistics watched: the index (p near 0.13) would stop at 2000, its variance (p
      // near 0.47) takes 3000.
      {"spatialEdge",
       {"spatial", "--map", Example("spatial/areamap.txt"), "--range",
        Example("spatial/ranges/Scattered.txt"), "--statistic", "edge", "--seed", "5"},
       "0.01",
       50000,
       ""},
      {"spatialClumps",
       {"spatial", "--map", Example("spatial/areamap.txt"), "--range",
        Example("spatial/ranges/coastal.txt"), "--statistic", "clumps", "--seed", "5"},
       "0.01",
       50000,
       ""},
      {"regression",
       {"regression", "--data", Example("regression/islands.txt"), "--x", "3", "--y", "2", "--seed",
        "2024"},
       "0.005",
       50000,
       ""},
      // Too fine a target for the limit.
      {"regressionAtLimit",
       {"regression", "--data", Example("regression/islands.txt"), "--x", "3", "--y", "2", "--seed",
        "2024"},
       "0.0001",
       50000,
       ""},
      // The fits of the last iteration are the ones recorded.
      {"densityOneLag",
       {"density", "--data", pairs, "--x", "2", "--null", "no-lag", "--alternative", "one-lag",
        "--seed", "11", "--fit-report", "fits.txt"},
       "0.01",
       99999,
       "fits.txt"},
      // The density's limit is no multiple of the block.
      {"densityAtLimit",
       {"density", "--data", pairs, "--x", "1", "--seed", "11"},
       "0.0001",
       99999,
       ""},
  };
}

// The simulated-values file: its column names and each column's values.
struct SimulatedColumns {
  std::vector<std::string> names;
  std::vector<std::vector<double>> values;
};

SimulatedColumns ReadCsv(const std::string& text) {
  SimulatedColumns csv;
  std::stringstream lines(text);
  std::string line;
  std::getline(lines, line);
  std::stringstream header(line);
  for (std::string name; std::getline(header, name, ',');)
    csv.names.push_back(name);
  csv.values.resize(csv.names.size());
  while (std::getline(lines, line)) {
    std::stringstream fields(line);
    std::size_t column = 0;
    for (std::string cell; std::getline(fields, cell, ',') && column < csv.values.size();)
      csv.values[column++].push_back(std::stod(cell));
  }
  return csv;
}

// The rule's error after the first n values of each column, from its definition: of each
// statistic the error sqrt(p (1 - p) / n) of the smaller of (k + 1) / (n + 1) with k the
// simulated values at or below the observed one and k those at or above it (equal within
// 1e-15); the largest over the statistics.
double LargestError(const SimulatedColumns& csv, const json& statistics, std::size_t n) {
  double largest = 0;
  for (std::size_t column = 0; column < csv.names.size(); ++column) {
    const double observed = statistics[csv.names[column]]["observed"];
    double atOrBelow = 0, atOrAbove = 0;
    for (std::size_t row = 0; row < n; ++row) {
      const double value = csv.values[column][row];
      const bool equal = std::fabs(observed - value) <= 1e-15;
      atOrBelow += equal || observed > value;
      atOrAbove += equal || observed < value;
    }
    const double p = std::min(atOrBelow + 1, atOrAbove + 1) / (double(n) + 1);
    largest = std::max(largest, std::sqrt(p * (1 - p) / double(n)));
  }
  return largest;
}

class AutoIterationsCli : public ::testing::TestWithParam<AutoCase> {
protected:
  const tessaly::testsupport::ScratchFolder scratch_{"tessaly_auto"};
  const fs::path dir_ = scratch_.Path();
};

TEST_P(AutoIterationsCli, StopsAtABlockAndRepeatsAsAFixedCount) {
  const AutoCase& c = GetParam();
  std::vector<std::string> automatic = c.args;
  automatic.insert(automatic.end(), {"--iterations", "auto", "--p-precision", c.precision, "--json",
                                     "auto.json", "--simulated-values", "auto.csv"});
  const CliResult run = clitest::RunCli(automatic, dir_);
  ASSERT_EQ(run.status, 0) << run.err;
  const json document = json::parse(clitest::ReadAll(dir_ / "auto.json"));
  const int count = document["inputs"]["iterations"];
  const json& record = document["inputs"]["autoIterations"];
  const double target = std::stod(c.precision);
  EXPECT_EQ(record["pPrecision"], target);
  EXPECT_EQ(record["blockSize"], 1000);
  EXPECT_EQ(record["limit"], c.limit);
  EXPECT_NE(run.out.find("\r\nIterations = " + std::to_string(count) + "\r\n"), std::string::npos);
  EXPECT_TRUE(count % 1000 == 0 || count == c.limit) << count;

  // The rule, recomputed from the values simulated: below the target after the last block
  // (unless the limit came first), never after an earlier one.
  const SimulatedColumns csv = ReadCsv(clitest::ReadAll(dir_ / "auto.csv"));
  ASSERT_FALSE(csv.names.empty());
  for (const std::vector<double>& values : csv.values)
    ASSERT_EQ(values.size(), std::size_t(count));
  const double error = LargestError(csv, document["statistics"], std::size_t(count));
  EXPECT_NEAR(record["stoppingError"].get<double>(), error, 1e-15);
  EXPECT_EQ(record["targetReached"], error < target);
  EXPECT_TRUE(error < target || count == c.limit) << error;
  for (int earlier = 1000; earlier < count; earlier += 1000)
    EXPECT_GE(LargestError(csv, document["statistics"], std::size_t(earlier)), target) << earlier;
  // Only a run that met no target says so.
  EXPECT_EQ(run.err.find("stopped at the limit") != std::string::npos, error >= target) << run.err;

  std::string extra;
  if (!c.extraOutput.empty())
    extra = clitest::ReadAll(dir_ / c.extraOutput);
  std::vector<std::string> fixed = c.args;
  fixed.insert(fixed.end(), {"--iterations", std::to_string(count), "--simulated-values",
                             "fixed.csv", "--json", "fixed.json"});
  const CliResult rerun = clitest::RunCli(fixed, dir_);
  ASSERT_EQ(rerun.status, 0) << rerun.err;
  EXPECT_EQ(rerun.out, run.out);
  EXPECT_EQ(clitest::ReadAll(dir_ / "fixed.csv"), clitest::ReadAll(dir_ / "auto.csv"));
  if (!c.extraOutput.empty()) {
    EXPECT_EQ(clitest::ReadAll(dir_ / c.extraOutput), extra);
  }
  // A fixed count records no automatic one.
  EXPECT_FALSE(
      json::parse(clitest::ReadAll(dir_ / "fixed.json"))["inputs"].contains("autoIterations"));
}

INSTANTIATE_TEST_SUITE_P(EveryAnalysis, AutoIterationsCli, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

// --p-precision is a number above 0 and at most 0.5, and only goes with --iterations auto; the
// word auto is taken in any case and with blanks around it.
TEST(AutoIterationsOptions, PPrecisionIsCheckedBeforeTheRun) {
  const tessaly::testsupport::ScratchFolder scratch("tessaly_auto_options");
  const fs::path& dir = scratch.Path();
  const std::vector<std::string> regression{"regression", "--data",
                                            Example("regression/islands.txt"), "--seed", "3"};
  const struct {
    std::string iterations, precision;
    int status;
    std::string message;
  } cases[] = {
      {"auto", "0", 2, "--p-precision must be a number above 0 and at most 0.5, not '0'"},
      {"auto", "-0.01", 2, "not '-0.01'"},
      {"auto", "0.5000001", 2, "not '0.5000001'"},
      {"auto", "1", 2, "not '1'"},
      {"auto", "abc", 2, "not 'abc'"},
      {"auto", "0.01x", 2, "not '0.01x'"},
      {"auto", "", 2, "not ''"},
      {"auto", "nan", 2, "not 'nan'"},
      {"500", "0.01", 2, "--p-precision needs --iterations auto"},
      {"auto", "0.5", 0, ""},
      {"AUTO", "5e-1", 0, ""},
      {" Auto ", " 0.25 ", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.iterations + " / " + c.precision);
    std::vector<std::string> args = regression;
    args.insert(args.end(), {"--iterations", c.iterations, "--p-precision", c.precision});
    const CliResult run = clitest::RunCli(args, dir);
    EXPECT_EQ(run.status, c.status) << run.err;
    if (c.status == 2) {
      EXPECT_NE(run.err.find("tessaly-cli: "), std::string::npos) << run.err;
      EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
      EXPECT_EQ(run.out, "");
    } else {
      // Any target above the first block's largest possible error, 0.5 / sqrt(1000), stops
      // there.
      EXPECT_NE(run.out.find("\r\nIterations = 1000\r\n"), std::string::npos);
    }
  }
}

// --iterations of every analysis takes a whole number or the word auto (any case, blanks
// around it) and nothing else, and the note of a limit reached is left out under --quiet.
TEST(AutoIterationsOptions, IterationsAreAWholeNumberOrAutoInEveryAnalysis) {
  const tessaly::testsupport::ScratchFolder scratch("tessaly_auto_words");
  const fs::path& dir = scratch.Path();
  for (const AutoCase& c : Cases()) {
    if (c.name.ends_with("AtLimit") || c.name == "spatialClumps")
      continue;
    const struct {
      std::string text;
      int status;
    } texts[] = {{"auto", 0}, {" AUTO ", 0}, {"1000", 0}, {"autox", 2}, {"1e3", 2}, {"au to", 2}};
    for (const auto& t : texts) {
      SCOPED_TRACE(c.name + " '" + t.text + "'");
      std::vector<std::string> args = c.args;
      args.insert(args.end(), {"--iterations", t.text});
      if (t.status == 0 && t.text != "1000")
        args.insert(args.end(), {"--p-precision", "0.5"});
      const CliResult run = clitest::RunCli(args, dir);
      EXPECT_EQ(run.status, t.status) << run.err;
      if (t.status == 2) {
        EXPECT_NE(run.err.find("--iterations: '" + t.text + "' is not a whole number"),
                  std::string::npos)
            << run.err;
      } else {
        EXPECT_NE(run.out.find("\r\nIterations = 1000\r\n"), std::string::npos);
      }
    }
  }
  std::vector<std::string> atLimit{"regression",
                                   "--data",
                                   Example("regression/islands.txt"),
                                   "--x",
                                   "3",
                                   "--y",
                                   "2",
                                   "--seed",
                                   "2024",
                                   "--iterations",
                                   "auto",
                                   "--p-precision",
                                   "0.0001"};
  const CliResult noted = clitest::RunCli(atLimit, dir);
  EXPECT_NE(noted.err.find("stopped at the limit of 50000 iterations"), std::string::npos)
      << noted.err;
  atLimit.push_back("--quiet");
  const CliResult quiet = clitest::RunCli(atLimit, dir);
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.err, "");
  EXPECT_EQ(quiet.out, noted.out);
}

} // namespace
} // namespace tessaly
