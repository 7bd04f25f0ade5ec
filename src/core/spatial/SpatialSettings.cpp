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
  ColonizationGroup = 0;
  DispersalGroup = 0;
  SimulationGroup = 0;
  SteppingStoneGroup = 0;
  IndexGroup = 0;
  ClumpingGroup = 1;
  ContiguousGroup = 0;
}

SpatialEnabling SpatialEnablingFor(int dispersalItem, int indexItem) {
  SpatialEnabling enabling;
  enabling.contiguousGroup = dispersalItem == 1;
  enabling.steppingStoneGroup = dispersalItem == 2;
  enabling.poisson = dispersalItem == 2;
  enabling.clumpingGroup = indexItem == 2 || indexItem == 5;
  return enabling;
}

} // namespace tessaly
