/*
 * Runs the spatial pattern analysis and shows its grids, maps, null distributions and report. The
 * grid views and map panes are tied to results_ once, in the constructor, and each run fills that
 * same object; DisplayResults therefore updates only the memos, the histogram pages and the tabs.
 * Run works in a fixed order: output folder, core run, display, the options window's debug page,
 * and last the modal window, which blocks.
 */
#include "gui/spatial/SpatialPatternMain.h"

#include "gui/spatial/SpatialPatternOptions.h"
#include "gui/toolkit/AnalysisWidgets.h"
#include "gui/toolkit/FileDialogs.h"
#include "gui/toolkit/LocalText.h"
#include "gui/toolkit/MapGridView.h"
#include "gui/toolkit/MapPicture.h"
#include "gui/toolkit/UserDialogs.h"
#include "render/SpatialPictures.h"

#include <QPlainTextEdit>
#include <QTabWidget>

#include <algorithm>
#include <filesystem>

namespace tessaly::gui {

TSpatialPattern::TSpatialPattern(tessaly::SpatialSession& session, QWidget* parent)
    : RangeResultsWindow(QStringLiteral("Orvane -- Spatial Pattern Results"), 1200, 900, parent),
      session_(session) {
  // The views are given the addresses of grids inside results_, so a run has to fill these grids
  // in place; results_ has to stay where it is as long as the views exist.
  InputGrid = new MapGridView(&results_.InputGrid, 22, false, this);
  SpeciesRichnessGrid = new MapGridView(&results_.SpeciesRichnessGrid, 14, false, this);
  SimulationGrid = new MapGridView(&results_.SimulationGrid, 14, false, this);
  ExpectedGrid = new MapGridView(&results_.ExpectedGrid, 47, false, this);
  // Each map beside its grid.
  const std::vector<render::NamedMap> maps = render::SpatialMaps(results_);
  // The panes are matched to the grids by position below: area, observed, simulated, expected.
  // SpatialMaps has to give at least these four in this order, even for the empty results held
  // now.
  for (const render::NamedMap& map : maps)
    MapPanes.push_back(new MapPicturePane(map.source, this));
  // Kept because setCurrentWidget needs the widget that is the tab itself, not the InputGrid
  // inside it.
  AreaPage = SideBySide(InputGrid, MapPanes[0]);
  PageControl1->addTab(AreaPage, QStringLiteral("Area"));
  PageControl1->addTab(SideBySide(SpeciesRichnessGrid, MapPanes[1]), QStringLiteral("Observed"));
  PageControl1->addTab(SideBySide(SimulationGrid, MapPanes[2]), QStringLiteral("Simulated"));
  PageControl1->addTab(SideBySide(ExpectedGrid, MapPanes[3]), QStringLiteral("Expected matrix"));
  // This tab title holds only until DisplayResults puts the run's own caption in its place.
  DeviationStatisticTab = BuildHistogramPage(Mean, QStringLiteral("Observed index"),
                                             QStringLiteral("Spatial statistic"));
  PageControl1->addTab(DeviationStatisticTab, QStringLiteral("Spatial statistic"));
  VarianceTab =
      BuildHistogramPage(Variance, QStringLiteral("Observed variance"), QStringLiteral("Variance"));
  PageControl1->addTab(VarianceTab, QStringLiteral("Variance"));
  ClumpNumberTab = BuildHistogramPage(Clumps, QStringLiteral("Observed avg. clump number"),
                                      QStringLiteral("Clump number"));
  // addTab returns the new tab's index, which is used at once to hide it; DisplayResults shows the
  // tab when the results ask for it.
  PageControl1->setTabVisible(PageControl1->addTab(ClumpNumberTab, QStringLiteral("Clump number")),
                              false);
  // The report may be annotated before it is saved.
  Memo1 = Memo(this, false);
  Memo1->setToolTip(QStringLiteral("You can annotate and edit this output."));
  PageControl1->addTab(Memo1, QStringLiteral("Summary"));
  PageControl1->setCurrentWidget(AreaPage);

  BuildMenus([this] { return render::SpatialPictures(results_); });
}

void TSpatialPattern::Run(tessaly::RunControl& control) {
  BoxMessages messages(this);
  std::error_code ec;
  // The error_code overload does not throw when the current folder can't be read, for instance
  // because it was deleted; the relative "." is used then.
  const std::filesystem::path here = std::filesystem::current_path(ec);
  session_.outputFolder = ec ? std::filesystem::path(".") : here;
  outcome_ = tessaly::Run(session_, control, messages, results_);
  // Done for every outcome, unlike the modal window below, so the pages show whatever results_
  // holds after the run.
  DisplayResults();
  // The window may be used without an options dialog, so the pointer can be null.
  if (options_)
    options_->ShowDebugPage();
  // The run has closed the progress display when it completed outside batch mode.
  if (outcome_ == tessaly::SpatialOutcome::ShowResults)
    ShowResultsModal();
}

void TSpatialPattern::DisplayResults() {
  // The run keeps its stop time above its start time; a reader expects Start first, as in
  // every other results window.
  std::vector<std::string> times = results_.TimeLines;
  // Searching backwards from position 0 can match only at the start of the line, so this is a
  // prefix test. Stop, Start becomes Start, Stop, and the other lines keep their order. The
  // sorting works on a copy, so results_ keeps the run's own order.
  std::stable_partition(times.begin(), times.end(),
                        [](const std::string& line) { return line.rfind("Start", 0) == 0; });
  TimeMemo->setPlainText(JoinLines(times));
  // The three pages are filled even when their tab is hidden, and all get the same elapsed
  // seconds, those of the whole run.
  ShowHistogramPage(Mean, results_.Index, render::SpatialIndexDistribution(results_),
                    results_.Stats.seconds);
  ShowHistogramPage(Variance, results_.Spread, render::SpatialSpreadDistribution(results_),
                    results_.Stats.seconds);
  ShowHistogramPage(Clumps, results_.Clumps, render::SpatialClumpDistribution(results_),
                    results_.Stats.seconds);
  // Tabs are looked up by widget, so adding or moving one does not put the caption or the
  // visibility on the wrong page.
  PageControl1->setTabText(PageControl1->indexOf(DeviationStatisticTab),
                           FromLocal(results_.StatisticTabCaption));
  PageControl1->setTabVisible(PageControl1->indexOf(VarianceTab), results_.VarianceTabVisible);
  PageControl1->setTabVisible(PageControl1->indexOf(ClumpNumberTab),
                              results_.ClumpNumberTabVisible);
  ShowMemoLines(Memo1, results_.SummaryLines);
  // The tab open after the previous run may just have been hidden; the Area page is there after
  // each run.
  PageControl1->setCurrentWidget(AreaPage);
}

} // namespace tessaly::gui
