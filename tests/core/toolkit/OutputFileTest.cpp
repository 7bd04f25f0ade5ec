/*
 * Each test writes real files into its own scratch folder and checks how WriteFileAtomically,
 * MoveFileAtomically and IsInputOfRun treat regular files, links, pipes, devices and directories.
 * Put lays down the starting contents, the call under test runs, and Get and the file type tests
 * read the result back from disk. Names() is compared as a whole list, so one leftover temporary
 * file is enough to fail a test. The size limit test does its write in a forked child, because a
 * resource limit belongs to the whole process.
 */
#include "core/toolkit/OutputFile.h"
#include "core/toolkit/DataMatrixFile.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace tessaly;
namespace fs = std::filesystem;

namespace {

class Scratch : public ::testing::Test {
protected:
  // Names must be relative: joining an absolute path would drop the folder and leave the scratch
  // area.
  fs::path At(const std::string& name) const { return folder_ / name; }
  static void Put(const fs::path& path, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the next call looks at it.
    std::ofstream(path, std::ios::binary) << text;
  }
  // A file that cannot be opened reads as an empty string. On a pipe the read lasts until the
  // writer closes its end.
  static std::string Get(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The names in the folder: a failed or finished write leaves no temporary file.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_))
      names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted to compare with a literal
    // list. Subfolders count as one name and their contents are not listed.
    std::sort(names.begin(), names.end());
    return names;
  }

  tessaly::testsupport::ScratchFolder scratch_{"tessaly-out"};
  // Declared after scratch_ because members are initialised in that order and this one reads the
  // other.
  fs::path folder_ = scratch_.Path();
};

using OutputFile = Scratch;

} // namespace

TEST_F(OutputFile, RegularAndNewFilesAreReplacedWholeKeepingPermissions) {
  // The old text is longer than the new one, so writing over it without truncating would leave a
  // visible tail.
  Put(At("old.txt"), "old contents that are longer\r\n");
  // Mode 0600 is narrower than a new file usually gets, which shows whether the old permissions
  // were carried over.
  fs::permissions(At("old.txt"), fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(WriteFileAtomically(At("old.txt"), "new\r\n"));
  EXPECT_EQ(Get(At("old.txt")), "new\r\n");
  EXPECT_EQ(fs::status(At("old.txt")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(WriteFileAtomically(At("new.txt"), "made\r\n"));
  EXPECT_EQ(Get(At("new.txt")), "made\r\n");
  EXPECT_EQ(Names(), (std::vector<std::string>{"new.txt", "old.txt"}));
}

TEST_F(OutputFile, LinksAreFollowedAndStayLinks) {
  fs::create_directory(At("real"));
  Put(At("real/target.txt"), "old\r\n");
  fs::create_symlink("real/target.txt", At("link.txt"));    // relative to the link's folder
  fs::create_symlink(At("link.txt"), At("chain.txt"));      // a link to a link
  fs::create_symlink("real/later.txt", At("dangling.txt")); // its file does not exist yet
  // Two hops are resolved here, chain.txt to link.txt to real/target.txt. Renaming onto the given
  // name would turn the link into a regular file.
  ASSERT_TRUE(WriteFileAtomically(At("chain.txt"), "report\r\n"));
  EXPECT_TRUE(fs::is_symlink(At("chain.txt")));
  EXPECT_TRUE(fs::is_symlink(At("link.txt")));
  EXPECT_EQ(Get(At("real/target.txt")), "report\r\n");
  ASSERT_TRUE(WriteFileAtomically(At("dangling.txt"), "created\r\n"));
  EXPECT_TRUE(fs::is_symlink(At("dangling.txt")));
  EXPECT_EQ(Get(At("real/later.txt")), "created\r\n");
  EXPECT_EQ(Names(), (std::vector<std::string>{"chain.txt", "dangling.txt", "link.txt", "real"}));

  // Each link names the other, so following them never reaches a file; the write has to give up
  // and return false.
  fs::create_symlink("loop2", At("loop1"));
  fs::create_symlink("loop1", At("loop2"));
  EXPECT_FALSE(WriteFileAtomically(At("loop1"), "x"));
  EXPECT_TRUE(fs::is_symlink(At("loop1")));
}

TEST_F(OutputFile, FifoReceivesTheBytesAndStaysAFifo) {
  ASSERT_EQ(::mkfifo(At("pipe").c_str(), 0600), 0);
  std::string received;
  // Opening a pipe blocks until the other end is opened too, so reader and writer need separate
  // threads.
  std::thread reader([&] { received = Get(At("pipe")); });
  const bool ok = WriteFileAtomically(At("pipe"), "through the pipe\r\n");
  // The join comes before any check: it makes reading received free of a race, and a thread still
  // joinable at destruction would end the program.
  reader.join();
  EXPECT_TRUE(ok);
  EXPECT_EQ(received, "through the pipe\r\n");
  EXPECT_TRUE(fs::is_fifo(At("pipe")));
  EXPECT_EQ(Names(), std::vector<std::string>{"pipe"});
}

TEST_F(OutputFile, DeviceNodesAreWrittenIntoNeverReplaced) {
  // Made in the test's own folder: the null device (1, 3) and the full device (1, 7).
  if (::mknod(At("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
      ::mknod(At("full").c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
    GTEST_SKIP() << "device nodes cannot be made here";
  EXPECT_TRUE(WriteFileAtomically(At("null"), "report\r\n"));
  EXPECT_TRUE(fs::is_character_file(At("null")));
  EXPECT_FALSE(WriteFileAtomically(At("full"), "report\r\n")); // "no space left"
  EXPECT_TRUE(fs::is_character_file(At("full")));
  fs::create_symlink("null", At("to-null"));
  EXPECT_TRUE(WriteFileAtomically(At("to-null"), "report\r\n"));
  EXPECT_TRUE(fs::is_character_file(At("null")));
  EXPECT_EQ(Names(), (std::vector<std::string>{"full", "null", "to-null"}));
}

TEST_F(OutputFile, DirectoriesAndMissingFoldersAreNotWritten) {
  fs::create_directory(At("dir.txt"));
  EXPECT_FALSE(WriteFileAtomically(At("dir.txt"), "x"));
  EXPECT_TRUE(fs::is_directory(At("dir.txt")));
  EXPECT_FALSE(WriteFileAtomically(At("no/such.txt"), "x"));
  EXPECT_FALSE(WriteFileAtomically("", "x"));
  CollectedMessages messages;
  // The failed write has to come out of the grid's save as false plus exactly one message.
  EXPECT_FALSE(SaveGridToFile(StringGrid(2, 2), At("dir.txt"), messages));
  EXPECT_EQ(messages.texts, std::vector<std::string>{"Error writing file."});
  EXPECT_EQ(Names(), std::vector<std::string>{"dir.txt"});
}

TEST_F(OutputFile, FileSizeLimitIsAWriteErrorWithoutTemporaryFile) {
  Put(At("report.txt"), "old\r\n");
  // In a child process: the limit and the signal setting must not touch the test runner.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Passing the limit raises SIGXFSZ, which kills the process by default. With the signal
    // ignored, the write call returns an error instead.
    IgnoreFileSizeLimitSignal();
    rlimit small{};
    ::getrlimit(RLIMIT_FSIZE, &small);
    // Only the soft limit drops, to 100 bytes against the 5000 written; the hard limit stays as
    // getrlimit gave it.
    small.rlim_cur = 100;
    ::setrlimit(RLIMIT_FSIZE, &small);
    // The outcome travels back as the exit code, 4 for the expected refusal. Leaving through _exit
    // keeps the child from running the test runner's exit handlers.
    const bool ok = WriteFileAtomically(At("report.txt"), std::string(5000, 'x'));
    ::_exit(ok ? 3 : 4);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 4);
  EXPECT_EQ(Get(At("report.txt")), "old\r\n");
  EXPECT_EQ(Names(), std::vector<std::string>{"report.txt"});
}

TEST_F(OutputFile, InputsOfTheRunAreRecognisedThroughLinksAndNames) {
  Put(At("data.txt"), "a b\r\n");
  Put(At("other.txt"), "a b\r\n");
  fs::create_symlink("data.txt", At("link.txt"));
  fs::create_hard_link(At("data.txt"), At("hard.txt"));
  // map.txt is never created, so it can only be matched by its name, while data.txt can also be
  // matched as the same file on disk.
  const std::vector<fs::path> inputs{At("map.txt"), At("data.txt")};
  const struct {
    fs::path output;
    bool isInput;
  } cases[] = {
      {At("data.txt"), true},
      {At("link.txt"), true}, // a link to the input
      {At("hard.txt"), true}, // another name of the same file
      {folder_ / "." / "data.txt", true},
      {At("other.txt"), false}, // same contents, another file
      {At("map.txt"), true},    // neither exists yet: same name
      {At("new.txt"), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsInputOfRun(c.output, inputs), c.isInput) << c.output;
  // The working directory is shared by the whole process, so it is put back afterwards. The check
  // between is an EXPECT, which does not return early and skip that.
  const fs::path here = fs::current_path();
  fs::current_path(folder_);
  EXPECT_TRUE(IsInputOfRun("data.txt", inputs)); // relative and absolute names agree
  fs::current_path(here);
}

TEST_F(OutputFile, AMovedFileLandsWhereAWriteWouldLandAndLeavesNothingBehind) {
  // Onto a regular file: renamed over it, the old file's permissions kept.
  Put(At("old.txt"), "old\r\n");
  fs::permissions(At("old.txt"), fs::perms::owner_read | fs::perms::owner_write);
  Put(At("part1"), "first\r\n");
  ASSERT_TRUE(MoveFileAtomically(At("part1"), At("old.txt")));
  EXPECT_EQ(Get(At("old.txt")), "first\r\n");
  EXPECT_EQ(fs::status(At("old.txt")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
  // Through a link: the link's file receives it, the link stays a link.
  fs::create_directory(At("real"));
  fs::create_symlink("real/target.txt", At("link.txt"));
  Put(At("part2"), "second\r\n");
  ASSERT_TRUE(MoveFileAtomically(At("part2"), At("link.txt")));
  EXPECT_TRUE(fs::is_symlink(At("link.txt")));
  EXPECT_EQ(Get(At("real/target.txt")), "second\r\n");
  // A folder is no file: nothing moves.
  fs::create_directory(At("folder.txt"));
  Put(At("part3"), "third\r\n");
  // The source must survive a refused move, otherwise its contents would be lost.
  EXPECT_FALSE(MoveFileAtomically(At("part3"), At("folder.txt")));
  EXPECT_EQ(Get(At("part3")), "third\r\n");
  // part1 and part2 are gone because their moves succeeded; part3 remains from the refused one.
  EXPECT_EQ(Names(),
            (std::vector<std::string>{"folder.txt", "link.txt", "old.txt", "part3", "real"}));
}
