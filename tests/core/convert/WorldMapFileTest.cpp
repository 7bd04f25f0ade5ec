/*
 * Checks the reader that cuts a world map text into one record per species, and the split that
 * writes each record to a file of its own. A record is a name line, a line that is ignored, and
 * rows of digits, ended by an empty line, by the next name or by the end of the text.
 * SplitWorldMap turns names into file names, reports each record through an optional callback and
 * returns one result per record in the order of the text. The split tests check both those results
 * and the files on disk.
 */
#include "core/convert/WorldMapFile.h"

#include "core/toolkit/DataMatrixFile.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace tessaly {
namespace {

// One record object is passed to all calls of Next, so rows left over from the record before would
// show up in the results.
std::vector<WorldMapRecord> ReadAll(std::string_view bytes) {
  std::vector<WorldMapRecord> records;
  WorldMapReader reader(bytes);
  WorldMapRecord record;
  while (reader.Next(record))
    records.push_back(record);
  return records;
}

using Lines = std::vector<std::string>;

TEST(WorldMapReader, ReadsRecordsAndIgnoresTheSecondLine) {
  // The leading empty line and the "12" are skipped, as a name starts at its first letter. Digits
  // and a name on the second line count for nothing. After "Canis lupus" the empty line is itself
  // the ignored second line and does not end the record.
  const std::string file = "\r\n  12 Panthera leo\r\n0101 anything: Felis 1111\r\n0110\r\n"
                           "1001\r\n\r\nCanis lupus\r\n\r\n111\r\n000\r\n";
  const auto records = ReadAll(file);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].Number, 1);
  EXPECT_EQ(records[0].Name, "Panthera leo");
  EXPECT_EQ(records[0].Rows, (Lines{"0 1 1 0", "1 0 0 1"}));
  EXPECT_EQ(records[1].Number, 2);
  EXPECT_EQ(records[1].Name, "Canis lupus");
  EXPECT_EQ(records[1].Rows, (Lines{"1 1 1", "0 0 0"}));
}

TEST(WorldMapReader, EmptyTruncatedAndOddInputsEnd) {
  struct Case {
    std::string bytes;
    std::vector<Lines> rows; // one entry per record
  };
  // An empty outer list means no record, while {{}} means one record without rows: once a name has
  // begun, the record exists even if the text stops there. The last case gives its length, 13,
  // because the zero byte would otherwise end the string.
  const Case cases[] = {
      {"", {}},
      {"\r\n\r\n0101\r\n", {}},                                    // no letter: no record
      {"Sp", {{}}},                                                // ends inside the name
      {"Sp\r\nignored", {{}}},                                     // ends inside the ignored line
      {"Sp\r\nx\r\n01\r\n10", {{"0 1", "1 0"}}},                   // last row without a line break
      {"Sp\nx\n01\n10\n\nOther\nx\n1\n", {{"0 1", "1 0"}, {"1"}}}, // line feeds only
      {"Sp\rx\r01\r\rOther\rx\r1\r", {{"0 1"}, {"1"}}},            // carriage returns only
      {"Sp\r\nx\r\n01 \r\n10\r\nNext\r\nx\r\n1\r\n", {{"0 1", "1 0"}, {"1"}}}, // no empty line
      {std::string("Sp\r\nx\r\n1\x00\r\n\x1a\xff", 13), {{"1"}}},
  };
  for (const Case& c : cases) {
    const auto records = ReadAll(c.bytes);
    // Stops before the loop, which would index past the shorter list if the counts differed.
    ASSERT_EQ(records.size(), c.rows.size()) << c.bytes;
    for (std::size_t i = 0; i < records.size(); ++i)
      EXPECT_EQ(records[i].Rows, c.rows[i]) << c.bytes;
  }
}

TEST(SpeciesFileName, NamesNeverLeaveTheFolder) {
  struct Case {
    const char* name;
    const char* file;
  };
  // Two dots in a row become one underscore and a single dot stays, so "a...b" gives "a_.b".
  // Separators, reserved characters and the tab become one underscore each. An empty name falls
  // back on the number passed in, here 7.
  for (const Case& c : {Case{"Panthera leo", "Panthera leo.txt"}, Case{"../x", "__x.txt"},
                        Case{"a/b", "a_b.txt"}, Case{"a\\b", "a_b.txt"}, Case{"..", "_.txt"},
                        Case{"a...b", "a_.b.txt"}, Case{"C:x<y>|?*\"", "C_x_y_____.txt"},
                        Case{"tab\there", "tab_here.txt"}, Case{"", "species7.txt"}}) {
    EXPECT_EQ(SpeciesFileName(c.name, 7), c.file) << c.name;
  }
}

class SplitWorldMapTest : public ::testing::Test {
protected:
  // The output goes one level below the scratch folder, so that a file written outside "out" can
  // still be found.
  void SetUp() override { std::filesystem::create_directories(folder_ / "out"); }
  std::string Read(const std::filesystem::path& path) {
    std::string bytes;
    EXPECT_EQ(ReadFileBytes(path, bytes), FileReadStatus::Ok) << path;
    return bytes;
  }
  tessaly::testsupport::ScratchFolder scratch_{"tessaly-worldmap"};
  std::filesystem::path folder_ = scratch_.Path();
};

TEST_F(SplitWorldMapTest, WritesOneFilePerSpeciesWithItsRowsOnce) {
  const std::string file = "Alpha\r\nheader\r\n010\r\n111\r\n\r\nBeta\r\nheader\r\n001\r\n";
  std::vector<std::string> seen;
  const auto files = SplitWorldMap(file, folder_ / "out",
                                   [&](const WorldMapRecord& record, const std::string& name) {
                                     seen.push_back(record.Name + ">" + name);
                                   });
  ASSERT_EQ(files.size(), 2u);
  // The callback runs in the order of the text and gets the finished file name together with the
  // record.
  EXPECT_EQ(seen, (Lines{"Alpha>Alpha.txt", "Beta>Beta.txt"}));
  EXPECT_TRUE(files[0].Written && files[1].Written);
  EXPECT_EQ(Read(folder_ / "out" / "Alpha.txt"), "0 1 0\r\n1 1 1\r\n");
  EXPECT_EQ(Read(folder_ / "out" / "Beta.txt"), "0 0 1\r\n");
}

TEST_F(SplitWorldMapTest, HostileNamesLandInsideTheChosenFolder) {
  const std::string file = "../x\r\n-\r\n1\r\n\r\na/b\r\n-\r\n0\r\n\r\n/etc/y\r\n-\r\n1\r\n";
  const auto files = SplitWorldMap(file, folder_ / "out");
  ASSERT_EQ(files.size(), 3u);
  // The name starts at its first letter, so "../x" is the species "x".
  EXPECT_EQ(files[0].FileName, "x.txt");
  EXPECT_EQ(files[1].FileName, "a_b.txt");
  // The leading slash goes because the name starts at its first letter; the one inside "etc/y"
  // becomes an underscore.
  EXPECT_EQ(files[2].FileName, "etc_y.txt");
  std::vector<std::string> inside;
  // The walk starts above "out" and would also list a file that had slipped out one level. It has
  // no fixed order, hence the sort.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_))
    if (entry.is_regular_file())
      inside.push_back(entry.path().lexically_relative(folder_).string());
  std::sort(inside.begin(), inside.end());
  EXPECT_EQ(inside, (Lines{"out/a_b.txt", "out/etc_y.txt", "out/x.txt"}));
}

TEST_F(SplitWorldMapTest, LaterDuplicateReplacesEarlierAndSaysSo) {
  const std::string file = "Same\r\n-\r\n1\r\n\r\nSame\r\n-\r\n0\r\n";
  const auto files = SplitWorldMap(file, folder_ / "out");
  ASSERT_EQ(files.size(), 2u);
  EXPECT_FALSE(files[0].ReplacesEarlier);
  // The flag is set on the later record alone, and the file then holds that record's row, not
  // both.
  EXPECT_TRUE(files[1].ReplacesEarlier);
  EXPECT_EQ(Read(folder_ / "out" / "Same.txt"), "0\r\n");
}

TEST_F(SplitWorldMapTest, AFileThatCannotBeWrittenDoesNotStopTheRest) {
  // A file cannot be opened over a folder of the same name, whatever rights the user running the
  // tests has.
  std::filesystem::create_directories(folder_ / "out" / "Blocked.txt"); // a folder in the way
  const std::string file = "Blocked\r\n-\r\n1\r\n\r\nFree\r\n-\r\n1\r\n";
  const auto files = SplitWorldMap(file, folder_ / "out");
  ASSERT_EQ(files.size(), 2u);
  EXPECT_FALSE(files[0].Written);
  EXPECT_TRUE(files[1].Written);
  EXPECT_EQ(Read(folder_ / "out" / "Free.txt"), "1\r\n");
}

} // namespace
} // namespace tessaly
