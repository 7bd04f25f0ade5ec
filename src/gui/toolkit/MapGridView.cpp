#include "gui/toolkit/MapGridView.h"

#include <QHeaderView>
#include <QStyle>

#include <algorithm>

namespace tessaly::gui {

MapGridView::MapGridView(tessaly::StringGrid* grid, int columnWidth, bool editable, QWidget* parent)
    : QTableView(parent), model_(new StringGridModel(grid, this)) {
  model_->SetEditable(editable);
  setModel(model_);
  // The widths are pixels of a small dialog font whose digits are 6 pixels wide; with our
  // font they are scaled so that the numbers they were chosen for still fit, never narrower.
  const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
  const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
  const int width = std::max(columnWidth, (columnWidth * digit + 5) / 6 + margins);
  horizontalHeader()->setMinimumSectionSize(std::min(width, 20));
  horizontalHeader()->setDefaultSectionSize(width);
  verticalHeader()->setDefaultSectionSize(24);
  connect(model_, &StringGridModel::AboutToChange, this, &MapGridView::CommitEdits);
}

void MapGridView::CommitEdits() {
  if (state() != QAbstractItemView::EditingState)
    return;
  if (QWidget* editor = indexWidget(currentIndex())) {
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

} // namespace tessaly::gui
