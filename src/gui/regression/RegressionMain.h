#pragma once
// The results window of the regression randomization test: it runs the test on the main
// grid and shows the input and last shuffled columns, the two scatter charts, the
// statistics of the slope, the y-intercept and r, and the summary report.
#include "core/regression/RegressionRun.h"
#include "core/toolkit/RunControl.h"
#include "gui/toolkit/RandomizationResultsWindow.h"
#include "gui/toolkit/ScatterChartView.h"

namespace tessaly::gui {

class TRegressionShell : public RandomizationResultsWindow {
  Q_OBJECT
public:
  explicit TRegressionShell(tessaly::RegressionSession& session, QWidget* parent = nullptr);

  // One run of the session (the main grid with the settings its options dialog stored).
  // Outside batch mode a completed run closes the progress display and shows this window
  // modally.
  void Run(tessaly::RunControl& control);

  // The results of the last completed run.
  const tessaly::RegressionResults& Results() const { return results_; }

  QWidget* ChartsSheet;
  QWidget* InterceptSheet;
  QWidget* SlopeSheet;
  QWidget* RSheet;
  ScatterChartView* Chart3; // observed pairs and line
  ScatterChartView* Chart4; // last shuffle, line of the mean simulated slope
  QPlainTextEdit* ObservedInterceptMemo;
  QPlainTextEdit* InterceptHistogramMemo;
  QPlainTextEdit* InterceptHistogramMemo2;
  QPlainTextEdit* InterceptMemo;
  QPlainTextEdit* ObservedSlopeMemo;
  QPlainTextEdit* SlopeHistogramMemo;
  QPlainTextEdit* SlopeHistogramMemo2;
  QPlainTextEdit* SlopeMemo;
  QPlainTextEdit* ObservedRMemo;
  QPlainTextEdit* RHistogramMemo;
  QPlainTextEdit* RHistogramMemo2;
  QPlainTextEdit* RMemo;
  NullDistributionChart* InterceptChart;
  NullDistributionChart* SlopeChart;
  NullDistributionChart* RChart;

private:
  // A statistic's tab, its controls also kept under the window's own names.
  StatisticPage StatisticSheet(const QString& title, const QString& chartTitle, QWidget*& sheet,
                               QPlainTextEdit*& observed, QPlainTextEdit*& ranges,
                               QPlainTextEdit*& counts, QPlainTextEdit*& statistics,
                               NullDistributionChart*& chart);
  void ShowResults(const tessaly::RegressionResults& results);

  tessaly::RegressionSession& session_;
  tessaly::RegressionResults results_;
  StatisticPage interceptPage_, slopePage_, rPage_;
};

} // namespace tessaly::gui
