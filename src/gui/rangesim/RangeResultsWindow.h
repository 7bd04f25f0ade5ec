#pragma once
// What the results windows of the range-growing analyses (biogeography, spatial pattern)
// share: the time memo over the pages, the editable summary, the menu bar ("&Save" with
// "Su&mmary", "&Observed species richness", "&Expected matrix", the result maps as GeoTIFFs or
// ESRI ASCII grids and the pictures, "&Close", "&Help"), and the page of one statistic's null
// distribution (the statistics memo, the observed marker, the histogram's columns and the chart).
#include "core/rangesim/GrowthRun.h"
#include "core/toolkit/GeoreferencedMaps.h"
#include "core/toolkit/StringGrid.h"
#include "gui/toolkit/ResultPictures.h"

#include <QDialog>
#include <QString>

#include <filesystem>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QTabWidget;

namespace tessaly::render {
struct NullDistribution;
}

namespace tessaly::gui {

class ConvergenceChart;
class ExtraStatisticsTable;
class NullDistributionChart;

// The controls of one statistic's page.
struct HistogramPage {
  QPlainTextEdit* memo;     // the seven statistics lines
  QPlainTextEdit* observed; // the observed value under its marker
  QPlainTextEdit* low;      // the histogram's lows, highs and counts, side by side
  QPlainTextEdit* high;
  QPlainTextEdit* counts;
  QPlainTextEdit* ranges;        // hidden: the histogram's ranges text
  ExtraStatisticsTable* table;   // what the report does not print, under the numbers
  NullDistributionChart* chart;  // the null distribution beside the numbers
  ConvergenceChart* convergence; // the running figures under the chart
};
// Builds the page: the memo over the observed box (titled `observedCaption`) and the
// histogram box, the table under them, the charts of `statistic` beside them.
QWidget* BuildHistogramPage(HistogramPage& page, const QString& observedCaption,
                            const QString& statistic);
// `elapsedSeconds`: the run's, for the table.
void ShowHistogramPage(const HistogramPage& page, const tessaly::StatisticBlock& block,
                       const render::NullDistribution& distribution, double elapsedSeconds);

class RangeResultsWindow : public QDialog {
  Q_OBJECT
public:
  // The main window's help command; nothing while unset.
  std::function<void()> Help;

  QPlainTextEdit* TimeMemo;
  QTabWidget* PageControl1;
  // The summary report; the user may annotate it before it is saved.
  QPlainTextEdit* Memo1 = nullptr;

  QMenuBar* MainMenu1;
  QMenu* Save1;
  QAction* Summary1;
  QAction* Observedspeciesrichness1;
  QAction* Expectedmatrix1;
  // "Maps as &GeoTIFF..." and "Maps as ESRI &ASCII grid...": every result map into a chosen
  // folder, on the area map's georeference.
  QAction* MapsGeoTiff1;
  QAction* MapsAsciiGrid1;
  QAction* PicturesPng1;
  QAction* PicturesSvg1;
  QAction* close1;
  QAction* Help1;

  void Summary1Click();
  void Observedspeciesrichness1Click();
  void Expectedmatrix1Click();
  void SaveMapsClick(gis::RasterFormat format);
  void close1Click();
  void Help1Click();

protected:
  // The time memo and the page control under the menu bar; the window adds its pages.
  RangeResultsWindow(const QString& title, int width, int height, QWidget* parent);
  // The menus, once the pages exist; `pictures` lists the results' pictures.
  void BuildMenus(const PictureList& pictures);

  // The grids the "&Observed species richness" and "&Expected matrix" saves write.
  virtual const tessaly::StringGrid& ObservedRichness() const = 0;
  virtual const tessaly::StringGrid& ExpectedMatrix() const = 0;
  // The result maps of the last run, on the grid of `cols` x `rows` with the area map's
  // georeference.
  virtual std::vector<tessaly::MapLayer> ResultMaps(int& cols, int& rows,
                                                    tessaly::MapGeoreference& place) const = 0;
  // The files the last run analysed (a save over one asks first), and the folder the saves
  // open in; none and the current folder unless the window says otherwise.
  virtual std::vector<std::filesystem::path> AnalysedFiles() const { return {}; }
  virtual QString ResultFolder() const { return QString(); }

  // Shows the window modally at the end of a run; tests replace it.
  virtual void ShowResultsModal();
};

} // namespace tessaly::gui
