/*
 * Takes a spatial session from its input files to a prepared run and checks the grids, file names
 * and messages it leaves behind. The area map must be opened before a range is read, because the
 * map's frame decides which range cells count. A range read from file or typed into the grid is
 * counted into the species table, and preparing the run writes the cleaned map back to the
 * workspace's main grid. The last test covers the settings apart from this path.
 */
#include "core/spatial/SpatialSession.h"

#include "core/rangesim/RangeSimTestSupport.h"
#include "core/spatial/SpatialEngine.h"

#include <gtest/gtest.h>

using namespace tessaly;
using tessaly::test::MapText;
using tessaly::test::ScratchFolder;

namespace {

// A session on a new matrix with the area map `map` opened.
struct Dialog {
  // Declared before session, whose initializer uses it. Members are destroyed in reverse order, so
  // the workspace outlives the session that writes to it.
  Workspace ws;
  SpatialSession session{ws};
  CollectedMessages messages;
  ScratchFolder folder;
  explicit Dialog(const std::vector<std::string>& map) {
    MakeNewMatrix(ws.MainGrid);
    // The first take sets up the species table and the range, so both exist before the map is
    // opened.
    session.TakeMainGrid();
    session.OpenAreaMap(folder.Write("map.txt", MapText(map)), messages);
  }
};

} // namespace

TEST(SpatialSession, FirstTakeOfTheMainGridSetsUpTheTableAndTheRange) {
  Workspace ws;
  MakeNewMatrix(ws.MainGrid);
  SpatialSession session(ws);
  session.TakeMainGrid();
  EXPECT_EQ(session.SpeciesRangeInfoGrid.Row(0),
            (std::vector<std::string>{"Species", "CellsOccupied"}));
  EXPECT_EQ(session.SpeciesRangeInfoGrid.Row(1), (std::vector<std::string>{"species 1", "0"}));
  EXPECT_EQ(session.SpeciesRichnessGrid.ColCount(), 6);
  // Column 5 is the last of the 6. A new range holds the text "0" rather than empty cells.
  EXPECT_EQ(session.SpeciesRichnessGrid.Cell(5, 5), "0");
  EXPECT_EQ(session.MapGrid, ws.MainGrid);
  // Later takes leave the table alone.
  session.SpeciesRangeInfoGrid.SetCell(0, 1, "mine");
  session.TakeMainGrid();
  EXPECT_EQ(session.SpeciesRangeInfoGrid.Cell(0, 1), "mine");
}

TEST(SpatialSession, RangeFileGivesOneSpeciesOfItsPositiveCells) {
  Dialog d({"1 2 3", "4 5 6", "7 8 9"});
  // The map is 3 by 3, so the fourth row lies outside it. Inside, the 2 and the two leading 1s are
  // positive, while x and -1 are not, which gives the count of 3 in the table.
  const auto range = d.folder.Write("range.txt", MapText({"0 2 0", "1 x 0", "1 0 -1", "1 1 1"}));
  ASSERT_TRUE(d.session.ReadRangeFile(range, d.messages));
  EXPECT_EQ(d.session.RangeFileName, FullPath(range.string()));
  EXPECT_EQ(d.session.SpeciesRangeInfoGrid.RowCount(), 2);
  EXPECT_EQ(d.session.SpeciesRangeInfoGrid.Row(1), (std::vector<std::string>{"species1", "3"}));
  // The grid takes the file's size; cells outside the map frame are "0".
  EXPECT_EQ(d.session.SpeciesRichnessGrid.RowCount(), 4);
  EXPECT_EQ(d.session.SpeciesRichnessGrid.Cell(1, 0), "2");
  EXPECT_EQ(d.session.SpeciesRichnessGrid.Cell(1, 1), "0");
  EXPECT_EQ(d.session.SpeciesRichnessGrid.Cell(0, 3), "0");
  // A cell of 2 is one cell of the table but twice the range: the check refuses it.
  d.session.PrepareRun();
  EXPECT_FALSE(ValidateSpatialInput(d.ws.MainGrid, d.session, d.messages, d.ws.AbortRequested));
  // The cell is named as [column,row], the same order as Cell(1, 0).
  EXPECT_EQ(d.messages.texts.back(), "Error: Species Richness cell [1,0] > Species count");
}

TEST(SpatialSession, MissingRangeFileLeavesTheRangeCleared) {
  Dialog d({"1 2", "3 4"});
  // Marks a cell first, so the "0" found after the failed read proves that the range was cleared
  // and not merely left at its start value.
  d.session.SpeciesRichnessGrid.SetCell(0, 0, "1");
  EXPECT_FALSE(d.session.ReadRangeFile(d.folder.Path() / "none.txt", d.messages));
  // The whole list is compared, so opening the map in Dialog must have added no message.
  EXPECT_EQ(d.messages.texts, std::vector<std::string>{"Error opening file."});
  EXPECT_EQ(d.session.SpeciesRichnessGrid.Cell(0, 0), "0");
}

TEST(SpatialSession, UpdateCountCountsTextsAboveZero) {
  Dialog d({"1 2 3", "4 5 6"});
  StringGrid& range = d.session.SpeciesRichnessGrid;
  range.SetCell(0, 0, "1");
  range.SetCell(1, 0, "0");
  range.SetCell(2, 0, "");
  range.SetCell(0, 1, "1");
  range.SetCell(1, 1, "-1");
  range.SetCell(2, 1, "7");
  // The cells were set directly, so the table is stale until this call. The two 1s and the 7 count
  // once each; "0", the empty text and "-1" do not, which gives 3.
  d.session.UpdateCount();
  EXPECT_EQ(d.session.SpeciesRangeInfoGrid.Cell(1, 1), "3");
}

TEST(SpatialSession, PreparedRunKeepsPositiveAreaAndRemembersTheMap) {
  Dialog d({"1 -3", "x 4.5"});
  d.session.PrepareRun();
  // The negative area and the text x both become "0", while "4.5" keeps its fraction.
  EXPECT_EQ(d.ws.MainGrid.Row(0), (std::vector<std::string>{"1", "0"}));
  EXPECT_EQ(d.ws.MainGrid.Row(1), (std::vector<std::string>{"0", "4.5"}));
  EXPECT_EQ(d.session.AreaFileName, FullPath((d.folder.Path() / "map.txt").string()));
}

TEST(SpatialSession, LoadInputOpensTheMapReadsTheRangeAndPreparesTheRun) {
  ScratchFolder folder;
  const auto map = folder.Write("map.txt", MapText({"1 2 3", "0 5 6"}));
  const auto range = folder.Write("range.txt", MapText({"1 1 0", "0 1 0"}));
  Workspace ws;
  SpatialSession session(ws);
  CollectedMessages messages;
  ASSERT_TRUE(LoadInput(session, map, range, messages));
  EXPECT_TRUE(messages.texts.empty());
  EXPECT_EQ(session.AreaFileName, FullPath(map.string()));
  EXPECT_EQ(session.RangeFileName, FullPath(range.string()));
  // Two cells in the first row and one in the second make a single species of size 3.
  EXPECT_EQ(session.RangeSizes(), std::vector<std::int32_t>{3});
  EXPECT_EQ(ws.MainGrid.Row(1), (std::vector<std::string>{"0", "5", "6"}));
  // Either file missing stops the load with the message the dialog shows.
  EXPECT_FALSE(LoadInput(session, map, folder.Path() / "none.txt", messages));
  EXPECT_EQ(messages.texts, std::vector<std::string>{"Error opening file."});
  EXPECT_FALSE(LoadInput(session, folder.Path() / "none.txt", range, messages));
}

TEST(SpatialSession, ResetDefaultsAndEnablingRules) {
  SpatialSettings s;
  // Each setting is moved away from the value expected after the reset, so a setting that
  // ResetDefaults missed would show.
  s.IterationsText = "5";
  s.DispersalAlgorithm = Dispersal::SteppingStone;
  s.Statistic = FractalDimension;
  s.Clumping = ClumpingPattern::Rook;
  s.Contiguous = ContiguousPattern::Queen;
  s.SaveMatrices = true;
  s.ResetDefaults();
  const SpatialSettings fresh;
  // The trailing space is part of the default text.
  EXPECT_EQ(s.IterationsText, "1000 ");
  EXPECT_EQ(s.DispersalAlgorithm, fresh.DispersalAlgorithm);
  EXPECT_EQ(s.Statistic, NearestNeighbor);
  EXPECT_EQ(s.Clumping, ClumpingPattern::Queen);
  EXPECT_EQ(s.Contiguous, ContiguousPattern::Rook);
  EXPECT_FALSE(s.SaveMatrices);
  const SpatialEnabling rain = SpatialEnablingFor(Dispersal::PropaguleRain, NearestNeighbor);
  EXPECT_FALSE(rain.contiguousGroup || rain.steppingStoneGroup || rain.poisson ||
               rain.clumpingGroup);
  const SpatialEnabling stepping = SpatialEnablingFor(Dispersal::SteppingStone, FractalDimension);
  EXPECT_TRUE(stepping.steppingStoneGroup && stepping.poisson && stepping.clumpingGroup);
  EXPECT_FALSE(stepping.contiguousGroup);
  EXPECT_TRUE(SpatialEnablingFor(Dispersal::Contiguous, DistinctClumps).contiguousGroup);
}
