/*
 * Lays out the result tabs once and refills them after each completed run. Run hands the session
 * to the analysis together with a callback that stamps the start time, then moves the finished
 * results into results_, and ShowResults spreads them over the grids, statistic pages, lists and
 * summary. The constructor and ShowResults number the statistics alike, so page s, statistics[s]
 * and DensityStatisticId(s) must keep meaning the same statistic.
 */
#include "gui/density/DensityDependenceMain.h"

#include "core/density/DensityModelNames.h"
#include "gui/toolkit/FileDialogs.h"
#include "gui/toolkit/LocalText.h"
#include "gui/toolkit/NullDistributionChart.h"
#include "gui/toolkit/UserDialogs.h"
#include "render/DensityPictures.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tessaly::gui {

namespace {

void FillList(QListWidget* list, const std::vector<std::string>& texts) {
  list->clear();
  for (const auto& text : texts)
    list->addItem(FromLocal(text));
}

} // namespace

// The picture callback reads results_ when it is called, so it follows the latest run. That member
// is not constructed yet while the base constructor runs, so the base may store the callback there
// but not call it.
TDensityDep::TDensityDep(tessaly::DensitySession& session, QWidget* parent)
    : RandomizationResultsWindow(
          session.workspace, "Orvane...Density Dependence", 2,
          {"Original data matrix", "Most recent simulated matrix"},
          [this] { return render::DensityPictures(results_); }, parent),
      session_(session) {
  for (int s = 0; s < tessaly::kDensityStatisticCount; ++s) {
    const QString title = FromLocal(tessaly::DensityTabNames()[std::size_t(s)]);
    StatisticPages[std::size_t(s)] = AddStatisticPage(title, title, true);
  }
  ResponseVariablePage = AddStatisticPage("Response Variable", QString(), true);

  MiscellaneousSheet = new QWidget;
  auto* misc = new QHBoxLayout(MiscellaneousSheet);
  // Each pair carries the address of a member pointer, so the loop both builds a list and stores
  // it in its member.
  for (auto [label, list] :
       {std::pair{"e. variance", &EVarianceList}, std::pair{"observed ln(s)", &ObservedLogList},
        std::pair{"simulated ln(s)", &SimulatedLogList}}) {
    auto* column = new QVBoxLayout;
    column->addWidget(new QLabel(label, MiscellaneousSheet));
    *list = new QListWidget(MiscellaneousSheet);
    column->addWidget(*list);
    misc->addLayout(column);
  }
  PageControl1->addTab(MiscellaneousSheet, "Miscellaneous");

  AddSummarySheet();
  // The models beside the report, which does not name them.
  ModelsLabel = new QLabel(this);
  ModelsLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  static_cast<QVBoxLayout*>(layout())->insertWidget(1, ModelsLabel);
  PageControl1->setCurrentWidget(StatisticPages[0].sheet);
}

void TDensityDep::Run(tessaly::RunControl& control) {
  session_.outputFolder = ToPath(AnalysedFileFolder(session_.workspace.CurrentFileName));
  BoxMessages messages(this);
  // The run fills a local object, so any outcome other than Completed leaves results_ and the
  // filled pages as they were; the time lines may already have changed.
  tessaly::DensityResults results;
  const tessaly::DensityOutcome outcome = tessaly::Run(session_, control, messages, results, [&] {
    SetTimeLine(0, "Start time = " + Now());
    SetTimeLine(1, QString());
  });
  if (outcome != tessaly::DensityOutcome::Completed)
    return;
  results_ = std::move(results);
  ShowResults(results_);
  ModelsLabel->setText(FromLocal(tessaly::DensityModelsLine(session_.settings)));
  SetTimeLine(1, "Stop time = " + Now());
  PageControl1->setCurrentWidget(StatisticPages[0].sheet);
  ShowResultsModally();
}

void TDensityDep::ShowResults(const tessaly::DensityResults& r) {
  ShowGrids(r.inputGrid, r.simulationGrid);
  for (int s = 0; s < tessaly::kDensityStatisticCount; ++s) {
    const StatisticPage& page = StatisticPages[std::size_t(s)];
    const auto id = tessaly::DensityStatisticId(s);
    ShowStatistic(page, r.statistics[std::size_t(s)], tessaly::DensityTabLines(r, id),
                  render::DensityDistribution(r, id), r.elapsedSeconds);
  }
  FillList(EVarianceList, r.eVariance);
  FillList(ObservedLogList, r.observedLogs);
  FillList(SimulatedLogList, r.simulatedLogs);
  ShowSummary(r.summary);
}

} // namespace tessaly::gui
