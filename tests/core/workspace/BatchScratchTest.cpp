// The scratch folder of a parallel batch: locked while its batch lives, removed with it, and
// removed by the next batch when a killed batch left it.
#include "core/workspace/BatchScratch.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace tessaly;
namespace fs = std::filesystem;

TEST(BatchScratch, OnlyFoldersOfEndedBatchesAreRemoved) {
  const fs::path parent =
      fs::temp_directory_path() / ("tessaly-scratch-test-" + std::to_string(::getpid()));
  fs::remove_all(parent);
  fs::create_directories(parent);
  fs::path kept;
  {
    const BatchScratch live(parent, ".batch-");
    ASSERT_TRUE(live.Valid());
    kept = live.Path();
    EXPECT_EQ(kept.parent_path(), parent);
    // A batch killed outright leaves a folder whose lock nobody holds any more.
    fs::create_directories(parent / ".batch-1-dead");
    testsupport::WriteTestFile(parent / ".batch-1-dead" / ".lock", "");
    std::ofstream(parent / ".batch-1-dead" / "1.txt") << "a file of the killed batch";
    // What is not such a folder stays: another name, a folder without a lock, a link.
    fs::create_directories(parent / "other-1-x");
    testsupport::WriteTestFile(parent / "other-1-x" / ".lock", "");
    fs::create_directories(parent / ".batch-2-unlocked");
    fs::create_directory_symlink(parent / ".batch-1-dead", parent / ".batch-3-link");

    const BatchScratch next(parent, ".batch-");
    ASSERT_TRUE(next.Valid());
    EXPECT_TRUE(fs::exists(kept)) << "a live batch's folder is locked";
    EXPECT_FALSE(fs::exists(parent / ".batch-1-dead"));
    EXPECT_TRUE(fs::exists(parent / "other-1-x"));
    EXPECT_TRUE(fs::exists(parent / ".batch-2-unlocked"));
    EXPECT_TRUE(fs::is_symlink(parent / ".batch-3-link"));
  }
  EXPECT_FALSE(fs::exists(kept)) << "removed with its batch";
  fs::remove_all(parent);
}
