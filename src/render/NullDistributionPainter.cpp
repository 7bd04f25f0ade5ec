/*
 * Charts the simulated values of one statistic as a histogram with the observed value as a line
 * across it. NullDistributionBars turns the class bounds and counts into drawable bars,
 * NullDistributionFrame chooses axes that hold them and the observed value, and
 * PaintNullDistribution draws the frame first, because the geometry it returns maps values to
 * pixels for everything after. Data that is not filled gives an empty chart with the statistic's
 * name.
 */
#include "render/NullDistributionPainter.h"

#include "core/toolkit/NumberText.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tessaly::render {

namespace {

// A step of 1, 2 or 5 times a power of ten giving about five ticks up to `top`.
double NiceStep(double top) {
  // The floor of 1 keeps ticks on whole counts. For a top of 108, raw is 21.6 and the power 10; 10
  // and 20 are too small, so the step is 50.
  const double raw = std::max(top / 5.0, 1.0);
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double factor : {1.0, 2.0, 5.0, 10.0})
    if (factor * power >= raw)
      return factor * power;
  return 10 * power;
}

// The largest count, at least 1.
int TopCount(const NullDistribution& data) {
  // Starting at 1 gives a histogram of zero counts an axis of some height.
  int top = 1;
  for (std::int32_t c : data.histogram.Counts())
    top = std::max(top, static_cast<int>(c));
  return top;
}

} // namespace

QStringList NullDistributionTitle(const NullDistribution& data) {
  QStringList title{data.statistic};
  if (!data.filled)
    return title;
  const tessaly::StatisticSummary& s = data.summary;
  const auto f = [](double value) { return QString::fromStdString(tessaly::FormatF(value)); };
  // Short lines, so that a narrow pane still shows every figure.
  title << QStringLiteral("p(observed <= expected) = ") + f(s.tails.pLower)
        << QStringLiteral("p(observed >= expected) = ") + f(s.tails.pUpper)
        << QStringLiteral("SES = ") + f(s.ses);
  return title;
}

std::vector<HistogramBar> NullDistributionBars(const NullDistribution& data) {
  std::vector<HistogramBar> bars;
  if (!data.filled)
    return bars;
  const auto& bounds = data.histogram.Bounds();
  const auto& counts = data.histogram.Counts();
  std::array<double, 13> edges = bounds;
  const double low = bounds[0], high = bounds[12];
  // With no spread between the outer bounds the bars would have no width. All edges but the last
  // move to one side and the last to the other: at 20, edges 0 to 11 become 19 and edge 12 becomes
  // 21, so only the last class yields a bar.
  if (!(high > low)) {
    const double half = low != 0 ? std::fabs(low) * 0.05 : 0.5;
    for (std::size_t k = 0; k < edges.size(); ++k)
      edges[k] = k < 12 ? low - half : low + half;
  }
  for (std::size_t k = 0; k < counts.size(); ++k)
    if (edges[k + 1] > edges[k])
      bars.push_back({edges[k], edges[k + 1], counts[k]});
  return bars;
}

QColor SimulatedBarColor() { return QColor(0x3b, 0x6f, 0xa0); }
QColor ObservedLineColor() { return QColor(0xd6, 0x27, 0x28); }

ChartFrame NullDistributionFrame(const NullDistribution& data) {
  ChartFrame frame;
  frame.title = NullDistributionTitle(data);
  frame.boldFirstLine = true;
  const QString counts = QStringLiteral("# Simulations");
  if (!data.filled) {
    frame.x = EvenAxis(0, 1, 5, data.statistic);
    frame.y = EvenAxis(0, 1, 5, counts);
    // Whole numbers on the count axis, whatever the span.
    for (int i = 0; i < frame.y.labels.size(); ++i)
      frame.y.labels[i] = QString::asprintf("%.0f", frame.y.ticks[std::size_t(i)]);
    return frame;
  }
  // The bars are looked at as well as the bounds because a widened bar reaches beyond them.
  double low = data.histogram.Bounds()[0], high = data.histogram.Bounds()[12];
  for (const HistogramBar& bar : NullDistributionBars(data)) {
    low = std::min(low, bar.left);
    high = std::max(high, bar.right);
  }
  // An observed value far from the simulated ones stretches the axis, so its line stays in view.
  // Bounds 10 to 20 with 25 observed give a margin of 0.6 and an axis from 9.4 to 25.6.
  const double observed = data.summary.observed;
  low = std::min(low, observed);
  high = std::max(high, observed);
  const double margin = high > low ? (high - low) * 0.04 : 0.5;
  frame.x = EvenAxis(low - margin, high + margin, 5, data.statistic);
  const int top = TopCount(data);
  const double step = NiceStep(top * 1.08);
  // The axis ends on a full step with at least 8% of headroom: a top count of 100 needs 108, which
  // rounds up to 150 in steps of 50.
  frame.y = StepAxis(0, std::ceil(top * 1.08 / step) * step, step, counts);
  frame.legend = {{QStringLiteral("Simulated"), SimulatedBarColor()},
                  {QStringLiteral("Observed"), ObservedLineColor()}};
  return frame;
}

ChartGeometry PaintNullDistribution(QPainter& painter, const QRectF& target,
                                    const NullDistribution& data) {
  const ChartFrame frame = NullDistributionFrame(data);
  const ChartGeometry g = PaintChartFrame(painter, target, frame);
  if (data.filled) {
    painter.save();
    painter.setClipRect(g.plot);
    // The white outline separates neighbouring bars, which share an edge.
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(SimulatedBarColor());
    for (const HistogramBar& bar : NullDistributionBars(data))
      painter.drawRect(
          QRectF(QPointF(g.X(bar.left), g.Y(bar.count)), QPointF(g.X(bar.right), g.Y(0))));
    // Drawn after the bars, so that they cannot hide it.
    QPen line(ObservedLineColor());
    line.setWidthF(2.5);
    painter.setPen(line);
    const double x = g.X(data.summary.observed);
    painter.drawLine(QPointF(x, g.Y(0)), QPointF(x, g.Y(frame.y.high)));
    painter.restore();
  }
  return g;
}

// The lambda holds its own copy of the data, so the picture can be painted after the caller's is
// gone.
ResultPicture NullDistributionPicture(const std::string& name, const NullDistribution& data) {
  return {name, QSize(720, 480), [data](QPainter& painter, const QRectF& target) {
            PaintNullDistribution(painter, target, data);
          }};
}

} // namespace tessaly::render
