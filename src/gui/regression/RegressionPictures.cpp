/*
 * Builds and fills the regression charts, both for the window's own views and for separate
 * pictures. SetUpScatterChart creates the series and axes once, and DrawScatterChart can then be
 * called repeatedly to replace the data and refit the axes. RegressionPictures goes through the
 * same two steps on a fresh chart for each scatter picture, and packs each statistic into a
 * NullDistribution for its histogram.
 */
#include "gui/regression/RegressionPictures.h"

#include "gui/toolkit/LocalText.h"

#include <QChart>
#include <QImage>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace tessaly::gui {

namespace {

// The chart series keep their points in ascending X, so the line runs left to right.
QList<QPointF> OrderedByX(const std::vector<tessaly::ChartPoint>& points) {
  QList<QPointF> list;
  list.reserve(static_cast<qsizetype>(points.size()));
  for (const auto& p : points)
    list.append(QPointF(p.x, p.y));
  // A stable sort keeps points of equal X in their given order: (2,5), (1,3), (2,4) becomes (1,3),
  // (2,5), (2,4).
  std::stable_sort(list.begin(), list.end(),
                   [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
  return list;
}

} // namespace

// Meant for a new chart: each call adds another pair of series and axes. The chart takes ownership
// of them, and the two reference arguments only give the caller access for later drawing.
void SetUpScatterChart(QChart& chart, const QString& title, QScatterSeries*& points,
                       QLineSeries*& line) {
  chart.setTitle(title);
  chart.legend()->hide();
  chart.setBackgroundBrush(Qt::white);
  chart.setPlotAreaBackgroundBrush(Qt::white);
  chart.setPlotAreaBackgroundVisible(true);
  points = new QScatterSeries;
  points->setMarkerShape(QScatterSeries::MarkerShapeCircle);
  points->setMarkerSize(5);
  points->setColor(Qt::blue);
  points->setBorderColor(Qt::blue);
  line = new QLineSeries;
  QPen pen(Qt::red);
  pen.setStyle(Qt::DotLine);
  line->setPen(pen);
  // The image is drawn at each point of the line; its 5 by 5 pixels match the marker size set
  // below.
  QImage square(5, 5, QImage::Format_ARGB32);
  square.fill(Qt::red);
  line->setLightMarker(square);
  line->setMarkerSize(5);
  chart.addSeries(points);
  chart.addSeries(line);
  auto* axisX = new QValueAxis;
  auto* axisY = new QValueAxis;
  // Series and axes must belong to the chart before attachAxis can link them.
  chart.addAxis(axisX, Qt::AlignBottom);
  chart.addAxis(axisY, Qt::AlignLeft);
  // Both series share one pair of axes, so the points and the line are drawn to the same scale.
  for (QXYSeries* series : {static_cast<QXYSeries*>(points), static_cast<QXYSeries*>(line)}) {
    series->attachAxis(axisX);
    series->attachAxis(axisY);
  }
}

void DrawScatterChart(QChart& chart, QScatterSeries* points, QLineSeries* line,
                      const tessaly::RegressionChart& data, const QString& xTitle,
                      const QString& yTitle) {
  const QList<QPointF> pointList = OrderedByX(data.points);
  const QList<QPointF> lineList = OrderedByX(data.line);
  // Replacing the whole list keeps points of an earlier run from staying on the chart.
  points->replace(pointList);
  line->replace(lineList);
  // Both axes span every point of both series, on round numbers.
  double minX = 0, maxX = 1, minY = 0, maxY = 1;
  // The first finite point overwrites the starting range of 0 to 1; otherwise X values from 10 to
  // 20 would give an axis from 0 to 20. Without any finite point the 0 to 1 range stays.
  bool first = true;
  for (const QList<QPointF>* list : {&pointList, &lineList})
    for (const QPointF& p : *list) {
      // One infinite or NaN coordinate would spoil the range, so the whole point is left out of
      // it, though it stays in the series.
      if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
        continue;
      minX = first ? p.x() : std::min(minX, p.x());
      maxX = first ? p.x() : std::max(maxX, p.x());
      minY = first ? p.y() : std::min(minY, p.y());
      maxY = first ? p.y() : std::max(maxY, p.y());
      first = false;
    }
  // A single value still gets a visible span.
  const auto span = [](double& low, double& high) {
    // If every X is 3, the axis runs from 2 to 4 instead of having no width.
    if (high <= low) {
      low -= 1;
      high += 1;
    }
  };
  span(minX, maxX);
  span(minY, maxY);
  const auto axes = chart.axes();
  for (QAbstractAxis* axis : axes) {
    auto* values = qobject_cast<QValueAxis*>(axis);
    if (!values)
      continue;
    const bool horizontal = values->orientation() == Qt::Horizontal;
    if (horizontal)
      values->setRange(minX, maxX);
    else
      values->setRange(minY, maxY);
    // Rounds the range just set, so it has to follow setRange.
    values->applyNiceNumbers();
    values->setTitleText(horizontal ? xTitle : yTitle);
  }
}

NullDistribution RegressionDistribution(const tessaly::RegressionStatistic& statistic,
                                        const QString& name, bool filled) {
  NullDistribution d;
  d.statistic = name;
  d.histogram = statistic.histogram;
  d.summary = statistic.summary;
  d.filled = filled;
  return d;
}

// Each scatter picture gets a chart of its own with a fixed size, so it does not depend on how
// large the window is or whether one exists.
std::vector<ResultPicture> RegressionPictures(const tessaly::RegressionResults& r) {
  const QString x = FromLocal(r.xTitle), y = FromLocal(r.yTitle);
  const auto scatter = [&](const char* name, const QString& title,
                           const tessaly::RegressionChart& data) {
    // The drawing function copies the title, data and axis names, because it may be called after
    // this function has returned and its locals are gone.
    return ChartResultPicture(name, QSize(720, 480), [title, data, x, y](QChart& chart) {
      QScatterSeries* points = nullptr;
      QLineSeries* line = nullptr;
      SetUpScatterChart(chart, title, points, line);
      DrawScatterChart(chart, points, line, data, x, y);
    });
  };
  // The results are replaced only by a completed run.
  const bool filled = r.iterations > 0;
  return {
      scatter("observed-scatter", QStringLiteral("Observed"), r.observedChart),
      scatter("simulated-scatter", QStringLiteral("Simulated"), r.simulatedChart),
      NullDistributionPicture("slope-histogram",
                              RegressionDistribution(r.slope, QStringLiteral("Slope"), filled)),
      NullDistributionPicture(
          "intercept-histogram",
          RegressionDistribution(r.intercept, QStringLiteral("Y-intercept"), filled)),
      NullDistributionPicture("r-histogram",
                              RegressionDistribution(r.r, QStringLiteral("r"), filled)),
  };
}

} // namespace tessaly::gui
