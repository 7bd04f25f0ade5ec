#pragma once
// One analysis as the main window starts it: its menu item, its options dialog and analysis
// window, and how its batches can be analysed apart. The program's list of entries (made at
// start-up, gui/workspace/AppWindows.cpp) is the one place that says which analyses the menu
// offers; the main window builds its analysis items from it and runs each the same way
// (gui/workspace/AnalysisLauncher.h).
#include "core/workspace/BatchWorkers.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <string>

namespace tessaly {
class RunControl;
} // namespace tessaly

namespace tessaly::gui {

// What the main window needs of an analysis's options dialog (TBiogeographyOpts,
// TRegressionOpts, ...): run it modally. The dialog stores what the user chose in its
// session when Run is pressed; its Run button sets the workspace's RunRequested, its Cancel
// button clears it.
class AnalysisOptionsDialog {
public:
  virtual ~AnalysisOptionsDialog() = default;
  // QDialog::exec().
  virtual int ExecModal() = 0;
  // Shows the dialog again without blocking (after a single run started by the
  // biogeography command that keeps its options at hand).
  virtual void ShowModeless() = 0;
};

// What the main window needs of an analysis window (TBiogeography, TRegressionShell, ...):
// one run of its session on the current main grid, reporting progress and polling for Abort
// through `control`. Outside batch mode it shows its results itself; in batch mode it adds
// the summary row and saves the batch summary.
class AnalysisRunner {
public:
  virtual ~AnalysisRunner() = default;
  virtual void Run(tessaly::RunControl& control) = 0;
};

// How a batch file of an analysis is analysed apart: the worker's command line, made from the
// session as the options dialog left it, and the folder the analysis writes the file's
// outputs into (its own folder, or the current one).
struct BatchWorker {
  tessaly::BatchWorkerCommand command;
  std::function<std::filesystem::path(const std::string& file)> outputFolder;
};
// `scratch` is a folder for what the command line must read from a file.
using BatchWorkerFactory = std::function<BatchWorker(const std::filesystem::path& scratch)>;

// The analysis commands, one per entry.
enum class AnalysisCommand {
  Biogeography,               // "&Analyze"
  BiogeographyKeepingOptions, // the same, its options shown again after a single run; no item
  SpatialPattern,             // "&Spatial pattern..."
  Regression,                 // "&Regression..."
  DensityDependence,          // "&Density dependence..."
};

// Where an entry's item stands.
enum class AnalysisMenuPlace { MenuBar, MoreAnalyses, NoItem };

struct AnalysisEntry {
  AnalysisCommand command = AnalysisCommand::Biogeography;
  QString menuText;
  AnalysisMenuPlace place = AnalysisMenuPlace::NoItem;
  // The parallel batch's model line; empty with no worker.
  QString modelName;
  AnalysisOptionsDialog* options = nullptr;
  AnalysisRunner* runner = nullptr;
  // Empty: the analysis's batches run one file at a time in the program.
  BatchWorkerFactory worker;
  // After a single run the options dialog is shown again, without blocking.
  bool showOptionsAfterRun = false;
};

} // namespace tessaly::gui
