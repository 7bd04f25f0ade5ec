#pragma once
// The results window of the density-dependence analysis: it runs the analysis on the main
// grid and shows the input and last simulated series, one tab per compared statistic, the
// "Miscellaneous" lists and the summary report.
#include "core/density/DensityRun.h"
#include "core/toolkit/RunControl.h"
#include "core/toolkit/StringGrid.h"
#include "core/workspace/Workspace.h"

#include <QDialog>

#include <array>

class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace tessaly::gui {

class StringGridModel;

class TDensityDep : public QDialog {
  Q_OBJECT
public:
  TDensityDep(tessaly::Workspace& ws, tessaly::DensitySession& session, QWidget* parent = nullptr);

  // One run on the workspace's main grid with the session's settings. A completed run
  // closes the progress display and shows this window modally; in batch mode the run is
  // refused after it ends ("Batch processing error.").
  void Run(tessaly::RunControl& control);

  // "&Save summary to file": the report as the user may have edited it.
  void SaveSummaryButtonClick();

  const tessaly::DensityResults& Results() const { return results_; }

  // The controls of one statistic's tab.
  struct StatisticPage {
    QWidget* sheet = nullptr;
    QPlainTextEdit* observed = nullptr;
    QPlainTextEdit* ranges = nullptr;
    QPlainTextEdit* counts = nullptr;
    QPlainTextEdit* lines = nullptr; // the seven lines, in navy
  };

  QPushButton* SaveSummaryButton;
  QPushButton* CloseButton;
  QPushButton* HelpButton;
  QPlainTextEdit* TimeMemo;
  QTabWidget* PageControl1;
  QWidget* InputSheet;
  QWidget* SimulationSheet;
  QTableView* InputGrid;
  QTableView* SimulationGrid;
  // In DensityStatisticId order: "Exponential Growth" ... "Model 2 Variance".
  std::array<StatisticPage, tessaly::kDensityStatisticCount> StatisticPages;
  StatisticPage ResponseVariablePage; // nothing fills it
  QWidget* MiscellaneousSheet;
  QListWidget* EVarianceList;
  QListWidget* ObservedLogList;
  QListWidget* SimulatedLogList;
  QWidget* SummarySheet;
  QPlainTextEdit* Memo1;

signals:
  // The Help button: the main window opens its help page.
  void HelpRequested();

protected:
  // Shows the results; tests replace it so that nothing blocks.
  virtual void ShowResultsModally();

private:
  StatisticPage AddStatisticPage(const QString& title);
  void ShowResults(const tessaly::DensityResults& results);
  void SetTimeLine(int line, const QString& text);

  tessaly::Workspace& ws_;
  tessaly::DensitySession& session_;
  tessaly::DensityResults results_;
  tessaly::StringGrid inputGrid_{2, 1};
  tessaly::StringGrid simulationGrid_{2, 1};
  StringGridModel* inputModel_;
  StringGridModel* simulationModel_;
  QStringList timeLines_{QString(), QString()};
};

} // namespace tessaly::gui
