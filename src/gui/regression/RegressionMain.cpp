/*
 * Runs the regression randomization test and shows its results in tabs that are built once and
 * refilled after each completed run. The constructor makes the scatter charts and the three
 * statistic tabs and keeps pointers to their controls. Run lets the core fill results_, and only a
 * completed outcome goes on to ShowResults, which writes the new values into those same controls.
 * The picture builder given to the base class reads the same results_, so the window and its
 * pictures show one set of data.
 */
#include "gui/regression/RegressionMain.h"

#include "gui/regression/RegressionPictures.h"
#include "gui/toolkit/FileDialogs.h"
#include "gui/toolkit/LocalText.h"
#include "gui/toolkit/NullDistributionChart.h"
#include "gui/toolkit/UserDialogs.h"

#include <QChart>
#include <QChartView>
#include <QPainter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tessaly::gui {

// The picture lambda reads results_, a member constructed after the base class, so the base
// constructor may keep it but must not call it.
TRegressionShell::TRegressionShell(tessaly::RegressionSession& session, QWidget* parent)
    : RandomizationResultsWindow(
          session.workspace, "Orvane -- Regression Results", 3, {},
          [this] { return RegressionPictures(results_); }, parent),
      session_(session) {
  ChartsSheet = new QWidget;
  Chart3 = new QChart;
  // The series pointers are filled in through references; the chart owns the series, so the window
  // never deletes them.
  SetUpScatterChart(*Chart3, "Observed", Series5, Series6);
  Chart4 = new QChart;
  SetUpScatterChart(*Chart4, "Simulated", Series7, Series8);
  auto* charts = new QVBoxLayout(ChartsSheet);
  for (QChart* chart : {Chart3, Chart4}) {
    auto* view = new QChartView(chart, ChartsSheet);
    view->setRenderHint(QPainter::Antialiasing);
    charts->addWidget(view);
  }
  PageControl1->addTab(ChartsSheet, "Charts");

  interceptPage_ = StatisticSheet("Intercept", "Y-intercept", InterceptSheet, ObservedInterceptMemo,
                                  InterceptHistogramMemo, InterceptHistogramMemo2, InterceptMemo,
                                  InterceptChart);
  slopePage_ = StatisticSheet("Slope", "Slope", SlopeSheet, ObservedSlopeMemo, SlopeHistogramMemo,
                              SlopeHistogramMemo2, SlopeMemo, SlopeChart);
  rPage_ = StatisticSheet("r", "r", RSheet, ObservedRMemo, RHistogramMemo, RHistogramMemo2, RMemo,
                          RChart);
  AddSummarySheet();
}

// Copies the new page's control pointers into the caller's members. The returned page holds the
// same pointers, so ShowStatistic, which takes the page, and code using the named members reach
// the same widgets.
StatisticPage TRegressionShell::StatisticSheet(const QString& title, const QString& chartTitle,
                                               QWidget*& sheet, QPlainTextEdit*& observed,
                                               QPlainTextEdit*& ranges, QPlainTextEdit*& counts,
                                               QPlainTextEdit*& statistics,
                                               NullDistributionChart*& chart) {
  const StatisticPage page = AddStatisticPage(title, chartTitle, false);
  sheet = page.sheet;
  observed = page.observed;
  ranges = page.ranges;
  counts = page.counts;
  statistics = page.lines;
  chart = page.chart;
  return page;
}

void TRegressionShell::Run(tessaly::RunControl& control) {
  // Set on each run, because the current file may have changed since the last one.
  session_.outputFolder = ToPath(AnalysedFileFolder(session_.workspace.CurrentFileName));

  BoxMessages messages(this);
  // The start line is written when the core calls back, not when this function is entered.
  const tessaly::RegressionOutcome outcome = tessaly::Run(
      session_, control, messages, results_, [&] { SetTimeLine(0, "Start time = " + Now()); });
  if (outcome != tessaly::RegressionOutcome::Completed &&
      outcome != tessaly::RegressionOutcome::CompletedInBatch)
    return;
  // Batch runs fill the controls too; they only skip the modal display below, which would hold up
  // the caller until the window was closed.
  ShowResults(results_);
  SetTimeLine(1, "Stop time = " + Now());
  PageControl1->setCurrentWidget(InputSheet);
  if (outcome == tessaly::RegressionOutcome::Completed)
    ShowResultsModally();
}

void TRegressionShell::ShowResults(const tessaly::RegressionResults& r) {
  ShowGrids(r.inputGrid, r.simulationGrid);
  ShowStatistic(slopePage_, r.slope, tessaly::SlopeDisplay(r));
  ShowStatistic(interceptPage_, r.intercept, tessaly::InterceptDisplay(r));
  ShowStatistic(rPage_, r.r, tessaly::rDisplay(r));
  // The distributions are passed as filled without a test, since this is reached only after a
  // completed run; RegressionPictures, which can be called earlier, checks the iteration count
  // instead.
  SlopeChart->SetData(RegressionDistribution(r.slope, "Slope", true));
  InterceptChart->SetData(RegressionDistribution(r.intercept, "Y-intercept", true));
  RChart->SetData(RegressionDistribution(r.r, "r", true));
  ShowSummary(r.summary);

  const QString x = FromLocal(r.xTitle), y = FromLocal(r.yTitle);
  DrawScatterChart(*Chart3, Series5, Series6, r.observedChart, x, y);
  DrawScatterChart(*Chart4, Series7, Series8, r.simulatedChart, x, y);
}

} // namespace tessaly::gui
