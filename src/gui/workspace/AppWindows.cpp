/*
 * Creates the windows with plain new, links them together and deletes them again. The constructor
 * works in stages: the secondary windows, then the parts list with the analysis entries, then the
 * main window that takes it, and last the callbacks and Help connections, some of which need the
 * main window. AnalysisEntries wraps each analysis's dialog and window in adapters owned by
 * options_ and runners_ and hands out bare pointers, so an entry is usable only while this object
 * lives. Dialog and window of one analysis share a session, through which the user's choices reach
 * the run.
 */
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
#include "gui/workspace/HelpPages.h"
#include "gui/workspace/OrvaneAbout.h"
#include "gui/workspace/OrvaneAdvancedEditor.h"
#include "gui/workspace/OrvaneMain.h"
#include "gui/workspace/OrvaneRestructureMatrix.h"

#include <QtGlobal>

#include <memory>
#include <type_traits>

// The pictures live in this static library; their registration must be pulled in by hand.
static void InitPictures() { Q_INIT_RESOURCE(pictures); }

namespace tessaly::gui {

namespace {

// The options dialogs and analysis windows keep their own plain methods; these adapters
// give the main window one way to reach any of them.
template <class Dialog> class OptionsAdapter : public AnalysisOptionsDialog {
public:
  explicit OptionsAdapter(Dialog* dialog) : dialog_(dialog) {}
  // The launcher ignores this result and goes by the workspace's RunRequested.
  int ExecModal() override { return dialog_->exec(); }
  void ShowModeless() override { dialog_->show(); }

private:
  // Borrowed. The adapters are members of AppWindows, so they are destroyed after its destructor
  // body has deleted the dialogs; an adapter must not touch this pointer while it is being
  // destroyed.
  Dialog* dialog_;
};

// Fits any window with a Run(RunControl&) method, with no common base class needed; a window
// without one fails to compile where its adapter is made.
template <class Window> class RunnerAdapter : public AnalysisRunner {
public:
  explicit RunnerAdapter(Window* window) : window_(window) {}
  void Run(tessaly::RunControl& control) override { window_->Run(control); }

private:
  Window* window_;
};

} // namespace

AppWindows::AppWindows(tessaly::Workspace& ws, AnalysisSessions& sessions) {
  // Runs before any window is built, so that the pictures are registered by then. InitPictures
  // stands outside the namespace because Q_INIT_RESOURCE cannot be used inside one.
  InitPictures();
  Help = new HelpPages(ws.HomeDirectory);
  RegressionOpts = new TRegressionOpts(sessions.regression);
  AbundanceLevelsOpts = new TAbundanceLevelsOpts;
  AddSpeciesDialog = new TAddSpeciesDialog;
  Biogeography = new TBiogeography(sessions.biogeography);
  BiogeographyOpts = new TBiogeographyOpts(sessions.biogeography);
  ChangeDirectory = new TChangeDirectory;
  OrvaneEditor = new TOrvaneEditor;
  OrvaneRedoMatrix = new TOrvaneRedoMatrix;
  // Given the workspace's AbortRequested, the same flag that Launch clears at its start and
  // RunOnce passes to each run's control.
  Progress = new TProgress(ws.AbortRequested);
  RegressionShell = new TRegressionShell(sessions.regression);
  // The statistics package: its windows share the package (TMerrowMainFrm) and report to
  // the output window, which exists before any of them can run.
  MerrowMainFrm = new TMerrowMainFrm(sessions.stats);
  OutputFrm = new TOutputFrm;
  // Both pointers are dereferenced here and in the constructors below, so the package window and
  // the output window must be created first. PlotXYFrm needs BlankFrm in the same way.
  StepFwdFrm = new TStepFwdFrm(*MerrowMainFrm, *OutputFrm);
  DensityDependenceOpts = new TDensityDependenceOpts(*MerrowMainFrm, *OutputFrm);
  OptionsFrm = new TOptionsFrm(MerrowMainFrm->Package());
  BlankFrm = new TBlankFrm;
  PlotXYFrm = new TPlotXYFrm(*MerrowMainFrm, *OutputFrm, *BlankFrm);
  DictionaryFrm = new TDictionaryFrm(MerrowMainFrm->Package());
  DensityOpts = new TDensityOpts(sessions.density);
  DensityDep = new TDensityDep(sessions.density);
  BlkMRegFrm = new TBlkMRegFrm(*MerrowMainFrm, *OutputFrm);
  SpatialPattern = new TSpatialPattern(sessions.spatial);
  SpatialPatternOpts = new TSpatialPatternOpts(sessions.spatial);
  WendleForm = new TWendleForm(sessions.conversion);
  WendleAbout = new TWendleAbout;
  TessalyAbout = new TTessalyAbout;

  MainWindowParts parts;
  parts.help = Help;
  parts.progress = Progress;
  parts.editor = OrvaneEditor;
  parts.resize = OrvaneRedoMatrix;
  parts.changeDirectory = ChangeDirectory;
  parts.convert = WendleForm;
  parts.about = TessalyAbout;
  parts.statistics = {MerrowMainFrm, OptionsFrm, BlkMRegFrm, StepFwdFrm, PlotXYFrm, DictionaryFrm};
  // Copies the window pointers into adapters, so it must come after every analysis dialog and
  // window is created; the members have no value before that.
  parts.analyses = AnalysisEntries(sessions);
  // The parts are moved from here on and must not be read again.
  Orvane = new TOrvane(ws, std::move(parts));

  // What the other windows are given.
  // Each window's Help opens the guide at the section about that window.
  HelpPages* help = Help;
  // The callbacks below capture local copies of the pointers, not this object. They reach the main
  // window, which is why they are set only after it exists.
  TOrvane* main = Orvane;
  Biogeography->SetOptions(BiogeographyOpts);
  BiogeographyOpts->SetAddSpeciesDialog(AddSpeciesDialog);
  TChangeDirectory* changeDirectory = ChangeDirectory;
  // An empty string means the user cancelled; Folder() is read only after OK.
  BiogeographyOpts->ChooseSpeciesFolder = [changeDirectory] {
    return changeDirectory->RunModal() ? changeDirectory->Folder() : QString();
  };
  BiogeographyOpts->Help = help->At("biogeography-options");
  BiogeographyOpts->OpenMainFile = [main] { main->Open1Click(); };
  BiogeographyOpts->AskToSaveMainGrid = [main] { return main->AskToSaveChanges(); };
  Biogeography->Help = help->At("biogeography-results");
  OrvaneEditor->RunHelp = help->At("workspace");
  // As the receiver, help also bounds the connection's life: Qt drops it when help is deleted.
  QObject::connect(RegressionOpts, &TRegressionOpts::HelpRequested, help, help->At("regression"));
  QObject::connect(RegressionShell, &TRegressionShell::HelpRequested, help, help->At("regression"));
  QObject::connect(DensityOpts, &TDensityOpts::HelpRequested, help, help->At("density"));
  QObject::connect(DensityDep, &TDensityDep::HelpRequested, help, help->At("density"));
  WendleForm->SetAbout(WendleAbout);
  WendleForm->Help = help->At("convert");
  SpatialPattern->SetOptions(SpatialPatternOpts);
  SpatialPattern->Help = help->At("spatial");
  SpatialPatternOpts->Help = help->At("spatial-options");
  SpatialPatternOpts->OpenMainFile = [main] { main->Open1Click(); };
  QObject::connect(BlkMRegFrm, &TBlockEntryForm::HelpRequested, help, help->At("block-entry"));
  TMerrowMainFrm* package = MerrowMainFrm;
  // OptionsFrm was given only the package, not its window, so this signal is how the window learns
  // that options were loaded and refreshes its reopen captions.
  QObject::connect(OptionsFrm, &TOptionsFrm::OptionsLoaded, package,
                   [package] { package->ShowReopenCaptions(); });
  QObject::connect(DensityDependenceOpts, &TBlockEntryForm::HelpRequested, help,
                   help->At("density"));
}

// Builds the list that the menu and the launcher work from. Each call adds new adapters, so it is
// meant to run once per object. An entry with an empty worker, as density dependence has, fails
// Launch's worker test and its batches go through the one-at-a-time loop, whatever number of
// parallel runs is set.
std::vector<AnalysisEntry> AppWindows::AnalysisEntries(AnalysisSessions& sessions) {
  // The adapter type follows from the argument: a TDensityOpts* gives
  // OptionsAdapter<TDensityOpts>. The pointer returned stays valid when options_ grows, because
  // the vector moves the unique_ptr and not the adapter it owns.
  const auto options = [this](auto* dialog) {
    using Dialog = std::remove_pointer_t<decltype(dialog)>;
    options_.push_back(std::make_unique<OptionsAdapter<Dialog>>(dialog));
    return options_.back().get();
  };
  const auto runner = [this](auto* window) {
    using Window = std::remove_pointer_t<decltype(window)>;
    runners_.push_back(std::make_unique<RunnerAdapter<Window>>(window));
    return runners_.back().get();
  };
  // Where each analysis window puts a batch file's outputs (its Run sets the session's
  // output folder): the biogeography and the regression beside the analysed file (a batch
  // names its files in full), the spatial pattern in the current folder.
  const auto besideTheFile = [](const std::string& file) {
    return ToPath(AnalysedFileFolder(file));
  };
  // Asks for the current folder at each call, not when the list is made, so it follows a change of
  // folder made since.
  const auto currentFolder = [](const std::string&) { return std::filesystem::current_path(); };
  tessaly::BiogeographySession& biogeography = sessions.biogeography;
  // The factory outlives this function, so it copies the local besideTheFile; the session is held
  // by reference, as the program keeps it longer than the windows.
  const BatchWorkerFactory biogeographyWorker = [&biogeography,
                                                 besideTheFile](const std::filesystem::path&) {
    // Runs when a parallel batch starts, after the options dialog has closed, so the command line
    // reflects the settings just chosen.
    return BatchWorker{tessaly::BiogeographyBatchWorker(biogeography), besideTheFile};
  };
  tessaly::RegressionSession& regression = sessions.regression;
  const BatchWorkerFactory regressionWorker =
      [&regression, besideTheFile](const std::filesystem::path& scratch) {
        // The only factory here that uses the scratch folder. RunBatchInParallel owns that folder
        // and removes it once the workers' batch has returned.
        return BatchWorker{tessaly::RegressionBatchWorker(regression, scratch), besideTheFile};
      };
  tessaly::SpatialSession& spatial = sessions.spatial;
  const BatchWorkerFactory spatialWorker = [&spatial, currentFolder](const std::filesystem::path&) {
    return BatchWorker{tessaly::SpatialBatchWorker(spatial), currentFolder};
  };

  // Made once and shared by both biogeography entries, which differ in command, menu text, place
  // and whether the options come back after a single run.
  AnalysisOptionsDialog* biogeographyOptions = options(BiogeographyOpts);
  AnalysisRunner* biogeographyRunner = runner(Biogeography);
  using Place = AnalysisMenuPlace;
  // The analyses of the menu, in its order; a new analysis adds its entry here.
  return {
      {AnalysisCommand::Biogeography, "&Analyze", Place::MenuBar, "Biogeography",
       biogeographyOptions, biogeographyRunner, biogeographyWorker, false},
      {AnalysisCommand::BiogeographyKeepingOptions,
       {},
       Place::NoItem,
       "Biogeography",
       biogeographyOptions,
       biogeographyRunner,
       biogeographyWorker,
       true},
      {AnalysisCommand::SpatialPattern, "&Spatial pattern...", Place::MoreAnalyses,
       "Spatial pattern", options(SpatialPatternOpts), runner(SpatialPattern), spatialWorker,
       false},
      {AnalysisCommand::Regression, "&Regression...", Place::MoreAnalyses, "Regression",
       options(RegressionOpts), runner(RegressionShell), regressionWorker, false},
      {AnalysisCommand::DensityDependence,
       "&Density dependence...",
       Place::MoreAnalyses,
       {},
       options(DensityOpts),
       runner(DensityDep),
       {},
       false},
  };
}

// No parent is passed at creation, so the windows are freed by hand. The main window goes first
// because it was given the others; each later window goes before those it was handed, such as
// PlotXYFrm before BlankFrm.
AppWindows::~AppWindows() {
  // The windows created above, in the reverse order.
  delete Orvane;
  delete TessalyAbout;
  delete WendleAbout;
  delete WendleForm;
  delete SpatialPatternOpts;
  delete SpatialPattern;
  delete BlkMRegFrm;
  delete DensityDep;
  delete DensityOpts;
  delete DictionaryFrm;
  delete PlotXYFrm;
  delete BlankFrm;
  delete OptionsFrm;
  delete DensityDependenceOpts;
  delete StepFwdFrm;
  delete OutputFrm;
  // The windows given the package or the output window are gone by now, so nothing is left
  // referring to it.
  delete MerrowMainFrm;
  delete RegressionShell;
  delete Progress;
  delete OrvaneRedoMatrix;
  delete OrvaneEditor;
  delete ChangeDirectory;
  delete BiogeographyOpts;
  delete Biogeography;
  delete AddSpeciesDialog;
  delete AbundanceLevelsOpts;
  delete RegressionOpts;
  // Last, since the windows above hold Help callbacks made from it.
  delete Help;
}

} // namespace tessaly::gui
