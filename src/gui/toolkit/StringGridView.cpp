/*
 * Shows a core grid as an editable table and keeps one level of undo for it. Typed cells reach the
 * grid through the model, which reports the old bytes in CellEdited; paste, clear, rename, undo
 * and header drags write to the grid directly with editing_ set, so the view does not take its own
 * change for someone else's. Copy, clear, paste, undo and rename call CommitEdits first, so text
 * still in an open editor counts. ApplyFixed hides the fixed title cells, which the headers and
 * the corner label show instead.
 */
#include "gui/toolkit/StringGridView.h"
#include "gui/toolkit/ElidedLabel.h"
#include "gui/toolkit/LocalText.h"

#include "core/toolkit/Progress.h"
#include "core/workspace/MatrixEditing.h"
#include "gui/toolkit/UserDialogs.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopedValueRollback>
#include <QToolTip>

#include <algorithm>
#include <climits>

namespace tessaly::gui {

// Titles come from grid row 0 or column 0 alone, even when more rows or columns are fixed.
// `section` counts the hidden title sections too, so it is the grid's own column or row number.
QVariant TitledGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  const tessaly::StringGrid* grid = Grid();
  if (role != Qt::DisplayRole || !grid)
    return {};
  if (orientation == Qt::Horizontal && grid->FixedRows > 0)
    return FromLocal(grid->Cell(section, 0));
  if (orientation == Qt::Vertical && grid->FixedCols > 0)
    return FromLocal(grid->Cell(0, section));
  // Without a fixed title the header shows the plain number, counted from 0.
  return section;
}

Qt::ItemFlags TitledGridModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = StringGridModel::flags(index);
  const tessaly::StringGrid* grid = Grid();
  // Either count is enough to lock a cell: with FixedRows 1 and FixedCols 0, all of row 0 is
  // locked and column 0 is editable from row 1 down. RenameTitle still reaches these cells, as it
  // writes to the grid and not through the model.
  if (grid && (index.row() < grid->FixedRows || index.column() < grid->FixedCols))
    f &= ~Qt::ItemIsEditable;
  return f;
}

StringGridView::StringGridView(tessaly::StringGrid* grid, QWidget* parent)
    : QTableView(parent), model_(new TitledGridModel(grid, this)), corner_(new QLabel(this)) {
  setModel(model_);
  setTabKeyNavigation(true);
  horizontalHeader()->setSectionsMovable(true);
  verticalHeader()->setSectionsMovable(true);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  corner_->setAlignment(Qt::AlignCenter);
  // The label lies over the table's corner button; without this attribute it would swallow the
  // clicks and tooltips meant for the button.
  corner_->setAttribute(Qt::WA_TransparentForMouseEvents);
  // A text wider than its cell or header loses its middle, and a tooltip shows it whole.
  setTextElideMode(Qt::ElideMiddle);
  for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
    header->setTextElideMode(Qt::ElideMiddle);
    // Tooltip events arrive at the viewport of a header or table, not at the widget itself, so the
    // filter has to sit there.
    header->viewport()->installEventFilter(this);
  }
  viewport()->installEventFilter(this);
  // The logical index can be ignored: MoveSection puts the header back after each drag, so visual
  // and logical positions stay equal and the visual ones serve as grid columns.
  connect(horizontalHeader(), &QHeaderView::sectionMoved, this,
          [this](int, int oldVisual, int newVisual) {
            MoveSection(Qt::Horizontal, oldVisual, newVisual);
          });
  connect(verticalHeader(), &QHeaderView::sectionMoved, this,
          [this](int, int oldVisual, int newVisual) {
            MoveSection(Qt::Vertical, oldVisual, newVisual);
          });
  connect(verticalHeader(), &QHeaderView::geometriesChanged, this, &StringGridView::PlaceCorner);
  connect(horizontalHeader(), &QHeaderView::geometriesChanged, this, &StringGridView::PlaceCorner);

  auto command = [this](const QString& text, const QList<QKeySequence>& keys, auto slot) {
    auto* action = new QAction(text, this);
    action->setShortcuts(keys);
    // The shortcuts work while the view or a child of it, such as a cell editor, has the focus.
    // This is why ClearSelection has to handle Delete during typing.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(action, &QAction::triggered, this, slot);
    addAction(action);
    return action;
  };
  // Letters other than the usual ones where the main window's Edit menu, which shows these
  // beside its own items, already gives them ("lock &Column titles", "&Transpose matrix").
  UndoAction = command("U&ndo", {QKeySequence("Ctrl+Z")}, &StringGridView::UndoLastEdit);
  CutAction = command("C&ut", {QKeySequence("Shift+Del")}, &StringGridView::CutSelection);
  CopyAction = command("C&opy", {QKeySequence("Ctrl+Ins")}, &StringGridView::CopySelection);
  PasteAction = command("&Paste", {QKeySequence("Ctrl+V"), QKeySequence("Shift+Ins")},
                        &StringGridView::PasteAtCurrent);
  DeleteAction =
      command("&Delete", {QKeySequence(Qt::Key_Delete)}, &StringGridView::ClearSelection);
  // With no current cell the column is -1, which RenameTitle turns away.
  RenameColumnTitleAction = command("Rename column &title...", {}, [this] {
    RenameTitle(Qt::Horizontal, currentIndex().column());
  });
  RenameRowTitleAction = command("Rename &row title...", {},
                                 [this] { RenameTitle(Qt::Vertical, currentIndex().row()); });
  setContextMenuPolicy(Qt::ActionsContextMenu);
  for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QHeaderView::customContextMenuRequested, this,
            [this, header](const QPoint& at) { ShowHeaderMenu(header->orientation(), at); });
    connect(header, &QHeaderView::sectionDoubleClicked, this,
            [this, header](int section) { RenameTitle(header->orientation(), section); });
  }
  // The model has already written the cell by now, so the undo is put together by hand from the
  // old bytes. Typing over a cell leaves the size alone, hence equal counts before and after.
  connect(model_, &StringGridModel::CellEdited, this,
          [this](int col, int row, const std::string& oldBytes) {
            tessaly::GridUndo undo;
            undo.colsBefore = undo.colsAfter = model_->columnCount();
            undo.rowsBefore = undo.rowsAfter = model_->rowCount();
            undo.cells.push_back({col, row, oldBytes});
            Remember(std::move(undo));
            emit Edited(tr("Edited a cell"));
          });
  connect(model_, &StringGridModel::AboutToChange, this, &StringGridView::OtherChange);
  for (auto signal : {&StringGridModel::ShapeChanged, &StringGridModel::TitlesChanged})
    connect(model_, signal, this, &StringGridView::ApplyFixed);
  // The corner shows the title cell (0, 0).
  connect(model_, &QAbstractItemModel::headerDataChanged, this, &StringGridView::ApplyFixed);
  // The model received its grid before these connections existed, so the first hiding of titles
  // and the first state of the commands are set by hand.
  ApplyFixed();
  UpdateCommands();
}

StringGridView::~StringGridView() {
  // A view destroyed while shown hides its headers as a plain widget: they must not call
  // back into the view that is no longer one.
  horizontalHeader()->disconnect(this);
  verticalHeader()->disconnect(this);
}

// Copy is left out because it only reads the grid and needs no editable model.
void StringGridView::UpdateCommands() {
  const bool editable = model_->Editable() && Grid();
  UndoAction->setEnabled(editable && !undo_.Empty());
  CutAction->setEnabled(editable);
  PasteAction->setEnabled(editable);
  DeleteAction->setEnabled(editable);
  RenameColumnTitleAction->setEnabled(editable);
  RenameRowTitleAction->setEnabled(editable);
}

// One edit is kept: a new one replaces the last, and Undo is enabled or disabled to match.
void StringGridView::Remember(tessaly::GridUndo undo) {
  undo_ = std::move(undo);
  UpdateCommands();
}

void StringGridView::ForgetUndo() {
  if (!undo_.Empty())
    Remember({});
}

// The guard keeps a paste or undo by this view from wiping the undo it is recording or reading.
// For changes from elsewhere the order matters: committing a changed cell records an undo through
// CellEdited, so forgetting has to come second.
void StringGridView::OtherChange() {
  if (editing_)
    return;
  CommitEdits();
  ForgetUndo();
}

QString CellCount(int rows, int cols) {
  return QString::fromStdString(tessaly::RowsByColumnsText(rows, cols));
}

// Copies the smallest rectangle around the selection, cells between separate ranges included.
// Selecting (column 1, row 1) and (column 3, row 4) copies columns 1 to 3 of rows 1 to 4.
void StringGridView::CopySelection() {
  const tessaly::StringGrid* grid = Grid();
  if (!grid)
    return;
  CommitEdits();
  int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
  for (const QItemSelectionRange& range : selectionModel()->selection()) {
    left = std::min(left, range.left());
    top = std::min(top, range.top());
    right = std::max(right, range.right());
    bottom = std::max(bottom, range.bottom());
  }
  // `right` is still -1 when no range was selected; the current cell is then copied alone.
  if (right < 0) {
    const QModelIndex current = currentIndex();
    if (!current.isValid())
      return;
    left = right = current.column();
    top = bottom = current.row();
  }
  QApplication::clipboard()->setText(
      QString::fromLocal8Bit(tessaly::RangeToTabText(*grid, left, top, right, bottom).c_str()));
  // Both bounds are inside the rectangle, hence the + 1: rows 2 to 4 count as 3.
  emit Edited(tr("Copied ") + CellCount(bottom - top + 1, right - left + 1));
}

// The clipboard gets the whole rectangle around the selection, while only the selected cells
// outside the titles are emptied. If there are none, the copy still stands and its message is the
// last one sent.
void StringGridView::CutSelection() {
  if (!Grid() || !model_->Editable())
    return;
  CopySelection();
  if (ClearCellsOfSelection() > 0)
    emit Edited(tr("Cut the selected cells"));
}

void StringGridView::ClearSelection() {
  // While a cell is typed in, Delete belongs to the text being typed (a line edit does not
  // claim the key before the shortcut sees it).
  if (state() == QAbstractItemView::EditingState) {
    // The focus widget counts only if it lies inside this view; otherwise Delete falls through to
    // clearing the selected cells.
    if (auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        editor && isAncestorOf(editor)) {
      editor->del();
      return;
    }
  }
  const int cleared = ClearCellsOfSelection();
  if (cleared > 0)
    emit Edited(cleared == 1 ? tr("Cleared a cell") : tr("Cleared %1 cells").arg(cleared));
}

int StringGridView::ClearCellsOfSelection() {
  tessaly::StringGrid* grid = Grid();
  if (!grid || !model_->Editable())
    return 0;
  // An editor left open could write its text back into a cell just cleared.
  CommitEdits();
  // The titles a fixed row or column holds are renamed, not cleared in passing.
  std::vector<std::pair<int, int>> cells;
  QModelIndexList selected = selectionModel()->selectedIndexes();
  if (selected.isEmpty() && currentIndex().isValid())
    selected << currentIndex();
  // Selecting a whole column can take in its hidden title cell, which is skipped here. With
  // FixedRows 1 and FixedCols 0, column 2 of a 5-row grid gives rows 1 to 4, so 4 cells.
  for (const QModelIndex& index : selected)
    if (index.column() >= grid->FixedCols && index.row() >= grid->FixedRows)
      cells.emplace_back(index.column(), index.row());
  // Leaving before Remember keeps the undo of the previous edit.
  if (cells.empty())
    return 0;
  {
    const QScopedValueRollback editing(editing_, true);
    Remember(tessaly::ClearCells(*grid, cells));
  }
  // Cells that were already empty are counted as well.
  return static_cast<int>(cells.size());
}

// Pastes with the top left corner at the selection's, else at the current cell, else at the first
// cell past the fixed titles. An empty clipboard table changes nothing and keeps the last undo.
void StringGridView::PasteAtCurrent() {
  tessaly::StringGrid* grid = Grid();
  if (!grid || !model_->Editable())
    return;
  CommitEdits();
  const auto cells =
      tessaly::TabTextToCells(QApplication::clipboard()->text().toLocal8Bit().toStdString());
  if (cells.empty())
    return;
  int col = grid->FixedCols;
  int row = grid->FixedRows;
  const QModelIndexList selected = selectionModel()->selectedIndexes();
  const QModelIndex current = currentIndex();
  if (!selected.isEmpty()) {
    col = INT_MAX;
    row = INT_MAX;
    // Column and row are minimised separately, so the corner need not be a selected cell: (column
    // 4, row 1) and (column 2, row 3) paste at column 2, row 1.
    for (const QModelIndex& index : selected) {
      col = std::min(col, index.column());
      row = std::min(row, index.row());
    }
  } else if (current.isValid()) {
    col = current.column();
    row = current.row();
  }
  // Lines may differ in length; the longest gives the column count, which is used for the status
  // text only.
  std::size_t widest = 0;
  for (const auto& line : cells)
    widest = std::max(widest, line.size());
  {
    const QScopedValueRollback editing(editing_, true);
    Remember(tessaly::PasteCells(*grid, col, row, cells));
  }
  // The index is made after the paste, since one taken earlier may no longer be valid once the
  // model has changed.
  setCurrentIndex(model_->index(row, col));
  emit Edited(tr("Pasted ") + CellCount(static_cast<int>(cells.size()), static_cast<int>(widest)));
}

void StringGridView::UndoLastEdit() {
  tessaly::StringGrid* grid = Grid();
  if (!grid || undo_.Empty())
    return;
  // If the open editor holds a changed text, committing it replaces undo_, and that typing is what
  // gets undone.
  CommitEdits();
  bool undone = false;
  {
    // UndoGridEdit reads undo_ while it changes the grid. Without the flag, OtherChange could
    // empty undo_ in the middle of that.
    const QScopedValueRollback editing(editing_, true);
    undone = tessaly::UndoGridEdit(*grid, undo_);
  }
  // The record is dropped whether or not the undo succeeded, so it is tried once and there is no
  // redo.
  ForgetUndo();
  if (!undone)
    return;
  emit Edited(tr("Undid the last edit"));
}

// A column's title is the cell (section, 0) and a row's is (0, section), whether or not that row
// or column is fixed. Renaming column 3 therefore edits column 3 of row 0.
void StringGridView::RenameTitle(Qt::Orientation orientation, int section) {
  tessaly::StringGrid* grid = Grid();
  if (!grid || !model_->Editable() || section < 0)
    return;
  CommitEdits();
  const bool column = orientation == Qt::Horizontal;
  const int col = column ? section : 0;
  const int row = column ? 0 : section;
  // A grid without rows has no cell for a column title, so the bounds are checked before Cell is
  // read.
  if (col >= grid->ColCount() || row >= grid->RowCount())
    return;
  const std::optional<QString> typed = Dialogs().AskText(
      this, column ? tr("Rename column title") : tr("Rename row title"),
      column ? tr("Title of column %1:").arg(section) : tr("Title of row %1:").arg(section),
      FromLocal(grid->Cell(col, row)));
  // A title confirmed as shown keeps its bytes (of any 8-bit encoding).
  if (!typed || *typed == FromLocal(grid->Cell(col, row)))
    return;
  std::string text = ToLocal(*typed);
  {
    const QScopedValueRollback editing(editing_, true);
    Remember(tessaly::EditCell(*grid, col, row, std::move(text)));
  }
  emit Edited(column ? tr("Renamed a column title") : tr("Renamed a row title"));
}

void StringGridView::ShowHeaderMenu(Qt::Orientation orientation, const QPoint& at) {
  QHeaderView* header = orientation == Qt::Horizontal ? horizontalHeader() : verticalHeader();
  // `at` is in viewport coordinates, and the result is -1 past the last section. The menu works on
  // the section under the pointer, unlike the two rename actions, which use the current cell.
  const int section = header->logicalIndexAt(at);
  if (section < 0)
    return;
  QMenu menu(this);
  QAction* rename = menu.addAction(orientation == Qt::Horizontal ? tr("Rename column &title...")
                                                                 : tr("Rename &row title..."));
  rename->setEnabled(model_->Editable());
  // exec returns null when the menu is dismissed, which never equals `rename`.
  if (menu.exec(header->viewport()->mapToGlobal(at)) == rename)
    RenameTitle(orientation, section);
}

void StringGridView::SetGrid(tessaly::StringGrid* grid) {
  model_->SetGrid(grid);
  ApplyFixed();
}

// Committing passes the text through the delegate to the model's setData, so a changed cell also
// becomes the new undo. NoHint closes the editor without opening one in a neighbouring cell.
void StringGridView::CommitEdits() {
  if (state() != QAbstractItemView::EditingState)
    return;
  // The editor of the current cell, or the one with the focus.
  QWidget* editor = indexWidget(currentIndex());
  if (!editor || !isAncestorOf(editor))
    editor = QApplication::focusWidget();
  if (editor && isAncestorOf(editor)) {
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

void StringGridView::ApplyFixed() {
  const tessaly::StringGrid* grid = Grid();
  const int fixedRows = grid ? grid->FixedRows : 0;
  const int fixedCols = grid ? grid->FixedCols : 0;
  const int rows = model_->rowCount();
  const int cols = model_->columnCount();
  // Only the leading rows and columns are ever hidden: touching every section of a large grid
  // after each change would cost far more than the change itself.
  for (int r = 0; r < std::min(rows, std::max(fixedRows, hiddenRows_) + 1); ++r)
    setRowHidden(r, r < fixedRows);
  for (int c = 0; c < std::min(cols, std::max(fixedCols, hiddenCols_) + 1); ++c)
    setColumnHidden(c, c < fixedCols);
  // Remembered so that the next call can show them again. Going from 2 fixed rows to 0 in a grid
  // of 100, the loop covers rows 0 to 2 and unhides the first two.
  hiddenRows_ = std::min(fixedRows, rows);
  hiddenCols_ = std::min(fixedCols, cols);
  cornerText_ = fixedRows > 0 && fixedCols > 0 && grid ? FromLocal(grid->Cell(0, 0)) : QString();
  PlaceCorner();
}

// Lays the label over the space where the two headers meet, so it has to run again whenever a
// header or the view changes size.
void StringGridView::PlaceCorner() {
  const int frame = frameWidth();
  corner_->setGeometry(frame, frame, verticalHeader()->width(), horizontalHeader()->height());
  const QString shown = ElideMiddle(corner_->fontMetrics(), cornerText_, corner_->width() - 6);
  corner_->setText(shown);
  // The corner label lets the mouse through to the table's corner button, which shows the tip.
  if (auto* button = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
    button->setToolTip(shown == cornerText_ ? QString() : cornerText_);
  // The corner button is a sibling of the label and would otherwise be able to cover it.
  corner_->raise();
}

// Handles tooltips alone and passes other events to the base class. An empty text, as from a point
// outside the cells, hides any tip still showing.
bool StringGridView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ToolTip)
    return QTableView::eventFilter(watched, event);
  const QPoint at = static_cast<QHelpEvent*>(event)->pos();
  QString text;
  QRect room;
  if (watched == viewport()) {
    const QModelIndex index = indexAt(at);
    text = index.data(Qt::DisplayRole).toString();
    room = visualRect(index);
  } else {
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
      if (watched != header->viewport())
        continue;
      const int section = header->logicalIndexAt(at);
      if (section < 0)
        break;
      text = model_->headerData(section, header->orientation()).toString();
      const int start = header->sectionViewportPosition(section);
      room = header->orientation() == Qt::Horizontal
                 ? QRect(start, 0, header->sectionSize(section), header->height())
                 : QRect(0, start, header->width(), header->sectionSize(section));
    }
  }
  // Only a text the cell cuts short has a tip: it shows what the cell cannot.
  auto* widget = static_cast<QWidget*>(watched);
  // 8 pixels are set aside for margins: in a cell 100 wide, a text of 95 gets a tip and one of 90
  // does not. Passing `room` lets Qt hide the tip once the pointer leaves the cell.
  if (!text.isEmpty() && widget->fontMetrics().horizontalAdvance(text) > room.width() - 8)
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text, widget, room);
  else
    QToolTip::hideText();
  return true;
}

void StringGridView::resizeEvent(QResizeEvent* event) {
  // The base class goes first so that the headers are laid out before the corner is measured from
  // them.
  QTableView::resizeEvent(event);
  PlaceCorner();
}

void StringGridView::MoveSection(Qt::Orientation orientation, int oldVisual, int newVisual) {
  QHeaderView* header = orientation == Qt::Horizontal ? horizontalHeader() : verticalHeader();
  tessaly::StringGrid* grid = Grid();
  // The header only reorders what is drawn; put it back and move the cells themselves.
  {
    // Moving the section back would emit sectionMoved again and call this method from within
    // itself. Dragging column 1 to 3 runs moveSection(3, 1) silently, then moves grid column 1 to
    // 3.
    const QSignalBlocker blocker(header);
    header->moveSection(newVisual, oldVisual);
  }
  if (!grid)
    return;
  {
    const QScopedValueRollback editing(editing_, true);
    if (orientation == Qt::Horizontal)
      tessaly::MoveGridColumn(*grid, oldVisual, newVisual);
    else
      tessaly::MoveGridRow(*grid, oldVisual, newVisual);
  }
  ForgetUndo(); // the cells an earlier edit wrote are elsewhere now
  emit Edited(orientation == Qt::Horizontal ? tr("Moved a column") : tr("Moved a row"));
}

} // namespace tessaly::gui
