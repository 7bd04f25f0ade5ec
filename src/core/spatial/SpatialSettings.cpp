/*
 * Gives the labels and defaults of the pattern settings and tells which dialog controls are
 * enabled.
 */
#include "core/spatial/SpatialSettings.h"

namespace tessaly {

const char* const kSpatialStatisticLabels[6] = {"average nearest neighbor distance",
                                                "distance to nearest map edge  ",
                                                "size and number of distinct clumps",
                                                "sum of variances",
                                                "number of free edges",
                                                "fractal dimension"};

void SpatialSettings::ResetDefaults() {
  ResetGrowthDefaults(Dispersal::PropaguleRain);
  // These follow the shared reset so that the choices made here stand, whatever it sets.
  Statistic = NearestNeighbor;
  Clumping = ClumpingPattern::Queen;
  Contiguous = ContiguousPattern::Rook;
}

SpatialEnabling SpatialEnablingFor(Dispersal dispersal, SpatialStatistic statistic) {
  SpatialEnabling enabling;
  // Only the base part is assigned, so the clumping flag is not touched here and gets its value
  // separately.
  static_cast<DispersalEnabling&>(enabling) = EnablingFor(dispersal);
  enabling.clumpingGroup = statistic == DistinctClumps || statistic == FractalDimension;
  return enabling;
}

} // namespace tessaly
