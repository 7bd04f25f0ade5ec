#include "core/rangesim/BiogeographySettings.h"

namespace tessaly {

void BiogeographySettings::ResetDefaults() {
  // The reset count ("1000 ") differs from the dialog's initial "   10" on purpose: a reset
  // asks for a full-length run.
  ResetGrowthDefaults(Dispersal::Contiguous);
  Domain = MapDomain::FullMap;
}

} // namespace tessaly
