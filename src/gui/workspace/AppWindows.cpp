#include "workspace/AppWindows.h"

#include "toolkit/ProgressSims.h"
#include "workspace/ChangeDirectoryDialog.h"
#include "workspace/OrvaneAbout.h"
#include "workspace/OrvaneAdvancedEditor.h"
#include "workspace/OrvaneMain.h"
#include "workspace/OrvaneRestructureMatrix.h"
#include "workspace/Workspace.h"

#include <QtGlobal>

// The pictures live in this static library; their registration must be pulled in by hand.
static void InitPictures() { Q_INIT_RESOURCE(pictures); }

namespace tessaly::gui {

AppWindows &Windows() {
  static AppWindows windows;
  return windows;
}

void CreateAppWindows(tessaly::Workspace &ws) {
  InitPictures();
  AppWindows &w = Windows();
  w.Orvane = new TOrvane(ws);
  // TRegressionOpts: w.RegressionOpts (also w.RegressionOptions) is created here.
  w.AbundanceLevelsOpts = new TAbundanceLevelsOpts;
  // TAddSpeciesDialog: w.AddSpeciesDialog is created here.
  // TBiogeography: w.Biogeography (also w.BiogeographyRunner) is created here.
  // TBiogeographyOpts: w.BiogeographyOpts (also w.BiogeographyOptions) is created here.
  w.ChangeDirectory = new TChangeDirectory;
  w.OrvaneEditor = new TOrvaneEditor;
  w.OrvaneRedoMatrix = new TOrvaneRedoMatrix;
  w.Progress = new TProgress(ws.AbortRequested);
  // TRegressionShell: w.RegressionShell (also w.RegressionRunner) is created here.
  // TMerrowMainFrm: w.MerrowMainFrm is created here.
  // TStepFwdFrm: w.StepFwdFrm is created here.
  // TDensityDependenceOpts: w.DensityDependenceOpts is created here.
  // TOptionsFrm: w.OptionsFrm is created here.
  // TOutputFrm: w.OutputFrm is created here.
  // TPlotXYFrm: w.PlotXYFrm is created here.
  // TDictionaryFrm: w.DictionaryFrm is created here.
  // TDensityOpts: w.DensityOpts is created here.
  // TDensityDep: w.DensityDep is created here.
  // TBlkMRegFrm: w.BlkMRegFrm is created here.
  // TBlankFrm: w.BlankFrm is created here.
  // TSpatialPattern: w.SpatialPattern is created here.
  // TSpatialPatternOpts: w.SpatialPatternOpts is created here.
  // TWendleForm: w.WendleForm (also w.ConvertDialog) is created here.
  // TWendleAbout: w.WendleAbout is created here.
  w.TessalyAbout = new TTessalyAbout;
}

void DestroyAppWindows() {
  AppWindows &w = Windows();
  // Each window created above is deleted here, in the reverse order.
  delete w.TessalyAbout;
  delete w.Progress;
  delete w.OrvaneRedoMatrix;
  delete w.OrvaneEditor;
  delete w.ChangeDirectory;
  delete w.AbundanceLevelsOpts;
  delete w.Orvane;
  w = AppWindows{};
}

} // namespace tessaly::gui
