// Batches spread over worker processes (--jobs, --batch-task) against the sequential batch.
#include "cli/CliRunner.h"
#include "core/toolkit/DataMatrixFile.h"
#include "core/workspace/MatrixEditing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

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
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           (std::to_string(::getpid()) + "_tessaly_parallel_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
  }
  void TearDown() override { fs::remove_all(dir_); }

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
  Outcome RunIn(const std::string& name, std::vector<std::string> args) {
    const fs::path folder = dir_ / name;
    fs::create_directories(folder);
    Outcome outcome;
    outcome.result = RunCli(args, folder);
    outcome.files = FolderContents(folder);
    return outcome;
  }

  fs::path dir_;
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
  // What the sequential batch wrote, the parallel one wrote the same; --out stays as it was.
  for (const auto& [name, bytes] : sequential.files)
    EXPECT_EQ(parallel.files.count(name) ? parallel.files.at(name) : "(missing)", bytes) << name;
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

} // namespace
} // namespace tessaly
