#include "core/workspace/WorkspaceCommands.h"

#include <gtest/gtest.h>

using namespace tessaly;

TEST(WorkspaceCommands, SaveAsksForANameOnlyForExactlyUntitled) {
  EXPECT_TRUE(SaveNeedsName("Untitled.txt"));
  EXPECT_TRUE(SaveNeedsName("/home/user/Untitled.txt"));
  EXPECT_FALSE(SaveNeedsName("/home/user/untitled.txt"));
  EXPECT_FALSE(SaveNeedsName("/home/user/Untitled.txt.bak"));
}

TEST(WorkspaceCommands, RunSettingsAreReadLeniently) {
  struct Case {
    const char* iterations;
    int expected;
  } cases[] = {{"  10", 10}, {"12abc", 12}, {"abc", 0}, {"-12x", 12}, {"$1F", 31}};
  for (const Case& c : cases) {
    Workspace ws;
    const std::string replications = "7";
    TakeRunSettings(ws, c.iterations, "5", &replications, true);
    EXPECT_EQ(ws.Iterations, c.expected) << c.iterations;
    EXPECT_EQ(ws.RandomSeed, 5);
    EXPECT_EQ(ws.ExpectedReplications, 7);
    EXPECT_TRUE(ws.SaveSimulatedMatrices);
    EXPECT_TRUE(ws.KeepRunning);
  }
  Workspace ws;
  ws.ExpectedReplications = 3;
  TakeRunSettings(ws, "100", "0", nullptr, false);
  EXPECT_EQ(ws.ExpectedReplications, 3);
}

TEST(WorkspaceCommands, AbundanceLevelsRejectNegativeLinesOnly) {
  EXPECT_EQ(FirstBadAbundanceLine({"10", "20"}), 0);
  EXPECT_EQ(FirstBadAbundanceLine({"10", "0", "-4", "-5"}), 3);
  EXPECT_EQ(AbundanceLevelMessage(3), "Abundance levels must be > 0 \nerror line: 3");
}

TEST(WorkspaceCommands, NewNamesTheFullPathAndCloseTheBareName) {
  Workspace ws;
  ws.MainGrid = StringGrid(2, 2);
  NewWorkspaceMatrix(ws);
  EXPECT_EQ(ws.MainGrid.RowCount(), 6);
  EXPECT_EQ(ws.CurrentFileName, FullPath("Untitled.txt"));
  EXPECT_EQ(ws.CurrentFileName.front(), '/');
  CloseWorkspaceMatrix(ws);
  EXPECT_EQ(ws.CurrentFileName, "Untitled.txt");
  EXPECT_EQ(ws.MainGrid.Cell(0, 0), "species");
  EXPECT_EQ(ws.MainGrid.Cell(5, 0), "site5");
  EXPECT_EQ(ws.MainGrid.Cell(0, 5), "species5");
}
