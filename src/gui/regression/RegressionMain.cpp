/*
 * Runs the regression randomization test and puts its figures into the tabs of the results window.
 * The constructor lays out the tabs once and keeps a StatisticPage for each of the three
 * statistics; Run passes results_ to the core run to be filled, and ShowResults then copies it
 * into those pages. The menu's pictures are drawn from the same results_, so they agree with the
 * tabs.
 */
#include "gui/regression/RegressionMain.h"

#include "gui/toolkit/FileDialogs.h"
#include "gui/toolkit/LocalText.h"
#include "gui/toolkit/NullDistributionChart.h"
#include "gui/toolkit/UserDialogs.h"
#include "render/RegressionPictures.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace tessaly::gui {

// The base class is constructed before results_, so the picture callback may only be stored at
// that point and called later. It reads results_ when called and so gives the pictures of the
// results held then.
TRegressionShell::TRegressionShell(tessaly::RegressionSession& session, QWidget* parent)
    : RandomizationResultsWindow(
          session.workspace, "Orvane -- Regression Results", 3, {},
          [this] { return render::RegressionPictures(results_); }, parent),
      session_(session) {
  ChartsSheet = new QWidget;
  Chart3 = new ScatterChartView("Observed", ChartsSheet);
  Chart4 = new ScatterChartView("Simulated", ChartsSheet);
  auto* charts = new QVBoxLayout(ChartsSheet);
  charts->addWidget(Chart3);
  charts->addWidget(Chart4);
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

// The reference parameters receive the same controls the returned page points at; nothing is
// created twice. ShowResults works through the page, while the named members give direct access.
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

// The qualified tessaly::Run below is the core function; a bare Run would name this method.
void TRegressionShell::Run(tessaly::RunControl& control) {
  // Set before the run starts, so that its output goes beside the analysed file.
  session_.outputFolder = ToPath(AnalysedFileFolder(session_.workspace.CurrentFileName));

  BoxMessages messages(this);
  const tessaly::RegressionOutcome outcome = tessaly::Run(
      session_, control, messages, results_, [&] { SetTimeLine(0, "Start time = " + Now()); });
  // Other outcomes leave the pages as they were and open nothing.
  if (outcome != tessaly::RegressionOutcome::Completed &&
      outcome != tessaly::RegressionOutcome::CompletedInBatch)
    return;
  ShowResults(results_);
  // Taken once the pages are filled, so the time between the two lines includes filling them; the
  // tables show elapsedSeconds instead.
  SetTimeLine(1, "Stop time = " + Now());
  PageControl1->setCurrentWidget(InputSheet);
  // A batch run has its pages filled too, but must not stop here to wait for the user.
  if (outcome == tessaly::RegressionOutcome::Completed)
    ShowResultsModally();
}

void TRegressionShell::ShowResults(const tessaly::RegressionResults& r) {
  ShowGrids(r.inputGrid, r.simulationGrid);
  ShowStatistic(slopePage_, r.slope, tessaly::SlopeDisplay(r),
                render::RegressionDistribution(r.slope, "Slope", true), r.elapsedSeconds);
  ShowStatistic(interceptPage_, r.intercept, tessaly::InterceptDisplay(r),
                render::RegressionDistribution(r.intercept, "Y-intercept", true), r.elapsedSeconds);
  // Here r.r is the correlation statistic inside the results r.
  ShowStatistic(rPage_, r.r, tessaly::rDisplay(r), render::RegressionDistribution(r.r, "r", true),
                r.elapsedSeconds);
  ShowSummary(r.summary);
  Chart3->SetSource(render::ObservedScatter(r));
  Chart4->SetSource(render::SimulatedScatter(r));
}

} // namespace tessaly::gui
