#pragma once
// Every setting of a biogeography run, as the options dialog holds them: typed fields kept as
// typed (they are read leniently when the run starts) and the radio choices as enums. The
// iterations, the seed and the save flag reach the run through this struct only; the growth
// controls are the ones both range-growing dialogs share.
#include "core/rangesim/GrowthSettings.h"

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

struct BiogeographySettings : GrowthSettings {
  // The dialog opens on ten iterations and contiguous dispersal.
  BiogeographySettings() {
    IterationsText = "   10";
    DispersalAlgorithm = Dispersal::Contiguous;
  }

  // "Number of &replications": layers averaged into the expected matrix.
  std::string ReplicationsText = "   30";
  MapDomain Domain = MapDomain::FullMap;
  RangeQuantile Quantile = RangeQuantile::FullDataSet;

  // "reset &Defaults": the shared growth defaults with contiguous dispersal, and the full
  // map. Replications, the contiguous pattern and the range quantile are left as they are.
  void ResetDefaults();
};

} // namespace tessaly
