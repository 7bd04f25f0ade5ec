#pragma once
// A table view over one of the range-map grids (a core StringGrid, every cell a map cell):
// the view edits the grid in place and follows its model's signals; a cell being typed is
// taken before anything else changes the grid, and before a command reads it (CommitEdits).
#include "gui/toolkit/StringGridModel.h"

#include <QTableView>

namespace tessaly::gui {

class MapGridView : public QTableView {
  Q_OBJECT
public:
  // `columnWidth` is in pixels of a small font whose digits are 6 pixels wide; the view
  // scales it to its own font.
  MapGridView(tessaly::StringGrid* grid, int columnWidth, bool editable, QWidget* parent = nullptr);

  StringGridModel* Model() const { return model_; }
  tessaly::StringGrid* Grid() const { return model_->Grid(); }
  // Takes the text of a cell editor that is still open into the grid.
  void CommitEdits();

private:
  StringGridModel* model_;
};

} // namespace tessaly::gui
