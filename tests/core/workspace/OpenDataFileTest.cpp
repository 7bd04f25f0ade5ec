/*
 * Checks how a text file becomes the main grid: the size counted ahead agrees with what the reader
 * then builds, and a file that is missing, too large or badly counted leaves the grid as it was.
 * Temporary files go through OpenDataFile into a Workspace, whose grid is compared with a copy
 * taken beforehand, while CollectedMessages holds the texts reported.
 */
#include "core/workspace/Workspace.h"

#include "core/HostileFiles.h"
#include "core/toolkit/DataMatrixFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace tessaly;

namespace {

std::filesystem::path WriteTemp(const std::string& name, const std::string& bytes) {
  auto path = std::filesystem::temp_directory_path() /
              ("tessaly_open_" + std::to_string(::getpid()) + "_" + name);
  // Binary mode keeps CR LF and lone LF as given. The unnamed stream closes at the end of this
  // statement, so the file is complete before its path is returned.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

using testfiles::HugeGridText;

} // namespace

TEST(MeasureGridText, CountsAsTheReaderReads) {
  // A space and a comma each end a field, so "a  b " has four: a, an empty one, b and another
  // empty one. A lone CR ends a row too, which gives "a b\r\r\nx" three rows, and the byte 0x1A
  // ends the text wherever it stands.
  struct Case {
    const char* text;
    long long cols, rows;
  } cases[] = {
      {"a b,c\r\n1 2 3\r\n", 3, 2},
      {"a  b \r\n", 4, 1},
      {"a b\n1 2\n", 2, 2},
      {"a b\r\r\nx", 2, 3},
      {"a b\x1a c\r\n", 2, 1},
      {"", 1, 0},
      {"\x1a"
       "a b\r\n",
       1, 0},
  };
  for (const Case& c : cases) {
    const GridTextSize size = MeasureGridText(c.text);
    EXPECT_EQ(size.cols, c.cols) << c.text;
    EXPECT_EQ(size.rows, c.rows) << c.text;
    StringGrid grid;
    ReadGridText(c.text, grid);
    EXPECT_EQ(grid.ColCount(), c.cols) << c.text;
    EXPECT_EQ(grid.RowCount(), c.rows) << c.text;
  }
}

TEST(OpenDataFile, AFileDescribingTooManyCellsIsRefusedQuickly) {
  const auto path = WriteTemp("huge.txt", HugeGridText());
  Workspace ws;
  MakeNewMatrix(ws.MainGrid);
  const StringGrid before = ws.MainGrid;
  CollectedMessages messages;
  EXPECT_EQ(OpenDataFile(ws, path, messages), OpenResult::ReadError);
  EXPECT_EQ(messages.texts, std::vector<std::string>{TooLargeMessage()});
  EXPECT_EQ(ws.MainGrid, before);

  // The batch path reads the name from the workspace and puts it before the same message.
  // KeepRunning starts true so that its fall to false can be seen.
  ws.CurrentFileName = path.string();
  ws.KeepRunning = true;
  messages.texts.clear();
  EXPECT_FALSE(OpenBatchFile(ws, messages));
  EXPECT_FALSE(ws.KeepRunning);
  EXPECT_EQ(messages.texts, std::vector<std::string>{path.string() + ": " + TooLargeMessage()});
  std::filesystem::remove(path);
}

TEST(OpenDataFile, ALongFirstLineReadsInOnePass) {
  // 200000 titles: the columns are made at once, not one copy of the line per field.
  std::string text = "t";
  for (int i = 0; i < 200000; ++i)
    text += " c";
  text += "\r\nr";
  for (int i = 0; i < 200000; ++i)
    text += " 1";
  text += "\r\n";
  const auto path = WriteTemp("wide.txt", text);
  Workspace ws;
  CollectedMessages messages;
  EXPECT_EQ(OpenDataFile(ws, path, messages), OpenResult::Opened);
  // The corner title "t" and 200000 column titles, so the last column has index 200000.
  EXPECT_EQ(ws.MainGrid.ColCount(), 200001);
  EXPECT_EQ(ws.MainGrid.Cell(200000, 1), "1");
  std::filesystem::remove(path);
}

TEST(OpenDataFile, OnlyAFileThatOpensChangesTheGrid) {
  const struct {
    const char* name;
    const char* bytes; // nullptr: no such file
    OpenResult result;
    const char* message;
  } cases[] = {
      {"missing.txt", nullptr, OpenResult::Missing, "Error opening file."},
      {"oneline.txt", "a b c\r\n", OpenResult::BadCounts, "Row and Column counts incorrect."},
      {"empty.txt", "", OpenResult::BadCounts, "Row and Column counts incorrect."},
      {"noend.txt", "a b c", OpenResult::BadCounts, "Row and Column counts incorrect."},
  };
  for (const auto& c : cases) {
    const auto path = c.bytes ? WriteTemp(c.name, c.bytes)
                              : std::filesystem::temp_directory_path() / "tessaly_no_such.txt";
    Workspace ws;
    MakeNewMatrix(ws.MainGrid);
    // A typed cell makes the grid differ from a new matrix, so a failed open that merely reset the
    // grid would be noticed.
    ws.MainGrid.SetCell(2, 3, "typed");
    const StringGrid before = ws.MainGrid;
    CollectedMessages messages;
    EXPECT_EQ(OpenDataFile(ws, path, messages), c.result) << c.name;
    EXPECT_EQ(messages.texts, std::vector<std::string>{c.message}) << c.name;
    EXPECT_EQ(ws.MainGrid, before) << c.name;
    if (c.bytes)
      std::filesystem::remove(path);
  }
  // A Linux file opens.
  const auto path = WriteTemp("linux.txt", "t a b\nr 1 2\n");
  Workspace ws;
  CollectedMessages messages;
  EXPECT_EQ(OpenDataFile(ws, path, messages), OpenResult::Opened);
  EXPECT_EQ(ws.MainGrid.Row(1), (std::vector<std::string>{"r", "1", "2"}));
  std::filesystem::remove(path);
}
