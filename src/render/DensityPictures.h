#pragma once
// The pictures of a density-dependence run: the null distribution of each of its seven
// statistics. The results window shows them and its picture buttons and
// `tessaly-cli density --png` write them, all from these builders.
#include "core/density/DensityRun.h"
#include "render/ConvergencePainter.h"
#include "render/NullDistributionPainter.h"

#include <string>
#include <vector>

namespace tessaly::render {

NullDistribution DensityDistribution(const tessaly::DensityResults& results,
                                     tessaly::DensityStatisticId id);
// The tab's name in lower case, blanks as hyphens, and `kind` ("histogram", "convergence"):
// "exponential-growth-histogram" ... "model-2-variance-convergence".
std::string DensityPictureName(tessaly::DensityStatisticId id, const std::string& kind);
// Each statistic's "-histogram", then its "-convergence", in tab order.
std::vector<ResultPicture> DensityPictures(const tessaly::DensityResults& results);

} // namespace tessaly::render
