/*
 * Builds and fills the page of one statistic's null distribution, and carries out the commands the
 * range results windows share. A derived window runs the constructor, creates its pages and Memo1,
 * then calls BuildMenus; after a run it fills its pages with ShowHistogramPage and can open itself
 * with ShowResultsModal. The save commands fetch their data through the virtual accessors at the
 * moment of the click, so they follow the latest results without being told of them. In
 * Summary1Click and SaveMapsClick an empty path means the user cancelled, and nothing is written.
 */
#include "gui/rangesim/RangeResultsWindow.h"

#include "core/toolkit/DataMatrixFile.h"
#include "gui/toolkit/AnalysisWidgets.h"
#include "gui/toolkit/BusyCursor.h"
#include "gui/toolkit/ConvergenceChart.h"
#include "gui/toolkit/ExtraStatisticsTable.h"
#include "gui/toolkit/FileDialogs.h"
#include "gui/toolkit/LocalText.h"
#include "gui/toolkit/MapPicture.h"
#include "gui/toolkit/NullDistributionChart.h"
#include "gui/toolkit/UserDialogs.h"

#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tessaly::gui {

// Sets every pointer of `page`, so it has to run before ShowHistogramPage is given the same
// struct. The controls belong to the widget tree; `page` only points at them.
QWidget* BuildHistogramPage(HistogramPage& page, const QString& observedCaption,
                            const QString& statistic) {
  auto* widget = new QWidget;
  auto* layout = new QVBoxLayout(widget);
  page.memo = Memo(widget, true);
  layout->addWidget(page.memo, 1);

  auto* lower = new QHBoxLayout;
  auto* observed = new QGroupBox(observedCaption, widget);
  page.observed = Memo(observed, true);
  (new QVBoxLayout(observed))->addWidget(page.observed);
  auto* histogram = new QGroupBox(
      QStringLiteral("Histogram Low...  High.................    # Simulations "), widget);
  auto* histogramLayout = new QHBoxLayout(histogram);
  page.low = Memo(histogram, true);
  page.high = Memo(histogram, true);
  page.counts = Memo(histogram, true);
  // This memo is put in no layout: it is a hidden child of the group box, so it takes no room
  // while its text can still be set and read.
  page.ranges = Memo(histogram, true);
  page.ranges->hide();
  // The observed marker stands on its bin's line: it scrolls with the bins too.
  ScrollTogether(page.observed, page.low);
  // The links form a chain, observed to low to high to counts. Leaving one out would split the
  // columns into groups that scroll apart, and a count would no longer stand beside its own bin.
  ScrollTogether(page.low, page.high);
  ScrollTogether(page.high, page.counts);
  histogramLayout->addWidget(page.low);
  histogramLayout->addWidget(page.high);
  histogramLayout->addWidget(page.counts);
  // Stretch factors 1 and 2 share the row: of 900 pixels the observed box gets about 300 and the
  // histogram about 600.
  lower->addWidget(observed, 1);
  lower->addWidget(histogram, 2);
  layout->addLayout(lower, 2);
  page.table = new ExtraStatisticsTable(widget);
  layout->addWidget(page.table);
  // The null distribution and the running figures beside the numbers.
  page.chart = new NullDistributionChart(statistic);
  page.convergence = new ConvergenceChart(statistic);
  // The caller gets the outer widget that holds numbers and charts together. That one becomes the
  // tab, so it is the one to pass to the tab control's indexOf or setCurrentWidget, not a control
  // inside it.
  return SideBySide(widget, StatisticCharts(page.chart, page.convergence));
}

// Replaces the contents of a page made by BuildHistogramPage. The struct is const because only the
// controls behind its pointers change, so the same page can be refilled after each run.
void ShowHistogramPage(const HistogramPage& page, const tessaly::StatisticBlock& block,
                       const render::NullDistribution& distribution, double elapsedSeconds) {
  page.chart->SetData(distribution);
  page.convergence->SetData(render::ConvergenceBeside(distribution, block));
  page.table->SetFigures(block.extra, elapsedSeconds);
  page.memo->setPlainText(JoinLines(block.lines));
  page.observed->setPlainText(MemoText(block.observedMarker));
  page.low->setPlainText(MemoText(block.lows));
  page.high->setPlainText(MemoText(block.highs));
  page.counts->setPlainText(MemoText(block.counts));
  page.ranges->setPlainText(MemoText(block.ranges));
}

// Memo1 stays null here and no menu exists yet: the derived constructor has to create the summary
// memo and then call BuildMenus, since Summary1Click reads Memo1 without testing it.
RangeResultsWindow::RangeResultsWindow(const QString& title, int width, int height, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(title);
  ResizeWithinScreen(this, width, height);

  auto* layout = new QVBoxLayout(this);
  MainMenu1 = new QMenuBar(this);
  layout->setMenuBar(MainMenu1);
  TimeMemo = Memo(this, true);
  FitMemoToLines(TimeMemo, 2);
  layout->addWidget(TimeMemo);
  PageControl1 = new QTabWidget(this);
  layout->addWidget(PageControl1, 1);
}

// The handlers and lambdas run only on a click, when the derived object is complete, so they can
// reach its virtual accessors although this is called from its constructor.
void RangeResultsWindow::BuildMenus(const PictureList& pictures) {
  Save1 = MainMenu1->addMenu(QStringLiteral("&Save"));
  Summary1 = Save1->addAction(QStringLiteral("Su&mmary"), this, &RangeResultsWindow::Summary1Click);
  Observedspeciesrichness1 = Save1->addAction(QStringLiteral("&Observed species richness"), this,
                                              &RangeResultsWindow::Observedspeciesrichness1Click);
  Expectedmatrix1 = Save1->addAction(QStringLiteral("&Expected matrix"), this,
                                     &RangeResultsWindow::Expectedmatrix1Click);
  Save1->addSeparator();
  MapsGeoTiff1 = Save1->addAction(QStringLiteral("Maps as &GeoTIFF..."), this,
                                  [this] { SaveMapsClick(gis::RasterFormat::GeoTiff); });
  MapsAsciiGrid1 = Save1->addAction(QStringLiteral("Maps as ESRI &ASCII grid..."), this,
                                    [this] { SaveMapsClick(gis::RasterFormat::AsciiGrid); });
  AddSavePictureActions(this, Save1, pictures, PicturesPng1, PicturesSvg1);
  // Close and Help are actions placed directly on the bar, without a menu under them, so one click
  // triggers them.
  close1 = MainMenu1->addAction(QStringLiteral("&Close"));
  connect(close1, &QAction::triggered, this, &RangeResultsWindow::close1Click);
  Help1 = MainMenu1->addAction(QStringLiteral("&Help"));
  connect(Help1, &QAction::triggered, this, &RangeResultsWindow::Help1Click);
}

// exec blocks until the window is closed, so a run that ends here returns to its caller only then.
void RangeResultsWindow::ShowResultsModal() { exec(); }

void RangeResultsWindow::Summary1Click() {
  const QString path = AskSaveFile(this, "summary.txt", AnalysedFiles(), ResultFolder());
  if (path.isEmpty())
    return;
  // The report as shown, the user's notes included; unedited lines keep their bytes.
  if (!tessaly::SaveLinesToFile(MemoLines(Memo1), ToPath(path)))
    Dialogs().Message(this, QStringLiteral("Error writing file."));
}

void RangeResultsWindow::Observedspeciesrichness1Click() {
  SaveGridAs(this, ObservedRichness(), "species richness.txt", AnalysedFiles(), ResultFolder());
}

void RangeResultsWindow::Expectedmatrix1Click() {
  SaveGridAs(this, ExpectedMatrix(), "expected matrix.txt", AnalysedFiles(), ResultFolder());
}

void RangeResultsWindow::SaveMapsClick(gis::RasterFormat format) {
  // A window that names no result folder starts the dialog in the current folder.
  const QString start = ResultFolder().isEmpty() ? QDir::currentPath() : ResultFolder();
  const QString folder =
      Dialogs().ChooseDirectory(this, QStringLiteral("Folder for the result maps"), start);
  if (folder.isEmpty())
    return;
  // ResultMaps fills these three along with the layers, and WriteMapLayers needs them to match.
  // They are fetched after the folder is chosen, so cancelling builds no maps.
  int cols = 0, rows = 0;
  tessaly::MapGeoreference place;
  const std::vector<tessaly::MapLayer> layers = ResultMaps(cols, rows, place);
  // Created after the folder dialog, so the user chooses with the normal cursor; it lasts until
  // the function returns.
  BusyCursor busy;
  BoxMessages messages(this);
  tessaly::WriteMapLayers(layers, cols, rows, place, format, ToPath(folder), AnalysedFiles(),
                          messages);
}

void RangeResultsWindow::close1Click() { close(); }

void RangeResultsWindow::Help1Click() {
  // Calling an empty std::function throws std::bad_function_call, hence the test.
  if (Help)
    Help();
}

} // namespace tessaly::gui
