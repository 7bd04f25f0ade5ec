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
       {{"convert", "two-to-grid", "--in", "INPUT", "--rows", "6", "--cols", "8"},
        kExamples / "convert/cells.txt"}},
      {"convert three-to-grid",
       {{"convert", "three-to-grid", "--in", "INPUT", "--rows", "6", "--cols", "8"},
        kExamples / "convert/plots.txt"}},
      {"convert grid-to-two", {{"convert", "grid-to-two", "--in", "INPUT"}, islands}},
      {"convert grid-to-three", {{"convert", "grid-to-three", "--in", "INPUT"}, islands}},
      {"convert xyz-to-grid",
       {{"convert", "xyz-to-grid", "--in", "INPUT"}, kExamples / "convert/plots.txt"}},
      {"convert grid-to-xyz",
       {{"convert", "grid-to-xyz", "--in", "INPUT"}, kExamples / "spatial/areamap.txt"}},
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
  void Write(const fs::path& name, const std::string& bytes) const {
    fs::create_directories((dir_ / name).parent_path());
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }

  tessaly::testsupport::ScratchFolder scratch_{"tessaly-output-rule"};
  fs::path dir_ = scratch_.Path();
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
    } else if (role.rfind("output-folder:", 0) == 0) {
      // A folder of named files (the result maps): the first one is the input.
      const std::string names = role.substr(role.find(':') + 1);
      input = "maps/" + names.substr(0, names.find(','));
      value = "maps";
    } else if (role == "output-folder") {
      input = "split/in.txt";
      value = "split";
    } else if (role.rfind("sim-files:", 0) == 0) {
      input = "Sim" + std::to_string(std::stoi(role.substr(10)) + 1) + ".txt";
      value.clear();
    } else if (role.rfind("batch-folder", 0) == 0 || role == "batch-list") {
      input = "Summarya.txt";
      value = role == "batch-list" ? "list.txt" : "batch";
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
        "convert world-map --dir", "spatial --simulated-values", "biogeography --json",
        "biogeography --batch", "spatial --batch-ranges", "biogeography --geotiff", "spatial --asc",
        "convert xyz-to-grid --out", "convert grid-to-xyz --out"})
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

// The outputs of an earlier batch in the folder are no inputs of the next one (the batch's
// listing leaves them out): the second batch runs and replaces them. A file of the folder
// that the run reads all the same (its --data, its --map) is an input, and stays protected.
TEST_F(OutputRule, ASecondBatchReplacesTheFirstOnesOutputsButNoInput) {
  const std::string islands = ReadAll(kExamples / "regression/islands.txt");
  const std::string areamap = ReadAll(kExamples / "biogeography/areamap.txt");
  const std::string species = (kExamples / "biogeography/species").string();
  Write("a.txt", islands);
  Write("maps/a.txt", areamap);
  for (const char* earlier : {"BatchSummary.txt", "Summarya.txt", "Sim1.txt",
                              "maps/BatchSummary.txt", "maps/Summarya.txt"})
    Write(earlier, "an earlier batch's\r\n");
  const std::vector<std::string> regression{"regression", "--data", "a.txt", "--batch",
                                            ".",          "--seed", "1",     "--iterations",
                                            "3",          "--jobs"};
  for (const char* jobs : {"1", "2"}) {
    SCOPED_TRACE(jobs);
    std::vector<std::string> args = regression;
    args.push_back(jobs);
    const CliResult again = RunCli(args, dir_);
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.err, "Skipped, written by an earlier batch: BatchSummary.txt, Sim1.txt, "
                         "Summarya.txt.\n");
    EXPECT_EQ(ReadAll(dir_ / "BatchSummary.txt"), again.out);
    EXPECT_NE(ReadAll(dir_ / "Summarya.txt").find("a.txt"), std::string::npos);
    EXPECT_EQ(ReadAll(dir_ / "a.txt"), islands);
  }
  // A batch of maps, run in its folder.
  const CliResult maps =
      RunCli({"biogeography", "--map", "a.txt", "--species", species, "--iterations", "3",
              "--replications", "2", "--seed", "1", "--batch", "."},
             dir_ / "maps");
  EXPECT_EQ(maps.status, 0) << maps.err;
  EXPECT_EQ(ReadAll(dir_ / "maps/BatchSummary.txt"), maps.out);
  EXPECT_EQ(ReadAll(dir_ / "maps/a.txt"), areamap);

  // An earlier summary read as the data is an input: the batch would write over it.
  const CliResult read = RunCli({"regression", "--data", "BatchSummary.txt", "--batch", "."}, dir_);
  EXPECT_EQ(read.status, 2);
  EXPECT_EQ(read.err,
            "--batch: BatchSummary.txt is an input of this run (--data BatchSummary.txt)\n");
  Write("Summaryb.txt", islands);
  Write("b/b.txt", islands);
  const CliResult report = RunCli({"regression", "--data", "Summaryb.txt", "--batch", "b"}, dir_);
  EXPECT_EQ(report.status, 2);
  EXPECT_EQ(report.err.rfind("--batch: Summaryb.txt is an input of this run (--data ", 0), 0u)
      << report.err;
  EXPECT_EQ(ReadAll(dir_ / "Summaryb.txt"), islands);
}

// An ESRI ASCII grid comes with FILE.prj: that file is an output too.
TEST_F(OutputRule, AConvertedGridsCoordinateFileIsAnOutputToo) {
  const std::string lines = ReadAll(kExamples / "convert/plots.txt");
  Write("m.prj", lines);
  const CliResult refused =
      RunCli({"convert", "xyz-to-grid", "--in", "m.prj", "--out", "m.asc"}, dir_);
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err, "--out: m.prj is an input of this run (--data m.prj)\n");
  EXPECT_FALSE(fs::exists(dir_ / "m.asc"));
  EXPECT_EQ(ReadAll(dir_ / "m.prj"), lines);
}

} // namespace
} // namespace tessaly
