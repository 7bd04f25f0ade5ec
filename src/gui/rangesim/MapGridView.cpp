/*
 * A table view over a StringGridModel it owns; CommitEdits() saves a cell still being typed and
 * closes its editor.
 */
#include "rangesim/MapGridView.h"

#include <QHeaderView>

namespace tessaly::gui {

MapGridView::MapGridView(tessaly::StringGrid *grid, int columnWidth, bool editable, QWidget *parent)
    : QTableView(parent), model_(new StringGridModel(grid, this)) {
  model_->SetEditable(editable);
  setModel(model_);
  // The minimum never exceeds the wanted width: 12 stays 12, while 60 gives 20.
  horizontalHeader()->setMinimumSectionSize(std::min(columnWidth, 20));
  horizontalHeader()->setDefaultSectionSize(columnWidth);
  verticalHeader()->setDefaultSectionSize(24);
}

void MapGridView::CommitEdits() {
  if (state() != QAbstractItemView::EditingState)
    return;
  if (QWidget *editor = indexWidget(currentIndex())) {
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

} // namespace tessaly::gui
