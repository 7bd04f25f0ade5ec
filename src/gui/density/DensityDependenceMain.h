#pragma once
// The results window of the density-dependence analysis: it runs the analysis on the main
// grid and shows the input and last simulated series, one tab per compared statistic, the
// "Miscellaneous" lists and the summary report.
#include "core/density/DensityRun.h"
#include "core/toolkit/RunControl.h"
#include "gui/toolkit/RandomizationResultsWindow.h"

#include <array>

class QLabel;
class QListWidget;

namespace tessaly::gui {

class TDensityDep : public RandomizationResultsWindow {
  Q_OBJECT
public:
  explicit TDensityDep(tessaly::DensitySession& session, QWidget* parent = nullptr);

  // One run on the workspace's main grid with the session's settings. A completed run
  // closes the progress display and shows this window modally; in batch mode the run is
  // refused after it ends ("Batch processing error.").
  void Run(tessaly::RunControl& control);

  const tessaly::DensityResults& Results() const { return results_; }

  // In DensityStatisticId order: "Exponential Growth" ... "Model 2 Variance".
  std::array<StatisticPage, tessaly::kDensityStatisticCount> StatisticPages;
  StatisticPage ResponseVariablePage; // nothing fills it
  QLabel* ModelsLabel;                // the null and alternative models of the run shown
  QWidget* MiscellaneousSheet;
  QListWidget* EVarianceList;
  QListWidget* ObservedLogList;
  QListWidget* SimulatedLogList;

private:
  void ShowResults(const tessaly::DensityResults& results);

  tessaly::DensitySession& session_;
  tessaly::DensityResults results_;
};

} // namespace tessaly::gui
