/*
 * Fills a two-column, read-only table from rows of names and values that the core has already put
 * into words. The constructor and SetFigures build the same list, the elapsed time first and the
 * extra statistics after it, and SetRows puts it into cells. A run therefore only changes the
 * values under names that already stand there.
 */
#include "gui/toolkit/ExtraStatisticsTable.h"

#include "gui/toolkit/LocalText.h"

#include <QHeaderView>

namespace tessaly::gui {

namespace {

// Names only: the rows a run fills.
std::vector<tessaly::ExtraStatisticRow> EmptyRows() {
  // The same order as in SetFigures, since Value counts rows from the elapsed time at 0.
  std::vector<tessaly::ExtraStatisticRow> rows{tessaly::ElapsedTimeRow(0)};
  for (const auto& row : tessaly::ExtraStatisticRows({}))
    rows.push_back(row);
  // The rows were made from zero time and default figures, whose texts would look like results
  // before a run.
  for (auto& row : rows)
    row.value.clear();
  return rows;
}

} // namespace

ExtraStatisticsTable::ExtraStatisticsTable(QWidget* parent) : QTableWidget(parent) {
  setColumnCount(2);
  setHorizontalHeaderLabels({QStringLiteral("Beyond the report"), QStringLiteral("Value")});
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 3);
  horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setWordWrap(false);
  // As tall as its rows: the memos above take the rest of the page.
  setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  // Maximum makes the size hint, here the height of the contents, the upper limit for the layout.
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setToolTip(QStringLiteral(
      "Quantiles of the simulated values by linear interpolation (type 7); p as (k+1)/(N+1), "
      "k as in the report's p; Monte Carlo error sqrt(p(1-p)/N)"));
  SetRows(EmptyRows());
}

void ExtraStatisticsTable::SetFigures(const tessaly::ExtraStatistics& extra,
                                      double elapsedSeconds) {
  std::vector<tessaly::ExtraStatisticRow> rows{tessaly::ElapsedTimeRow(elapsedSeconds)};
  for (const auto& row : tessaly::ExtraStatisticRows(extra))
    rows.push_back(row);
  SetRows(rows);
}

QString ExtraStatisticsTable::Value(int row) const {
  // item() gives null for a row outside the table, which reads as an empty text.
  const QTableWidgetItem* cell = item(row, 1);
  return cell ? cell->text() : QString();
}

void ExtraStatisticsTable::SetRows(const std::vector<tessaly::ExtraStatisticRow>& rows) {
  setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < rowCount(); ++r) {
    const auto& row = rows[std::size_t(r)];
    // The table owns its items and deletes the one a new item replaces, so refilling leaks
    // nothing.
    setItem(r, 0, new QTableWidgetItem(FromLocal(row.name)));
    auto* value = new QTableWidgetItem(FromLocal(row.value));
    value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setItem(r, 1, value);
  }
}

} // namespace tessaly::gui
