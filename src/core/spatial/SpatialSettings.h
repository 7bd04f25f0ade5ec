#pragma once
// The settings of a spatial pattern run as its options dialog holds them: typed fields kept
// as typed (they are read leniently when used) and radio groups as item indexes.
#include <string>

namespace tessaly {

struct SpatialSettings {
  // "Number of iterations:" (masked edit "!99999;1; ").
  std::string IterationsText = "1000 ";
  // "Random number seed:": 0 or less takes the clock.
  std::string RandomSeedText = "0";
  // "&Save simulated matrices": each simulated range also goes to a "Sim" file.
  bool SaveMatrices = false;

  // "S&eeding algorithm (first cell)": a PlacementRule (0 equiprobable, 1 proportional,
  // 2 reciprocal).
  int SimulationGroup = 0;
  // "&Colonization algorithm": a PlacementRule.
  int ColonizationGroup = 0;
  // "&Dispersal algorithm": 0 propagule rain, 1 contiguous dispersal, 2 stepping stone model.
  int DispersalGroup = 0;
  // "Co&ntiguous pattern": 0 "4 cells (rook's move)", 1 "8 cells (queen's move)".
  int ContiguousGroup = 0;
  // "S&tepping stone pattern": 0 "lost colonists", 1 "paratrooper model".
  int SteppingStoneGroup = 0;
  // "&Poisson input value": mean step length of the stepping-stone walk, kept as typed.
  std::string PoissonText = "1.0";
  // "Spatial statisti&c": a SpatialStatistic.
  int IndexGroup = 0;
  // "Clumpin&g pattern ": 0 "4 cells (rook's move)", 1 "8 cells (queen's move)".
  int ClumpingGroup = 1;

  // Set from the colonization group when Run is pressed; the acceptance test of the draws
  // reads this, not the group.
  bool WeightedColonization = false;

  // "reset &Defaults": seed "0", saving off, iterations "1000 ", Poisson "1.0", seeding,
  // colonization, dispersal, stepping stone, statistic and contiguous pattern item 0,
  // clumping item 1.
  void ResetDefaults();
};

// Which controls the dispersal and statistic items enable.
struct SpatialEnabling {
  bool contiguousGroup = false;
  bool steppingStoneGroup = false;
  bool poisson = false; // the "&Poisson input value" box and its edit
  bool clumpingGroup = false;
};
SpatialEnabling SpatialEnablingFor(int dispersalItem, int indexItem);

// The texts of the radio groups, in item order.
extern const char* const kSpatialStatisticLabels[6];

} // namespace tessaly
