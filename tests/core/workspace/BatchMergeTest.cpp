/*
 * Checks that summaries written separately, one per task, merge into the same text a single batch
 * over all the files would have written. The fixture builds its inputs and expected results with
 * the batch code itself, so the comparison follows that code's format. Refused input must leave
 * the output empty and give exactly one message naming the file.
 */
#include "core/workspace/BatchMerge.h"

#include "core/toolkit/DataMatrixFile.h"
#include "core/workspace/Workspace.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace tessaly;

namespace {

// Keeps the text of each message as it would be shown, so tests can check both the wording and the
// number told.
struct RecordingMessages : Messages {
  void Tell(const Message& message) override { texts.push_back(ShownText(message)); }
  std::vector<std::string> texts;
};

class BatchMergeTest : public ::testing::Test {
protected:
  std::filesystem::path Write(const std::string& name, const std::string& bytes) {
    return scratch_.Write(name, bytes);
  }

  // The summary a batch writes after the given rows, through the batch code itself.
  static std::string Summary(const std::vector<std::array<std::string, 4>>& rows) {
    Workspace ws;
    // Sets up the heading row, so even a summary without rows is a valid file to merge.
    ClearBatchGrid(ws);
    for (const auto& row : rows)
      BuildBatchSummaryFile(ws, "/data/" + row[0], row[1], row[2], row[3]);
    return GridToText(ws.BatchGrid);
  }

  // Must stay declared before dir_, whose initializer reads it; members are initialized in
  // declaration order.
  tessaly::testsupport::ScratchFolder scratch_{"tessaly-merge"};
  std::filesystem::path dir_ = scratch_.Path();
};

} // namespace

TEST_F(BatchMergeTest, MergingPerFileSummariesGivesTheSequentialSummary) {
  const std::array<std::string, 4> a{"map1.txt", "1.25000", "0.10000", "0.90000"};
  const std::array<std::string, 4> b{"map2.txt", "-0.50000", "0.70000", "0.30000"};
  const std::array<std::string, 4> c{"map3.txt", "0.00000", "1.00000", "1.00000"};
  const auto first = Write("first.txt", Summary({a, b}));
  const auto second = Write("second.txt", Summary({c}));
  const auto empty = Write("empty.txt", Summary({})); // a task that stopped before its row
  RecordingMessages messages;
  std::string merged;
  ASSERT_TRUE(MergeBatchSummaries({first, empty, second}, merged, messages));
  // Equality of the whole text also shows that the heading appears once and that the file without
  // rows adds nothing.
  EXPECT_EQ(merged, Summary({a, b, c}));
  EXPECT_TRUE(messages.texts.empty());

  // Order follows the files given, and LF-only endings are read too.
  const auto lf =
      Write("lf.txt", "FileName Standard-Effect LowerTailP UpperTailP\nmap3.txt 0.00000 "
                      "1.00000 1.00000\n");
  ASSERT_TRUE(MergeBatchSummaries({lf, first}, merged, messages));
  EXPECT_EQ(merged, Summary({c, a, b}));
}

TEST_F(BatchMergeTest, RefusesMissingFilesAndOtherHeaders) {
  const auto good = Write("good.txt", Summary({{"m.txt", "1", "2", "3"}}));
  struct Case {
    std::string name, bytes, message;
  } cases[] = {
      {"other.txt", "FileName SES LowerTailP UpperTailP\r\n",
       "other.txt: not a batch summary (its first line is not \"FileName Standard-Effect "
       "LowerTailP UpperTailP\")"},
      {"blank.txt", "",
       "blank.txt: not a batch summary (its first line is not \"FileName "
       "Standard-Effect LowerTailP UpperTailP\")"},
  };
  for (const auto& c : cases) {
    const auto path = Write(c.name, c.bytes);
    RecordingMessages messages;
    // Starts non-empty to show that a failure clears the output, even though the good file before
    // it could be read.
    std::string merged = "old";
    EXPECT_FALSE(MergeBatchSummaries({good, path}, merged, messages)) << c.name;
    EXPECT_TRUE(merged.empty());
    ASSERT_EQ(messages.texts.size(), 1u);
    // The message starts with the file's name, so joining it to the folder gives the full path
    // followed by the reason.
    EXPECT_EQ(messages.texts[0], (dir_ / c.message).string()) << c.name;
  }
  RecordingMessages messages;
  std::string merged;
  EXPECT_FALSE(MergeBatchSummaries({dir_ / "none.txt"}, merged, messages));
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0], (dir_ / "none.txt").string() + ": Error opening file.");
}
