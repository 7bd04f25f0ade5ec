// Batches spread over worker processes (--jobs, --batch-task) against the sequential batch.
#include "cli/CliRunner.h"
#include "core/toolkit/DataMatrixFile.h"
#include "core/workspace/MatrixEditing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using clitest::CliResult;
using clitest::RunCli;

// Every file of a folder with its bytes.
std::map<std::string, std::string> FolderContents(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
      ReadFileBytes(entry.path(), files[entry.path().filename().string()]);
  return files;
}

class ParallelBatch : public ::testing::Test {
protected:
  void SetUp() override { fs::create_directories(dir_ / "data"); }

  // Eight files made from an example: file k leaves out data line k + 1, so rows differ.
  void MakeBatch(const std::string& example, int keepFirstLines) {
    std::string bytes;
    ReadFileBytes(fs::path(TESSALY_SOURCE_DIR) / example, bytes);
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < bytes.size();) {
      const std::size_t end = bytes.find('\n', at);
      lines.push_back(bytes.substr(at, end - at + 1));
      at = end + 1;
    }
    for (int k = 1; k <= 8; ++k) {
      std::ofstream out(dir_ / "data" / ("site" + std::to_string(k) + ".txt"), std::ios::binary);
      for (std::size_t i = 0; i < lines.size(); ++i)
        if (static_cast<int>(i) < keepFirstLines || static_cast<int>(i) != keepFirstLines + k - 1)
          out << lines[i];
    }
  }

  // Runs the batch in a folder of its own and returns what it printed and wrote there.
  struct Outcome {
    CliResult result;
    std::map<std::string, std::string> files;
  };
  Outcome RunIn(const std::string& name, const std::vector<std::string>& args,
                const std::string& wrapper = "") {
    const fs::path folder = dir_ / name;
    fs::create_directories(folder);
    Outcome outcome;
    outcome.result = RunCli(args, folder, wrapper);
    outcome.files = FolderContents(folder);
    return outcome;
  }
  // `count` copies of the regression example, site01.txt ..., each leaving out one data line
  // (as far as there are lines) so that their rows differ.
  void MakeSites(int count) {
    std::string bytes;
    ReadFileBytes(fs::path(TESSALY_SOURCE_DIR) / "examples/regression/islands.txt", bytes);
    const std::vector<std::string> lines = TextLines(bytes);
    for (int k = 1; k <= count; ++k) {
      std::ofstream out(dir_ / "data" / Site(k), std::ios::binary);
      for (std::size_t i = 0; i < lines.size(); ++i)
        if (i == 0 || static_cast<int>(i) != 1 + k % static_cast<int>(lines.size() - 1))
          out << lines[i] << "\r\n";
    }
  }
  static std::string Site(int k) {
    return (k < 10 ? "site0" : "site") + std::to_string(k) + ".txt";
  }

  tessaly::testsupport::ScratchFolder scratch_{"tessaly-parallel"};
  fs::path dir_ = scratch_.Path();
};

struct AnalysisCase {
  const char* name;
  const char* example;
  int keepFirstLines; // lines every file keeps (titles)
  std::vector<std::string> args;
};

TEST_F(ParallelBatch, WorkersWriteExactlyTheSequentialBatchesFiles) {
  const std::string source = TESSALY_SOURCE_DIR;
  const AnalysisCase cases[] = {
      {"regression",
       "examples/regression/islands.txt",
       1,
       {"regression", "--data", "", "--seed", "42", "--iterations", "300"}},
      // The species ranges fit this map only, so every batch file is the map itself.
      {"biogeography",
       "examples/biogeography/areamap.txt",
       1000,
       {"biogeography", "--map", source + "/examples/biogeography/areamap.txt", "--species",
        source + "/examples/biogeography/species", "--seed", "7", "--iterations", "20",
        "--replications", "5"}},
  };
  for (const AnalysisCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
    MakeBatch(c.example, c.keepFirstLines);
    std::vector<std::string> args = c.args;
    if (args[2].empty())
      args[2] = (dir_ / "data" / "site1.txt").string();
    args.insert(args.end(), {"--batch", (dir_ / "data").string(), "--out", "out.txt"});

    const Outcome sequential = RunIn("sequential", args);
    ASSERT_EQ(sequential.result.status, 0) << sequential.result.err;
    ASSERT_EQ(sequential.files.size(), 10u); // 8 reports, BatchSummary.txt, out.txt
    for (const char* jobs : {"2", "3", "0"}) {
      std::vector<std::string> parallelArgs = args;
      parallelArgs.insert(parallelArgs.end(), {"--jobs", jobs});
      const Outcome parallel = RunIn(std::string("jobs") + jobs, parallelArgs);
      EXPECT_EQ(parallel.result.status, 0) << parallel.result.err;
      EXPECT_EQ(parallel.result.err, sequential.result.err);
      EXPECT_EQ(parallel.files, sequential.files) << "--jobs " << jobs;
    }

    // A cluster task: the third file alone, its report and a summary of its row.
    std::vector<std::string> taskArgs = args;
    taskArgs.insert(taskArgs.end(), {"--batch-task", "3"});
    const Outcome task = RunIn("task3", taskArgs);
    EXPECT_EQ(task.result.status, 0) << task.result.err;
    EXPECT_EQ(task.files.at("Summarysite3.txt"), sequential.files.at("Summarysite3.txt"));
    const std::string& all = sequential.files.at("BatchSummary.txt");
    const std::size_t title = all.find("\r\n") + 2;
    const std::size_t row3 = all.find("site3.txt");
    EXPECT_EQ(task.files.at("out.txt"),
              all.substr(0, title) + all.substr(row3, all.find("\r\n", row3) + 2 - row3));
  }
}

// A batch run in its own folder writes its outputs beside its files; the next batch over the
// folder leaves them out (standard error names them, the exit status stays 0), alone or with
// workers, and the numbering of the tasks and of batch-list leaves them out too.
TEST_F(ParallelBatch, ASecondBatchOverTheFolderLeavesTheFirstOnesOutputsOut) {
  MakeBatch("examples/regression/islands.txt", 1);
  const std::string data = (dir_ / "data").string();
  const std::vector<std::string> args{"regression", "--data", data + "/site1.txt", "--batch", data,
                                      "--seed",     "42",     "--iterations",      "100"};
  const CliResult first = RunCli(args, dir_ / "data");
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.err, "");
  const std::string note = "Skipped, written by an earlier batch: BatchSummary.txt, "
                           "Summarysite1.txt, Summarysite2.txt, Summarysite3.txt, "
                           "Summarysite4.txt, Summarysite5.txt, Summarysite6.txt, "
                           "Summarysite7.txt, Summarysite8.txt.\n";
  for (const char* jobs : {"1", "2"}) {
    std::vector<std::string> again = args;
    again.insert(again.end(), {"--jobs", jobs});
    const CliResult second = RunCli(again, dir_ / "data");
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.err, note);
    EXPECT_EQ(second.out, first.out);
  }
  std::vector<std::string> task = args;
  task.insert(task.end(), {"--batch-task", "3", "--out", (dir_ / "task.txt").string()});
  EXPECT_EQ(RunCli(task, dir_ / "data").status, 0);
  std::string row;
  ReadFileBytes(dir_ / "task.txt", row);
  EXPECT_NE(row.find("site3.txt "), std::string::npos) << row;
  const CliResult listed = RunCli({"batch-list", data}, dir_);
  EXPECT_EQ(listed.status, 0);
  EXPECT_EQ(listed.out, "site1.txt\nsite2.txt\nsite3.txt\nsite4.txt\nsite5.txt\nsite6.txt\n"
                        "site7.txt\nsite8.txt\n");
  EXPECT_EQ(listed.err, note);
}

TEST_F(ParallelBatch, AStoppingFileEndsTheBatchWhereTheSequentialOneEnds) {
  MakeBatch("examples/regression/islands.txt", 1);
  fs::create_directory(dir_ / "data" / "site4b.txt"); // listed, but cannot be opened
  for (const char* folder : {"sequential", "parallel"}) {
    fs::create_directories(dir_ / folder);
    std::ofstream(dir_ / folder / "out.txt") << "kept";
  }
  std::vector<std::string> args = {"regression", "--data",  (dir_ / "data" / "site1.txt").string(),
                                   "--seed",     "3",       "--iterations",
                                   "100",        "--batch", (dir_ / "data").string(),
                                   "--out",      "out.txt"};
  const Outcome sequential = RunIn("sequential", args);
  args.insert(args.end(), {"--jobs", "2"});
  const Outcome parallel = RunIn("parallel", args);
  EXPECT_EQ(sequential.result.status, 1);
  EXPECT_EQ(parallel.result.status, 1);
  EXPECT_EQ(parallel.result.err, sequential.result.err);
  EXPECT_NE(sequential.result.err.find("site4b.txt: Error opening file."), std::string::npos);
  // What the sequential batch wrote, the parallel one wrote, and nothing of the later files;
  // --out stays as it was.
  EXPECT_EQ(parallel.files, sequential.files);
  EXPECT_EQ(parallel.result.out, sequential.result.out);
  EXPECT_EQ(sequential.files.at("out.txt"), "kept");
  EXPECT_EQ(parallel.files.at("out.txt"), "kept");

  const CliResult beyond = RunCli({"regression", "--data", (dir_ / "data" / "site1.txt").string(),
                                   "--batch", (dir_ / "data").string(), "--batch-task", "99"},
                                  dir_);
  EXPECT_EQ(beyond.status, 2);
  EXPECT_NE(beyond.err.find("--batch-task: no such file in the batch"), std::string::npos);
}

TEST_F(ParallelBatch, AListedBatchTakesFilesOfAnyFolderInListOrder) {
  MakeBatch("examples/regression/islands.txt", 1);
  fs::create_directories(dir_ / "listed" / "other");
  fs::rename(dir_ / "data" / "site2.txt", dir_ / "listed" / "other" / "site2.txt");
  // Relative names are taken in the current directory; an empty line ends the list.
  std::ofstream(dir_ / "listed" / "files.txt")
      << (dir_ / "data" / "site5.txt").string() << "\nother/site2.txt\r\n"
      << (dir_ / "data" / "site1.txt").string() << "\n\n"
      << (dir_ / "data" / "site3.txt").string() << "\n";
  const std::vector<std::string> common = {
      "regression",   "--data", (dir_ / "data" / "site1.txt").string(), "--seed", "9",
      "--iterations", "60"};
  std::vector<std::string> listed = common;
  listed.insert(listed.end(), {"--batch-list", "files.txt", "--out", "out.txt"});
  const CliResult sequential = RunCli(listed, dir_ / "listed");
  ASSERT_EQ(sequential.status, 0) << sequential.err;
  const auto files = FolderContents(dir_ / "listed");
  EXPECT_EQ(files.count("Summarysite3.txt"), 0u);
  std::vector<std::string> rows;
  for (const std::string& line : TextLines(files.at("BatchSummary.txt")))
    rows.push_back(line.substr(0, line.find(' ')));
  EXPECT_EQ(rows, (std::vector<std::string>{"FileName", "site5.txt", "site2.txt", "site1.txt"}));

  // Each file's report is the one a folder batch writes for it.
  std::vector<std::string> folderBatch = common;
  folderBatch.insert(folderBatch.end(), {"--batch", (dir_ / "data").string()});
  const Outcome byFolder = RunIn("byfolder", folderBatch);
  EXPECT_EQ(files.at("Summarysite5.txt"), byFolder.files.at("Summarysite5.txt"));

  // Workers over the list write the same files.
  fs::remove_all(dir_ / "listed" / "Summarysite5.txt");
  listed.insert(listed.end(), {"--jobs", "2"});
  const CliResult parallel = RunCli(listed, dir_ / "listed");
  EXPECT_EQ(parallel.status, 0) << parallel.err;
  EXPECT_EQ(FolderContents(dir_ / "listed"), files);

  std::vector<std::string> both = listed;
  both.insert(both.end(), {"--batch", (dir_ / "data").string()});
  EXPECT_EQ(RunCli(both, dir_ / "listed").status, 2);
  for (const char* unreadable : {"nothing.txt", "other"}) {
    std::vector<std::string> refused = common;
    refused.insert(refused.end(), {"--batch-list", unreadable});
    EXPECT_EQ(RunCli(refused, dir_ / "listed").status, 2) << unreadable;
  }
}

TEST_F(ParallelBatch, BatchOptionsNeedABatchAndListsReadLikeDataFiles) {
  MakeSites(3);
  const std::string site = (dir_ / "data" / Site(1)).string();
  for (const char* option : {"--jobs", "--batch-task"}) {
    const CliResult refused =
        RunCli({"regression", "--data", site, option, "2", "--iterations", "5"}, dir_);
    EXPECT_EQ(refused.status, 2) << option;
    EXPECT_EQ(refused.err.rfind(
                  std::string("tessaly-cli: ") + option + " needs --batch or --batch-list\n", 0),
              0u)
        << refused.err;
    EXPECT_EQ(refused.out, "");
  }
  // Lines ended by CR alone (old Mac files), CR LF or LF alone name the same files.
  const std::string data = (dir_ / "data").string() + "/";
  std::vector<std::string> summaries;
  for (const char* ending : {"\r", "\r\n", "\n"}) {
    std::ofstream(dir_ / "list.txt", std::ios::binary)
        << data + Site(3) << ending << data + Site(1) << ending << data + Site(2) << ending;
    const CliResult run = RunCli({"regression", "--data", site, "--batch-list", "list.txt",
                                  "--iterations", "5", "--seed", "2"},
                                 dir_);
    EXPECT_EQ(run.status, 0) << run.err;
    summaries.push_back(run.out);
  }
  EXPECT_EQ(TextLines(summaries[0]).size(), 4u);
  EXPECT_EQ(summaries[0], summaries[1]);
  EXPECT_EQ(summaries[0], summaries[2]);
}

// A regression batch over twelve files: few files to each worker's share, so the endings fall
// inside shares, between them and at the first file.
TEST_F(ParallelBatch, EveryEndingIsTheSequentialOnesFilesMessagesAndStatus) {
  const std::string data = (dir_ / "data").string();
  const std::vector<std::string> args = {"regression", "--data",  data + "/site01.txt",
                                         "--seed",     "4",       "--iterations",
                                         "50",         "--batch", data,
                                         "--out",      "out.txt"};
  // The current folder cannot be written: as root (who may write anywhere) the runs take
  // nobody's identity.
  const std::string readOnly =
      ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  const struct {
    const char* name;
    std::function<void()> make; // changes the twelve files of the batch
    bool readOnlyFolder;
    bool saveSimulated = false; // each run rewrites Sim1.txt ... Sim50.txt
  } endings[] = {
      {"every file analysed", [] {}, false},
      {"every file analysed, each run's data sets saved", [] {}, false, true},
      {"a folder among the files, data sets saved",
       [&] { fs::create_directory(dir_ / "data" / "site07b.txt"); }, false, true},
      // The file cannot be opened: the batch ends there, in the middle of a share.
      {"a folder among the files", [&] { fs::create_directory(dir_ / "data" / "site05b.txt"); },
       false},
      {"no line ending at all",
       [&] { std::ofstream(dir_ / "data" / "site08.txt", std::ios::binary) << "x y 1 2"; }, false},
      // A message that does not end the batch: the file is analysed all the same.
      {"too few rows and columns",
       [&] { std::ofstream(dir_ / "data" / "site03.txt", std::ios::binary) << "x\r\n"; }, false},
      {"the first file cannot be opened",
       [&] { fs::create_directory(dir_ / "data" / "site00.txt"); }, false},
      {"a read-only folder", [] {}, true},
  };
  for (const auto& ending : endings) {
    SCOPED_TRACE(ending.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
    MakeSites(12);
    ending.make();
    fs::permissions(dir_, fs::perms::all, fs::perm_options::add); // nobody reaches the files
    std::vector<Outcome> outcomes;
    for (const char* jobs : {"1", "2", "5"}) {
      std::vector<std::string> withJobs = args;
      withJobs.insert(withJobs.end(), {"--jobs", jobs});
      if (ending.saveSimulated)
        withJobs.push_back("--save-simulated");
      const fs::path folder = dir_ / (std::string("jobs") + jobs);
      fs::create_directories(folder);
      if (ending.readOnlyFolder)
        fs::permissions(folder,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
      outcomes.push_back(
          RunIn(folder.filename().string(), withJobs, ending.readOnlyFolder ? readOnly : ""));
      fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
      // Nothing of the batch's own is left behind: no scratch folder, no temporary file.
      for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
    }
    const Outcome& sequential = outcomes[0];
    for (std::size_t i = 1; i < outcomes.size(); ++i) {
      EXPECT_EQ(outcomes[i].result.status, sequential.result.status) << i;
      EXPECT_EQ(outcomes[i].result.out, sequential.result.out) << i;
      EXPECT_EQ(outcomes[i].result.err, sequential.result.err) << i;
      EXPECT_EQ(outcomes[i].files, sequential.files) << i;
    }
    if (ending.saveSimulated) {
      EXPECT_TRUE(sequential.files.count("Sim50.txt"));
    }
    if (ending.readOnlyFolder) {
      EXPECT_EQ(sequential.result.err, "site01.txt: Error saving batch summary...Aborting.\n"
                                       "site01.txt: Batch processing error.\n");
      EXPECT_TRUE(sequential.files.empty());
    }
  }
}

// Starts tessaly-cli in `folder` as a process group of its own, its output thrown away.
pid_t StartCli(const std::vector<std::string>& args, const fs::path& folder) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  std::vector<std::string> copies = args;
  std::string program = TESSALY_CLI;
  std::vector<char*> argv{program.data()};
  for (std::string& arg : copies)
    argv.push_back(arg.data());
  argv.push_back(nullptr);
  const fs::path before = fs::current_path();
  fs::current_path(folder);
  pid_t pid = -1;
  posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  fs::current_path(before);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return pid;
}

// The processes whose command line names `marker` (the test's own folder).
int ProcessesNaming(const std::string& marker) {
  int found = 0;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::string command;
    if (ReadFileBytes(entry.path() / "cmdline", command) == FileReadStatus::Ok &&
        command.find(marker) != std::string::npos && entry.path().filename() != "self")
      ++found;
  }
  return found;
}

// Waits up to `seconds` for `done`.
bool WaitFor(const std::function<bool()>& done, int seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

bool HasScratch(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().rfind(".tessaly-batch-", 0) == 0)
      return true;
  return false;
}

TEST_F(ParallelBatch, WorkersAndTheScratchFolderEndWithTheBatchHoweverItEnds) {
  // Sites of 3000 plots: each file takes a second or more, so every signal arrives while
  // workers run.
  for (int k = 1; k <= 6; ++k) {
    std::ofstream file(dir_ / "data" / Site(k), std::ios::binary);
    file << "plot area species\r\n";
    for (int plot = 1; plot <= 3000; ++plot)
      file << "p" << plot << ' ' << (plot * 37 + k) % 5000 << ' ' << 20 + (plot * 13) % 31
           << "\r\n";
  }
  const std::string data = (dir_ / "data").string();
  const struct {
    int signal;
    const char* jobs;
  } endings[] = {{SIGTERM, "3"}, {SIGINT, "3"}, {SIGHUP, "3"}, {SIGKILL, "3"}, {SIGTERM, "1"}};
  for (const auto& [signal, jobs] : endings) {
    SCOPED_TRACE(std::to_string(signal) + " --jobs " + jobs);
    const std::vector<std::string> args = {"regression", "--data",  data + "/site01.txt",
                                           "--seed",     "6",       "--iterations",
                                           "50000",      "--batch", data,
                                           "--jobs",     jobs};
    const fs::path folder = dir_ / ("signal" + std::to_string(signal) + "-" + jobs);
    fs::create_directories(folder);
    const pid_t batch = StartCli(args, folder);
    ASSERT_GT(batch, 0);
    // In parallel, once its three workers run; alone, once its first file is done.
    if (std::string(jobs) == "1")
      ASSERT_TRUE(WaitFor([&] { return fs::exists(folder / "Summarysite01.txt"); }, 30));
    else
      ASSERT_TRUE(WaitFor([&] { return ProcessesNaming(data) >= 4; }, 30));
    ::kill(signal == SIGINT ? -batch : batch, signal); // Ctrl+C reaches the whole group
    int raw = 0;
    ::waitpid(batch, &raw, 0);
    // No worker outlives the batch, whatever ended it.
    EXPECT_TRUE(WaitFor([&] { return ProcessesNaming(data) == 0; }, 10));
    if (signal == SIGKILL) {
      EXPECT_TRUE(WIFSIGNALED(raw));
      // Only a batch killed outright leaves its scratch folder; the next one there removes it.
      EXPECT_TRUE(HasScratch(folder));
      const CliResult next = RunCli({"regression", "--data", data + "/site01.txt", "--seed", "6",
                                     "--iterations", "10", "--batch", data, "--jobs", "2"},
                                    folder);
      EXPECT_EQ(next.status, 0) << next.err;
    } else {
      // Taken as Ctrl+C: the batch stops as an aborted batch stops.
      EXPECT_TRUE(WIFEXITED(raw));
      EXPECT_EQ(WEXITSTATUS(raw), 1);
    }
    EXPECT_FALSE(HasScratch(folder));
    // What a stopped batch leaves is a batch of its first files: each report written has its
    // row in "BatchSummary.txt", and no later file has a report.
    const auto files = FolderContents(folder);
    std::size_t reports = 0;
    for (int k = 1; k <= 6; ++k)
      if (files.count("Summary" + Site(k)) && k == static_cast<int>(reports) + 1)
        ++reports;
    EXPECT_EQ(reports + (files.count("BatchSummary.txt") ? 1 : 0), files.size());
    if (signal != SIGKILL && files.count("BatchSummary.txt")) {
      EXPECT_EQ(TextLines(files.at("BatchSummary.txt")).size(), reports + 1);
    }
  }
}

} // namespace
} // namespace tessaly
