#pragma once
// The results window of a randomization test on the main grid's columns (regression,
// density dependence): the top row ("&Save summary to file", "&Close", "&Help", the picture
// buttons, the start and stop times), the input and last simulated columns as the first two
// tabs, one tab per compared statistic, and the editable summary as the last tab.
#include "core/toolkit/ReportBlocks.h"
#include "core/toolkit/StringGrid.h"
#include "core/workspace/Workspace.h"
#include "gui/toolkit/ResultPictures.h"

#include <QDialog>
#include <QStringList>

#include <string>
#include <vector>

class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace tessaly::render {
struct NullDistribution;
}

namespace tessaly::gui {

class ConvergenceChart;
class ExtraStatisticsTable;
class NullDistributionChart;
class StringGridModel;

// The controls of one statistic's tab.
struct StatisticPage {
  QWidget* sheet = nullptr;
  QPlainTextEdit* observed = nullptr;
  QPlainTextEdit* ranges = nullptr;
  QPlainTextEdit* counts = nullptr;
  QPlainTextEdit* lines = nullptr;         // the seven lines
  ExtraStatisticsTable* table = nullptr;   // what the report does not print, under them
  NullDistributionChart* chart = nullptr;  // the null distribution beside the numbers
  ConvergenceChart* convergence = nullptr; // the running figures under the chart
};

class RandomizationResultsWindow : public QDialog {
  Q_OBJECT
public:
  // "&Save summary to file": the report as the user may have edited it.
  void SaveSummaryButtonClick();

  QPushButton* SaveSummaryButton;
  QPushButton* CloseButton;
  QPushButton* HelpButton;
  // The pictures of the results into a folder.
  QPushButton* SavePngButton;
  QPushButton* SaveSvgButton;
  QPlainTextEdit* TimeMemo;
  QTabWidget* PageControl1;
  QWidget* InputSheet;
  QWidget* SimulationSheet;
  QTableView* InputGrid;
  QTableView* SimulationGrid;
  QWidget* SummarySheet = nullptr;
  QPlainTextEdit* Memo1 = nullptr;

signals:
  // The Help button: the main window opens its help page.
  void HelpRequested();

protected:
  // The tooltips of the input and simulation grids (empty: none).
  struct GridHints {
    QString input;
    QString simulation;
  };
  // Builds the top row and the two grid tabs over grids of `gridColumns` columns (row titles
  // included); the analysis then adds its own tabs and AddSummarySheet last.
  RandomizationResultsWindow(tessaly::Workspace& ws, const QString& title, int gridColumns,
                             const GridHints& hints, const PictureList& pictures, QWidget* parent);

  // A statistic's tab: the observed marker and the histogram texts over the seven lines and
  // the table of the figures beyond the report, the null distribution titled `chartTitle`
  // and the running figures beside them (no table and no charts when it is empty).
  StatisticPage AddStatisticPage(const QString& tabTitle, const QString& chartTitle,
                                 bool navyLines);
  void AddSummarySheet();

  // Line 0 (start) or 1 (stop) of the time memo.
  void SetTimeLine(int line, const QString& text);
  // The time of day as the time memo shows it.
  static QString Now();

  void ShowGrids(const tessaly::StringGrid& input, const tessaly::StringGrid& simulation);
  // The texts, the table (with the run's `elapsedSeconds`) and both charts of one statistic.
  static void ShowStatistic(const StatisticPage& page, const tessaly::SimulatedStatistic& statistic,
                            const std::vector<std::string>& lines,
                            const render::NullDistribution& distribution, double elapsedSeconds);
  void ShowSummary(const std::vector<std::string>& summary);

  // Shows the results; tests replace it so that nothing blocks.
  virtual void ShowResultsModally();

private:
  tessaly::Workspace& ws_;
  tessaly::StringGrid inputGrid_;
  tessaly::StringGrid simulationGrid_;
  StringGridModel* inputModel_;
  StringGridModel* simulationModel_;
  QStringList timeLines_{QString(), QString()};
};

} // namespace tessaly::gui
