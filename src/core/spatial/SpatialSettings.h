#pragma once
// Every setting of a spatial pattern run, as its options dialog holds them: typed fields kept
// as typed (they are read leniently when the run starts) and the radio choices as enums. The
// iterations, the seed and the save flag reach the run through this struct only.
#include "core/rangesim/RangeGrowth.h"
#include "core/rangesim/RangeModel.h"
#include "core/spatial/SpatialStatistics.h"

#include <string>

namespace tessaly {

// "Clumpin&g pattern ": "4 cells (rook's move)", "8 cells (queen's move)".
enum class ClumpingPattern { Rook = 0, Queen = 1 };

struct SpatialSettings {
  // "Number of iterations:" (masked edit "!99999;1; ").
  std::string IterationsText = "1000 ";
  // "Random number seed:": 0 or less takes the clock.
  std::string RandomSeedText = "0";
  // "&Save simulated matrices": each simulated range also goes to a "Sim" file.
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
  // "Spatial statisti&c".
  SpatialStatistic Statistic = NearestNeighbor;
  ClumpingPattern Clumping = ClumpingPattern::Queen;

  // "reset &Defaults": seed "0", saving off, iterations "1000 ", Poisson "1.0", seeding,
  // colonization, dispersal, stepping stone, statistic and contiguous pattern item 0,
  // clumping by queen's move.
  void ResetDefaults();
};

// Which controls the dispersal and statistic items enable.
struct SpatialEnabling {
  bool contiguousGroup = false;
  bool steppingStoneGroup = false;
  bool poisson = false; // the "&Poisson input value" box and its edit
  bool clumpingGroup = false;
};
SpatialEnabling SpatialEnablingFor(Dispersal dispersal, SpatialStatistic statistic);

// The texts of the radio groups, in item order.
extern const char* const kSpatialStatisticLabels[6];

} // namespace tessaly
