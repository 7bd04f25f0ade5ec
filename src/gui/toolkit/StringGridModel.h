#pragma once
// A Qt table model over a core StringGrid: the view shows and edits the grid in place, so
// the window never copies cells by hand and never holds the only copy of a run's data.
#include "core/toolkit/StringGrid.h"

#include <QAbstractTableModel>

#include <string>

namespace tessaly::gui {

class StringGridModel : public QAbstractTableModel {
  Q_OBJECT
public:
  StringGridModel(tessaly::StringGrid* grid, QObject* parent = nullptr)
      : QAbstractTableModel(parent), grid_(grid) {}

  void SetGrid(tessaly::StringGrid* grid);
  tessaly::StringGrid* Grid() const { return grid_; }
  // Call after core code changed the grid's size or cells.
  void Refresh();

  void SetEditable(bool editable) { editable_ = editable; }
  bool Editable() const { return editable_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

signals:
  // A cell was typed over with a different text; `oldBytes` is what it held before.
  void CellEdited(int col, int row, const std::string& oldBytes);

private:
  tessaly::StringGrid* grid_;
  bool editable_ = true;
};

} // namespace tessaly::gui
