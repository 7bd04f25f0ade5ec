#pragma once
// The spatial pattern results window: runs the program's spatial session (the area map and
// range its options dialog holds) on the main grid, and shows the pages of its last run (grids, the
// statistic, its variance or clump number, the summary report) with a menu that saves them.
#include "core/spatial/SpatialRun.h"
#include "core/toolkit/RunControl.h"

#include <QDialog>

#include <functional>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QTabWidget;

namespace tessaly::gui {

class MapGridView;
class MapPicturePane;
class NullDistributionChart;
struct NullDistribution;
class TSpatialPatternOpts;

class TSpatialPattern : public QDialog {
  Q_OBJECT
public:
  // The program makes this window before the options dialog; it is told the dialog once that
  // exists, to take cells still being typed there and to show the session again after a run.
  explicit TSpatialPattern(tessaly::SpatialSession& session, QWidget* parent = nullptr);
  void SetOptions(TSpatialPatternOpts* options) { options_ = options; }

  // One analysis on the main grid. In batch mode the file the batch loop has just loaded is
  // the range, on the area map the session holds, and the run writes the report and the batch
  // summary; otherwise a completed run closes the progress display and shows this window
  // modally. A refused or aborted run leaves the last results on show.
  void Run(tessaly::RunControl& control);

  const tessaly::SpatialResults& Results() const { return results_; }
  tessaly::SpatialOutcome LastOutcome() const { return outcome_; }

  // The main window's help command; nothing while unset.
  std::function<void()> Help;

  QPlainTextEdit* TimeMemo;
  QTabWidget* PageControl1;
  MapGridView* InputGrid;
  MapGridView* SpeciesRichnessGrid;
  MapGridView* SimulationGrid;
  MapGridView* ExpectedGrid;
  // The "Area" page (the area map's grid and picture), shown at the end of a run.
  QWidget* AreaPage;
  // The pictures of the maps, in the order of SpatialMaps: area, observed range, simulated
  // range, expected matrix.
  std::vector<MapPicturePane*> MapPanes;
  QWidget* DeviationStatisticTab;
  QWidget* VarianceTab;
  QWidget* ClumpNumberTab;
  // One set per statistics page: the statistics memo, the observed memo and the histogram's
  // lows, highs, counts and (hidden) ranges.
  struct StatisticPage {
    QPlainTextEdit* memo;
    QPlainTextEdit* observed;
    QPlainTextEdit* low;
    QPlainTextEdit* high;
    QPlainTextEdit* counts;
    QPlainTextEdit* ranges;
    NullDistributionChart* chart; // the null distribution beside the numbers
  };
  StatisticPage Mean, Variance, Clumps;
  QPlainTextEdit* Memo1;

  QMenuBar* MainMenu1;
  QMenu* Save1;
  QAction* Summary1;
  QAction* Observedspeciesrichness1;
  QAction* Expectedmatrix1;
  QAction* PicturesPng1;
  QAction* PicturesSvg1;
  QAction* close1;
  QAction* Help1;

  void Summary1Click();
  void Observedspeciesrichness1Click();
  void Expectedmatrix1Click();
  void close1Click();
  void Help1Click();

  // Fills every page from the results of the last run.
  void DisplayResults();

protected:
  // Shows the window modally at the end of a run; tests replace it.
  virtual void ShowResultsModal();

private:
  QWidget* BuildStatisticPage(StatisticPage& page, const char* observedCaption,
                              const char* statistic);
  void ShowPage(const StatisticPage& page, const tessaly::SpatialBlock& block,
                const NullDistribution& distribution);
  void BuildMenus();

  tessaly::SpatialSession& session_;
  TSpatialPatternOpts* options_ = nullptr;
  tessaly::SpatialResults results_;
  tessaly::SpatialOutcome outcome_ = tessaly::SpatialOutcome::NotStarted;
};

} // namespace tessaly::gui
