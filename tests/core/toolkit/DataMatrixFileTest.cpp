#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/NumberText.h"
#include "core/toolkit/Random.h"
#include "core/toolkit/SimulationWriters.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>

using namespace tessaly;
namespace fs = std::filesystem;

namespace {

using TempFolder = tessaly::testsupport::ScratchFolder;
using tessaly::testsupport::ReadTestFile;

// Starts from a default grid, so the size comes from the text unless the options forbid it. The
// reader's result is dropped; tests that need sawLineEnd or lineEnds call ReadGridText themselves.
StringGrid Read(const std::string& text, GridReadOptions options = {}) {
  StringGrid grid;
  ReadGridText(text, grid, options);
  return grid;
}

} // namespace

TEST(ReadGridText, CountsColumnsFromFirstLineAndRowsFromLineEnds) {
  const struct {
    const char* text;
    int cols, rows;
  } cases[] = {
      {"a b c\r\n1 2 3\r\n", 3, 2},
      {"a, b\r\n1 2\r\n", 3, 2},   // comma and blank: an empty middle field
      {"a  b\r\n", 3, 1},          // two blanks: an empty middle title
      {"a b \r\n1 2\r\n", 3, 2},   // a blank at the end adds an empty last column
      {"a b\r\n1 2\r\n3 4", 2, 3}, // a last line without its line ending is read
      {"a b\n1 2\n3", 2, 3},       // ... also a short one, from a Linux editor
      {"a b", 2, 1},               // a one-line file without a line ending
      {"a b\n1 2\n", 2, 2},        // a line feed alone ends a line (Linux files)
      {"a\tb\r\n1\t2\r\n", 2, 2},  // a tab separates fields (spreadsheet exports)
      {"", 1, 0},
      {"a b\r\n1 2\r\n\x1a"
       "3 4\r\n",
       2, 2}, // byte 26 ends the file
  };
  for (const auto& c : cases) {
    const StringGrid g = Read(c.text);
    EXPECT_EQ(g.ColCount(), c.cols) << c.text;
    EXPECT_EQ(g.RowCount(), c.rows) << c.text;
  }
  const StringGrid g = Read("a, b\r\n1 2 3 4\r\n5\r\n");
  EXPECT_EQ(g.Cell(1, 0), "");
  EXPECT_EQ(g.Cell(2, 1), "3"); // fields beyond the first line's columns are not kept
  EXPECT_EQ(g.Cell(1, 2), "");  // a short line leaves its cells empty
}

// Files of other systems and of spreadsheets read exactly as their CR LF, blank-separated
// twins: every cell, the empty ones included, and the same first-line-done mark.
TEST(ReadGridText, OtherLineEndsAndTabsReadAsTheirCrLfTwins) {
  const std::string twin = "t a  b\r\nr1 1 2 3\r\nr2 4\r\n\r\n";
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"LF only", "t a  b\nr1 1 2 3\nr2 4\n\n"},
      {"CR only", "t a  b\rr1 1 2 3\rr2 4\r\r"},
      {"mixed", "t a  b\nr1 1 2 3\r\nr2 4\r\r"},
      {"tabs", "t\ta\t\tb\r\nr1\t1\t2\t3\r\nr2\t4\r\n\r\n"},
      {"tabs and LF", "t\ta \tb\nr1\t1 2\t3\nr2\t4\n\n"},
  };
  StringGrid expected;
  const GridReadResult expectedResult = ReadGridText(twin, expected);
  ASSERT_EQ(expected.ColCount(), 4);
  ASSERT_EQ(expected.RowCount(), 4);
  for (const auto& c : cases) {
    StringGrid grid;
    const GridReadResult result = ReadGridText(c.text, grid);
    EXPECT_EQ(grid, expected) << c.name;
    EXPECT_EQ(result.lineEnds, expectedResult.lineEnds) << c.name;
    EXPECT_EQ(MeasureGridText(c.text).Cells(), MeasureGridText(twin).Cells()) << c.name;
  }
  // A carriage return drops only a line feed after it: the first character of the next
  // line is kept.
  EXPECT_EQ(Read("ab cd\rxy z\r").Cell(0, 1), "xy");
  // Fixed-size reading (species files) follows the same rules.
  StringGrid fixed(2, 2);
  GridReadOptions keep;
  keep.resize = false;
  EXPECT_TRUE(ReadGridText("1\t2\n3\t4\n", fixed, keep).SawLine());
  EXPECT_EQ(fixed.Row(1), (std::vector<std::string>{"3", "4"}));
}

TEST(ReadGridText, FixedSizeReadingKeepsGridAndDropsOverflow) {
  StringGrid grid(2, 2);
  GridReadOptions fixed;
  fixed.resize = false;
  const auto result = ReadGridText("1 2 3\r\n4 5 6\r\n7 8 9\r\n", grid, fixed);
  EXPECT_TRUE(result.SawLine());
  EXPECT_EQ(grid.ColCount(), 2);
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_EQ(grid.Cell(1, 1), "5");
  // The last line counts without its line ending; only a text without any line has none.
  StringGrid last(2, 2);
  EXPECT_EQ(ReadGridText("1 2\r\n3 4", last, fixed).lines, 2);
  EXPECT_EQ(last.Row(1), (std::vector<std::string>{"3", "4"}));
  StringGrid none(2, 2);
  EXPECT_FALSE(ReadGridText("", none, fixed).SawLine());
  EXPECT_FALSE(ReadGridText("\x1a"
                            "1 2",
                            none, fixed)
                   .SawLine());

  GridReadOptions blanksOnly;
  blanksOnly.commaSeparates = false;
  EXPECT_EQ(Read("a,b c\r\n", blanksOnly).Cell(0, 0), "a,b");
}

// Whole numbers read without a text per cell are the texts of the fixed-size reading read as
// whole numbers, for texts of every separator, line ending, sign, base and stray character,
// fields beyond the grid, short lines and an end of text mark.
TEST(ReadGridIntegers, EqualTheFixedSizeTextsReadAsWholeNumbers) {
  const std::string alphabet = "0123456789 ,\t\r\n-+$xXaFz.";
  Random random;
  random.SetState(31337);
  for (int trial = 0; trial < 3000; ++trial) {
    std::string text;
    const int length = random.NextInt(120);
    for (int i = 0; i < length; ++i)
      text += random.NextInt(40) == 0 ? '\x1a' : alphabet[random.NextInt(int(alphabet.size()))];
    const int cols = 1 + random.NextInt(6), rows = 1 + random.NextInt(6);
    GridReadOptions options;
    options.resize = false;
    options.commaSeparates = trial % 3 != 0;
    StringGrid grid(cols, rows);
    const GridReadResult textRead = ReadGridText(text, grid, options);
    Matrix values(cols, rows, 7);
    const GridReadResult read = ReadGridIntegers(text, values, options);
    ASSERT_EQ(read.lines, textRead.lines) << text;
    ASSERT_EQ(read.lineEnds, textRead.lineEnds) << text;
    for (int x = 0; x < cols; ++x)
      for (int y = 0; y < rows; ++y)
        ASSERT_EQ(values(x, y), ReadInteger(grid.Cell(x, y))) << text << " at " << x << "," << y;
  }
}

TEST(SaveGridToFile, RoundTripKeepsEveryCellIncludingEmptyOnes) {
  TempFolder folder;
  StringGrid grid(3, 3);
  grid.SetRow(0, {"species", "site1", ""});
  grid.SetRow(1, {"sp1", "", "2.5"});
  grid.SetRow(2, {"sp2", "x", "-1"});
  CollectedMessages messages;
  const fs::path file = folder.Path() / "m.txt";
  ASSERT_TRUE(SaveGridToFile(grid, file, messages));
  EXPECT_EQ(ReadTestFile(file), "species site1 \r\nsp1  2.5\r\nsp2 x -1\r\n");
  EXPECT_EQ(Read(ReadTestFile(file)), grid);
  EXPECT_TRUE(messages.texts.empty());
}

TEST(SaveGridToFile, FailedSaveLeavesOldFileIntact) {
  TempFolder folder;
  const fs::path file = folder.Path() / "data.txt";
  { std::ofstream(file, std::ios::binary) << "old contents\r\n"; }
  StringGrid big(50, 50);
  for (int r = 0; r < 50; ++r)
    for (int c = 0; c < 50; ++c)
      big.SetCell(c, r, "123456789");
  // A file-size limit makes the write fail half way, as a full disk would.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 1000;
  ::setrlimit(RLIMIT_FSIZE, &small);
  CollectedMessages messages;
  const bool ok = SaveGridToFile(big, file, messages);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_FALSE(ok);
  EXPECT_EQ(messages.texts, std::vector<std::string>{"Error writing file."});
  EXPECT_EQ(ReadTestFile(file), "old contents\r\n");
  int entries = 0;
  for (const auto& e : fs::directory_iterator(folder.Path())) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1); // no temporary file left behind

  CollectedMessages toFolder;
  EXPECT_FALSE(SaveGridToFile(big, folder.Path(), toFolder)); // a directory is no file
  EXPECT_FALSE(SaveGridToFile(big, folder.Path() / "no" / "such.txt", toFolder));
  EXPECT_EQ(toFolder.texts.size(), 2u);
}

TEST(ReadFileBytes, MissingDirectoryAndBinaryFiles) {
  TempFolder folder;
  std::string bytes;
  EXPECT_EQ(ReadFileBytes(folder.Path() / "none.txt", bytes), FileReadStatus::Missing);
  // A folder is reported like an absent file, so callers need no separate case for it.
  EXPECT_EQ(ReadFileBytes(folder.Path(), bytes), FileReadStatus::Missing);
  const fs::path binary = folder.Path() / "bin.txt";
  {
    std::ofstream out(binary, std::ios::binary);
    // As 37 is odd, i * 37 runs through all 256 byte values in every 256 steps, so line ends, tabs
    // and byte 26 all occur in the file.
    for (int i = 0; i < 4096; ++i)
      out.put(static_cast<char>(i * 37));
  }
  ASSERT_EQ(ReadFileBytes(binary, bytes), FileReadStatus::Ok);
  StringGrid grid;
  ReadGridText(bytes, grid); // any bytes read without a crash
  EXPECT_GE(grid.ColCount(), 1);
}

TEST(ListTxtFiles, CaseInsensitiveNameOrder) {
  TempFolder folder;
  for (const char* name : {"b.txt", "A.TXT", "c.dat", "a2.txt", "Sub.txt"})
    std::ofstream(folder.Path() / name) << "x";
  // A folder with a matching name is listed by default. Byte order would put Sub.txt before
  // a2.txt; ignoring case puts it last.
  fs::create_directory(folder.Path() / "dir.txt");
  EXPECT_EQ(ListTxtFiles(folder.Path()),
            (std::vector<std::string>{"A.TXT", "a2.txt", "b.txt", "dir.txt", "Sub.txt"}));
  // With the flag set, one of the five entries drops out, which fits the folder being skipped.
  EXPECT_EQ(ListTxtFiles(folder.Path(), true).size(), 4u);
}

TEST(SimulationWriters, NamesLayoutsAndFailures) {
  TempFolder folder;
  CollectedMessages messages;
  EXPECT_EQ(SimFileName(4, 2), "Sim4_2.txt");
  EXPECT_EQ(SimFileName(4, 0), "Sim4.txt");

  ASSERT_TRUE(SaveOneColumnToFile(folder.Path(), 1, 2, {1.5, 2}, "x", messages));
  EXPECT_EQ(ReadTestFile(folder.Path() / "Sim1.txt"),
            "species x\r\nspecies1 1.50000\r\nspecies2 2.00000\r\n");
  ASSERT_TRUE(SaveOneColumnToFile(folder.Path(), 2, 0, {}, "x", messages));
  EXPECT_EQ(ReadTestFile(folder.Path() / "Sim2.txt"), "species x\r\n");
  ASSERT_TRUE(SaveTwoColumnsToFile(folder.Path(), 3, 1, {1}, {-0.25}, "X", "Y", messages));
  EXPECT_EQ(ReadTestFile(folder.Path() / "Sim3.txt"),
            "species X Y\r\nspecies1 1.00000 -0.25000\r\n");
  ASSERT_TRUE(SaveTwoColumnsToFile_Real_Integer(folder.Path(), 4, 1, {2}, {7}, "a", "b", messages));
  EXPECT_EQ(ReadTestFile(folder.Path() / "Sim4.txt"), "species a b\r\nspecies1 2.00000 7\r\n");
  ASSERT_TRUE(SaveTwoColumnsToFile_Labels(folder.Path(), 5, 1, {3}, {"t"}, "a", "b", messages));
  EXPECT_EQ(ReadTestFile(folder.Path() / "Sim5.txt"), "species a b\r\nspecies1 t 3.00000\r\n");
  ASSERT_TRUE(SaveNumberLineToFile(folder.Path(), 6, 1, {4}, messages));
  EXPECT_EQ(ReadTestFile(folder.Path() / "Sim6.txt"), "species size\r\nspecies1 4.00000\r\n");

  StringGrid titles(3, 2);
  titles.SetRow(0, {"species", "s1", "s2"});
  titles.SetRow(1, {"sp1", "", ""});
  Matrix withTitles(3, 2);
  withTitles(1, 1) = 5;
  withTitles(2, 1) = 6;
  ASSERT_TRUE(SaveSimulation_2(folder.Path(), 7, 1, titles, withTitles, messages));
  EXPECT_EQ(ReadTestFile(folder.Path() / "Sim7_1.txt"), "species s1 s2\r\nsp1 5 6\r\n");
  Matrix bare(2, 1);
  bare(0, 0) = 8;
  bare(1, 0) = 9;
  ASSERT_TRUE(SaveSimulation_4(folder.Path(), 8, 0, titles, bare, messages));
  EXPECT_EQ(ReadTestFile(folder.Path() / "Sim8.txt"), "species s1 s2\r\nsp1 8 9\r\n");
  Real_Matrix reals(2, 1);
  reals(0, 0) = 0.5;
  reals(1, 0) = 1.0 / 3.0;
  ASSERT_TRUE(SaveSimulation_3(folder.Path(), 9, 0, titles, reals, messages));
  EXPECT_EQ(ReadTestFile(folder.Path() / "Sim9.txt"),
            "species s1 s2\r\nsp1 0.5 0.333333333333333\r\n");

  bool abort = false;
  ASSERT_TRUE(SaveSimulation(folder.Path(), 0, 0, titles, messages, abort));
  EXPECT_EQ(ReadTestFile(folder.Path() / "Sim0.txt"), "species s1 s2\r\nsp1  \r\n");
  EXPECT_TRUE(messages.texts.empty());

  EXPECT_FALSE(SaveSimulation(folder.Path() / "missing", 1, 0, titles, messages, abort));
  EXPECT_TRUE(abort);
  EXPECT_EQ(messages.texts, (std::vector<std::string>{"Error writing file.",
                                                      "Error saving simulation...Aborting."}));
  messages.texts.clear();
  EXPECT_FALSE(SaveOneColumnToFile(folder.Path() / "missing", 1, 1, {1}, "x", messages));
  EXPECT_EQ(messages.texts, std::vector<std::string>{"Error writing file."});
}
