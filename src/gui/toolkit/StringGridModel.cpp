#include "gui/toolkit/StringGridModel.h"
#include "gui/toolkit/LocalText.h"

#include <QBrush>
#include <QColor>

namespace tessaly::gui {

void StringGridModel::SetGrid(tessaly::StringGrid* grid) {
  beginResetModel();
  grid_ = grid;
  endResetModel();
}

void StringGridModel::Refresh() {
  beginResetModel();
  endResetModel();
}

int StringGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || !grid_ ? 0 : grid_->RowCount();
}

int StringGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() || !grid_ ? 0 : grid_->ColCount();
}

QVariant StringGridModel::data(const QModelIndex& index, int role) const {
  if (!grid_ || !index.isValid())
    return {};
  if (role == Qt::DisplayRole || role == Qt::EditRole)
    return FromLocal(grid_->Cell(index.column(), index.row()));
  if (role == Qt::BackgroundRole &&
      (index.row() < grid_->FixedRows || index.column() < grid_->FixedCols))
    return QBrush(QColor(0xF0, 0xF0, 0xF0));
  return {};
}

bool StringGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!grid_ || !index.isValid() || role != Qt::EditRole)
    return false;
  const std::string& old = grid_->Cell(index.column(), index.row());
  // Nothing changed: no edit to undo, nothing to save, and the cell keeps its bytes (of any
  // 8-bit encoding, which the text shown cannot tell apart).
  if (value.toString() == FromLocal(old))
    return true;
  std::string oldBytes = old;
  grid_->SetCell(index.column(), index.row(), ToLocal(value.toString()));
  emit dataChanged(index, index);
  emit CellEdited(index.column(), index.row(), oldBytes);
  return true;
}

Qt::ItemFlags StringGridModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (editable_)
    f |= Qt::ItemIsEditable;
  return f;
}

QVariant StringGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole)
    return {};
  (void)orientation;
  return section;
}

} // namespace tessaly::gui
