#include "gui/spatial/SpatialPatternMain.h"

#include "core/toolkit/DataMatrixFile.h"
#include "gui/spatial/SpatialPatternOptions.h"
#include "gui/spatial/SpatialPictures.h"
#include "gui/toolkit/AnalysisWidgets.h"
#include "gui/toolkit/FileDialogs.h"
#include "gui/toolkit/LocalText.h"
#include "gui/toolkit/MapGridView.h"
#include "gui/toolkit/UserDialogs.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace tessaly::gui {

TSpatialPattern::TSpatialPattern(tessaly::SpatialSession& session, QWidget* parent)
    : QDialog(parent), session_(session) {
  setWindowTitle(QStringLiteral("Orvane -- Spatial Pattern Results"));
  resize(1000, 660);

  auto* layout = new QVBoxLayout(this);
  MainMenu1 = new QMenuBar(this);
  layout->setMenuBar(MainMenu1);
  TimeMemo = Memo(this, true);
  TimeMemo->setFixedHeight(TimeMemo->fontMetrics().lineSpacing() * 2 + 12);
  layout->addWidget(TimeMemo);
  PageControl1 = new QTabWidget(this);
  layout->addWidget(PageControl1, 1);

  InputGrid = new MapGridView(&results_.InputGrid, 22, false, this);
  SpeciesRichnessGrid = new MapGridView(&results_.SpeciesRichnessGrid, 14, false, this);
  SimulationGrid = new MapGridView(&results_.SimulationGrid, 14, false, this);
  ExpectedGrid = new MapGridView(&results_.ExpectedGrid, 47, false, this);
  // Each map beside its grid.
  const std::vector<NamedMap> maps = SpatialMaps(results_);
  for (const NamedMap& map : maps)
    MapPanes.push_back(new MapPicturePane(map.source, this));
  AreaPage = SideBySide(InputGrid, MapPanes[0]);
  PageControl1->addTab(AreaPage, QStringLiteral("Area"));
  PageControl1->addTab(SideBySide(SpeciesRichnessGrid, MapPanes[1]), QStringLiteral("Observed"));
  PageControl1->addTab(SideBySide(SimulationGrid, MapPanes[2]), QStringLiteral("Simulated"));
  PageControl1->addTab(SideBySide(ExpectedGrid, MapPanes[3]), QStringLiteral("Expected matrix"));
  DeviationStatisticTab = BuildStatisticPage(Mean, "Observed index", "Spatial statistic");
  PageControl1->addTab(DeviationStatisticTab, QStringLiteral("Spatial statistic"));
  VarianceTab = BuildStatisticPage(Variance, "Observed variance", "Variance");
  PageControl1->addTab(VarianceTab, QStringLiteral("Variance"));
  ClumpNumberTab = BuildStatisticPage(Clumps, "Observed avg. clump number", "Clump number");
  PageControl1->setTabVisible(PageControl1->addTab(ClumpNumberTab, QStringLiteral("Clump number")),
                              false);
  // The report may be annotated before it is saved.
  Memo1 = Memo(this, false);
  Memo1->setToolTip(QStringLiteral("You can annotate and edit this output."));
  PageControl1->addTab(Memo1, QStringLiteral("Summary"));
  PageControl1->setCurrentWidget(AreaPage);

  BuildMenus();
}

QWidget* TSpatialPattern::BuildStatisticPage(StatisticPage& page, const char* observedCaption,
                                             const char* statistic) {
  auto* widget = new QWidget;
  auto* layout = new QVBoxLayout(widget);
  page.memo = Memo(widget, true);
  layout->addWidget(page.memo, 1);

  auto* lower = new QHBoxLayout;
  auto* observed = new QGroupBox(QString::fromLatin1(observedCaption), widget);
  page.observed = Memo(observed, true);
  (new QVBoxLayout(observed))->addWidget(page.observed);
  auto* histogram = new QGroupBox(
      QStringLiteral("Histogram Low...  High.................    # Simulations "), widget);
  auto* histogramLayout = new QHBoxLayout(histogram);
  page.low = Memo(histogram, true);
  page.high = Memo(histogram, true);
  page.counts = Memo(histogram, true);
  page.ranges = Memo(histogram, true);
  page.ranges->hide();
  histogramLayout->addWidget(page.low);
  histogramLayout->addWidget(page.high);
  histogramLayout->addWidget(page.counts);
  lower->addWidget(observed, 1);
  lower->addWidget(histogram, 2);
  layout->addLayout(lower, 2);
  // The null distribution beside its numbers.
  page.chart = new NullDistributionChart(QString::fromLatin1(statistic));
  return SideBySide(widget, page.chart);
}

void TSpatialPattern::BuildMenus() {
  Save1 = MainMenu1->addMenu(QStringLiteral("&Save"));
  Summary1 = Save1->addAction(QStringLiteral("Su&mmary"), this, &TSpatialPattern::Summary1Click);
  Observedspeciesrichness1 = Save1->addAction(QStringLiteral("&Observed species richness"), this,
                                              &TSpatialPattern::Observedspeciesrichness1Click);
  Expectedmatrix1 = Save1->addAction(QStringLiteral("&Expected matrix"), this,
                                     &TSpatialPattern::Expectedmatrix1Click);
  AddSavePictureActions(
      this, Save1, [this] { return SpatialPictures(results_); }, PicturesPng1, PicturesSvg1);
  close1 = MainMenu1->addAction(QStringLiteral("&Close"));
  connect(close1, &QAction::triggered, this, &TSpatialPattern::close1Click);
  Help1 = MainMenu1->addAction(QStringLiteral("&Help"));
  connect(Help1, &QAction::triggered, this, &TSpatialPattern::Help1Click);
}

void TSpatialPattern::Run(tessaly::RunControl& control) {
  if (options_)
    options_->CommitEdits();
  BoxMessages messages(this);
  if (session_.workspace.BatchMode && !session_.TakeBatchRange(messages)) {
    if (options_)
      options_->RefreshFromSession();
    return;
  }
  std::error_code ec;
  const std::filesystem::path here = std::filesystem::current_path(ec);
  session_.outputFolder = ec ? std::filesystem::path(".") : here;
  outcome_ = tessaly::Run(session_, control, messages, results_);
  DisplayResults();
  if (options_)
    options_->RefreshFromSession();
  // The run has closed the progress display when it completed outside batch mode.
  if (outcome_ == tessaly::SpatialOutcome::ShowResults)
    ShowResultsModal();
}

void TSpatialPattern::ShowResultsModal() { exec(); }

void TSpatialPattern::ShowPage(const StatisticPage& page, const tessaly::SpatialBlock& block,
                               const NullDistribution& distribution) {
  page.chart->SetData(distribution);
  page.memo->setPlainText(JoinLines(block.lines));
  page.observed->setPlainText(MemoText(block.observedMarker));
  page.low->setPlainText(MemoText(block.lows));
  page.high->setPlainText(MemoText(block.highs));
  page.counts->setPlainText(MemoText(block.counts));
  page.ranges->setPlainText(MemoText(block.ranges));
}

void TSpatialPattern::DisplayResults() {
  for (MapGridView* view : {InputGrid, SpeciesRichnessGrid, SimulationGrid, ExpectedGrid})
    view->Refresh();
  // The run keeps its stop time above its start time; a reader expects Start first, as in
  // every other results window.
  std::vector<std::string> times = results_.TimeLines;
  std::stable_partition(times.begin(), times.end(),
                        [](const std::string& line) { return line.rfind("Start", 0) == 0; });
  TimeMemo->setPlainText(JoinLines(times));
  for (MapPicturePane* pane : MapPanes)
    pane->Picture()->Refresh();
  ShowPage(Mean, results_.Index, SpatialIndexDistribution(results_));
  ShowPage(Variance, results_.Spread, SpatialSpreadDistribution(results_));
  ShowPage(Clumps, results_.Clumps, SpatialClumpDistribution(results_));
  PageControl1->setTabText(PageControl1->indexOf(DeviationStatisticTab),
                           FromLocal(results_.StatisticTabCaption));
  PageControl1->setTabVisible(PageControl1->indexOf(VarianceTab), results_.VarianceTabVisible);
  PageControl1->setTabVisible(PageControl1->indexOf(ClumpNumberTab),
                              results_.ClumpNumberTabVisible);
  Memo1->setPlainText(MemoOfLines(results_.SummaryLines));
  PageControl1->setCurrentWidget(AreaPage);
}

void TSpatialPattern::Summary1Click() {
  const QString path = AskSaveFile(this, "summary.txt");
  if (path.isEmpty())
    return;
  // The report as shown, the user's notes included.
  if (!tessaly::SaveLinesToFile(LinesOfMemo(Memo1->toPlainText()), ToPath(path)))
    Dialogs().Message(this, QStringLiteral("Error writing file."));
}

void TSpatialPattern::Observedspeciesrichness1Click() {
  SaveGridAs(this, results_.SpeciesRichnessGrid, "species richness.txt");
}

void TSpatialPattern::Expectedmatrix1Click() {
  SaveGridAs(this, results_.ExpectedGrid, "expected matrix.txt");
}

void TSpatialPattern::close1Click() { close(); }

void TSpatialPattern::Help1Click() {
  if (Help)
    Help();
}

} // namespace tessaly::gui
