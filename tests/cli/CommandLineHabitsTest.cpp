// What every tessaly-cli command does alike, driven as a script runs it: numbers, messages,
// progress and Ctrl+C, the shared option words, standard input and output.
#include "cli/CliRunner.h"
#include "core/toolkit/Sha256.h"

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
  CliResult Run(const std::vector<std::string>& args, const std::string& wrapper = "") {
    return clitest::RunCli(args, dir_, wrapper);
  }
  const tessaly::testsupport::ScratchFolder scratch_{"tessaly_habits"};
  const fs::path dir_ = scratch_.Path();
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

std::vector<std::string> LongBiogeography(const std::string& iterations) {
  return {"biogeography",
          "--map",
          (kExamples / "biogeography/areamap.txt").string(),
          "--species",
          (kExamples / "biogeography/species").string(),
          "--seed",
          "7",
          "--iterations",
          iterations};
}

// Runs tessaly-cli ARGS in `folder` with standard error on a pseudo-terminal (script's) and
// standard output to out.txt; gives what the terminal showed.
std::string OnATerminal(const std::vector<std::string>& args, const fs::path& folder) {
  std::string command =
      "cd " + clitest::Quote(folder.string()) + " && " + clitest::Quote(TESSALY_CLI);
  for (const auto& arg : args)
    command += " " + clitest::Quote(arg);
  command += " >out.txt";
  const fs::path shown = folder / "terminal.txt";
  const std::string shell = "script -qec " + clitest::Quote(command) + " /dev/null >" +
                            clitest::Quote(shown.string()) + " 2>&1 </dev/null";
  EXPECT_EQ(std::system(shell.c_str()), 0) << clitest::ReadAll(shown);
  return clitest::ReadAll(shown);
}

// A run shows its progress on a terminal only, and --quiet turns it off there too.
TEST_F(CommandLineHabits, ProgressIsShownOnATerminalOnly) {
  const CliResult plain = Run(LongBiogeography("20000"));
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(plain.err, "");
  const std::string shown = OnATerminal(LongBiogeography("20000"), dir_);
  EXPECT_NE(shown.find("\rSimulating...areamap.txt  "), std::string::npos) << shown;
  EXPECT_NE(shown.find("/20000 iterations"), std::string::npos) << shown;
  // Cleared at the end: nothing of it is left on the line.
  EXPECT_TRUE(shown.ends_with("\r\033[K")) << shown;
  EXPECT_EQ(clitest::ReadAll(dir_ / "out.txt"), plain.out); // the report as without it
  std::vector<std::string> quiet = LongBiogeography("20000");
  quiet.push_back("--quiet");
  EXPECT_EQ(OnATerminal(quiet, dir_), "");
}

// --quiet keeps errors and drops every other message.
TEST_F(CommandLineHabits, QuietKeepsOnlyErrors) {
  fs::create_directory(dir_ / "batch");
  fs::copy_file(Islands(), dir_ / "batch/a.txt");
  clitest::RunCli({"matrix", "--file", Islands(), "--out", "batch/BatchSummary.txt"}, dir_);
  const CliResult noted = Run({"batch-list", "batch"});
  EXPECT_NE(noted.err, "") << "the left-out summary is noted";
  const CliResult quiet = Run({"batch-list", "batch", "--quiet"});
  EXPECT_EQ(quiet.err, "");
  EXPECT_EQ(quiet.out, noted.out);
  const CliResult error = Run({"regression", "--data", "missing.txt", "--quiet"});
  EXPECT_EQ(error.status, 1);
  EXPECT_EQ(error.err, "missing.txt: Error opening file.\n");
  EXPECT_EQ(Run({"convert", "two-to-grid", "--quiet", "--in",
                 (kExamples / "convert/cells.txt").string(), "--rows", "6", "--cols", "8"})
                .status,
            0);
}

// Ctrl+C (SIGINT, here after half a second) ends a long run of any command the same way: the
// run stops, "Run stopped." on standard error, exit 1, and no output file.
TEST_F(CommandLineHabits, CtrlCStopsEveryCommandTheSameWay) {
  std::vector<std::string> biogeography = LongBiogeography("49000");
  std::vector<std::vector<std::string>> runs = {
      biogeography,
      {"density", "--data", (kExamples / "density/breeding_pairs.txt").string(), "--x", "1",
       "--null", "no-lag", "--alternative", "one-lag", "--iterations", "99999", "--seed", "3"},
  };
  for (auto args : runs) {
    args.insert(args.end(), {"--out", "report.txt", "--json", "results.json"});
    const CliResult r = Run(args, "timeout --preserve-status -s INT 0.5 ");
    EXPECT_EQ(r.status, 1) << args[0] << ": " << r.err;
    EXPECT_TRUE(r.err.ends_with("Run stopped.\n")) << args[0] << ": " << r.err;
    EXPECT_FALSE(fs::exists(dir_ / "report.txt")) << args[0];
    EXPECT_FALSE(fs::exists(dir_ / "results.json")) << args[0];
  }
  // Also while it waits for standard input.
  const CliResult waiting = Run({"matrix", "--data", "-", "--out", "matrix.txt"},
                                "sleep 2 | timeout --preserve-status -s INT 0.5 ");
  EXPECT_EQ(waiting.status, 1);
  EXPECT_EQ(waiting.err, "Run stopped.\n");
  EXPECT_FALSE(fs::exists(dir_ / "matrix.txt"));
}

// Every command takes --data for its main input; the older words stay as aliases.
TEST_F(CommandLineHabits, DataNamesTheMainInputAndTheOldWordsStillWork) {
  const std::string map = (kExamples / "biogeography/areamap.txt").string();
  const std::string species = (kExamples / "biogeography/species").string();
  const std::string example = (kExamples / "workspace/example.txt").string();
  const std::string cells = (kExamples / "convert/cells.txt").string();
  const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> pairs = {
      {{"biogeography", "--data", map, "--species", species, "--seed", "7", "--iterations", "20"},
       {"biogeography", "--map", map, "--species", species, "--seed", "7", "--iterations", "20"}},
      {{"spatial", "--data", (kExamples / "spatial/areamap.txt").string(), "--range",
        (kExamples / "spatial/ranges/Clumped.txt").string(), "--seed", "5", "--iterations", "20"},
       {"spatial", "--map", (kExamples / "spatial/areamap.txt").string(), "--range",
        (kExamples / "spatial/ranges/Clumped.txt").string(), "--seed", "5", "--iterations", "20"}},
      {{"matrix", "--data", example}, {"matrix", "--file", example}},
      {{"convert", "two-to-grid", "--data", cells, "--rows", "6", "--cols", "8"},
       {"convert", "two-to-grid", "--in", cells, "--rows", "6", "--cols", "8"}},
  };
  for (const auto& [data, alias] : pairs) {
    const CliResult a = Run(data), b = Run(alias);
    EXPECT_EQ(a.status, 0) << data[0] << ": " << a.err;
    EXPECT_EQ(a.out, b.out) << data[0];
    EXPECT_FALSE(a.out.empty()) << data[0];
  }
}

// "-" reads the main input from standard input and writes --out or --json to standard output,
// one of them at a time.
TEST_F(CommandLineHabits, DashIsStandardInputAndStandardOutput) {
  const std::vector<std::string> run = {"--x",          "1",  "--y",    "2",
                                        "--iterations", "30", "--seed", "4"};
  auto line = [&](const std::string& data, std::vector<std::string> more) {
    std::vector<std::string> args = {"regression", "--data", data};
    args.insert(args.end(), run.begin(), run.end());
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  const CliResult fromFile = Run(line(Islands(), {"--json", "file.json"}));
  ASSERT_EQ(fromFile.status, 0) << fromFile.err;
  const CliResult fromStdin =
      Run(line("-", {"--json", "stdin.json"}), "<" + clitest::Quote(Islands()) + " ");
  ASSERT_EQ(fromStdin.status, 0) << fromStdin.err;
  // The same report but for the name of the file read, which is "-" as the user named it.
  const auto afterFirstLine = [](const std::string& text) { return text.substr(text.find('\n')); };
  EXPECT_EQ(afterFirstLine(fromStdin.out), afterFirstLine(fromFile.out));
  EXPECT_EQ(fromStdin.out.rfind("Input file = -\r\n", 0), 0u) << fromStdin.out;
  const std::string document = clitest::ReadAll(dir_ / "stdin.json");
  EXPECT_NE(document.find("\"data\": \"-\""), std::string::npos);
  EXPECT_NE(document.find(FileSha256(Islands())), std::string::npos) << "the bytes read";
  // The JSON on standard output, the report in a file.
  const CliResult json = Run(line(Islands(), {"--json", "-", "--out", "report.txt"}));
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_EQ(json.out.rfind("{\n", 0), 0u);
  EXPECT_EQ(clitest::ReadAll(dir_ / "report.txt"), fromFile.out);
  // Never two outputs on standard output.
  for (const auto& more : std::vector<std::vector<std::string>>{
           {"--json", "-"},
           {"--json", "-", "--out", "-"},
           {"--out", "r.txt", "--json", "-", "--simulated-values", "-"}}) {
    const CliResult twice = Run(line(Islands(), more));
    EXPECT_EQ(twice.status, 2) << more.size();
    EXPECT_NE(twice.err.find("standard output takes one output"), std::string::npos) << twice.err;
  }
  // A message about standard input names it "-".
  const CliResult bad = Run({"matrix", "--data", "-"}, "echo x | ");
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.err, "-: Row and Column counts incorrect.\n");
}

// The commands that lacked them have --out and --json too; every document carries the
// program's version, its date and the SHA-256 of its input.
TEST_F(CommandLineHabits, EveryCommandWritesOutAndJson) {
  const std::string stats = (kExamples / "stats/islands.txt").string();
  const std::vector<std::vector<std::string>> lines = {
      {"matrix", "--data", (kExamples / "workspace/example.txt").string()},
      {"convert", "two-to-grid", "--data", (kExamples / "convert/cells.txt").string(), "--rows",
       "6", "--cols", "8"},
      {"xyplot", "--data", stats, "--x", "area", "--y", "richness", "--describe"},
      {"stepwise", "--data", stats, "--dep", "richness", "--vars", "area,elevation"},
      {"block-regression", "--data", stats, "--dep", "richness", "--block", "area"},
  };
  for (auto args : lines) {
    const CliResult plain = Run(args);
    ASSERT_EQ(plain.status, 0) << args[0] << plain.err;
    args.insert(args.end(), {"--out", "out.txt", "--json", "out.json"});
    const CliResult both = Run(args);
    ASSERT_EQ(both.status, 0) << args[0] << both.err;
    EXPECT_EQ(both.out, "") << args[0];
    EXPECT_EQ(clitest::ReadAll(dir_ / "out.txt"), plain.out) << args[0];
    const std::string json = clitest::ReadAll(dir_ / "out.json");
    for (const char* key : {"\"version\": ", "\"date\": ", "\"sha256\": "})
      EXPECT_NE(json.find(key), std::string::npos) << args[0] << " " << key;
    fs::remove(dir_ / "out.json");
  }
}

// Each command's help ends with one example, and the examples run.
TEST_F(CommandLineHabits, EveryHelpEndsWithAnExampleThatRuns) {
  const CliResult top = Run({"--help"});
  std::vector<std::vector<std::string>> commands;
  for (const std::string name :
       {"batch-list", "batch-merge", "biogeography", "block-regression", "convert", "density",
        "matrix", "regression", "spatial", "stepwise", "xyplot"})
    commands.push_back({name});
  for (const std::string mode : {"two-to-grid", "grid-to-two", "three-to-grid", "grid-to-three",
                                 "world-map", "xyz-to-grid", "grid-to-xyz"})
    commands.push_back({"convert", mode});
  fs::create_directories(dir_ / "species");
  for (const auto& command : commands) {
    std::vector<std::string> args = command;
    args.push_back("--help");
    const CliResult help = Run(args);
    ASSERT_EQ(help.status, 0) << command.back();
    const std::string lead = "\nExample:\n  tessaly-cli ";
    const auto at = help.out.rfind(lead);
    ASSERT_NE(at, std::string::npos) << command.back() << help.out;
    std::string example = help.out.substr(at + lead.size());
    ASSERT_TRUE(example.ends_with("\n")) << example;
    example.pop_back();
    EXPECT_EQ(example.find('\n'), std::string::npos) << "one line: " << example;
    // Run it where the examples lie, when it names only files that are there.
    if (example.find("examples/") == std::string::npos ||
        example.find("task-") != std::string::npos)
      continue;
    std::string shell;
    for (std::size_t from = 0, to; from < example.size(); from = to + 1) {
      to = example.find(' ', from);
      if (to == std::string::npos)
        to = example.size();
      std::string word = example.substr(from, to - from);
      if (word.rfind("examples/", 0) == 0)
        word = (kExamples / word.substr(9)).string();
      shell += " " + clitest::Quote(word);
    }
    const std::string run = "cd " + clitest::Quote(dir_.string()) + " && " +
                            clitest::Quote(TESSALY_CLI) + shell + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(run.c_str()), 0) << example;
  }
  EXPECT_NE(top.out.find("\nExample:\n  tessaly-cli "), std::string::npos);
}

} // namespace
} // namespace tessaly
