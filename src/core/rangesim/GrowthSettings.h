#pragma once
// The settings both range-growing dialogs (biogeography, spatial pattern) hold alike: the
// "General" tab (iterations, seed, saving) and the growth controls of "Simulation options".
// Each analysis's settings struct derives from it and sets its own start values.
#include "core/rangesim/RangeGrowth.h"
#include "core/rangesim/RangeModel.h"
#include "core/toolkit/AutoIterations.h"

#include <string>

namespace tessaly {

struct GrowthSettings {
  // "Number of iterations:" (masked edit "!99999;1; "), kept as typed; "auto" (the "Auto"
  // choice beside it) lets the run choose its count (AutoIterations.h).
  std::string IterationsText = "1000 ";
  // The p precision an automatic count aims at, kept as typed.
  std::string PPrecisionText = kDefaultPPrecisionText;
  // "Random number seed:": 0 or less takes the clock.
  std::string RandomSeedText = "0";
  // "&Save simulated matrices": each simulated layer also goes to a "Sim" file.
  bool SaveMatrices = false;

  // "S&eeding algorithm (first cell)".
  PlacementRule Seeding = Equiprobable;
  // "&Colonization algorithm". Any rule but equiprobable also makes the colonists' draws
  // weighted.
  PlacementRule Colonization = Equiprobable;
  Dispersal DispersalAlgorithm = Dispersal::PropaguleRain;
  ContiguousPattern Contiguous = ContiguousPattern::Rook;
  SteppingStoneEdges SteppingStone = SteppingStoneEdges::LostColonists;
  // "&Poisson input value": mean step length of the stepping-stone walk, kept as typed.
  std::string PoissonText = "1.0";

protected:
  // What "reset &Defaults" does to these controls in both dialogs: seed "0", saving off,
  // iterations "1000 " with the default p precision, Poisson "1.0", seeding and colonization
  // equiprobable, lost colonists, and `dispersal`. The contiguous pattern is each dialog's own
  // affair.
  void ResetGrowthDefaults(Dispersal dispersal);
};

// The colonists' draws are weighted under every colonization rule but equiprobable.
inline bool UsesWeightedColonization(const GrowthSettings& settings) {
  return settings.Colonization != Equiprobable;
}

// The rules one layer is grown with, `lambda` the Poisson mean the run read.
GrowthRules RulesOf(const GrowthSettings& settings, double lambda);

// Which controls the dispersal choice enables.
struct DispersalEnabling {
  bool contiguousGroup = false;
  bool steppingStoneGroup = false;
  bool poisson = false; // the "&Poisson input value" box and its edit
};
DispersalEnabling EnablingFor(Dispersal dispersal);

} // namespace tessaly
