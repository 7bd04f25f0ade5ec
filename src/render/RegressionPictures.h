#pragma once
// The pictures of a regression randomization test: the observed and the simulated scatter
// chart, and the null distributions of the slope, the y-intercept and r. The results window
// shows them and its picture buttons and `tessaly-cli regression --png` write them, all
// from these builders.
#include "core/regression/RegressionRun.h"
#include "render/ConvergencePainter.h"
#include "render/NullDistributionPainter.h"
#include "render/ScatterPainter.h"

#include <QString>

#include <vector>

namespace tessaly::render {

// The charts "Observed" (the observed pairs and line) and "Simulated" (the last shuffle and
// the line of the mean simulated slope), their axes titled with the X and Y variables' names.
// The sources refer to the charts of `results`.
ScatterChartSource ObservedScatter(const tessaly::RegressionResults& results);
ScatterChartSource SimulatedScatter(const tessaly::RegressionResults& results);

NullDistribution RegressionDistribution(const tessaly::RegressionStatistic& statistic,
                                        const QString& name, bool filled);

// "observed-scatter", "simulated-scatter", then "slope-histogram", "slope-convergence",
// "intercept-histogram", "intercept-convergence", "r-histogram", "r-convergence".
std::vector<ResultPicture> RegressionPictures(const tessaly::RegressionResults& results);

} // namespace tessaly::render
