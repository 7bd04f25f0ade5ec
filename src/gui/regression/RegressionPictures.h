#pragma once
// The pictures of a regression randomization test: the observed and the simulated scatter
// chart, and the null distributions of the slope, the y-intercept and r. The results window
// shows them and its picture buttons and `tessaly-cli regression --png` write them, all
// from these builders.
#include "core/regression/RegressionRun.h"
#include "gui/toolkit/NullDistributionChart.h"

#include <QString>

#include <vector>

class QChart;
class QLineSeries;
class QScatterSeries;

namespace tessaly::gui {

// Sets up a scatter chart as the results show it: two-dimensional, no legend, white back
// wall; a point series of small circles and a dotted line through small square points.
void SetUpScatterChart(QChart& chart, const QString& title, QScatterSeries*& points,
                       QLineSeries*& line);
// Shows `data` on a chart set up so: the points in ascending X, both axes spanning every
// point on round numbers and titled with the X and the Y variable's names.
void DrawScatterChart(QChart& chart, QScatterSeries* points, QLineSeries* line,
                      const tessaly::RegressionChart& data, const QString& xTitle,
                      const QString& yTitle);

NullDistribution RegressionDistribution(const tessaly::RegressionStatistic& statistic,
                                        const QString& name, bool filled);

// "observed-scatter", "simulated-scatter", "slope-histogram", "intercept-histogram",
// "r-histogram".
std::vector<ResultPicture> RegressionPictures(const tessaly::RegressionResults& results);

} // namespace tessaly::gui
