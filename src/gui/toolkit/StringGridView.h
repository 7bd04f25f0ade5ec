#pragma once
// A spreadsheet-like view over a core StringGrid. A fixed title row or column (the grid's
// FixedRows / FixedCols) is shown in the view's header, so it stays put while the cells
// scroll and, like any fixed cell, is not edited in place. Dragging a header moves the row
// or column in the grid itself, so what is saved is what is seen.
#include "gui/toolkit/StringGridModel.h"

#include <QTableView>

class QLabel;

namespace tessaly::gui {

// Shows fixed title cells as header texts and keeps them out of in-place editing.
class TitledGridModel : public StringGridModel {
  Q_OBJECT
public:
  using StringGridModel::StringGridModel;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
};

class StringGridView : public QTableView {
  Q_OBJECT
public:
  explicit StringGridView(tessaly::StringGrid* grid, QWidget* parent = nullptr);

  TitledGridModel* Model() const { return model_; }
  tessaly::StringGrid* Grid() const { return model_->Grid(); }
  void SetGrid(tessaly::StringGrid* grid);
  // Call after core code changed the grid's size, cells or fixed counts.
  void Refresh();
  // Takes a cell that is being typed into the grid now (before a command reads the grid).
  void CommitEdits();

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void ApplyFixed();
  void PlaceCorner();
  void MoveSection(Qt::Orientation orientation, int oldVisual, int newVisual);

  TitledGridModel* model_;
  QLabel* corner_;
  int hiddenRows_ = 0; // the leading rows and columns now hidden as fixed titles
  int hiddenCols_ = 0;
};

} // namespace tessaly::gui
