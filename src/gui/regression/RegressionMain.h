#pragma once
// The results window of the regression randomization test: it runs the test on the main
// grid and shows the input and last shuffled columns, the two scatter charts, the
// statistics of the slope, the y-intercept and r, and the summary report.
#include "core/regression/RegressionRun.h"
#include "core/toolkit/RunControl.h"
#include "core/toolkit/StringGrid.h"
#include "core/workspace/Workspace.h"

#include <QDialog>

class QChart;
class QLineSeries;
class QPlainTextEdit;
class QPushButton;
class QScatterSeries;
class QTabWidget;
class QTableView;

namespace tessaly::gui {

class NullDistributionChart;
class StringGridModel;
class TRegressionOpts;

class TRegressionShell : public QDialog {
  Q_OBJECT
public:
  explicit TRegressionShell(tessaly::RegressionSession& session, QWidget* parent = nullptr);

  // One run of the session (the main grid with the settings its options dialog stored).
  // Outside batch mode a completed run closes the progress display and shows this window
  // modally.
  void Run(tessaly::RunControl& control);

  // "&Save summary to file": the report as the user may have edited it.
  void SaveSummaryButtonClick();

  // The results of the last completed run.
  const tessaly::RegressionResults& Results() const { return results_; }

  QPushButton* SaveSummaryButton;
  QPushButton* CloseButton;
  QPushButton* HelpButton;
  // The pictures (scatter charts and null distributions) into a folder.
  QPushButton* SavePngButton;
  QPushButton* SaveSvgButton;
  QPlainTextEdit* TimeMemo;
  QTabWidget* PageControl1;
  QWidget* InputSheet;
  QWidget* SimulationSheet;
  QWidget* ChartsSheet;
  QWidget* InterceptSheet;
  QWidget* SlopeSheet;
  QWidget* RSheet;
  QWidget* SummarySheet;
  QTableView* InputGrid;
  QTableView* SimulationGrid;
  QChart* Chart3;
  QScatterSeries* Series5;
  QLineSeries* Series6;
  QChart* Chart4;
  QScatterSeries* Series7;
  QLineSeries* Series8;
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
  QPlainTextEdit* Memo1;
  NullDistributionChart* InterceptChart;
  NullDistributionChart* SlopeChart;
  NullDistributionChart* RChart;

signals:
  // The Help button: the main window opens its help page.
  void HelpRequested();

protected:
  // Shows the results; tests replace it so that nothing blocks.
  virtual void ShowResultsModally();

private:
  QWidget* StatisticSheet(const QString& title, QPlainTextEdit*& observed, QPlainTextEdit*& ranges,
                          QPlainTextEdit*& counts, QPlainTextEdit*& statistics,
                          NullDistributionChart*& chart);
  void ShowResults(const tessaly::RegressionResults& results);
  void SetTimeLine(int line, const QString& text);

  tessaly::RegressionSession& session_;
  tessaly::RegressionResults results_;
  tessaly::StringGrid inputGrid_{3, 1};
  tessaly::StringGrid simulationGrid_{3, 1};
  StringGridModel* inputModel_;
  StringGridModel* simulationModel_;
  QStringList timeLines_{QString(), QString()};
};

} // namespace tessaly::gui
