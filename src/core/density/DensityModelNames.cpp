#include "core/density/DensityModelNames.h"

#include <array>

namespace tessaly {

namespace {

// The ladder of models, each adding a step to the one before it.
const std::array<const char*, 4> kModels = {"Random walk", "Exponential growth",
                                            "Density dependence (no lag)",
                                            "Density dependence (one lag)"};

} // namespace

std::string DensityModelName(DensityNullModel model) {
  return kModels.at(static_cast<std::size_t>(model));
}

// The alternative's items start one model higher up the ladder than the null's.
std::string DensityModelName(DensityAlternativeModel model) {
  return kModels.at(static_cast<std::size_t>(model) + 1);
}

bool NullNestedInAlternative(DensityNullModel null, DensityAlternativeModel alternative) {
  // Item k of the null is below item j of the alternative when k <= j.
  return static_cast<int>(null) <= static_cast<int>(alternative);
}

std::string DensityModelsLine(const DensitySettings& settings) {
  return "Null model: " + DensityModelName(settings.nullModel) +
         ". Alternative: " + DensityModelName(settings.alternativeModel) + ".";
}

std::string DensityNestingWarning(const DensitySettings& settings) {
  if (NullNestedInAlternative(settings.nullModel, settings.alternativeModel))
    return {};
  return "The null model (" + DensityModelName(settings.nullModel) +
         ") is not nested in the alternative (" + DensityModelName(settings.alternativeModel) +
         "): a null model should be simpler than its alternative.";
}

} // namespace tessaly
