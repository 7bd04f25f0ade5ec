#include "gui/workspace/AppWindows.h"

#include "core/density/DensityRun.h"
#include "core/rangesim/BiogeographyWorker.h"
#include "core/regression/RegressionWorker.h"
#include "core/spatial/SpatialWorker.h"
#include "core/workspace/Workspace.h"
#include "gui/convert/WendleAbout.h"
#include "gui/convert/WendleForm.h"
#include "gui/density/DensityDependenceMain.h"
#include "gui/density/DensityOptions.h"
#include "gui/rangesim/AddSpecies.h"
#include "gui/rangesim/BiogeographyMain.h"
#include "gui/rangesim/BiogeographyOptions.h"
#include "gui/regression/RegressionMain.h"
#include "gui/regression/RegressionOptions.h"
#include "gui/spatial/SpatialPatternMain.h"
#include "gui/spatial/SpatialPatternOptions.h"
#include "gui/stats/BlankFrmUnit.h"
#include "gui/stats/BlkMRegUnit.h"
#include "gui/stats/DictionaryUnit.h"
#include "gui/stats/MerrowMainUnit.h"
#include "gui/stats/OptionsUnit.h"
#include "gui/stats/OutPutUnit.h"
#include "gui/stats/PlotXYUnit.h"
#include "gui/stats/StepFwdMR.h"
#include "gui/toolkit/FileDialogs.h"
#include "gui/toolkit/LocalText.h"
#include "gui/toolkit/ProgressSims.h"
#include "gui/workspace/ChangeDirectoryDialog.h"
#include "gui/workspace/OrvaneAbout.h"
#include "gui/workspace/OrvaneAdvancedEditor.h"
#include "gui/workspace/OrvaneMain.h"
#include "gui/workspace/OrvaneRestructureMatrix.h"

#include <QtGlobal>

#include <memory>

// The pictures live in this static library; their registration must be pulled in by hand.
static void InitPictures() { Q_INIT_RESOURCE(pictures); }

namespace tessaly::gui {

namespace {

// The options dialogs and analysis windows keep their own plain methods; these adapters
// give the main window one way to reach any of them.
template <class Dialog> class OptionsAdapter : public AnalysisOptionsDialog {
public:
  explicit OptionsAdapter(Dialog* dialog) : dialog_(dialog) {}
  int ExecModal() override { return dialog_->exec(); }
  void ShowModeless() override { dialog_->show(); }

private:
  Dialog* dialog_;
};

template <class Window> class RunnerAdapter : public AnalysisRunner {
public:
  explicit RunnerAdapter(Window* window) : window_(window) {}
  void Run(tessaly::RunControl& control) override { window_->Run(control); }

private:
  Window* window_;
};

struct Adapters {
  std::unique_ptr<AnalysisOptionsDialog> biogeographyOptions, regressionOptions, spatialOptions,
      densityOptions;
  std::unique_ptr<AnalysisRunner> biogeographyRunner, regressionRunner, spatialRunner,
      densityRunner;
};

Adapters& TheAdapters() {
  static Adapters adapters;
  return adapters;
}

} // namespace

AppWindows& Windows() {
  static AppWindows windows;
  return windows;
}

void CreateAppWindows(tessaly::Workspace& ws, AnalysisSessions& sessions) {
  InitPictures();
  AppWindows& w = Windows();
  Adapters& a = TheAdapters();
  w.Orvane = new TOrvane(ws);
  w.RegressionOpts = new TRegressionOpts(sessions.regression);
  w.AbundanceLevelsOpts = new TAbundanceLevelsOpts;
  w.AddSpeciesDialog = new TAddSpeciesDialog;
  w.Biogeography = new TBiogeography(sessions.biogeography);
  w.BiogeographyOpts = new TBiogeographyOpts(sessions.biogeography);
  w.ChangeDirectory = new TChangeDirectory;
  w.OrvaneEditor = new TOrvaneEditor;
  w.OrvaneRedoMatrix = new TOrvaneRedoMatrix;
  w.Progress = new TProgress(ws.AbortRequested);
  w.RegressionShell = new TRegressionShell(sessions.regression);
  // The statistics package: its windows share the package (TMerrowMainFrm) and report to
  // the output window, which exists before any of them can run.
  w.MerrowMainFrm = new TMerrowMainFrm(sessions.stats);
  w.OutputFrm = new TOutputFrm;
  w.StepFwdFrm = new TStepFwdFrm(*w.MerrowMainFrm, *w.OutputFrm);
  w.DensityDependenceOpts = new TDensityDependenceOpts(*w.MerrowMainFrm, *w.OutputFrm);
  w.OptionsFrm = new TOptionsFrm(w.MerrowMainFrm->Package());
  w.BlankFrm = new TBlankFrm;
  w.PlotXYFrm = new TPlotXYFrm(*w.MerrowMainFrm, *w.OutputFrm, *w.BlankFrm);
  w.DictionaryFrm = new TDictionaryFrm(w.MerrowMainFrm->Package());
  w.DensityOpts = new TDensityOpts(sessions.density);
  w.DensityDep = new TDensityDep(sessions.density);
  w.BlkMRegFrm = new TBlkMRegFrm(*w.MerrowMainFrm, *w.OutputFrm);
  w.SpatialPattern = new TSpatialPattern(sessions.spatial);
  w.SpatialPatternOpts = new TSpatialPatternOpts(sessions.spatial);
  w.WendleForm = new TWendleForm(sessions.conversion);
  w.WendleAbout = new TWendleAbout;
  w.TessalyAbout = new TTessalyAbout;

  // How the windows reach each other.
  a.biogeographyOptions = std::make_unique<OptionsAdapter<TBiogeographyOpts>>(w.BiogeographyOpts);
  a.biogeographyRunner = std::make_unique<RunnerAdapter<TBiogeography>>(w.Biogeography);
  a.regressionOptions = std::make_unique<OptionsAdapter<TRegressionOpts>>(w.RegressionOpts);
  a.regressionRunner = std::make_unique<RunnerAdapter<TRegressionShell>>(w.RegressionShell);
  w.BiogeographyOptions = a.biogeographyOptions.get();
  w.BiogeographyRunner = a.biogeographyRunner.get();
  w.RegressionOptions = a.regressionOptions.get();
  w.RegressionRunner = a.regressionRunner.get();
  a.spatialOptions = std::make_unique<OptionsAdapter<TSpatialPatternOpts>>(w.SpatialPatternOpts);
  a.spatialRunner = std::make_unique<RunnerAdapter<TSpatialPattern>>(w.SpatialPattern);
  w.SpatialOptions = a.spatialOptions.get();
  w.SpatialRunner = a.spatialRunner.get();
  a.densityOptions = std::make_unique<OptionsAdapter<TDensityOpts>>(w.DensityOpts);
  a.densityRunner = std::make_unique<RunnerAdapter<TDensityDep>>(w.DensityDep);
  w.DensityOptions = a.densityOptions.get();
  w.DensityRunner = a.densityRunner.get();
  w.ConvertDialog = w.WendleForm;
  // Where each analysis window puts a batch file's outputs (its Run sets the session's
  // output folder): the biogeography and the regression beside the analysed file (a batch
  // names its files in full), the spatial pattern in the current folder.
  const auto besideTheFile = [](const std::string& file) {
    return ToPath(AnalysedFileFolder(file));
  };
  const auto currentFolder = [](const std::string&) { return std::filesystem::current_path(); };
  tessaly::BiogeographySession& biogeography = sessions.biogeography;
  w.BiogeographyWorker = [&biogeography, besideTheFile](const std::filesystem::path&) {
    return BatchWorker{tessaly::BiogeographyBatchWorker(biogeography), besideTheFile};
  };
  tessaly::RegressionSession& regression = sessions.regression;
  w.RegressionWorker = [&regression, besideTheFile](const std::filesystem::path& scratch) {
    return BatchWorker{tessaly::RegressionBatchWorker(regression, scratch), besideTheFile};
  };
  tessaly::SpatialSession& spatial = sessions.spatial;
  w.SpatialWorker = [&spatial, currentFolder](const std::filesystem::path&) {
    return BatchWorker{tessaly::SpatialBatchWorker(spatial), currentFolder};
  };

  w.Biogeography->SetOptions(w.BiogeographyOpts);
  w.BiogeographyOpts->SetAddSpeciesDialog(w.AddSpeciesDialog);
  TOrvane* main = w.Orvane;
  TChangeDirectory* changeDirectory = w.ChangeDirectory;
  w.BiogeographyOpts->ChooseSpeciesFolder = [changeDirectory] {
    return changeDirectory->RunModal() ? changeDirectory->Folder() : QString();
  };
  w.BiogeographyOpts->Help = [main] { main->RunHelp(); };
  w.BiogeographyOpts->OpenMainFile = [main] { main->Open1Click(); };
  w.BiogeographyOpts->AskToSaveMainGrid = [main] { return main->AskToSaveChanges(); };
  w.Biogeography->Help = [main] { main->RunHelp(); };
  QObject::connect(w.RegressionOpts, &TRegressionOpts::HelpRequested, main, &TOrvane::RunHelp);
  QObject::connect(w.RegressionShell, &TRegressionShell::HelpRequested, main, &TOrvane::RunHelp);
  QObject::connect(w.DensityOpts, &TDensityOpts::HelpRequested, main, &TOrvane::RunHelp);
  QObject::connect(w.DensityDep, &TDensityDep::HelpRequested, main, &TOrvane::RunHelp);
  w.WendleForm->SetAbout(w.WendleAbout);
  w.SpatialPattern->SetOptions(w.SpatialPatternOpts);
  w.SpatialPattern->Help = [main] { main->RunHelp(); };
  w.SpatialPatternOpts->Help = [main] { main->RunHelp(); };
  w.SpatialPatternOpts->OpenMainFile = [main] { main->Open1Click(); };
  QObject::connect(w.BlkMRegFrm, &TBlockEntryForm::HelpRequested, main, &TOrvane::RunHelp);
  TMerrowMainFrm* package = w.MerrowMainFrm;
  QObject::connect(w.OptionsFrm, &TOptionsFrm::OptionsLoaded, package,
                   [package] { package->ShowReopenCaptions(); });
  QObject::connect(w.DensityDependenceOpts, &TBlockEntryForm::HelpRequested, main,
                   &TOrvane::RunHelp);
}

void DestroyAppWindows() {
  AppWindows& w = Windows();
  // The windows created above, in the reverse order.
  delete w.TessalyAbout;
  delete w.WendleAbout;
  delete w.WendleForm;
  delete w.SpatialPatternOpts;
  delete w.SpatialPattern;
  delete w.BlkMRegFrm;
  delete w.DensityDep;
  delete w.DensityOpts;
  delete w.DictionaryFrm;
  delete w.PlotXYFrm;
  delete w.BlankFrm;
  delete w.OptionsFrm;
  delete w.DensityDependenceOpts;
  delete w.StepFwdFrm;
  delete w.OutputFrm;
  delete w.MerrowMainFrm;
  delete w.RegressionShell;
  delete w.Progress;
  delete w.OrvaneRedoMatrix;
  delete w.OrvaneEditor;
  delete w.ChangeDirectory;
  delete w.BiogeographyOpts;
  delete w.Biogeography;
  delete w.AddSpeciesDialog;
  delete w.AbundanceLevelsOpts;
  delete w.RegressionOpts;
  delete w.Orvane;
  TheAdapters() = Adapters{};
  w = AppWindows{};
}

} // namespace tessaly::gui
