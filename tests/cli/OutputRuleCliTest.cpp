// The one output rule, walked over every command: each option that writes, as the command
// line's own parsers list it (tessaly-cli --path-options), is pointed at one of the run's
// inputs and must refuse the run before anything is written.
#include "cli/CliRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using clitest::CliResult;
using clitest::ReadAll;
using clitest::RunCli;

const fs::path kExamples = fs::path(TESSALY_SOURCE_DIR) / "examples";

// A command line that runs, its main input file written as "INPUT", with the bytes that file
// holds (an example of the analysis).
struct BaseLine {
  std::vector<std::string> args;
  fs::path example;
};

// One for every command that has a path option. A command added later without a line here
// fails the test, so its outputs are walked too.
std::map<std::string, BaseLine> BaseLines() {
  const std::string source = kExamples.string();
  const fs::path islands = kExamples / "regression/islands.txt";
  return {
      {"regression",
       {{"regression", "--data", "INPUT", "--iterations", "3", "--seed", "1"}, islands}},
      {"density",
       {{"density", "--data", "INPUT", "--x", "1", "--iterations", "3", "--seed", "1",
         "--alternative", "no-lag"},
        kExamples / "density/breeding_pairs.txt"}},
      {"biogeography",
       {{"biogeography", "--map", "INPUT", "--species", source + "/biogeography/species",
         "--iterations", "3", "--replications", "2", "--seed", "1"},
        kExamples / "biogeography/areamap.txt"}},
      {"spatial",
       {{"spatial", "--map", "INPUT", "--range", source + "/spatial/ranges/Clumped.txt",
         "--iterations", "3", "--seed", "1"},
        kExamples / "spatial/areamap.txt"}},
      {"block-regression",
       {{"block-regression", "--data", "INPUT", "--dep", "species", "--block", "area_km2"},
        islands}},
      {"stepwise",
       {{"stepwise", "--data", "INPUT", "--dep", "species", "--vars", "area_km2,elevation_m"},
        islands}},
      {"xyplot", {{"xyplot", "--data", "INPUT", "--x", "area_km2", "--y", "species"}, islands}},
      {"matrix", {{"matrix", "--file", "INPUT"}, islands}},
      {"batch-merge", {{"batch-merge", "INPUT"}, {}}},
      {"batch-list", {{"batch-list", source + "/regression"}, {}}},
      {"convert two-to-grid",
       {{"convert", "two-to-grid", "--in", "INPUT", "--rows", "2", "--cols", "2"},
        kExamples / "convert/cells.txt"}},
      {"convert three-to-grid",
       {{"convert", "three-to-grid", "--in", "INPUT", "--rows", "2", "--cols", "2"},
        kExamples / "convert/plots.txt"}},
      {"convert grid-to-two", {{"convert", "grid-to-two", "--in", "INPUT"}, islands}},
      {"convert grid-to-three", {{"convert", "grid-to-three", "--in", "INPUT"}, islands}},
      // Its species files are named by its records: the input holds a record named like it.
      {"convert world-map", {{"convert", "world-map", "--in", "INPUT"}, {}}},
  };
}

struct PathOption {
  std::string command, option, role;
};

std::vector<PathOption> ListedPathOptions() {
  const CliResult listed = RunCli({"--path-options"}, fs::temp_directory_path());
  EXPECT_EQ(listed.status, 0);
  std::vector<PathOption> options;
  std::istringstream lines(listed.out);
  for (std::string line; std::getline(lines, line);) {
    const auto last = line.rfind(' ');
    const auto before = line.rfind(' ', last - 1);
    options.push_back({line.substr(0, before), line.substr(before + 1, last - before - 1),
                       line.substr(last + 1)});
  }
  return options;
}

class OutputRule : public ::testing::Test {
protected:
  void SetUp() override { dir_ = clitest::FreshTestFolder("tessaly_output_rule"); }
  void TearDown() override { fs::remove_all(dir_); }

  void Write(const fs::path& name, const std::string& bytes) const {
    fs::create_directories((dir_ / name).parent_path());
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }

  fs::path dir_;
};

TEST_F(OutputRule, EveryOutputOfEveryCommandRefusesToReplaceAnInput) {
  const std::vector<PathOption> options = ListedPathOptions();
  ASSERT_FALSE(options.empty());
  const std::map<std::string, BaseLine> bases = BaseLines();
  const std::string summary = "FileName Standard-Effect LowerTailP UpperTailP\r\na 1 0 1\r\n";
  const std::string world = "INPUT\r\nx\r\n01\r\n\r\nOther\r\nx\r\n10\r\n";
  std::set<std::string> commands, walked;
  for (const PathOption& path : options) {
    SCOPED_TRACE(path.command + " " + path.option + " " + path.role);
    // Every option that names a file or a folder says what it names.
    EXPECT_NE(path.role, "none");
    commands.insert(path.command);
    ASSERT_TRUE(bases.count(path.command)) << "no command line to walk " << path.command;
    const BaseLine& base = bases.at(path.command);
    const std::string& role = path.role;
    if (role.rfind("input", 0) == 0)
      continue;

    // Where the input goes so that the output lands on it, and what the output is given.
    std::string input = "in.txt", value = "in.txt";
    std::vector<std::string> extra;
    if (role.rfind("output-folder:.", 0) == 0) {
      input = "pictures/in" + role.substr(role.find(':') + 1);
      value = "pictures";
    } else if (role == "output-folder:") {
      input = "split/in.txt";
      value = "split";
    } else if (role.rfind("sim-files:", 0) == 0) {
      input = "Sim" + std::to_string(std::stoi(role.substr(10)) + 1) + ".txt";
      value.clear();
    } else if (role == "batch-folder" || role == "batch-list") {
      input = "Summarya.txt";
      value = role == "batch-folder" ? "batch" : "list.txt";
    }
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const std::string bytes = path.command == "convert world-map" ? world
                              : base.example.empty()              ? summary
                                                                  : ReadAll(base.example);
    const std::string inputName = fs::path(input).stem().string();
    Write(input, path.command == "convert world-map" ? std::string(bytes).replace(0, 5, inputName)
                                                     : bytes);
    Write("batch/a.txt", base.example.empty() ? summary : ReadAll(base.example));
    Write("list.txt", "batch/a.txt\r\n");

    std::vector<std::string> args;
    for (const std::string& arg : base.args)
      args.push_back(arg == "INPUT" ? input : arg);
    args.push_back(path.option);
    if (!value.empty())
      args.push_back(value);
    const CliResult refused = RunCli(args, dir_);
    EXPECT_EQ(refused.status, 2) << refused.err;
    EXPECT_EQ(refused.err.rfind(path.option + ": " + input + " is an input of this run (", 0), 0u)
        << refused.err;
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(ReadAll(dir_ / input), path.command == "convert world-map"
                                         ? std::string(bytes).replace(0, 5, inputName)
                                         : bytes);
    walked.insert(path.command + " " + path.option);
  }
  // The walk reached every kind of output, and every command the table knows is listed.
  for (const char* output :
       {"regression --out", "regression --png", "regression --save-simulated", "regression --batch",
        "regression --batch-list", "density --fit-report", "xyplot --png", "batch-merge --out",
        "convert world-map --dir", "spatial --simulated-values", "biogeography --json"})
    EXPECT_TRUE(walked.count(output)) << output;
  for (const auto& [command, base] : bases)
    EXPECT_TRUE(commands.count(command)) << command;
}

TEST_F(OutputRule, TheBaseLinesRun) {
  // The refusals above come from the outputs alone: each command line runs as it stands.
  for (const auto& [command, base] : BaseLines()) {
    SCOPED_TRACE(command);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Write("in.txt", command == "convert world-map" ? "Bufo\r\nx\r\n01\r\n"
                    : base.example.empty()
                        ? "FileName Standard-Effect LowerTailP UpperTailP\r\na 1 0 1\r\n"
                        : ReadAll(base.example));
    std::vector<std::string> args;
    for (const std::string& arg : base.args)
      args.push_back(arg == "INPUT" ? "in.txt" : arg);
    const CliResult run = RunCli(args, dir_);
    EXPECT_EQ(run.status, 0) << run.err;
  }
}

} // namespace
} // namespace tessaly
