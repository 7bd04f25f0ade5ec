#pragma once
// Every window of the program, created once at start-up in a fixed order over the workspace
// and the analyses' sessions, and deleted in the reverse order at the end. Each window is
// given at creation the windows it works with (the main window its dialogs and the list of
// analysis entries); no window looks another up. Only the program's start-up, and the tests,
// hold this object.
#include "core/convert/ConversionSession.h"
#include "core/density/DensityRun.h"
#include "core/rangesim/BiogeographySession.h"
#include "core/regression/RegressionRun.h"
#include "core/spatial/SpatialSession.h"
#include "core/stats/StatsSession.h"
#include "core/workspace/Workspace.h"
#include "gui/workspace/AnalysisEntry.h"

#include <memory>
#include <vector>

namespace tessaly::gui {

class HelpPages;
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

class AppWindows {
public:
  // Creates every window, over the program's workspace and sessions (which must outlive
  // them). Needs a QApplication.
  AppWindows(tessaly::Workspace& ws, AnalysisSessions& sessions);
  ~AppWindows();
  AppWindows(const AppWindows&) = delete;
  AppWindows& operator=(const AppWindows&) = delete;

  // The help pages every Help button and menu item opens.
  HelpPages* Help;
  // The windows, in the order of creation. The main window comes last: it is given the
  // others.
  TRegressionOpts* RegressionOpts;
  TAbundanceLevelsOpts* AbundanceLevelsOpts;
  TAddSpeciesDialog* AddSpeciesDialog;
  TBiogeography* Biogeography;
  TBiogeographyOpts* BiogeographyOpts;
  TChangeDirectory* ChangeDirectory;
  TOrvaneEditor* OrvaneEditor;
  TOrvaneRedoMatrix* OrvaneRedoMatrix;
  TProgress* Progress;
  TRegressionShell* RegressionShell;
  TMerrowMainFrm* MerrowMainFrm;
  TOutputFrm* OutputFrm;
  TStepFwdFrm* StepFwdFrm;
  TDensityDependenceOpts* DensityDependenceOpts;
  TOptionsFrm* OptionsFrm;
  TBlankFrm* BlankFrm;
  TPlotXYFrm* PlotXYFrm;
  TDictionaryFrm* DictionaryFrm;
  TDensityOpts* DensityOpts;
  TDensityDep* DensityDep;
  TBlkMRegFrm* BlkMRegFrm;
  TSpatialPattern* SpatialPattern;
  TSpatialPatternOpts* SpatialPatternOpts;
  TWendleForm* WendleForm;
  TWendleAbout* WendleAbout;
  TTessalyAbout* TessalyAbout;
  TOrvane* Orvane;

private:
  // The analysis entries of the main window's menu, over the windows above.
  std::vector<AnalysisEntry> AnalysisEntries(AnalysisSessions& sessions);

  // How the main window reaches the analyses' dialogs and windows (made by AnalysisEntries).
  std::vector<std::unique_ptr<AnalysisOptionsDialog>> options_;
  std::vector<std::unique_ptr<AnalysisRunner>> runners_;
};

} // namespace tessaly::gui
