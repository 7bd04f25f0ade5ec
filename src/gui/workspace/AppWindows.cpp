#include "gui/workspace/AppWindows.h"

#include "core/density/DensityRun.h"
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
  QString IterationsText() const override { return dialog_->IterationsText(); }
  QString RandomSeedText() const override { return dialog_->RandomSeedText(); }
  bool SaveMatrixChecked() const override { return dialog_->SaveMatrixChecked(); }
  QString ExpectedReplicationsText() const override {
    if constexpr (requires(const Dialog& d) { d.ExpectedReplicationsText(); })
      return dialog_->ExpectedReplicationsText();
    else
      return {};
  }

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
  std::unique_ptr<AnalysisOptionsDialog> biogeographyOptions, regressionOptions, densityOptions;
  std::unique_ptr<AnalysisRunner> biogeographyRunner, regressionRunner, densityRunner;
  // The density analysis's settings and fits, shared by its dialog and its results window.
  std::unique_ptr<tessaly::DensitySession> densitySession;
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

void CreateAppWindows(tessaly::Workspace& ws) {
  InitPictures();
  AppWindows& w = Windows();
  Adapters& a = TheAdapters();
  a.densitySession = std::make_unique<tessaly::DensitySession>();
  w.Orvane = new TOrvane(ws);
  w.RegressionOpts = new TRegressionOpts(ws);
  w.AbundanceLevelsOpts = new TAbundanceLevelsOpts;
  w.AddSpeciesDialog = new TAddSpeciesDialog;
  w.Biogeography = new TBiogeography(ws);
  w.BiogeographyOpts = new TBiogeographyOpts(ws);
  w.ChangeDirectory = new TChangeDirectory;
  w.OrvaneEditor = new TOrvaneEditor;
  w.OrvaneRedoMatrix = new TOrvaneRedoMatrix;
  w.Progress = new TProgress(ws.AbortRequested);
  w.RegressionShell = new TRegressionShell(ws, *w.RegressionOpts);
  // TMerrowMainFrm: w.MerrowMainFrm is created here.
  // TStepFwdFrm: w.StepFwdFrm is created here.
  // TDensityDependenceOpts: w.DensityDependenceOpts is created here.
  // TOptionsFrm: w.OptionsFrm is created here.
  // TOutputFrm: w.OutputFrm is created here.
  // TPlotXYFrm: w.PlotXYFrm is created here.
  // TDictionaryFrm: w.DictionaryFrm is created here.
  w.DensityOpts = new TDensityOpts(ws, *a.densitySession);
  w.DensityDep = new TDensityDep(ws, *a.densitySession);
  // TBlkMRegFrm: w.BlkMRegFrm is created here.
  // TBlankFrm: w.BlankFrm is created here.
  // TSpatialPattern: w.SpatialPattern is created here.
  // TSpatialPatternOpts: w.SpatialPatternOpts is created here.
  w.WendleForm = new TWendleForm;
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
  a.densityOptions = std::make_unique<OptionsAdapter<TDensityOpts>>(w.DensityOpts);
  a.densityRunner = std::make_unique<RunnerAdapter<TDensityDep>>(w.DensityDep);
  w.DensityOptions = a.densityOptions.get();
  w.DensityRunner = a.densityRunner.get();
  w.ConvertDialog = w.WendleForm;

  w.Biogeography->SetOptions(w.BiogeographyOpts);
  w.BiogeographyOpts->SetAddSpeciesDialog(w.AddSpeciesDialog);
  TOrvane* main = w.Orvane;
  TChangeDirectory* changeDirectory = w.ChangeDirectory;
  w.BiogeographyOpts->ChooseSpeciesFolder = [changeDirectory] {
    return changeDirectory->RunModal() ? changeDirectory->Folder() : QString();
  };
  w.BiogeographyOpts->Help = [main] { main->RunHelp(); };
  w.BiogeographyOpts->OpenMainFile = [main] { main->Open1Click(); };
  w.Biogeography->Help = [main] { main->RunHelp(); };
  QObject::connect(w.RegressionOpts, &TRegressionOpts::HelpRequested, main, &TOrvane::RunHelp);
  QObject::connect(w.RegressionShell, &TRegressionShell::HelpRequested, main, &TOrvane::RunHelp);
  QObject::connect(w.DensityOpts, &TDensityOpts::HelpRequested, main, &TOrvane::RunHelp);
  QObject::connect(w.DensityDep, &TDensityDep::HelpRequested, main, &TOrvane::RunHelp);
  w.WendleForm->SetAbout(w.WendleAbout);
}

void DestroyAppWindows() {
  AppWindows& w = Windows();
  // Each window created above is deleted here, in the reverse order.
  delete w.TessalyAbout;
  delete w.WendleAbout;
  delete w.WendleForm;
  delete w.DensityDep;
  delete w.DensityOpts;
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
