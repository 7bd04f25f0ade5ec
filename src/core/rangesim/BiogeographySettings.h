#pragma once
// Every setting of a biogeography run, as the options dialog holds them: typed fields kept as
// typed (they are read leniently when the run starts) and the radio choices as enums. The
// iterations, the seed and the save flag reach the run through this struct only.
#include "core/rangesim/RangeGrowth.h"
#include "core/rangesim/RangeModel.h"

#include <string>

namespace tessaly {

// "Do&main": the cells the ranges may use.
enum class MapDomain { FullMap = 0, OccupiedCells = 1, Latitude = 2, Longitude = 3 };
// "Range &quantile" (hidden): the block of the ascending range sizes that is grown.
enum class RangeQuantile {
  FullDataSet = 0,
  Upper50 = 1,
  Lower50 = 2,
  Percent1To25 = 3,
  Percent26To50 = 4,
  Percent51To75 = 5,
  Percent76To100 = 6,
};

struct BiogeographySettings {
  // "Number of iterations:" (masked edit "!99999;1; "): simulated richness maps.
  std::string IterationsText = "   10";
  // "Random number seed:": 0 or less takes the clock.
  std::string RandomSeedText = "0";
  // "Number of &replications": layers averaged into the expected matrix.
  std::string ReplicationsText = "   30";
  // "&Save simulated matrices": each simulated richness map also goes to a "Sim" file.
  bool SaveMatrices = false;

  // "S&eeding algorithm (first cell)".
  PlacementRule Seeding = Equiprobable;
  // "&Colonization algorithm". Any rule but equiprobable also makes the colonists' draws
  // weighted.
  PlacementRule Colonization = Equiprobable;
  Dispersal DispersalAlgorithm = Dispersal::Contiguous;
  ContiguousPattern Contiguous = ContiguousPattern::Rook;
  SteppingStoneEdges SteppingStone = SteppingStoneEdges::LostColonists;
  MapDomain Domain = MapDomain::FullMap;
  RangeQuantile Quantile = RangeQuantile::FullDataSet;
  // "&Poisson input value": mean step length of the stepping-stone walk, kept as typed.
  std::string PoissonText = "1.0";

  // "reset &Defaults": seed "0", saving off, iterations "1000 ", Poisson "1.0", colonization
  // and seeding equiprobable, contiguous dispersal, lost colonists, full map. Replications,
  // the contiguous pattern and the range quantile are left as they are.
  void ResetDefaults();
};

// The colonists' draws are weighted under every colonization rule but equiprobable.
inline bool UsesWeightedColonization(const BiogeographySettings& settings) {
  return settings.Colonization != Equiprobable;
}

// Which controls the dispersal choice enables.
struct DispersalEnabling {
  bool contiguousGroup = false;
  bool steppingStoneGroup = false;
  bool poisson = false; // the "&Poisson input value" box and its edit
};
DispersalEnabling EnablingFor(Dispersal dispersal);

} // namespace tessaly
