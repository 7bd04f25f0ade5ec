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

namespace {

// Records what a grid tells, as "before:kind" and "after:kind" lines, with the grid's size
// and the changed cell's text as the observer sees them at each moment.
class Recorder : public tessaly::GridObserver {
public:
  void GridChanging(const StringGrid& grid, const tessaly::GridChange& change) override {
    log.push_back("before:" + Describe(grid, change));
  }
  void GridChanged(const StringGrid& grid, const tessaly::GridChange& change) override {
    log.push_back("after:" + Describe(grid, change));
  }
  void GridDestroyed(const StringGrid&) override { log.push_back("gone"); }
  std::vector<std::string> log;

private:
  static std::string Describe(const StringGrid& grid, const tessaly::GridChange& c) {
    using Kind = tessaly::GridChange::Kind;
    const std::string size =
        std::to_string(grid.ColCount()) + "x" + std::to_string(grid.RowCount());
    switch (c.kind) {
    case Kind::Cells:
      return "cells " + std::to_string(c.col0) + "," + std::to_string(c.row0) + "-" +
             std::to_string(c.col1) + "," + std::to_string(c.row1) + " " + size + " '" +
             grid.Cell(c.col0, c.row0) + "'";
    case Kind::Resize:
      return "resize to " + std::to_string(c.cols) + "x" + std::to_string(c.rows) + " " + size;
    case Kind::Replace:
      return "replace " + size;
    case Kind::Titles:
      return "titles " + std::to_string(grid.FixedRows) + "," + std::to_string(grid.FixedCols);
    }
    return {};
  }
};

} // namespace

TEST(StringGrid, ObserversAreToldBeforeAndAfterEveryRealChange) {
  Recorder recorder;
  StringGrid grid(2, 2);
  grid.SetCell(1, 1, "x");
  grid.AddObserver(&recorder);
  grid.SetCell(1, 1, "x"); // the same text: no change
  grid.SetCell(1, 1, "y");
  grid.SetCell(9, 9, "z"); // outside: dropped, no change
  grid.Resize(2, 2);       // the same size
  grid.Resize(3, 2);
  grid.SetRow(0, {"a", "b"});
  grid.SetFixedTitles(1, 0);
  grid.ClearCells();
  EXPECT_EQ(
      recorder.log,
      (std::vector<std::string>{
          "before:cells 1,1-1,1 2x2 'x'", "after:cells 1,1-1,1 2x2 'y'", "before:resize to 3x2 2x2",
          "after:resize to 3x2 3x2", "before:cells 0,0-0,0 3x2 ''", "after:cells 0,0-0,0 3x2 'a'",
          "before:cells 1,0-1,0 3x2 ''", "after:cells 1,0-1,0 3x2 'b'", "before:titles 0,0",
          "after:titles 1,0", "before:cells 0,0-2,1 3x2 'a'", "after:cells 0,0-2,1 3x2 ''"}));
}

TEST(StringGrid, AssignmentTellsTheGridsOwnObserversAndCopiesHaveNone) {
  Recorder recorder; // outlives the grid
  StringGrid grid(2, 2);
  grid.AddObserver(&recorder);
  StringGrid other(3, 1);
  other.SetCell(2, 0, "c");
  other.FixedRows = 1;
  grid = other;
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"before:replace 2x2", "after:replace 3x1"}));
  EXPECT_EQ(grid.FixedRows, 1);
  recorder.log.clear();
  grid = other; // what it holds already
  EXPECT_TRUE(recorder.log.empty());

  // A copy, and a grid moved into, are grids of their own; the grid moved from is left
  // empty, and its observers are told so.
  StringGrid copy = grid;
  copy.SetCell(0, 0, "n");
  EXPECT_TRUE(recorder.log.empty());
  StringGrid moved = std::move(grid);
  moved.SetCell(0, 0, "m");
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"before:replace 3x1", "after:replace 0x0"}));
  EXPECT_EQ(moved.Cell(2, 0), "c");
  // The grid moved from is what these lines test.
  EXPECT_EQ(grid.RowCount(), 0); // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(grid.Cell(0, 0), "");
  recorder.log.clear();
  StringGrid target;
  target = std::move(moved);
  EXPECT_EQ(target.Cell(0, 0), "m");
  EXPECT_EQ(moved.ColCount(), 0); // NOLINT(bugprone-use-after-move)
  EXPECT_TRUE(recorder.log.empty());

  // Moving into the observed grid replaces it; its observers stay its own.
  grid = StringGrid(1, 1);
  grid.SetCell(0, 0, "new");
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"before:replace 0x0", "after:replace 1x1",
                                                    "before:cells 0,0-0,0 1x1 ''",
                                                    "after:cells 0,0-0,0 1x1 'new'"}));
}

TEST(StringGrid, ObserversAreToldWhenTheGridGoesAndCanStop) {
  Recorder stays, leaves;
  {
    StringGrid grid(1, 1);
    grid.AddObserver(&stays);
    grid.AddObserver(&leaves);
    grid.AddObserver(&leaves); // once only
    grid.RemoveObserver(&leaves);
    grid.SetCell(0, 0, "a");
  }
  EXPECT_EQ(stays.log.size(), 3u);
  EXPECT_EQ(stays.log.back(), "gone");
  EXPECT_TRUE(leaves.log.empty());
}
