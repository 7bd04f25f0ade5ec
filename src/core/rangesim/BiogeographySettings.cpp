#include "core/rangesim/BiogeographySettings.h"

namespace tessaly {

void BiogeographySettings::ResetDefaults() {
  RandomSeedText = "0";
  SaveMatrices = false;
  // The reset count differs from the dialog's initial "   10" on purpose: a reset asks for
  // a full-length run.
  IterationsText = "1000 ";
  PoissonText = "1.0";
  Colonization = Equiprobable;
  DispersalAlgorithm = Dispersal::Contiguous;
  Seeding = Equiprobable;
  SteppingStone = SteppingStoneEdges::LostColonists;
  Domain = MapDomain::FullMap;
}

DispersalEnabling EnablingFor(Dispersal dispersal) {
  DispersalEnabling enabling;
  enabling.contiguousGroup = dispersal == Dispersal::Contiguous;
  enabling.steppingStoneGroup = dispersal == Dispersal::SteppingStone;
  enabling.poisson = dispersal == Dispersal::SteppingStone;
  return enabling;
}

} // namespace tessaly
