#pragma once
// A table view over one of the range-map grids (a core StringGrid, every cell a map cell):
// the view edits the grid in place, and a cell being typed is taken before a command reads
// the grid.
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
  // Call after core code changed the grid's size or cells.
  void Refresh() { model_->Refresh(); }
  // Takes the text of a cell editor that is still open into the grid.
  void CommitEdits();

private:
  StringGridModel* model_;
};

} // namespace tessaly::gui
