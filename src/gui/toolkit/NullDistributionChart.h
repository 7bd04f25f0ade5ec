#pragma once
// The null distribution of one statistic as a chart: the 12-bin histogram of the simulated
// values as bars, the observed value as a vertical line, and in the title both tail
// probabilities and the standardized effect size as the report writes them. The statistic
// tabs show it; the Save menu and the command line's --png export the same render.
#include "core/toolkit/Histogram.h"
#include "core/toolkit/ReportBlocks.h"
#include "gui/toolkit/ResultPictures.h"

#include <QChartView>
#include <QString>

#include <functional>

class QChart;

namespace tessaly::gui {

struct NullDistribution {
  QString statistic; // what one value is, as a title: "Slope", "Deviation index"
  tessaly::Histogram histogram;
  tessaly::StatisticSummary summary;
  // False before a run: the chart shows only the statistic's name.
  bool filled = false;
};

// The title: the statistic, then "p(observed <= expected) = ...", "p(observed >= expected) =
// ..." and "SES = ..." in the report's number format.
QString NullDistributionTitle(const NullDistribution& data);

// Replaces the chart's series and axes by the distribution's: series "Simulated" (one area
// per bin, from the bin's lower to its upper bound, as high as its count) and "Observed"
// (two points at the observed value, from 0 to the top of the axis).
void FillNullDistributionChart(QChart& chart, const NullDistribution& data);

// A chart built by `fill`, painted into `target` without a window: the renders of every
// chart picture that is exported.
void PaintChart(QPainter& painter, const QRectF& target, const std::function<void(QChart&)>& fill);
ResultPicture ChartResultPicture(const std::string& name, QSize size,
                                 std::function<void(QChart&)> fill);

// The distribution as a picture to export under `name` ("slope-histogram").
ResultPicture NullDistributionPicture(const std::string& name, const NullDistribution& data);

class NullDistributionChart : public QChartView {
  Q_OBJECT
public:
  explicit NullDistributionChart(const QString& statistic, QWidget* parent = nullptr);
  void SetData(const NullDistribution& data);
  const NullDistribution& Data() const { return data_; }

private:
  NullDistribution data_;
};

} // namespace tessaly::gui
