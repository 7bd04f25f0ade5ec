#pragma once
// Every setting of a spatial pattern run, as its options dialog holds them: typed fields kept
// as typed (they are read leniently when the run starts) and the radio choices as enums. The
// iterations, the seed and the save flag reach the run through this struct only.
#include "core/rangesim/GrowthSettings.h"
#include "core/spatial/SpatialStatistics.h"

#include <string>

namespace tessaly {

// "Clumpin&g pattern ": "4 cells (rook's move)", "8 cells (queen's move)".
enum class ClumpingPattern { Rook = 0, Queen = 1 };

// "&Batch files": what each file of a batch is. AreaMaps: an area map, analysed with the
// dialog's range (tessaly-cli --batch). Ranges: a species range, analysed on the dialog's area
// map (tessaly-cli --batch-ranges).
enum class SpatialBatchFiles { AreaMaps = 0, Ranges = 1 };

struct SpatialSettings : GrowthSettings {
  // "Spatial statisti&c".
  SpatialStatistic Statistic = NearestNeighbor;
  ClumpingPattern Clumping = ClumpingPattern::Queen;
  // "&Batch files" (not reset by "reset &Defaults": it says what the batch folder holds).
  SpatialBatchFiles BatchFiles = SpatialBatchFiles::AreaMaps;

  // "reset &Defaults": the shared growth defaults with propagule rain, the statistic and the
  // contiguous pattern item 0, clumping by queen's move.
  void ResetDefaults();
};

// Which controls the dispersal and statistic items enable.
struct SpatialEnabling : DispersalEnabling {
  bool clumpingGroup = false;
};
SpatialEnabling SpatialEnablingFor(Dispersal dispersal, SpatialStatistic statistic);

// The texts of the radio groups, in item order.
extern const char* const kSpatialStatisticLabels[6];

} // namespace tessaly
