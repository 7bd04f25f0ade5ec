/*
 * Exercises the map and species data behind the range simulation, from reading text files to the
 * grids and settings that its commands change. Small files go into a scratch folder, a command
 * runs on them, and the test compares the resulting grids and the exact message texts gathered in
 * CollectedMessages. The main grid in the Workspace is passed to several commands, so it needs its
 * shape before they run. Failures are checked for what they leave behind as well as for what they
 * report.
 */
#include "core/rangesim/BiogeographyData.h"
#include "core/rangesim/BiogeographySettings.h"

#include "RangeSimTestSupport.h"
#include "core/rangesim/MapText.h"

#include <gtest/gtest.h>

using namespace tessaly;
using tessaly::test::MapText;
using tessaly::test::ScratchFolder;

namespace {

// "create &Species richness map" on a 2 x 2 map from the files of `folder`.
struct Built {
  Workspace ws;
  BiogeographyData data;
  CollectedMessages messages;
  int species = 0;
  explicit Built(const std::filesystem::path& folder) {
    // The main grid gets the 2 x 2 shape of the species files first, because CreateSpeciesRichness
    // is handed it along with the folder.
    ws.MainGrid = StringGrid(2, 2);
    species = data.CreateSpeciesRichness(folder, ws.MainGrid, messages);
  }
};

} // namespace

TEST(MapText, GridShapeFromLineBreaksAndSeparators) {
  struct Case {
    std::string bytes;
    int cols, rows;
    std::vector<std::string> firstRow;
  };
  // Each separator starts a new field, so "1,,2" has an empty middle field and the blank at the
  // end of "1 2 " adds an empty third one.
  const std::vector<Case> cases{
      {"1 2 3\r\n4 5 6\r\n", 3, 2, {"1", "2", "3"}},
      {"1 2 3\r\n4 5 6", 3, 2, {"1", "2", "3"}}, // no final line break: the line still counts
      {"1,,2\r\n", 3, 1, {"1", "", "2"}},
      {"1 2 \r\n", 3, 1, {"1", "2", ""}},
      {"1\t2\n", 2, 1, {"1", "2"}}, // spreadsheet text from Linux
  };
  ScratchFolder folder;
  for (const auto& c : cases) {
    StringGrid grid;
    ASSERT_EQ(ReadMapFile(folder.Write("m.txt", c.bytes), grid), MapReadStatus::Read);
    EXPECT_EQ(grid.ColCount(), c.cols) << c.bytes;
    EXPECT_EQ(grid.RowCount(), c.rows) << c.bytes;
    EXPECT_EQ(grid.Row(0), c.firstRow) << c.bytes;
  }
  StringGrid grid;
  EXPECT_EQ(ReadMapFile(folder.Path() / "none.txt", grid), MapReadStatus::Missing);
  // One line without a break is still a line, whereas the empty file below has none. That result
  // is kept apart from a missing file.
  EXPECT_EQ(ReadMapFile(folder.Write("n.txt", "1 2"), grid), MapReadStatus::Read);
  EXPECT_EQ(ReadMapFile(folder.Write("e.txt", ""), grid), MapReadStatus::NoLine);
}

TEST(BiogeographyData, LoadAreaMapCopiesPositiveCellsToMainGrid) {
  ScratchFolder folder;
  Workspace ws;
  MakeNewMatrix(ws.MainGrid);
  BiogeographyData data;
  data.TakeMainGrid(ws);
  EXPECT_EQ(data.MapGrid, ws.MainGrid);
  EXPECT_EQ(data.SpeciesRangeInfoGrid.RowCount(), 1);
  EXPECT_EQ(data.SpeciesRichnessGrid.Cell(0, 0), "0");

  CollectedMessages messages;
  const auto map = folder.Write("area.txt", MapText({"-5 abc 2.5", "0 7 "}));
  EXPECT_EQ(data.LoadAreaMap(map, ws, messages), BiogeographyData::AreaMapLoad::Loaded);
  EXPECT_TRUE(messages.texts.empty());
  EXPECT_EQ(data.AreaMapPath, map.string());
  EXPECT_EQ(ws.CurrentFileName, map.string()); // the main grid holds the map: it names it
  // Only cells that read as positive numbers reach the main grid: -5, abc and the empty last field
  // all become "0".
  EXPECT_EQ(ws.MainGrid.Row(0), (std::vector<std::string>{"0", "0", "2.5"}));
  EXPECT_EQ(ws.MainGrid.Row(1), (std::vector<std::string>{"0", "7", "0"}));
  EXPECT_EQ(data.MapGrid.Cell(1, 0), "abc"); // the map keeps what the file says
  EXPECT_EQ(data.SpeciesRichnessGrid.ColCount(), 3);
  EXPECT_EQ(data.SpeciesRichnessGrid.Cell(2, 1), "0");

  // A missing file leaves both the main grid and its file name as the earlier load set them.
  EXPECT_EQ(data.LoadAreaMap(folder.Path() / "none.txt", ws, messages),
            BiogeographyData::AreaMapLoad::Missing);
  EXPECT_EQ(ws.MainGrid.ColCount(), 3);
  EXPECT_EQ(ws.CurrentFileName, map.string());
  // A single row is rejected by its counts, but unlike the missing file it does replace the main
  // grid.
  EXPECT_EQ(data.LoadAreaMap(folder.Write("one.txt", MapText({"1 2 3"})), ws, messages),
            BiogeographyData::AreaMapLoad::BadCounts);
  EXPECT_EQ(messages.texts,
            (std::vector<std::string>{"Error opening file.", "Row and Column counts incorrect."}));
  EXPECT_EQ(ws.MainGrid.RowCount(), 1); // the grid as read is still used
}

TEST(BiogeographyData, SpeciesRichnessFromFolder) {
  ScratchFolder folder;
  folder.Write("B.txt", MapText({"1 0", "2 0"})); // the value 2 adds 2, counts one cell
  folder.Write("a.txt", MapText({"1 1", "0 1"}));
  folder.Write("c.txt", MapText({"0 0", "0 0"}));
  folder.Write("notes.dat", "ignored");
  Built built(folder.Path());
  auto& data = built.data;
  EXPECT_EQ(built.species, 3);
  EXPECT_TRUE(built.messages.texts.empty());
  // Names are sorted without regard to case; in byte order B.txt would come first. notes.dat is
  // left out because of its suffix.
  EXPECT_EQ(data.FileList, (std::vector<std::string>{"a.txt", "B.txt", "c.txt"}));
  ASSERT_EQ(data.SpeciesRangeInfoGrid.RowCount(), 3);
  EXPECT_EQ(data.SpeciesRangeInfoGrid.Row(0), (std::vector<std::string>{"a.txt", "3"}));
  EXPECT_EQ(data.SpeciesRangeInfoGrid.Row(1), (std::vector<std::string>{"B.txt", "2"}));
  EXPECT_EQ(data.SpeciesRangeInfoGrid.Row(2), (std::vector<std::string>{"c.txt", "0"}));
  // Values are summed over the species: the first column has 1 + 1 in the top row and 0 + 2 below
  // it.
  EXPECT_EQ(data.SpeciesRichnessGrid.Row(0), (std::vector<std::string>{"2", "1"}));
  EXPECT_EQ(data.SpeciesRichnessGrid.Row(1), (std::vector<std::string>{"2", "1"}));
  // The backup keeps the extra last row the list loses afterwards.
  EXPECT_EQ(data.RangeInfoBackup.size(), 4u);
  // The backup is indexed by column, then row: [0][1] is the "2" at the lower left. Read as row,
  // then column, it would be "1".
  EXPECT_EQ(data.RichnessBackup[0][1], "2");

  // The command without a control keeps the extra row.
  BiogeographyData maps;
  maps.CreateSpeciesMaps(folder.Path(), built.ws.MainGrid, built.messages);
  EXPECT_EQ(maps.SpeciesRangeInfoGrid.RowCount(), 4);
}

// A species file whose last line lacks its line break is read whole; only an empty file
// (no line at all) ends the list.
TEST(BiogeographyData, SpeciesFileWithoutLinesStopsTheList) {
  ScratchFolder folder;
  folder.Write("a.txt", MapText({"1 0", "0 0"}));
  folder.Write("b.txt", "0 0\r\n1 1");
  folder.Write("c.txt", "");
  folder.Write("d.txt", MapText({"1 1", "0 0"}));
  Built built(folder.Path());
  auto& data = built.data;
  // The empty c.txt ends the list without a message, so d.txt is not counted although it is a
  // valid map.
  EXPECT_EQ(built.species, 2);
  EXPECT_TRUE(built.messages.texts.empty());
  EXPECT_EQ(data.SpeciesRangeInfoGrid.RowCount(), 2);
  EXPECT_EQ(data.SpeciesRangeInfoGrid.Row(0), (std::vector<std::string>{"a.txt", "1"}));
  EXPECT_EQ(data.SpeciesRangeInfoGrid.Row(1), (std::vector<std::string>{"b.txt", "2"}));
}

TEST(BiogeographyData, SpeciesCountAndDialogText) {
  BiogeographyData data;
  data.SpeciesRangeInfoGrid = StringGrid(2, 2);
  data.SpeciesRangeInfoGrid.SetRow(0, {"keep", "4"});
  // The dialog's count is one less than the rows, as the list carries an extra last row. For the
  // same reason a count of 3 gives four rows below.
  EXPECT_EQ(data.SpeciesCountForDialog(), 1);
  Random random;
  random.SetState(1);
  data.SetSpeciesCount(3, random);
  ASSERT_EQ(data.SpeciesRangeInfoGrid.RowCount(), 4);
  EXPECT_EQ(data.SpeciesRangeInfoGrid.Cell(0, 0), "keep");
  // First real from state 1: 134775814 / 2^32 = 0.03138...
  EXPECT_EQ(data.SpeciesRangeInfoGrid.Cell(0, 2), "species0.0313799");
  EXPECT_EQ(data.SpeciesRangeInfoGrid.Cell(1, 3), "0");

  CollectedMessages messages;
  struct Case {
    const char* text;
    std::int32_t result;
  };
  // Accepted counts run from 1 to 29999. Anything else returns the fallback 5 with a message,
  // while "7x" is read up to its first non-digit and passes silently, hence three messages for six
  // texts.
  for (const Case c : {Case{"12", 12}, Case{"  29999", 29999}, Case{"30000", 5}, Case{"0", 5},
                       Case{"abc", 5}, Case{"7x", 7}})
    EXPECT_EQ(SpeciesCountFromText(c.text, 5, messages), c.result) << c.text;
  EXPECT_EQ(messages.texts.size(), 3u);
  EXPECT_EQ(messages.texts[0], "Species count must be between 1 and 30,000");
}

TEST(BiogeographyData, WorldMapImportAndClearCommands) {
  ScratchFolder folder;
  BiogeographyData data;
  data.MapGrid = StringGrid(3, 2);
  // Cell numbers run row by row from 1; "05" is not the text of any cell number.
  const auto file = folder.Write("world.txt", MapText({"1 10", "6 60", "05 50", "4 40", "7 70"}));
  CollectedMessages messages;
  EXPECT_TRUE(data.ImportWorldMapArea(file, messages));
  // With three columns, cell 4 is column 0 of row 1 and cell 6 is column 2 of row 1. Number 7 lies
  // past the six cells and is dropped, like "05".
  EXPECT_EQ(data.MapGrid.Row(0), (std::vector<std::string>{"10", "", ""}));
  EXPECT_EQ(data.MapGrid.Row(1), (std::vector<std::string>{"40", "", "60"}));
  EXPECT_FALSE(data.ImportWorldMapArea(folder.Path() / "none.txt", messages));
  EXPECT_EQ(messages.texts, std::vector<std::string>{"Error opening file."});

  StringGrid main(3, 2);
  data.SpeciesRichnessGrid = StringGrid(3, 2);
  data.ClearMap(main);
  EXPECT_EQ(data.MapGrid.Cell(0, 0), "");
  // A cleared richness cell holds "0", while a cleared map cell is empty text.
  data.ClearRichness(main);
  EXPECT_EQ(data.SpeciesRichnessGrid.Cell(2, 1), "0");
}

TEST(BiogeographySettings, ResetDefaultsAndEnabling) {
  BiogeographySettings settings;
  // A new object and a reset one differ: "   10" here, "1000 " after ResetDefaults. The blanks are
  // part of the compared texts.
  EXPECT_EQ(settings.IterationsText, "   10");
  settings.ReplicationsText = "5";
  settings.Contiguous = ContiguousPattern::Queen;
  settings.DispersalAlgorithm = Dispersal::SteppingStone;
  settings.RandomSeedText = "9";
  settings.ResetDefaults();
  EXPECT_EQ(settings.IterationsText, "1000 ");
  EXPECT_EQ(settings.DispersalAlgorithm, Dispersal::Contiguous);
  EXPECT_EQ(settings.RandomSeedText, "0");
  // The replications and the contiguity pattern are not among the values reset, so the choices
  // made above must survive.
  EXPECT_EQ(settings.ReplicationsText, "5");
  EXPECT_EQ(settings.Contiguous, ContiguousPattern::Queen);

  EXPECT_TRUE(EnablingFor(Dispersal::Contiguous).contiguousGroup);
  EXPECT_FALSE(EnablingFor(Dispersal::Contiguous).poisson);
  EXPECT_TRUE(EnablingFor(Dispersal::SteppingStone).poisson);
  EXPECT_TRUE(EnablingFor(Dispersal::SteppingStone).steppingStoneGroup);
  EXPECT_FALSE(EnablingFor(Dispersal::PropaguleRain).contiguousGroup);
}

TEST(BiogeographyData, HugeFilesAreRefusedWithoutChangingTheGrids) {
  // A first line of 2000 fields and 1000 line breaks: two million cells.
  ScratchFolder folder;
  // 3999 characters with a 1 at each even position make 2000 fields parted by 1999 blanks.
  std::string first(3999, ' ');
  for (std::size_t i = 0; i < first.size(); i += 2)
    first[i] = '1';
  std::string text = first + "\r\n";
  // The other 999 lines hold one field each, so the file itself stays small. The two million cells
  // follow from the width of the first line times the number of lines.
  for (int r = 1; r < 1000; ++r)
    text += "1\r\n";
  const auto huge = folder.Write("huge.txt", text);
  Workspace ws;
  MakeNewMatrix(ws.MainGrid);
  BiogeographyData data;
  data.TakeMainGrid(ws);
  const StringGrid before = data.MapGrid;
  CollectedMessages messages;
  EXPECT_EQ(data.LoadAreaMap(huge, ws, messages), BiogeographyData::AreaMapLoad::TooLarge);
  EXPECT_FALSE(data.OpenRichness(huge, messages));
  EXPECT_EQ(data.MapGrid, before);
  EXPECT_EQ(ws.MainGrid.ColCount(), 6);
  // Both LoadAreaMap and OpenRichness report the limit, so the same text is expected twice.
  EXPECT_EQ(messages.texts, std::vector<std::string>(2, "4 < Cell limit < 241101, e.g. 301x801."));
}
