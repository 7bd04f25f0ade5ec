/*
 * Checks the bounds rules of the text grid, addressed column first: a resize keeps the cells
 * inside both sizes, reads outside give empty text, and writes outside are ignored without growing
 * the grid.
 */
#include "core/toolkit/StringGrid.h"

#include <gtest/gtest.h>

using tessaly::StringGrid;

TEST(StringGrid, ResizeKeepsCellsInsideNewSize) {
  StringGrid grid(3, 2);
  grid.SetCell(0, 0, "a");
  grid.SetCell(2, 1, "z");
  grid.SetCell(1, 1, "m");
  grid.Resize(2, 4);
  EXPECT_EQ(grid.Cell(0, 0), "a");
  EXPECT_EQ(grid.Cell(1, 1), "m");
  EXPECT_EQ(grid.Cell(2, 1), ""); // outside now
  EXPECT_EQ(grid.Cell(1, 3), "");
  grid.Resize(3, 4);
  EXPECT_EQ(grid.Cell(2, 1), ""); // a cell dropped by shrinking does not come back
}

TEST(StringGrid, WritesOutsideAreDropped) {
  StringGrid grid(1, 1);
  grid.SetCell(5, 5, "x");
  grid.SetCell(-1, 0, "x");
  EXPECT_EQ(grid.ColCount(), 1);
  EXPECT_EQ(grid.Cell(5, 5), "");
}
