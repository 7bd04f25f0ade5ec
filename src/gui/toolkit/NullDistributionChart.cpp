/*
 * Turns one statistic's null distribution into a Qt chart, either in a widget on screen or painted
 * offscreen for export. Both ways run through FillNullDistributionChart, which clears the chart,
 * sets the title and axes, then adds the histogram's bars and the observed line. The widget
 * refills its chart whenever new data is set. For export the fill step is wrapped in a callback
 * that PaintChart runs on a temporary chart, so a picture needs no window.
 */
#include "gui/toolkit/NullDistributionChart.h"

#include "core/toolkit/NumberText.h"
#include "gui/toolkit/LocalText.h"

#include <QAreaSeries>
#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace tessaly::gui {

namespace {

const QColor kBarColor(0x3b, 0x6f, 0xa0);
const QColor kObservedColor(0xd6, 0x27, 0x28);

// A step of 1, 2 or 5 times a power of ten giving about five ticks up to `top`.
double NiceStep(double top) {
  // The floor of 1 keeps ticks on whole counts when the bars are low. For top = 140.4, raw is
  // 28.08 and power 10; 10 and 20 are too small, so the step is 50.
  const double raw = std::max(top / 5.0, 1.0);
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double factor : {1.0, 2.0, 5.0, 10.0})
    if (factor * power >= raw)
      return factor * power;
  // Reached only if rounding in log10 or pow leaves even 10 * power just under raw.
  return 10 * power;
}

} // namespace

QString NullDistributionTitle(const NullDistribution& data) {
  // The title is rich text, so the name is escaped; a "<" in it would otherwise be read as markup.
  QString title = QStringLiteral("<b>%1</b>").arg(data.statistic.toHtmlEscaped());
  if (!data.filled)
    return title;
  const tessaly::StatisticSummary& s = data.summary;
  const auto f = [](double value) { return FromLocal(tessaly::FormatF(value)); };
  // Three short lines, so that a narrow pane still shows every figure.
  return title + QStringLiteral("<br>p(observed &lt;= expected) = %1"
                                "<br>p(observed &gt;= expected) = %2<br>SES = %3")
                     .arg(f(s.tails.pLower), f(s.tails.pUpper), f(s.ses));
}

void FillNullDistributionChart(QChart& chart, const NullDistribution& data) {
  chart.removeAllSeries();
  for (QAbstractAxis* axis : chart.axes())
    chart.removeAxis(axis);
  chart.setTitle(NullDistributionTitle(data));
  chart.setBackgroundBrush(Qt::white);
  chart.setAnimationOptions(QChart::NoAnimation);

  // The axes join the chart first, because a series can be attached only to an axis its chart
  // already has.
  auto* axisX = new QValueAxis;
  auto* axisY = new QValueAxis;
  axisX->setTitleText(data.statistic);
  axisY->setTitleText(QStringLiteral("# Simulations"));
  axisY->setLabelFormat(QStringLiteral("%.0f"));
  chart.addAxis(axisX, Qt::AlignBottom);
  chart.addAxis(axisY, Qt::AlignLeft);
  if (!data.filled) {
    chart.legend()->hide();
    axisX->setRange(0, 1);
    axisY->setRange(0, 1);
    return;
  }

  const auto& bounds = data.histogram.Bounds();
  const auto& counts = data.histogram.Counts();
  const double observed = data.summary.observed;
  // Without spread every bound is the one simulated value: its bar gets a width of its own.
  double low = bounds[0], high = bounds[12];
  std::array<double, 13> edges = bounds;
  if (!(high > low)) {
    // With every bound at 2, half is 0.1: edges 0 to 11 become 1.9 and edge 12 becomes 2.1. Only
    // the last bin then has width, and the bar takes its count. Bounds of 0 would give no width by
    // proportion, hence the fixed 0.5.
    const double half = low != 0 ? std::fabs(low) * 0.05 : 0.5;
    for (std::size_t k = 0; k < edges.size(); ++k)
      edges[k] = k < 12 ? low - half : low + half;
    low -= half;
    high += half;
  }
  // Starting at 1 keeps the count axis from collapsing when every bin is empty.
  int top = 1;
  for (std::int32_t c : counts)
    top = std::max(top, static_cast<int>(c));

  for (std::size_t k = 0; k < counts.size(); ++k) {
    // Bins without width get no bar; in the case without spread this drops the first eleven.
    if (!(edges[k + 1] > edges[k]))
      continue;
    auto* upper = new QLineSeries;
    upper->append(edges[k], counts[k]);
    upper->append(edges[k + 1], counts[k]);
    auto* lower = new QLineSeries;
    lower->append(edges[k], 0);
    lower->append(edges[k + 1], 0);
    auto* bar = new QAreaSeries(upper, lower);
    bar->setName(QStringLiteral("Simulated"));
    bar->setColor(kBarColor);
    bar->setBorderColor(Qt::white);
    chart.addSeries(bar);
    bar->attachAxis(axisX);
    bar->attachAxis(axisY);
  }

  // Leaves at least 8% above the tallest bar, then rounds up to a whole step. A top count of 40
  // gives 43.2, a step of 10 and an axis ending at 50.
  const double step = NiceStep(top * 1.08);
  const double yTop = std::ceil(top * 1.08 / step) * step;
  auto* line = new QLineSeries;
  line->setName(QStringLiteral("Observed"));
  line->append(observed, 0);
  line->append(observed, yTop);
  QPen pen(kObservedColor);
  pen.setWidthF(2.5);
  line->setPen(pen);
  chart.addSeries(line);
  line->attachAxis(axisX);
  line->attachAxis(axisY);

  // The axis reaches the observed value wherever it lies.
  low = std::min(low, observed);
  high = std::max(high, observed);
  // With bars from 1.9 to 2.1 and an observed value of 3, the span is 1.1 and the margin 0.044, so
  // the line stands clear of the chart's edge.
  const double margin = high > low ? (high - low) * 0.04 : 0.5;
  axisX->setRange(low - margin, high + margin);
  axisY->setRange(0, yTop);
  // Ticks counted from 0 in whole steps put the last one exactly on yTop, itself a multiple of
  // step.
  axisY->setTickType(QValueAxis::TicksDynamic);
  axisY->setTickAnchor(0);
  axisY->setTickInterval(step);

  // One legend entry for the bars, one for the line.
  chart.legend()->setVisible(true);
  chart.legend()->setAlignment(Qt::AlignBottom);
  bool first = true;
  // Each bar is a series with its own marker, so all but the first bar's are hidden.
  for (QLegendMarker* marker : chart.legend()->markers()) {
    if (marker->series() == line)
      continue;
    marker->setVisible(first);
    first = false;
  }
}

void PaintChart(QPainter& painter, const QRectF& target, const std::function<void(QChart&)>& fill) {
  QGraphicsScene scene;
  auto* chart = new QChart;
  scene.addItem(chart); // the scene owns the chart
  chart->setAnimationOptions(QChart::NoAnimation);
  fill(*chart);
  // The chart gets the target's size at the scene's origin, so rendering moves it to the target
  // without scaling.
  chart->setGeometry(QRectF(QPointF(0, 0), target.size()));
  // Lay the chart out now: no event loop runs while an export paints.
  if (QGraphicsLayout* layout = chart->layout())
    layout->activate();
  scene.setSceneRect(chart->geometry());
  painter.save();
  scene.render(&painter, target, chart->geometry());
  painter.restore();
}

ResultPicture ChartResultPicture(const std::string& name, QSize size,
                                 std::function<void(QChart&)> fill) {
  // The callback is moved into the picture, which can then be painted after this call has
  // returned.
  return {name, size, [fill = std::move(fill)](QPainter& painter, const QRectF& target) {
            PaintChart(painter, target, fill);
          }};
}

ResultPicture NullDistributionPicture(const std::string& name, const NullDistribution& data) {
  // Captures the distribution by value, so later changes to the caller's data don't reach the
  // picture.
  return ChartResultPicture(name, QSize(720, 480),
                            [data](QChart& chart) { FillNullDistributionChart(chart, data); });
}

NullDistributionChart::NullDistributionChart(const QString& statistic, QWidget* parent)
    : QChartView(new QChart, parent) {
  setRenderHint(QPainter::Antialiasing);
  setMinimumSize(320, 240);
  // data_ is still unfilled here, so the first chart shows just the name and empty axes.
  data_.statistic = statistic;
  FillNullDistributionChart(*chart(), data_);
}

void NullDistributionChart::SetData(const NullDistribution& data) {
  data_ = data;
  FillNullDistributionChart(*chart(), data_);
}

} // namespace tessaly::gui
