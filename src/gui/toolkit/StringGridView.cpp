#include "gui/toolkit/StringGridView.h"
#include "gui/toolkit/LocalText.h"

#include "core/workspace/MatrixEditing.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>

#include <algorithm>

namespace tessaly::gui {

QVariant TitledGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  const tessaly::StringGrid* grid = Grid();
  if (role != Qt::DisplayRole || !grid)
    return {};
  if (orientation == Qt::Horizontal && grid->FixedRows > 0)
    return FromLocal(grid->Cell(section, 0));
  if (orientation == Qt::Vertical && grid->FixedCols > 0)
    return FromLocal(grid->Cell(0, section));
  return section;
}

Qt::ItemFlags TitledGridModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = StringGridModel::flags(index);
  const tessaly::StringGrid* grid = Grid();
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
  corner_->setAttribute(Qt::WA_TransparentForMouseEvents);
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
  ApplyFixed();
}

void StringGridView::SetGrid(tessaly::StringGrid* grid) {
  model_->SetGrid(grid);
  ApplyFixed();
}

void StringGridView::Refresh() {
  model_->Refresh();
  ApplyFixed();
}

void StringGridView::CommitEdits() {
  if (state() != QAbstractItemView::EditingState)
    return;
  QWidget* editor = QApplication::focusWidget();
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
  hiddenRows_ = std::min(fixedRows, rows);
  hiddenCols_ = std::min(fixedCols, cols);
  corner_->setText(fixedRows > 0 && fixedCols > 0 && grid ? FromLocal(grid->Cell(0, 0))
                                                          : QString());
  PlaceCorner();
}

void StringGridView::PlaceCorner() {
  const int frame = frameWidth();
  corner_->setGeometry(frame, frame, verticalHeader()->width(), horizontalHeader()->height());
  corner_->raise();
}

void StringGridView::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  PlaceCorner();
}

void StringGridView::MoveSection(Qt::Orientation orientation, int oldVisual, int newVisual) {
  QHeaderView* header = orientation == Qt::Horizontal ? horizontalHeader() : verticalHeader();
  tessaly::StringGrid* grid = Grid();
  // The header only reorders what is drawn; put it back and move the cells themselves.
  {
    const QSignalBlocker blocker(header);
    header->moveSection(newVisual, oldVisual);
  }
  if (!grid)
    return;
  if (orientation == Qt::Horizontal)
    tessaly::MoveGridColumn(*grid, oldVisual, newVisual);
  else
    tessaly::MoveGridRow(*grid, oldVisual, newVisual);
  Refresh();
}

} // namespace tessaly::gui
