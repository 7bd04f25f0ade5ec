/*
 * Holds the start values of the growth controls and translates the settings into what other code
 * needs: the rules a layer is grown with and the dialog groups a dispersal enables.
 */
#include "core/rangesim/GrowthSettings.h"

namespace tessaly {

void GrowthSettings::ResetGrowthDefaults(Dispersal dispersal) {
  RandomSeedText = "0";
  SaveMatrices = false;
  IterationsText = "1000 ";
  PPrecisionText = kDefaultPPrecisionText;
  PoissonText = "1.0";
  Colonization = Equiprobable;
  DispersalAlgorithm = dispersal;
  Seeding = Equiprobable;
  SteppingStone = SteppingStoneEdges::LostColonists;
}

GrowthRules RulesOf(const GrowthSettings& settings, double lambda) {
  GrowthRules rules;
  rules.lambda = lambda;
  rules.seeding = settings.Seeding;
  rules.colonization = settings.Colonization;
  // The patterns travel as plain ints, so renumbering either enum changes what the growth code
  // receives.
  rules.contiguousPattern = static_cast<int>(settings.Contiguous);
  rules.steppingEdges = static_cast<int>(settings.SteppingStone);
  return rules;
}

DispersalEnabling EnablingFor(Dispersal dispersal) {
  // All flags start false, so propagule rain leaves every group disabled.
  DispersalEnabling enabling;
  enabling.contiguousGroup = dispersal == Dispersal::Contiguous;
  enabling.steppingStoneGroup = dispersal == Dispersal::SteppingStone;
  enabling.poisson = dispersal == Dispersal::SteppingStone;
  return enabling;
}

} // namespace tessaly
