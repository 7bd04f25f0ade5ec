#include "core/rangesim/BiogeographySettings.h"

#include "core/toolkit/NumberText.h"

namespace tessaly {

void BiogeographySettings::ResetDefaults() {
  RandomSeedText = "0";
  SaveMatrices = false;
  // The reset count differs from the dialog's initial "   10" on purpose: a reset asks for
  // a full-length run.
  IterationsText = "1000 ";
  PoissonText = "1.0";
  ColonizationGroup = 0;
  DispersalGroup = 1;
  SimulationGroup = 0;
  SteppingStoneGroup = 0;
  MapLimitsGroup = 0;
}

DispersalEnabling EnablingFor(int dispersalItem) {
  DispersalEnabling enabling;
  enabling.contiguousGroup = dispersalItem == 1;
  enabling.steppingStoneGroup = dispersalItem == 2;
  enabling.poisson = dispersalItem == 2;
  return enabling;
}

void ReadRunRequest(Workspace& ws, const BiogeographySettings& settings) {
  ws.Iterations = ReadInteger(settings.IterationsText);
  ws.RandomSeed = ReadInteger(settings.RandomSeedText);
  ws.ExpectedReplications = ReadInteger(settings.ReplicationsText);
  ws.SaveSimulatedMatrices = settings.SaveMatrices;
  ws.KeepRunning = true;
}

} // namespace tessaly
