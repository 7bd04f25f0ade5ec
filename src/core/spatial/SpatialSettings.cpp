#include "core/spatial/SpatialSettings.h"

namespace tessaly {

const char* const kSpatialStatisticLabels[6] = {"average nearest neighbor distance",
                                                "distance to nearest map edge  ",
                                                "size and number of distinct clumps",
                                                "sum of variances",
                                                "number of free edges",
                                                "fractal dimension"};

void SpatialSettings::ResetDefaults() {
  RandomSeedText = "0";
  SaveMatrices = false;
  IterationsText = "1000 ";
  PoissonText = "1.0";
  Colonization = Equiprobable;
  DispersalAlgorithm = Dispersal::PropaguleRain;
  Seeding = Equiprobable;
  SteppingStone = SteppingStoneEdges::LostColonists;
  Statistic = NearestNeighbor;
  Clumping = ClumpingPattern::Queen;
  Contiguous = ContiguousPattern::Rook;
}

SpatialEnabling SpatialEnablingFor(Dispersal dispersal, SpatialStatistic statistic) {
  SpatialEnabling enabling;
  enabling.contiguousGroup = dispersal == Dispersal::Contiguous;
  enabling.steppingStoneGroup = dispersal == Dispersal::SteppingStone;
  enabling.poisson = dispersal == Dispersal::SteppingStone;
  enabling.clumpingGroup = statistic == DistinctClumps || statistic == FractalDimension;
  return enabling;
}

} // namespace tessaly
