// tessaly-cli convert, driven as a user would run it.
#include "cli/CliRunner.h"
#include "core/toolkit/DataMatrixFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

using CliRun = tessaly::clitest::CliResult;

// Googletest builds a new fixture for each test, so each one starts in an empty folder of its own.
// Files go in through Write, and Run starts the program in that same folder, which is why the
// arguments can use bare file names.
class ConvertCli : public ::testing::Test {
protected:
  fs::path Write(const std::string& name, const std::string& bytes) {
    return scratch_.Write(name, bytes);
  }
  std::string Read(const fs::path& path) {
    std::string bytes;
    // A failed read marks the test as failed but does not stop it; the caller still gets a string
    // to compare.
    EXPECT_EQ(tessaly::ReadFileBytes(path, bytes), tessaly::FileReadStatus::Ok) << path;
    return bytes;
  }
  // Runs "tessaly-cli convert" inside the test folder (arguments are plain words here).
  CliRun Run(const std::string& arguments) {
    std::vector<std::string> args{"convert"};
    // Splits at white space only, so a file name with a space cannot be passed. An empty string
    // runs a bare "convert".
    std::istringstream words(arguments);
    for (std::string word; words >> word;)
      args.push_back(word);
    return tessaly::clitest::RunCli(args, folder_);
  }
  // Must stay above folder_, which is initialised from it: members are built in the order they are
  // declared.
  tessaly::testsupport::ScratchFolder scratch_{"tessaly-convert-cli"};
  fs::path folder_ = scratch_.Path();
};

TEST_F(ConvertCli, TwoColumnsToGridWithDefaultSizeOnStandardOutput) {
  // Cells count from 1 along the rows. The default grid has 7 rows of 5, so 5 ends the first row,
  // 6 starts the second and 35 is the last cell. Cells not listed become 0.
  Write("cells.txt", "cell value\r\n1 a\r\n5 b\r\n6 c\r\n35 d\r\n");
  const CliRun run = Run("two-to-grid --in cells.txt");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "a 0 0 0 b\r\nc 0 0 0 0\r\n0 0 0 0 0\r\n0 0 0 0 0\r\n0 0 0 0 0\r\n"
                     "0 0 0 0 0\r\n0 0 0 0 d\r\n");
  EXPECT_EQ(run.err, "");
}

TEST_F(ConvertCli, GridToListsWithAndWithoutMapIntoFile) {
  Write("grid.txt", "0 5\r\n3 0\r\n");
  // Without a map only the nonzero cells are listed. Here the map's 1 at column 1, row 1 brings in
  // that zero cell, the zero at column 2, row 2 stays out, and 5 and 3 are listed although the map
  // has 0 there.
  Write("map.txt", "1 0 0 0\r\n0 0 0 0\r\n0 0 0 0\r\n");
  CliRun run = Run("grid-to-two --in grid.txt --out list.txt");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(Read(folder_ / "list.txt"), "cell value\r\n2 5\r\n3 3\r\n");
  run = Run("grid-to-three --in grid.txt --map map.txt");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "column row value\r\n1 1 0\r\n2 1 5\r\n1 2 3\r\n");
}

TEST_F(ConvertCli, GridToThreeColumnsAndBackGivesTheOriginal) {
  // The list leaves out the zero cells, so the way back needs --rows and --cols to restore the
  // size and fills the gaps with 0.
  const std::string grid = "3 0 1\r\n0 0 12\r\n7 1 0\r\n";
  Write("grid.txt", grid);
  ASSERT_EQ(Run("grid-to-three --in grid.txt --out list.txt").status, 0);
  const CliRun run = Run("three-to-grid --in list.txt --rows 3 --cols 3");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, grid);
}

TEST_F(ConvertCli, FailuresGiveTheMessageAndNoOutput) {
  // The second data row has column 0, but columns count from 1.
  Write("bad.txt", "column row value\r\n2 1 x\r\n0 1 y\r\n");
  // Named as --out in most cases; its bytes must be unchanged after each failed run.
  Write("keep.txt", "precious\r\n");
  struct Case {
    const char* arguments;
    int status;
    const char* err;
  };
  for (const Case& c :
       {Case{"three-to-grid --in bad.txt --out keep.txt", 1, "Col and row error!\n"},
        Case{"two-to-grid --in bad.txt --cols 0 --out keep.txt", 1, "Col and row error!\n"},
        Case{"grid-to-two --in missing.txt --out keep.txt", 1,
             "missing.txt: Error opening file.\n"},
        Case{"grid-to-two --in bad.txt --map missing.txt --out keep.txt", 1,
             "missing.txt: Error opening file.\n"},
        // Writing over the input is refused before anything is read.
        Case{"grid-to-two --in keep.txt --out keep.txt", 2,
             "--out: keep.txt is an input of this run (--data keep.txt)\n"},
        Case{"world-map --in missing.txt", 1, "missing.txt: Error opening file.\n"}}) {
    const CliRun run = Run(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments;
    EXPECT_EQ(run.err, c.err) << c.arguments;
    EXPECT_EQ(run.out, "") << c.arguments;
    EXPECT_EQ(Read(folder_ / "keep.txt"), "precious\r\n") << c.arguments;
  }
}

TEST_F(ConvertCli, UsageErrors) {
  // No mode, an unknown mode, no input, four options that the chosen mode does not take, and --in
  // without its value. None of the named files exist, so status 2 also shows that the line is
  // checked before a file is opened.
  for (const char* arguments :
       {"", "sideways --in a.txt", "two-to-grid", "two-to-grid --in a.txt --map m.txt",
        "grid-to-two --in a.txt --rows 3", "world-map --in w.txt --out x.txt",
        "two-to-grid --in a.txt --dir d", "two-to-grid --in"}) {
    const CliRun run = Run(arguments);
    EXPECT_EQ(run.status, 2) << arguments;
    // The one wrong thing and where the options are told, not the whole help.
    EXPECT_NE(run.err.find("Run 'tessaly-cli convert"), std::string::npos) << arguments;
    EXPECT_EQ(run.err.find("Usage:"), std::string::npos) << arguments;
  }
}

TEST_F(ConvertCli, WorldMapWritesSpeciesFilesAndListsThem) {
  // Records are a name, a header line and rows of digits, with a blank line between them. The
  // third repeats the name Alpha, and the fourth has a folder part in its name.
  Write("world.txt", "Alpha\r\nheader\r\n010\r\n\r\nBeta\r\nheader\r\n1\r\n\r\n"
                     "Alpha\r\nagain\r\n111\r\n\r\n../up\r\nx\r\n1\r\n");
  CliRun run = Run("world-map --in world.txt");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Alpha.txt\nBeta.txt\nup.txt\n");
  EXPECT_NE(run.err.find("Alpha.txt: record 3 has the name of an earlier record"),
            std::string::npos)
      << run.err;
  // The later record wins: 111 replaces 010. Alpha.txt is still listed once, and "../up" loses its
  // folder part, so up.txt stays in the output folder.
  EXPECT_EQ(Read(folder_ / "Alpha.txt"), "1 1 1\r\n");
  EXPECT_EQ(Read(folder_ / "Beta.txt"), "1\r\n");
  EXPECT_EQ(Read(folder_ / "up.txt"), "1\r\n");

  fs::create_directories(folder_ / "species");
  run = Run("world-map --in world.txt --dir species");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "species/Alpha.txt\nspecies/Beta.txt\nspecies/up.txt\n");
  EXPECT_EQ(Read(folder_ / "species" / "Beta.txt"), "1\r\n");

  // Input with no records counts as success with nothing to list, not as an error.
  Write("empty.txt", "");
  run = Run("world-map --in empty.txt");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
}

} // namespace
