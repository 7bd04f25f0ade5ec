/*
 * Paints a scatter chart in the shared chart frame and wraps it as an exportable picture. The axis
 * ranges come from the data first; painting the frame then yields the geometry that maps values to
 * pixels for the points and the line. Non-finite points are left out of the ranges and the drawing
 * alike. The number of points against the target's area chooses between single circles and a
 * density raster.
 */
#include "render/ScatterPainter.h"

#include "render/DensityRaster.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace tessaly::render {

namespace {

constexpr double kPointSize = 5;  // diameter of a point's circle
constexpr double kLineMarker = 5; // side of the line's squares
// A point's circle reaches this many pixels from its centre (the circle and its outline).
constexpr int kPointReach = 2;

bool Finite(const tessaly::ChartPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

std::size_t PointCount(const ScatterChartSource& source) {
  return source.data ? source.data->points.size() : 0;
}

// The frame's title: the chart's, and how a chart drawn by density is to be read.
QStringList Title(const ScatterChartSource& source, const QRectF& target) {
  QStringList title{source.title};
  // Counts non-finite points too, as the choice in PaintScatterChart does, so the note appears
  // exactly when the raster is used.
  const std::size_t points = PointCount(source);
  if (DrawnByDensity(points, target.width() * target.height()))
    title << QStringLiteral("%1 points, darker where more lie together").arg(points);
  return title;
}

// Replaces the plain title of ScatterChartFrame, which knows no target size and so cannot tell
// whether the density note applies.
ChartFrame Frame(const ScatterChartSource& source, const QRectF& target) {
  ChartFrame frame = ScatterChartFrame(source);
  frame.title = Title(source, target);
  return frame;
}

void PaintCircles(QPainter& painter, const ChartGeometry& g,
                  const std::vector<tessaly::ChartPoint>& points) {
  painter.setPen(QPen(Qt::blue, 1));
  painter.setBrush(Qt::blue);
  // drawEllipse takes radii here, hence half the diameter: 2.5.
  const double r = kPointSize / 2;
  for (const tessaly::ChartPoint& p : points)
    if (Finite(p))
      painter.drawEllipse(QPointF(g.X(p.x), g.Y(p.y)), r, r);
}

// More points than pixels: shaded by how many lie together.
void PaintDensity(QPainter& painter, const ChartGeometry& g,
                  const std::vector<tessaly::ChartPoint>& points) {
  DensityRaster raster(g.plot);
  for (const tessaly::ChartPoint& p : points)
    if (Finite(p))
      raster.Add(QPointF(g.X(p.x), g.Y(p.y)));
  raster.Paint(painter, Qt::blue, kPointReach);
}

void PaintLine(QPainter& painter, const ChartGeometry& g,
               const std::vector<tessaly::ChartPoint>& line) {
  // A non-finite point is dropped without breaking the line; its neighbours are joined directly.
  QPolygonF polyline;
  for (const tessaly::ChartPoint& p : line)
    if (Finite(p))
      polyline << QPointF(g.X(p.x), g.Y(p.y));
  QPen pen(Qt::red, 1);
  pen.setStyle(Qt::DotLine);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawPolyline(polyline);
  // The squares sit on whole pixels, crisp.
  painter.setRenderHint(QPainter::Antialiasing, false);
  // Flooring the corner aligns the square to the pixel grid: x 100.7 less 2.5 is 98.2, so it
  // covers 98 to 103.
  for (const QPointF& p : polyline)
    painter.fillRect(QRectF(std::floor(p.x() - kLineMarker / 2),
                            std::floor(p.y() - kLineMarker / 2), kLineMarker, kLineMarker),
                     Qt::red);
}

} // namespace

ChartFrame ScatterChartFrame(const ScatterChartSource& source) {
  ChartFrame frame;
  frame.title = {source.title};
  double minX = 0, maxX = 1, minY = 0, maxY = 1;
  // The first finite point replaces the default 0 to 1 range instead of widening it: a lone x of 5
  // gives 5 to 5, not 0 to 5. Without data or finite points the default stays.
  bool first = true;
  if (source.data)
    for (const auto* list : {&source.data->points, &source.data->line})
      for (const tessaly::ChartPoint& p : *list) {
        if (!Finite(p))
          continue;
        minX = first ? p.x : std::min(minX, p.x);
        maxX = first ? p.x : std::max(maxX, p.x);
        minY = first ? p.y : std::min(minY, p.y);
        maxY = first ? p.y : std::max(maxY, p.y);
        first = false;
      }
  frame.x = RoundAxis(minX, maxX, source.xTitle);
  frame.y = RoundAxis(minY, maxY, source.yTitle);
  return frame;
}

std::vector<tessaly::ChartPoint> LineInOrder(const tessaly::RegressionChart& data) {
  std::vector<tessaly::ChartPoint> line = data.line;
  // Stable, so points with equal X keep the order they had in the data.
  std::stable_sort(
      line.begin(), line.end(),
      [](const tessaly::ChartPoint& a, const tessaly::ChartPoint& b) { return a.x < b.x; });
  return line;
}

ChartGeometry PaintScatterChart(QPainter& painter, const QRectF& target,
                                const ScatterChartSource& source) {
  const ChartFrame frame = Frame(source, target);
  const ChartGeometry g = PaintChartFrame(painter, target, frame);
  if (source.data) {
    // Save and restore confine the clip, the pens and brushes, and the antialiasing that PaintLine
    // switches off to this chart.
    painter.save();
    painter.setClipRect(g.plot);
    if (DrawnByDensity(source.data->points.size(), target.width() * target.height()))
      PaintDensity(painter, g, source.data->points);
    else
      PaintCircles(painter, g, source.data->points);
    // Drawn last, so the line stays visible on top of the points.
    PaintLine(painter, g, LineInOrder(*source.data));
    painter.restore();
  }
  return g;
}

ResultPicture ScatterChartPicture(const std::string& name, const ScatterChartSource& source) {
  // The lambda copies the source, but that copy still points at the chart data, which must outlive
  // the picture.
  return {name, QSize(720, 480), [source](QPainter& painter, const QRectF& target) {
            PaintScatterChart(painter, target, source);
          }};
}

} // namespace tessaly::render
