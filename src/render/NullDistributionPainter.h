#pragma once
// The null distribution of one statistic as a chart: the 12-bin histogram of the simulated
// values as bars, the observed value as a vertical line, and in the title both tail
// probabilities and the standardized effect size as the report writes them. The statistic
// tabs show it; the Save commands and the command line's --png export the same render.
#include "core/toolkit/Histogram.h"
#include "core/toolkit/ReportBlocks.h"
#include "render/ChartFrame.h"
#include "render/PictureEncoder.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace tessaly::render {

struct NullDistribution {
  QString statistic; // what one value is, as a title: "Slope", "Deviation index"
  tessaly::Histogram histogram;
  tessaly::StatisticSummary summary;
  // False before a run: the chart shows only the statistic's name.
  bool filled = false;
};

// The title's lines: the statistic, then "p(observed <= expected) = ...", "p(observed >=
// expected) = ..." and "SES = ..." in the report's number format.
QStringList NullDistributionTitle(const NullDistribution& data);

// One bar of the histogram in the statistic's units: from `left` to `right`, as high as the
// bin's count. Bins without width have no bar; without spread every simulated value is one
// and its bar gets a width of its own.
struct HistogramBar {
  double left = 0;
  double right = 0;
  std::int32_t count = 0;
};
std::vector<HistogramBar> NullDistributionBars(const NullDistribution& data);

// The colours of the bars ("Simulated") and of the observed value's line ("Observed").
QColor SimulatedBarColor();
QColor ObservedLineColor();

// The title, the axes (the horizontal one reaches the observed value wherever it lies) and
// the legend of the chart.
ChartFrame NullDistributionFrame(const NullDistribution& data);

// Paints the chart into `target`; returns where its parts went.
ChartGeometry PaintNullDistribution(QPainter& painter, const QRectF& target,
                                    const NullDistribution& data);

// The distribution as a picture to export under `name` ("slope-histogram").
ResultPicture NullDistributionPicture(const std::string& name, const NullDistribution& data);

} // namespace tessaly::render
