#pragma once
// The growth models as the options dialog names them, and whether a chosen null model lies
// below the chosen alternative: each model adds one step to the one before it (random walk,
// exponential growth, density dependence without lag, with one lag), and the test simulates
// the alternative under the model just below it.
#include "core/density/DensityRun.h"

#include <string>

namespace tessaly {

// "Random walk", "Exponential growth", "Density dependence (no lag)".
std::string DensityModelName(DensityNullModel model);
// "Exponential growth", "Density dependence (no lag)", "Density dependence (one lag)".
std::string DensityModelName(DensityAlternativeModel model);

// Whether the null model is a model below the alternative (the same model is not).
bool NullNestedInAlternative(DensityNullModel null, DensityAlternativeModel alternative);

// "Null model: Random walk. Alternative: Exponential growth."
std::string DensityModelsLine(const DensitySettings& settings);
// Empty when the null model is nested in the alternative; otherwise says it is not.
std::string DensityNestingWarning(const DensitySettings& settings);

} // namespace tessaly
