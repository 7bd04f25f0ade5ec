#include "core/rangesim/DeviationIndex.h"
#include "core/rangesim/ObservedValidation.h"
#include "core/rangesim/RangeGrowth.h"
#include "core/rangesim/RangeSelection.h"
#include "core/rangesim/SimulationDomain.h"

#include "RangeSimTestSupport.h"

#include <gtest/gtest.h>

using namespace tessaly;
using tessaly::test::MapText;
using tessaly::test::ScratchFolder;

namespace {

StringGrid Grid(const std::vector<std::vector<std::string>>& rows) {
  StringGrid grid(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      grid.SetCell(static_cast<int>(c), static_cast<int>(r), rows[r][c]);
  return grid;
}

// The dialog's data as SelectRanges sees it: the species folder, a map-sized richness grid
// and the species list.
BiogeographyData ListData(const std::filesystem::path& folder, int cols, int rows,
                          const std::vector<std::vector<std::string>>& list) {
  BiogeographyData data;
  data.SpeciesFolder = folder;
  data.SpeciesRichnessGrid = StringGrid(cols, rows);
  data.SpeciesRangeInfoGrid = Grid(list);
  return data;
}

} // namespace

TEST(ValidateObserved, MessagesInOrder) {
  struct Case {
    const char* name;
    std::vector<std::vector<std::string>> list;
    std::vector<std::vector<std::string>> richness;
    std::vector<std::vector<std::string>> area;
    std::string message;
  };
  const std::vector<Case> cases{
      {"no species",
       {{"a", "0"}},
       {{"0", "0"}, {"0", "0"}},
       {{"1", "1"}, {"1", "1"}},
       "Error: Species richness <= 0"},
      // Column-major order: (0, 1) is found before (1, 0).
      {"richness above count",
       {{"a", "4"}, {"b", "4"}, {"c", "4"}},
       {{"0", "4"}, {"4", "4"}},
       {{"1", "1"}, {"1", "1"}},
       "Error: Species Richness cell [0,1] > Species count"},
      {"sums differ",
       {{"a", "6"}, {"b", "4"}},
       {{"2", "2"}, {"2", "2"}, {"2", "2"}},
       {{"1", "1"}, {"1", "1"}, {"1", "1"}},
       "Error: Species limits10 <> 12 Species richness"},
      {"species without area",
       {{"a", "3"}},
       {{"1", "1"}, {"1", "0"}},
       {{"0", "1"}, {"abc", "1"}},
       "Error: cell[0,1] ; Area < 1; Range > 1"},
  };
  for (const auto& c : cases) {
    BiogeographyData data;
    data.SpeciesRangeInfoGrid = Grid(c.list);
    data.SpeciesRichnessGrid = Grid(c.richness);
    CollectedMessages messages;
    bool abort = false;
    EXPECT_FALSE(ValidateObserved(Grid(c.area), data, messages, abort)) << c.name;
    EXPECT_TRUE(abort) << c.name;
    EXPECT_EQ(messages.texts, std::vector<std::string>{c.message}) << c.name;
  }
}

TEST(ValidateObserved, DebugListNamesEveryCellWithoutArea) {
  BiogeographyData data;
  data.SpeciesRangeInfoGrid = Grid({{"a", "3"}});
  data.SpeciesRichnessGrid = Grid({{"1", "1"}, {"1", "0"}});
  CollectedMessages messages;
  bool abort = false;
  EXPECT_FALSE(ValidateObserved(Grid({{"0", "1"}, {"-2", "1"}}), data, messages, abort));
  EXPECT_TRUE(data.DebugLinesFound);
  EXPECT_EQ(data.DebugLines, (std::vector<std::string>{"Error: cell[0,0]", "Error: cell[0,1]"}));

  data.SpeciesRichnessGrid = Grid({{"0", "1"}, {"1", "1"}});
  EXPECT_TRUE(ValidateObserved(Grid({{"0", "1"}, {"2", "1"}}), data, messages, abort));
  EXPECT_FALSE(data.DebugLinesFound);
  EXPECT_TRUE(data.DebugLines.empty());
}

TEST(FillDomain, EachItem) {
  // 8 columns, 7 rows of area 7; occupied cells (2, 5) and (6, 1).
  StringGrid main(8, 7);
  for (int x = 0; x < 8; ++x)
    for (int y = 0; y < 7; ++y)
      main.SetCell(x, y, "7");
  Matrix richness(8, 7);
  richness(2, 5) = 1;
  richness(6, 1) = 2;
  struct Case {
    int item;
    int left, right, top, bottom; // admitted rectangle; -1 for the occupied cells only
  };
  for (const Case c :
       {Case{0, 0, 7, 0, 6}, Case{1, -1, -1, -1, -1}, Case{2, 2, 6, 1, 5}, Case{3, 2, 6, 0, 6}}) {
    Real_Matrix map;
    FillDomain(map, main, richness, c.item);
    for (int x = 0; x < 8; ++x)
      for (int y = 0; y < 7; ++y) {
        const bool inside = c.left < 0 ? richness(x, y) != 0
                                       : x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
        EXPECT_EQ(map(x, y), inside ? 7.0 : 0.0) << "item " << c.item << " at " << x << "," << y;
      }
  }
}

TEST(SelectRanges, GrowsSmallestFirstAndReadsEqualSizesOnce) {
  ScratchFolder folder;
  folder.Write("five.txt", MapText({"1 1 1", "1 1 0"}));
  folder.Write("two.txt", MapText({"0 0 0", "1 1 0"}));
  folder.Write("nine.txt", MapText({"0 0 2", "0 0 0"}));
  folder.Write("twob.txt", MapText({"1 0 1", "0 0 0"}));
  BiogeographyData data =
      ListData(folder.Path(), 3, 2,
               {{"five.txt", "5"}, {"two.txt", "2"}, {"nine.txt", "9"}, {"twob.txt", "2"}});
  CollectedMessages messages;
  const auto sizes = SelectRanges(data, 0, messages);
  EXPECT_EQ(sizes, (std::vector<std::int32_t>{2, 2, 5, 9}));
  EXPECT_EQ(data.FileList,
            (std::vector<std::string>{"two.txt", "twob.txt", "five.txt", "nine.txt"}));
  for (int r = 0; r < 4; ++r)
    EXPECT_EQ(data.SpeciesRangeInfoGrid.Cell(1, r), "0");
  EXPECT_EQ(data.SpeciesRichness(0, 0), 2);
  EXPECT_EQ(data.SpeciesRichness(2, 0), 4); // 1 + 1 + the value 2, which counts as 2
  EXPECT_EQ(data.SpeciesRichness(0, 1), 2);
  EXPECT_TRUE(messages.texts.empty());

  // The run puts the list back; rows never backed up get their text from before the run.
  data.RangeInfoBackup = {{"five.txt", "5"}, {"two.txt", "2"}};
  RestoreObservedGrids(data);
  EXPECT_EQ(data.SpeciesRangeInfoGrid.Cell(1, 0), "5");
  EXPECT_EQ(data.SpeciesRangeInfoGrid.Cell(1, 2), "9");
  EXPECT_EQ(data.SpeciesRangeInfoGrid.Cell(1, 3), "2");
  EXPECT_EQ(data.FileList,
            (std::vector<std::string>{"five.txt", "two.txt", "nine.txt", "twob.txt"}));
}

TEST(SelectRanges, MissingFileAndZeroSizedSpecies) {
  ScratchFolder folder;
  folder.Write("empty.txt", MapText({"0 0", "0 0"}));
  folder.Write("empty2.txt", MapText({"0 0", "0 0"}));
  BiogeographyData data =
      ListData(folder.Path(), 2, 2,
               {{"empty.txt", "0"}, {"gone.txt", "1"}, {"empty2.txt", "0"}, {"../x.txt", "1"}});
  CollectedMessages messages;
  SelectRanges(data, 0, messages);
  // Species of size 0 are listed once each, not again at the second entry of size 0.
  EXPECT_EQ(data.FileList,
            (std::vector<std::string>{"empty.txt", "empty2.txt", "gone.txt", "../x.txt"}));
  ASSERT_EQ(messages.texts.size(), 2u);
  EXPECT_EQ(messages.texts[0], (folder.Path() / "gone.txt").string() + ": Error opening file.");
  EXPECT_NE(messages.texts[1].find("x.txt: Error opening file."), std::string::npos);
}

// The range selection takes the numbers the richness map read from each species file, and
// reads a file again when it changed since, or finds it gone.
TEST(SelectRanges, ReadsAFileAgainOnlyWhenItChanged) {
  ScratchFolder folder;
  folder.Write("a.txt", MapText({"1 0 0", "0 0 0"}));
  folder.Write("b.txt", MapText({"0 1 1", "0 0 0"}));
  folder.Write("c.txt", MapText({"0 0 0", "0 0 1"}));
  StringGrid main(3, 2);
  BiogeographyData data;
  CollectedMessages messages;
  ASSERT_EQ(data.CreateSpeciesRichness(folder.Path(), main, messages), 3);
  EXPECT_EQ(data.SpeciesRichness(1, 0), 1);
  // b grows and changes; c disappears.
  folder.Write("b.txt", MapText({"0 1 1", "2 0 0,9"}));
  std::filesystem::remove(folder.Path() / "c.txt");
  SelectRanges(data, 0, messages);
  EXPECT_EQ(data.SpeciesRichness(0, 0), 1);
  EXPECT_EQ(data.SpeciesRichness(0, 1), 2);
  EXPECT_EQ(data.SpeciesRichness(2, 1), 0);
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0], (folder.Path() / "c.txt").string() + ": Error opening file.");
  // The species map is the file read last: b (size 2), after a (size 1); c was not read.
  EXPECT_EQ(data.SpeciesMap(0, 1), 2);
  EXPECT_EQ(data.SpeciesMap(0, 0), 0);
}

TEST(RangeQuantileBlock, Positions) {
  const std::vector<std::int32_t> eight{1, 2, 3, 4, 5, 6, 7, 8};
  using V = std::vector<std::int32_t>;
  EXPECT_EQ(RangeQuantileBlock(eight, 0), eight);
  EXPECT_EQ(RangeQuantileBlock(eight, 1), (V{5, 6, 7, 8}));
  EXPECT_EQ(RangeQuantileBlock(eight, 2), (V{1, 2, 3, 4}));
  EXPECT_EQ(RangeQuantileBlock(eight, 3), (V{1, 2}));
  EXPECT_EQ(RangeQuantileBlock(eight, 4), (V{3, 4}));
  EXPECT_EQ(RangeQuantileBlock(eight, 5), (V{5, 6}));
  EXPECT_EQ(RangeQuantileBlock(eight, 6), (V{7, 8}));
  // n = 5: h = 2 (2.5 to even), q = 1 (1.25); the last block starts at 3q - 1.
  const std::vector<std::int32_t> five{1, 2, 3, 4, 5};
  EXPECT_EQ(RangeQuantileBlock(five, 1), (V{3, 4, 5}));
  EXPECT_EQ(RangeQuantileBlock(five, 6), (V{3, 4, 5}));
  // n = 6: q = 2 (1.5 to even).
  EXPECT_EQ(RangeQuantileBlock(std::vector<std::int32_t>{1, 2, 3, 4, 5, 6}, 3), (V{1, 2}));
}

TEST(GrowContiguous, LayerFailsAtAttemptLimit) {
  // Two usable cells that do not touch: a range of 2 can never be completed.
  Random random;
  random.SetState(3);
  RangeModel model(random);
  model.Resize(2, 2);
  model.SeedingMap(0, 0) = model.ColonizationMap(0, 0) = 1;
  model.SeedingMap(1, 1) = model.ColonizationMap(1, 1) = 1;
  CollectedMessages messages;
  bool abort = false;
  model.PrepareSeeding(Equiprobable, messages, abort);
  model.PrepareColonization(Equiprobable, messages, abort);
  RunControl control(abort);
  GrowthCounters counters;
  EXPECT_EQ(GrowContiguous(model, {2}, GrowthRules{}, control, counters), Growth::Failed);
  EXPECT_EQ(counters.candidateAttempts, 400u);
  // The draw count covers the seed and every candidate attempt, rejected ones included.
  EXPECT_GE(model.Draws(), 2u + 2u * 400u);

  // Propagule rain has no adjacency rule and fills both cells.
  model.ClearLayer();
  EXPECT_EQ(GrowPropaguleRain(model, {2}, GrowthRules{}, control), Growth::Done);
  EXPECT_EQ(model.Layer(0, 0) + model.Layer(1, 1), 2);
}

TEST(SteppingStoneMove, EdgesAndAngles) {
  struct Case {
    int x, y;
    double distance;
    int quadrant, angle, edges;
    int wantX, wantY;
    bool lost;
  };
  const std::vector<Case> cases{
      // Angle 90: cos is about 6e-17, truncated to 0; the whole step goes along y.
      {2, 1, 3, 1, 90, 0, 2, 4, false},
      // Walker at x = 0, quadrant 3 with dx = 2 (3 cos 1 degree): clamped to 0 and lost...
      {0, 3, 3, 3, 1, 0, 0, 3, true},
      // ...or landing on the edge as a paratrooper.
      {0, 3, 3, 3, 1, 1, 0, 3, false},
      {1, 1, 0, 2, 45, 0, 1, 1, false}, // distance 0 stays put
      {1, 3, 3, 2, 45, 0, 3, 1, false}, // 2.12 -> 2 both ways
      {4, 4, 2, 4, 30, 0, 3, 4, false}, // sin 30 * 2 is just below 1 in doubles
      {4, 4, 1000, 4, 60, 0, 0, 5, true},
  };
  for (const auto& c : cases) {
    int x = c.x, y = c.y;
    const bool lost = SteppingStoneMove(x, y, c.distance, c.quadrant, c.angle, 6, 6, c.edges);
    EXPECT_EQ(x, c.wantX) << c.quadrant << "/" << c.angle;
    EXPECT_EQ(y, c.wantY) << c.quadrant << "/" << c.angle;
    EXPECT_EQ(lost, c.lost) << c.quadrant << "/" << c.angle;
  }
}

TEST(GrowSteppingStone, DrawOrderPerStep) {
  // Two usable cells side by side; the seed lands on one, steps go until the other is taken.
  Random random;
  random.SetState(11);
  RangeModel model(random);
  model.Resize(2, 1);
  for (int x = 0; x < 2; ++x)
    model.SeedingMap(x, 0) = model.ColonizationMap(x, 0) = 1;
  CollectedMessages messages;
  bool abort = false;
  model.PrepareSeeding(Equiprobable, messages, abort);
  model.PrepareColonization(Equiprobable, messages, abort);
  RunControl control(abort);
  GrowthRules rules;
  rules.steppingEdges = 1;
  rules.lambda = 1.0;
  ASSERT_EQ(GrowSteppingStone(model, {2}, rules, control), Growth::Done);
  EXPECT_EQ(model.Layer(0, 0), 1);
  EXPECT_EQ(model.Layer(1, 0), 1);

  // The same walk by hand: seed x, y; per step the Poisson reals, quadrant, angle.
  Random ref;
  ref.SetState(11);
  int x = ref.NextInt(2), y = ref.NextInt(1);
  std::uint64_t draws = 2;
  const int seedX = x;
  for (;;) {
    double k = -1, p = 1;
    do {
      k += 1;
      p *= ref.NextReal();
      ++draws;
    } while (p > std::exp(-1.0));
    const int q = 1 + ref.NextInt(4), a = 1 + ref.NextInt(90);
    draws += 2;
    SteppingStoneMove(x, y, k, q, a, 2, 1, 1);
    if (x != seedX)
      break;
  }
  EXPECT_EQ(model.Draws(), draws);
  EXPECT_EQ(random.State(), ref.State());
}

TEST(DeviationIndex, SquaredDifferences) {
  Real_Matrix expected(2, 2);
  expected(0, 0) = 1.5;
  expected(1, 1) = 0.5;
  Matrix richness(1, 1); // smaller than the map: the rest counts as 0
  richness(0, 0) = 2;
  EXPECT_EQ(DeviationIndex(expected, richness), 0.25 + 0.25);
}
