#pragma once
// The small table on a statistic's tab of what the report does not print: the elapsed time
// of the run, the null quantiles, the tail probabilities as (k + 1) / (N + 1) with the
// two-sided p, and their Monte Carlo errors, in the words and number format of
// --extra-statistics.
#include "core/toolkit/ExtraStatistics.h"

#include <QTableWidget>

namespace tessaly::gui {

class ExtraStatisticsTable : public QTableWidget {
  Q_OBJECT
public:
  // The rows' names, without values until a run fills them.
  explicit ExtraStatisticsTable(QWidget* parent = nullptr);
  void SetFigures(const tessaly::ExtraStatistics& extra, double elapsedSeconds);
  // The text of the value in row `row` (0 the elapsed time).
  QString Value(int row) const;

private:
  void SetRows(const std::vector<tessaly::ExtraStatisticRow>& rows);
};

} // namespace tessaly::gui
