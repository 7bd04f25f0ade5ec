#pragma once
// A scatter chart of the regression results: the data points as small circles and the fitted
// line as a dotted line through small squares, in the frame every chart shares. A chart of
// more points than its plot area has pixels is drawn by density instead: each pixel shaded by
// how many points fall near it, so its time and memory do not grow with the points.
#include "core/regression/RegressionRun.h"
#include "render/ChartFrame.h"
#include "render/DensityRaster.h"
#include "render/PictureEncoder.h"

#include <QString>

#include <cstddef>
#include <string>

namespace tessaly::render {

// What one scatter chart shows. The points are the results' own and must outlive the chart.
struct ScatterChartSource {
  QString title; // "Observed", "Simulated"
  QString xTitle, yTitle;
  const tessaly::RegressionChart* data = nullptr;
};

// The axes: both span every point of the points and of the line, on round numbers; a single
// value still gets a visible span.
ChartFrame ScatterChartFrame(const ScatterChartSource& source);

// The line's points in ascending X, so that it runs left to right.
std::vector<tessaly::ChartPoint> LineInOrder(const tessaly::RegressionChart& data);

ChartGeometry PaintScatterChart(QPainter& painter, const QRectF& target,
                                const ScatterChartSource& source);

// The chart as a picture to export under `name` ("observed-scatter").
ResultPicture ScatterChartPicture(const std::string& name, const ScatterChartSource& source);

} // namespace tessaly::render
