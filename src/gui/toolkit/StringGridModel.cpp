/*
 * Presents a StringGrid to Qt's views and keeps them in step with it. The grid calls GridChanging
 * before a change and GridChanged after it; reshapes become matching begin and end calls, while
 * changed cells are gathered into one rectangle and sent later from the event loop. Edits from a
 * view go the other way, through setData, which silences the grid's callbacks with writing_ and
 * sends its own signals. The grid is watched, not owned, and may be null, in which case the model
 * is empty.
 */
#include "gui/toolkit/StringGridModel.h"
#include "gui/toolkit/LocalText.h"

#include <QBrush>
#include <QColor>

#include <algorithm>
#include <utility>

namespace tessaly::gui {

using Kind = tessaly::GridChange::Kind;

// grid_ starts as null because Watch first unregisters from the grid it finds there.
StringGridModel::StringGridModel(tessaly::StringGrid* grid, QObject* parent)
    : QAbstractTableModel(parent), grid_(nullptr) {
  Watch(grid);
}

StringGridModel::~StringGridModel() {
  if (grid_)
    grid_->RemoveObserver(this);
}

// Emits nothing itself, so a caller with views attached wraps it in a model reset, as SetGrid
// does. The pending rectangle is dropped because it describes cells of the previous grid.
void StringGridModel::Watch(tessaly::StringGrid* grid) {
  if (grid_)
    grid_->RemoveObserver(this);
  grid_ = grid;
  pending_ = false;
  if (grid_) {
    grid_->AddObserver(this);
    fixedRows_ = grid_->FixedRows;
    fixedCols_ = grid_->FixedCols;
  }
}

void StringGridModel::SetGrid(tessaly::StringGrid* grid) {
  beginResetModel();
  Watch(grid);
  endResetModel();
  emit ShapeChanged();
  emit TitlesChanged();
}

// Runs while the grid still has its old size, as Qt wants the begin call before the data moves.
// GridChanged later makes the end call that fits the kind noted in reshape_.
void StringGridModel::GridChanging(const tessaly::StringGrid& grid,
                                   const tessaly::GridChange& change) {
  if (writing_)
    return;
  emit AboutToChange();
  switch (change.kind) {
  case Kind::Cells:
  case Kind::Titles:
    return;
  case Kind::Replace:
    // A reset makes the views read everything again, so cell changes still waiting need not be
    // sent.
    pending_ = false;
    reshape_ = Reshape::Reset;
    beginResetModel();
    return;
  case Kind::Resize:
    break;
  }
  // What was typed or written before the resize is sent while its cells still exist.
  SendPendingChanges();
  // Growth and shrinkage happen at the far end. Going from 3 to 5 rows announces the insertion of
  // rows 3 to 4; going from 5 to 2 announces the removal of rows 2 to 4.
  const int cols = grid.ColCount(), rows = grid.RowCount();
  if (change.cols == cols && change.rows > rows) {
    reshape_ = Reshape::InsertRows;
    beginInsertRows({}, rows, change.rows - 1);
  } else if (change.cols == cols && change.rows < rows) {
    reshape_ = Reshape::RemoveRows;
    beginRemoveRows({}, change.rows, rows - 1);
  } else if (change.rows == rows && change.cols > cols) {
    reshape_ = Reshape::InsertColumns;
    beginInsertColumns({}, cols, change.cols - 1);
  } else if (change.rows == rows && change.cols < cols) {
    reshape_ = Reshape::RemoveColumns;
    beginRemoveColumns({}, change.cols, cols - 1);
  } else {
    // Reached when both counts change, or neither does: one insert or remove cannot describe that,
    // so the views start over.
    reshape_ = Reshape::Reset;
    beginResetModel();
  }
}

void StringGridModel::GridChanged(const tessaly::StringGrid&, const tessaly::GridChange& change) {
  if (writing_)
    return; // setData sends its own cell
  switch (change.kind) {
  case Kind::Cells:
    Pend(change);
    return;
  case Kind::Titles:
    fixedRows_ = -1; // told as changed whatever the counts
    CheckTitles();
    return;
  case Kind::Replace:
  case Kind::Resize:
    break;
  }
  // Takes the noted kind and clears it in one step, so each begin call gets exactly one end call.
  const Reshape reshape = std::exchange(reshape_, Reshape::None);
  switch (reshape) {
  case Reshape::InsertRows:
    endInsertRows();
    break;
  case Reshape::RemoveRows:
    endRemoveRows();
    break;
  case Reshape::InsertColumns:
    endInsertColumns();
    break;
  case Reshape::RemoveColumns:
    endRemoveColumns();
    break;
  case Reshape::Reset:
    endResetModel();
    break;
  case Reshape::None:
    break;
  }
  emit ShapeChanged();
  if (change.kind == Kind::Replace)
    fixedRows_ = -1; // the views take the titles of the new grid
  CheckTitles();
}

// Resets with grid_ at null, after which both counts are 0 and the destructor has no grid to
// unregister from.
void StringGridModel::GridDestroyed(const tessaly::StringGrid& grid) {
  if (&grid != grid_)
    return;
  beginResetModel();
  grid_ = nullptr;
  pending_ = false;
  endResetModel();
  emit ShapeChanged();
}

void StringGridModel::Pend(const tessaly::GridChange& change) {
  if (!pending_) {
    left_ = change.col0;
    top_ = change.row0;
    right_ = change.col1;
    bottom_ = change.row1;
    pending_ = true;
  } else {
    // Grows the rectangle to cover both changes. Column 1, row 2 followed by column 4, row 7 gives
    // columns 1 to 4 and rows 2 to 7, so cells between them are repainted too.
    left_ = std::min(left_, change.col0);
    top_ = std::min(top_, change.row0);
    right_ = std::max(right_, change.col1);
    bottom_ = std::max(bottom_, change.row1);
  }
  // At most one queued call is outstanding, so a loop that writes a thousand cells posts one send,
  // not a thousand.
  if (!sendPosted_) {
    sendPosted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          sendPosted_ = false;
          SendPendingChanges();
        },
        Qt::QueuedConnection);
  }
}

void StringGridModel::SendPendingChanges() {
  if (pending_ && grid_) {
    pending_ = false;
    // The rectangle is cut to the grid's present size, since an index outside it would be invalid;
    // if nothing is left of it, no signal goes out.
    const int right = std::min(right_, grid_->ColCount() - 1);
    const int bottom = std::min(bottom_, grid_->RowCount() - 1);
    if (left_ <= right && top_ <= bottom) {
      emit dataChanged(index(top_, left_), index(bottom, right));
      // Title cells are also the headers' texts.
      if (top_ == 0)
        emit headerDataChanged(Qt::Horizontal, left_, right);
      if (left_ == 0)
        emit headerDataChanged(Qt::Vertical, top_, bottom);
    }
  }
  pending_ = false;
  CheckTitles();
}

// Compares the grid's title counts with those last told to the views. Setting fixedRows_ to -1
// beforehand forces the signals, as no real count equals it.
void StringGridModel::CheckTitles() {
  if (!grid_ || (grid_->FixedRows == fixedRows_ && grid_->FixedCols == fixedCols_))
    return;
  fixedRows_ = grid_->FixedRows;
  fixedCols_ = grid_->FixedCols;
  // An empty grid would give the range 0 to -1, which is no valid section range.
  if (grid_->ColCount() > 0)
    emit headerDataChanged(Qt::Horizontal, 0, grid_->ColCount() - 1);
  if (grid_->RowCount() > 0)
    emit headerDataChanged(Qt::Vertical, 0, grid_->RowCount() - 1);
  emit TitlesChanged();
}

int StringGridModel::rowCount(const QModelIndex& parent) const {
  // A table's cells have no children, so a valid parent always yields 0.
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
  // `old` refers to the cell inside the grid, which SetCell is about to overwrite, so the bytes
  // are copied first for CellEdited.
  std::string oldBytes = old;
  // While this is set, GridChanging and GridChanged return at once. An edit from a view thus emits
  // no AboutToChange and is not queued; its signals follow directly below.
  writing_ = true;
  grid_->SetCell(index.column(), index.row(), ToLocal(value.toString()));
  writing_ = false;
  emit dataChanged(index, index);
  if (index.row() == 0)
    emit headerDataChanged(Qt::Horizontal, index.column(), index.column());
  if (index.column() == 0)
    emit headerDataChanged(Qt::Vertical, index.row(), index.row());
  emit CellEdited(index.column(), index.row(), oldBytes);
  return true;
}

// This is what keeps a view from opening an editor on a read-only grid; setData itself does not
// look at editable_.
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
