#include "gui/rangesim/BiogeographyMain.h"

#include "gui/rangesim/BiogeographyOptions.h"
#include "gui/toolkit/AnalysisWidgets.h"
#include "gui/toolkit/FileDialogs.h"
#include "gui/toolkit/MapGridView.h"
#include "gui/toolkit/MapPicture.h"
#include "gui/toolkit/UserDialogs.h"
#include "render/BiogeographyPictures.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <filesystem>
#include <string>
#include <vector>

namespace tessaly::gui {

TBiogeography::TBiogeography(tessaly::BiogeographySession& session, TBiogeographyOpts& options,
                             QWidget* parent)
    : TBiogeography(session, parent) {
  options_ = &options;
}

TBiogeography::TBiogeography(tessaly::BiogeographySession& session, QWidget* parent)
    : RangeResultsWindow(QStringLiteral("Biogeography Results"), 1200, 900, parent),
      session_(session) {
  InputGrid = new MapGridView(&results_.InputGrid, 22, false, this);
  SpeciesRichnessGrid = new MapGridView(&results_.SpeciesRichnessGrid, 14, false, this);
  SimulationGrid = new MapGridView(&results_.SimulationGrid, 14, false, this);
  ObservedSpeciesGrid = new MapGridView(&results_.ObservedSpeciesGrid, 14, false, this);
  SimulationSpeciesGrid = new MapGridView(&results_.SimulationSpeciesGrid, 14, false, this);
  ExpectedGrid = new MapGridView(&results_.ExpectedGrid, 47, false, this);
  // Each map beside its grid; observed minus expected has no grid of its own and stands
  // beside the expected matrix.
  const std::vector<render::NamedMap> maps = render::BiogeographyMaps(results_);
  for (const render::NamedMap& map : maps)
    MapPanes.push_back(new MapPicturePane(map.source, this));
  auto* expectedPictures = new QTabWidget(this);
  expectedPictures->addTab(MapPanes[3], QStringLiteral("Expected"));
  expectedPictures->addTab(MapPanes[4], QStringLiteral("Observed minus expected"));
  PageControl1->addTab(SideBySide(InputGrid, MapPanes[0]), QStringLiteral("Area"));
  PageControl1->addTab(SideBySide(SpeciesRichnessGrid, MapPanes[1]),
                       QStringLiteral("Observed(richness)"));
  PageControl1->addTab(SideBySide(SimulationGrid, MapPanes[2]),
                       QStringLiteral("Simulation (richness)"));
  PageControl1->addTab(ObservedSpeciesGrid, QStringLiteral("Observed (species)"));
  PageControl1->addTab(SimulationSpeciesGrid, QStringLiteral("Simulation (species)"));
  PageControl1->addTab(SideBySide(ExpectedGrid, expectedPictures),
                       QStringLiteral("Expected matrix"));
  PageControl1->addTab(BuildHistogramPage(Deviation, QStringLiteral("Observed index"),
                                          QStringLiteral("Deviation index")),
                       QStringLiteral("Deviation statistic"));
  IndexChart = Deviation.chart;
  MeanMemo = Deviation.memo;
  ObservedMeanMemo = Deviation.observed;
  MeanHistogramMemoLow = Deviation.low;
  MeanHistogramMemoHigh = Deviation.high;
  MeanHistogramMemo2 = Deviation.counts;
  MeanHistogramMemo = Deviation.ranges;
  Memo3 = Memo(this, true);
  PageControl1->addTab(Memo3, QStringLiteral("Regression"));
  // The report may be annotated before it is saved.
  Memo1 = Memo(this, false);
  PageControl1->addTab(Memo1, QStringLiteral("Summary"));

  auto* pairwise = new QWidget;
  auto* pairwiseLayout = new QHBoxLayout(pairwise);
  ResponseListBox = new QListWidget(pairwise);
  ResponseGrid = new MapGridView(&responseGrid_, 64, false, pairwise);
  pairwiseLayout->addWidget(ResponseListBox);
  pairwiseLayout->addWidget(ResponseGrid, 1);
  PageControl1->setTabVisible(PageControl1->addTab(pairwise, QStringLiteral("Pairwise")), false);
  Memo2 = Memo(this, true);
  PageControl1->setTabVisible(PageControl1->addTab(Memo2, QStringLiteral("Diagnostics")), false);
  StandardizedGrid = new MapGridView(&standardizedGrid_, 64, false, this);
  StandardizedGrid->hide();
  PageControl1->setCurrentWidget(Memo1);

  BuildMenus([this] { return render::BiogeographyPictures(results_); });
}

void TBiogeography::Run(tessaly::RunControl& control) {
  if (!options_)
    return;
  BoxMessages messages(this);
  session_.outputFolder = ToPath(ResultFolder());
  outcome_ = tessaly::Run(session_, control, messages, results_);
  // Whatever the run wrote stays on show, and the options dialog shows its data as the run
  // restored it (or the validation's debug page).
  DisplayResults();
  options_->ShowDataTexts();
  // The run has closed the progress display when it completed outside batch mode.
  if (outcome_ == tessaly::BiogeographyOutcome::ShowResults)
    ShowResultsModal();
}

void TBiogeography::DisplayResults() {
  ShowHistogramPage(Deviation, results_.Index, render::BiogeographyDistribution(results_),
                    results_.Stats.seconds);
  TimeMemo->setPlainText(JoinLines(results_.TimeLines));
  Memo3->setPlainText(MemoOfLines(results_.RegressionLines));
  ShowMemoLines(Memo1, results_.SummaryLines);
  // The report is what a run ends on.
  PageControl1->setCurrentWidget(Memo1);
}

std::vector<std::filesystem::path> TBiogeography::AnalysedFiles() const {
  return options_ ? options_->Data().InputFiles() : std::vector<std::filesystem::path>{};
}

QString TBiogeography::ResultFolder() const {
  const std::string& current = session_.workspace.CurrentFileName;
  // A bare file name counts from the current folder (batch lists name their maps so). When no
  // such file is there, the current folder is the species folder the richness map made it:
  // the area map the dialog loaded names its folder in full.
  std::error_code ec;
  if (!std::filesystem::path(current).is_absolute() && !std::filesystem::exists(current, ec) &&
      options_ && !options_->Data().LoadedMapPath.empty())
    return AnalysedFileFolder(options_->Data().LoadedMapPath.string());
  return AnalysedFileFolder(current);
}

} // namespace tessaly::gui
