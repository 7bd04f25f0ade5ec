#pragma once
// Every window of the program, created once at start-up in a fixed order and reached through
// one program-wide reference until exit. Windows are hidden when not in use and reused.
#include "core/convert/ConversionSession.h"
#include "core/density/DensityRun.h"
#include "core/rangesim/BiogeographySession.h"
#include "core/regression/RegressionRun.h"
#include "core/spatial/SpatialSession.h"
#include "core/stats/StatsSession.h"
#include "core/workspace/BatchWorkers.h"
#include "core/workspace/Workspace.h"

#include <filesystem>
#include <functional>

class QDialog;

namespace tessaly {
class RunControl;
} // namespace tessaly

namespace tessaly::gui {

class TOrvane;
class TRegressionOpts;
class TAbundanceLevelsOpts;
class TAddSpeciesDialog;
class TBiogeography;
class TBiogeographyOpts;
class TChangeDirectory;
class TOrvaneEditor;
class TOrvaneRedoMatrix;
class TProgress;
class TRegressionShell;
class TMerrowMainFrm;
class TStepFwdFrm;
class TDensityDependenceOpts;
class TOptionsFrm;
class TOutputFrm;
class TPlotXYFrm;
class TDictionaryFrm;
class TDensityOpts;
class TDensityDep;
class TBlkMRegFrm;
class TBlankFrm;
class TSpatialPattern;
class TSpatialPatternOpts;
class TWendleForm;
class TWendleAbout;
class TTessalyAbout;

// One session per analysis, owned by the program beside its workspace for its whole run:
// the options dialogs edit them, the analysis windows run them.
struct AnalysisSessions {
  explicit AnalysisSessions(tessaly::Workspace& ws)
      : biogeography(ws), regression(ws), spatial(ws), density(ws) {}
  tessaly::BiogeographySession biogeography;
  tessaly::RegressionSession regression;
  tessaly::SpatialSession spatial;
  // The density analysis's settings and fits, shared by its dialog and its results window.
  tessaly::DensitySession density;
  tessaly::ConversionSession conversion;
  // The statistics package: its scratch grid, dictionary and options, and the settings of its
  // block-entry, stepwise and X-Y plot dialogs.
  tessaly::StatsSession stats;
};

// What the main window needs of an analysis's options dialog (TBiogeographyOpts,
// TRegressionOpts): run it modally. The dialog stores what the user chose in its session;
// its Run button sets the workspace's RunRequested, its Cancel button clears it. Start-up
// wraps each dialog in an adapter (AppWindows.cpp) and stores it beside the window pointer.
class AnalysisOptionsDialog {
public:
  virtual ~AnalysisOptionsDialog() = default;
  // QDialog::exec().
  virtual int ExecModal() = 0;
  // Shows the dialog again without blocking (after a single run started by the
  // biogeography command that keeps its options at hand).
  virtual void ShowModeless() = 0;
};

// What the main window needs of an analysis window (TBiogeography, TRegressionShell): one
// run of its session on the current main grid, reporting progress and polling for Abort
// through `control`.
// Outside batch mode it shows its results itself; in batch mode it adds the summary row and
// saves the batch summary.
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

// One pointer per window, in the order of creation. A null pointer is a window this build
// does not have; every command that uses one does nothing when it is null.
struct AppWindows {
  TOrvane* Orvane = nullptr;
  TRegressionOpts* RegressionOpts = nullptr;
  TAbundanceLevelsOpts* AbundanceLevelsOpts = nullptr;
  TAddSpeciesDialog* AddSpeciesDialog = nullptr;
  TBiogeography* Biogeography = nullptr;
  TBiogeographyOpts* BiogeographyOpts = nullptr;
  TChangeDirectory* ChangeDirectory = nullptr;
  TOrvaneEditor* OrvaneEditor = nullptr;
  TOrvaneRedoMatrix* OrvaneRedoMatrix = nullptr;
  TProgress* Progress = nullptr;
  TRegressionShell* RegressionShell = nullptr;
  TMerrowMainFrm* MerrowMainFrm = nullptr;
  TStepFwdFrm* StepFwdFrm = nullptr;
  TDensityDependenceOpts* DensityDependenceOpts = nullptr;
  TOptionsFrm* OptionsFrm = nullptr;
  TOutputFrm* OutputFrm = nullptr;
  TPlotXYFrm* PlotXYFrm = nullptr;
  TDictionaryFrm* DictionaryFrm = nullptr;
  TDensityOpts* DensityOpts = nullptr;
  TDensityDep* DensityDep = nullptr;
  TBlkMRegFrm* BlkMRegFrm = nullptr;
  TBlankFrm* BlankFrm = nullptr;
  TSpatialPattern* SpatialPattern = nullptr;
  TSpatialPatternOpts* SpatialPatternOpts = nullptr;
  TWendleForm* WendleForm = nullptr;
  TWendleAbout* WendleAbout = nullptr;
  TTessalyAbout* TessalyAbout = nullptr;

  // The same windows as the main window's commands use them.
  AnalysisOptionsDialog* BiogeographyOptions = nullptr; // TBiogeographyOpts
  AnalysisRunner* BiogeographyRunner = nullptr;         // TBiogeography
  AnalysisOptionsDialog* RegressionOptions = nullptr;   // TRegressionOpts
  AnalysisRunner* RegressionRunner = nullptr;           // TRegressionShell
  AnalysisOptionsDialog* SpatialOptions = nullptr;      // TSpatialPatternOpts
  AnalysisRunner* SpatialRunner = nullptr;              // TSpatialPattern
  AnalysisOptionsDialog* DensityOptions = nullptr;      // TDensityOpts
  AnalysisRunner* DensityRunner = nullptr;              // TDensityDep
  QDialog* ConvertDialog = nullptr;                     // TWendleForm

  // The analyses whose batches can run in worker processes ("Parallel runs:").
  BatchWorkerFactory BiogeographyWorker;
  BatchWorkerFactory RegressionWorker;
  BatchWorkerFactory SpatialWorker;
};

// The program-wide references.
AppWindows& Windows();

// Creates every window this build has once, in the order above, over the program's
// workspace and sessions (which must outlive them). Needs a QApplication.
void CreateAppWindows(tessaly::Workspace& ws, AnalysisSessions& sessions);
// Deletes the windows in the reverse order and clears the references.
void DestroyAppWindows();

} // namespace tessaly::gui
