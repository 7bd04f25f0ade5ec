// Batch results for R and Python: --summary-csv, --json of batch tasks, batch-merge of their
// documents, and what every document carries (version, date, SHA-256 of its inputs).
#include "cli/CliRunner.h"
#include "core/toolkit/Sha256.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace tessaly {
namespace {

namespace fs = std::filesystem;

using clitest::CliResult;
using json = nlohmann::json;

const fs::path kExamples = fs::path(TESSALY_SOURCE_DIR) / "examples";

class BatchResultsCli : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(dir_ / "batch");
    // Names a blank-separated summary cannot carry, and one CSV must quote twice over.
    for (const std::string name : {"plain.txt", "a b,c.txt", "say \"hi\".txt"})
      fs::copy_file(kExamples / "regression/islands.txt", dir_ / "batch" / name);
  }
  CliResult Run(std::vector<std::string> args) {
    args.insert(args.begin(),
                {"regression", "--data", (kExamples / "regression/islands.txt").string(),
                 "--iterations", "40", "--seed", "9"});
    return clitest::RunCli(args, dir_);
  }
  const tessaly::testsupport::ScratchFolder scratch_{"tessaly_batch_results"};
  const fs::path dir_ = scratch_.Path();
};

// The CSV reads in R (read.csv, if R is installed) and in Python's csv module with one row per
// file in batch order, the names whole, and the numbers of BatchSummary.txt at full precision;
// the batch over worker processes writes the same file.
TEST_F(BatchResultsCli, SummaryCsvReadsInRAndPython) {
  const CliResult batch = Run({"--batch", "batch", "--summary-csv", "summary.csv"});
  ASSERT_EQ(batch.status, 0) << batch.err;
  const std::string csv = clitest::ReadAll(dir_ / "summary.csv");
  EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
            "file,ses,pLower,pUpper,observed_intercept,observed_slope,observed_r");
  EXPECT_NE(csv.find("\r\n\"a b,c.txt\","), std::string::npos) << csv;
  EXPECT_NE(csv.find("\r\n\"say \"\"hi\"\".txt\","), std::string::npos) << csv;
  ASSERT_EQ(Run({"--batch", "batch", "--summary-csv", "parallel.csv", "--jobs", "2"}).status, 0);
  EXPECT_EQ(clitest::ReadAll(dir_ / "parallel.csv"), csv);

  // Python: the rows and the summary's SES, as the report rounds it.
  const std::string python =
      "import csv,sys\n"
      "rows=list(csv.DictReader(open('summary.csv',newline='')))\n"
      "summary=[l.split()[-3:] for l in open('BatchSummary.txt').read().splitlines()[1:]]\n"
      "assert [r['file'] for r in rows]==['a b,c.txt','plain.txt','say \"hi\".txt'],rows\n"
      "for r,s in zip(rows,summary):\n"
      "  assert abs(float(r['ses'])-float(s[0]))<=5e-6,(r,s)\n"
      "  assert abs(float(r['pLower'])-float(s[1]))<=5e-6,(r,s)\n"
      "  assert 0<=float(r['observed_r'])<=1\n"
      "print(len(rows))\n";
  std::ofstream(dir_ / "check.py") << python;
  const std::string run = "cd " + clitest::Quote(dir_.string()) + " && python3 check.py";
  EXPECT_EQ(std::system(run.c_str()), 0);

  if (std::system("command -v Rscript >/dev/null 2>&1") == 0) {
    std::ofstream(dir_ / "check.R")
        << "d <- read.csv('summary.csv', stringsAsFactors = FALSE)\n"
           "stopifnot(nrow(d) == 3, identical(d$file, c('a b,c.txt', 'plain.txt', "
           "'say \"hi\".txt')))\n"
           "stopifnot(is.numeric(d$ses), is.numeric(d$observed_slope), all(d$pUpper >= 0))\n";
    const std::string r = "cd " + clitest::Quote(dir_.string()) + " && Rscript check.R";
    EXPECT_EQ(std::system(r.c_str()), 0);
  }
  // Only with a batch.
  EXPECT_EQ(Run({"--summary-csv", "x.csv"}).status, 2);
}

// --json with --batch-task: one document per task, as a run on that file gives; batch-merge
// lists the tasks' documents in order in one document. Every document carries the program's
// version, its date and the SHA-256 of its input; values a run does not produce are null.
TEST_F(BatchResultsCli, TaskDocumentsMergeIntoOneListingEveryFile) {
  std::vector<std::string> documents;
  for (const std::string task : {"1", "2", "3"}) {
    const CliResult r =
        Run({"--batch", "batch", "--batch-task", task, "--json", "task" + task + ".json"});
    ASSERT_EQ(r.status, 0) << r.err;
    documents.push_back("task" + task + ".json");
  }
  const json first = json::parse(clitest::ReadAll(dir_ / "task1.json"));
  EXPECT_FALSE(std::string(first["version"]).empty());
  EXPECT_TRUE(std::regex_match(std::string(first["date"]),
                               std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")));
  EXPECT_EQ(first["inputs"]["data"], (fs::absolute(dir_ / "batch/a b,c.txt")).string());
  EXPECT_EQ(first["sha256"]["data"], FileSha256(dir_ / "batch/a b,c.txt"));
  // The one file's document is the single run's on that file, but for the date.
  const CliResult single =
      clitest::RunCli({"regression", "--data", (dir_ / "batch/a b,c.txt").string(), "--iterations",
                       "40", "--seed", "9", "--json", "single.json"},
                      dir_);
  ASSERT_EQ(single.status, 0);
  json alone = json::parse(clitest::ReadAll(dir_ / "single.json")), task = first;
  for (json* d : {&alone, &task}) {
    d->erase("date");
    d->erase("elapsedSeconds");
  }
  EXPECT_EQ(alone, task);

  std::vector<std::string> merge = {"batch-merge"};
  merge.insert(merge.end(), documents.begin(), documents.end());
  merge.insert(merge.end(), {"--out", "batch.json"});
  ASSERT_EQ(clitest::RunCli(merge, dir_).status, 0);
  const json merged = json::parse(clitest::ReadAll(dir_ / "batch.json"));
  EXPECT_EQ(merged["analysis"], "batch");
  ASSERT_EQ(merged["files"].size(), 3u);
  const std::vector<std::string> names = {"a b,c.txt", "plain.txt", "say \"hi\".txt"};
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_EQ(fs::path(std::string(merged["files"][i]["inputs"]["data"])).filename(), names[i]);
  // Without a task a batch has no one document.
  EXPECT_EQ(Run({"--batch", "batch", "--json", "all.json"}).status, 2);
  // A statistic whose report prints no SES has it null, not missing.
  EXPECT_TRUE(first["statistics"]["slope"].contains("ses"));
  const CliResult spatial =
      clitest::RunCli({"spatial", "--data", (kExamples / "spatial/areamap.txt").string(), "--range",
                       (kExamples / "spatial/ranges/Clumped.txt").string(), "--statistic", "edge",
                       "--seed", "5", "--iterations", "20", "--json", "spatial.json"},
                      dir_);
  ASSERT_EQ(spatial.status, 0) << spatial.err;
  const json edge = json::parse(clitest::ReadAll(dir_ / "spatial.json"));
  EXPECT_TRUE(edge["statistics"].contains("clumpNumber"));
  EXPECT_TRUE(edge["georeference"].is_null());
}

} // namespace
} // namespace tessaly
