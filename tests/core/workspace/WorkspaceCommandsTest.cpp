/*
 * Checks the workspace commands without any window: which names make a save ask for a new one,
 * which abundance line is reported, and how New and Close reset the grid and the file name.
 */
#include "core/workspace/WorkspaceCommands.h"

#include <gtest/gtest.h>

using namespace tessaly;

TEST(WorkspaceCommands, SaveAsksForANameOnlyForExactlyUntitled) {
  EXPECT_TRUE(SaveNeedsName("Untitled.txt"));
  EXPECT_TRUE(SaveNeedsName("/home/user/Untitled.txt"));
  EXPECT_FALSE(SaveNeedsName("/home/user/untitled.txt"));
  EXPECT_FALSE(SaveNeedsName("/home/user/Untitled.txt.bak"));
}

TEST(WorkspaceCommands, AbundanceLevelsRejectNegativeLinesOnly) {
  EXPECT_EQ(FirstBadAbundanceLine({"10", "20"}), 0);
  // Lines count from 1, so -4 in third place gives 3; the zero passes, and a result of 0 means no
  // bad line.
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
