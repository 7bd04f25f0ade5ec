#pragma once
// The grid document: a Qt table model over a core StringGrid. The view shows and edits the
// grid in place, and the model follows every change the grid tells (GridObserver) with the
// model signals (dataChanged, rows and columns inserted or removed, modelReset), so whatever
// changes the grid, core code included, no window refreshes or repaints it by hand.
#include "core/toolkit/GridObserver.h"
#include "core/toolkit/StringGrid.h"

#include <QAbstractTableModel>

#include <string>

namespace tessaly::gui {

class StringGridModel : public QAbstractTableModel, private tessaly::GridObserver {
  Q_OBJECT
public:
  StringGridModel(tessaly::StringGrid* grid, QObject* parent = nullptr);
  ~StringGridModel() override;

  void SetGrid(tessaly::StringGrid* grid);
  tessaly::StringGrid* Grid() const { return grid_; }

  void SetEditable(bool editable) { editable_ = editable; }
  bool Editable() const { return editable_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

  // Sends the cells changed so far now. Cell changes are gathered and sent once the events
  // waiting are handled (a map of 200000 cells costs one signal, not one a cell); a change of
  // size or of the fixed titles is sent at once.
  void SendPendingChanges();

signals:
  // A cell was typed over with a different text; `oldBytes` is what it held before.
  void CellEdited(int col, int row, const std::string& oldBytes);
  // The grid is about to change by other hands than this model's (core code, a command):
  // a view takes the cell being typed first and forgets what its undo would restore.
  void AboutToChange();
  // The size changed, or the grid was replaced.
  void ShapeChanged();
  // The fixed title counts may have changed.
  void TitlesChanged();

private:
  void GridChanging(const tessaly::StringGrid& grid, const tessaly::GridChange& change) override;
  void GridChanged(const tessaly::StringGrid& grid, const tessaly::GridChange& change) override;
  void GridDestroyed(const tessaly::StringGrid& grid) override;
  void Watch(tessaly::StringGrid* grid);
  void Pend(const tessaly::GridChange& change);
  void CheckTitles();

  // How the model tells the size change it is in: rows or columns at the end, or a reset.
  enum class Reshape { None, InsertRows, RemoveRows, InsertColumns, RemoveColumns, Reset };

  tessaly::StringGrid* grid_;
  bool editable_ = true;
  bool writing_ = false; // setData is writing: the change is the model's own
  Reshape reshape_ = Reshape::None;
  // Cells changed and not yet sent: the rectangle covering them.
  bool pending_ = false;
  bool sendPosted_ = false;
  int left_ = 0, top_ = 0, right_ = -1, bottom_ = -1;
  int fixedRows_ = 0, fixedCols_ = 0; // the counts last told
};

} // namespace tessaly::gui
