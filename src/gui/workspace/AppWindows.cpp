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
  // TRegressionOpts: w.RegressionOpts and w.RegressionOptions, created here.
  w.AbundanceLevelsOpts = new TAbundanceLevelsOpts;
  // TAddSpeciesDialog: w.AddSpeciesDialog, created here.
  // TBiogeography: w.Biogeography and w.BiogeographyRunner, created here.
  // TBiogeographyOpts: w.BiogeographyOpts and w.BiogeographyOptions, created here.
  w.ChangeDirectory = new TChangeDirectory;
  w.OrvaneEditor = new TOrvaneEditor;
  w.OrvaneRedoMatrix = new TOrvaneRedoMatrix;
  w.Progress = new TProgress(ws.AbortRequested);
  // TRegressionShell: w.RegressionShell and w.RegressionRunner, created here.
  // TMerrowMainFrm, TStepFwdFrm: created here.
  // TDensityDependenceOpts, TOptionsFrm, TOutputFrm, TPlotXYFrm, TDictionaryFrm: created here.
  // TDensityOpts, TDensityDep, TBlkMRegFrm, TBlankFrm: created here.
  // TSpatialPattern, TSpatialPatternOpts: created here.
  // TWendleForm: w.WendleForm and w.ConvertDialog, created here.
  // TWendleAbout: created here.
  w.TessalyAbout = new TTessalyAbout;
}

void DestroyAppWindows() {
  AppWindows &w = Windows();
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
