#pragma once
// What a StringGrid tells whoever shows it: every change, before it is made (so that a view
// first takes the cell being typed) and after it (so that the view shows the result). The
// desktop's grid models follow these, so no window refreshes a grid by hand.
namespace tessaly {

class StringGrid;

struct GridChange {
  enum class Kind {
    Cells,   // cells [col0, col1] x [row0, row1] get new texts; the size stays
    Resize,  // the size becomes cols x rows; the cells inside both sizes stay
    Replace, // the whole grid is replaced (size, cells and fixed titles)
    Titles,  // the fixed title counts change
  };
  Kind kind = Kind::Cells;
  int col0 = 0, row0 = 0, col1 = -1, row1 = -1;
  int cols = 0, rows = 0;
};

class GridObserver {
public:
  virtual ~GridObserver() = default;
  virtual void GridChanging(const StringGrid& grid, const GridChange& change) = 0;
  virtual void GridChanged(const StringGrid& grid, const GridChange& change) = 0;
  // The grid is going away; the observer forgets it.
  virtual void GridDestroyed(const StringGrid& grid) = 0;
};

} // namespace tessaly
