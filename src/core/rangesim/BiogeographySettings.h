#pragma once
// The settings of a biogeography run as the options dialog holds them: typed fields kept as
// typed (they are read leniently when used) and radio groups as item indexes.
#include "core/workspace/Workspace.h"

#include <string>

namespace tessaly {

struct BiogeographySettings {
  // "Number of iterations:" (masked edit "!99999;1; "): simulated richness maps.
  std::string IterationsText = "   10";
  // "Random number seed:": 0 or less takes the clock.
  std::string RandomSeedText = "0";
  // "Number of &replications": layers averaged into the expected matrix.
  std::string ReplicationsText = "   30";
  // "&Save simulated matrices": each simulated richness map also goes to a "Sim" file.
  bool SaveMatrices = false;

  // "S&eeding algorithm (first cell)": a PlacementRule (0 equiprobable, 1 proportional).
  int SimulationGroup = 0;
  // "&Colonization algorithm": a PlacementRule.
  int ColonizationGroup = 0;
  // "&Dispersal algorithm": 0 propagule rain, 1 contiguous dispersal, 2 stepping stone model.
  int DispersalGroup = 1;
  // "Co&ntiguous pattern": 0 "4 cells (Rook's move)", 1 "8 cells (Queen's move)".
  int ContiguousGroup = 0;
  // "S&tepping Stone pattern": 0 "lost colonists", 1 "paratrooper model".
  int SteppingStoneGroup = 0;
  // "Do&main": 0 full map, 1 occupied cells, 2 latitude, 3 longitude.
  int MapLimitsGroup = 0;
  // "Range &quantile" (hidden): 0 "full data set", 1 "upper 50%", 2 "lower 50%",
  // 3 "1-25%", 4 "26-50%", 5 "51-75%", 6 "76%-100%".
  int RangeQuantileGroup = 0;
  // "&Poisson input value": mean step length of the stepping-stone walk, kept as typed.
  std::string PoissonText = "1.0";

  // Set from the colonization group when Run is pressed (see PressRun); the acceptance test
  // of the draws reads this, not the group.
  bool WeightedColonization = false;

  // "reset &Defaults": seed "0", saving off, iterations "1000 ", Poisson "1.0", colonization
  // 0, dispersal 1, seeding 0, stepping stone 0, domain 0. Replications, the contiguous
  // pattern and the range quantile are left as they are.
  void ResetDefaults();
};

// Which controls the dispersal item enables.
struct DispersalEnabling {
  bool contiguousGroup = false;
  bool steppingStoneGroup = false;
  bool poisson = false; // the "&Poisson input value" box and its edit
};
DispersalEnabling EnablingFor(int dispersalItem);

// What the main window reads from the dialog after a run request: Iterations, RandomSeed,
// ExpectedReplications (lenient whole numbers), SaveSimulatedMatrices; KeepRunning = true.
void ReadRunRequest(Workspace& ws, const BiogeographySettings& settings);

} // namespace tessaly
