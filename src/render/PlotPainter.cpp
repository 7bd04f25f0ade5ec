/*
 * Draws a list of plot shapes in order with a given painter, or into a new white image.
 * Coordinates are taken as device pixels without scaling. Circles are counted before the first
 * shape is drawn, because their number against the surface's pixels decides whether they are
 * painted one by one or together as one density raster.
 */
#include "render/PlotPainter.h"

#include "render/DensityRaster.h"

#include "gui/toolkit/LocalText.h"

#include <QFontMetrics>
#include <QPolygon>

#include <algorithm>

namespace tessaly::render {

QColor PlotQColor(PlotColor color) {
  switch (color) {
  case PlotColor::Black:
    return Qt::black;
  case PlotColor::White:
    return Qt::white;
  case PlotColor::Green:
    return QColor(0, 128, 0);
  case PlotColor::Navy:
    return QColor(0, 0, 128);
  case PlotColor::Red:
    return Qt::red;
  }
  // Reached by a value outside the enumerators, which is drawn black.
  return Qt::black;
}

namespace {

// The plot's circles by density, painted once where the first of them stands in the order.
void PaintCirclesByDensity(QPainter& painter, const std::vector<PlotShape>& shapes,
                           const QRectF& surface) {
  DensityRaster raster(surface);
  const PlotShape* first = nullptr;
  for (const PlotShape& s : shapes)
    if (s.kind == PlotShape::Kind::Circle) {
      // The first circle lends its colour and size to the whole raster; those of later circles
      // have no effect.
      first = first ? first : &s;
      raster.Add(QPointF(s.points[0].x, s.points[0].y));
    }
  if (first)
    raster.Paint(painter, PlotQColor(first->color), first->size / 2);
}

} // namespace

void PaintPlot(QPainter& painter, const std::vector<PlotShape>& shapes) {
  const QFontMetrics metrics(painter.font());
  // More circles than the surface has pixels are drawn by density, in bounded time.
  const QRectF surface(0, 0, painter.device()->width(), painter.device()->height());
  const auto circles =
      static_cast<std::size_t>(std::count_if(shapes.begin(), shapes.end(), [](const PlotShape& s) {
        return s.kind == PlotShape::Kind::Circle;
      }));
  const bool byDensity = DrawnByDensity(circles, surface.width() * surface.height());
  // Set at the first circle in density mode, which paints all circles at once; the later ones are
  // then skipped.
  bool circlesDrawn = false;
  for (const PlotShape& s : shapes) {
    const QColor color = PlotQColor(s.color);
    painter.setPen(QPen(color, 1));
    // The rectangle and circle cases leave a fill brush behind, so each shape starts without one.
    painter.setBrush(Qt::NoBrush);
    switch (s.kind) {
    case PlotShape::Kind::Rectangle: {
      painter.setBrush(Qt::white);
      // QRect includes its bottom right corner, and a one pixel outline extends one further.
      // Corners at 10 and 20 give a rect from 10 to 19, whose outline runs along 10 and 20.
      const QPoint a(s.points[0].x, s.points[0].y), b(s.points[1].x - 1, s.points[1].y - 1);
      painter.drawRect(QRect(a, b));
      break;
    }
    case PlotShape::Kind::Line:
      painter.drawLine(s.points[0].x, s.points[0].y, s.points[1].x, s.points[1].y);
      break;
    case PlotShape::Kind::Polyline: {
      QPolygon polygon;
      for (const auto& p : s.points)
        polygon << QPoint(p.x, p.y);
      painter.drawPolyline(polygon);
      break;
    }
    case PlotShape::Kind::Circle: {
      if (byDensity) {
        if (!circlesDrawn)
          PaintCirclesByDensity(painter, shapes, surface);
        circlesDrawn = true;
        break;
      }
      painter.setBrush(color);
      // As a double, an odd size keeps its half: size 5 at x 100 spans 97.5 to 102.5.
      const double d = s.size;
      painter.drawEllipse(QRectF(s.points[0].x - d / 2, s.points[0].y - d / 2, d, d));
      break;
    }
    case PlotShape::Kind::Text: {
      const QString text = FromLocal(s.text);
      int x = s.points[0].x;
      if (s.align == TextAlign::Center)
        x -= metrics.horizontalAdvance(text) / 2;
      int y = s.points[0].y;
      // drawText expects the baseline, so y moves from the anchor to it. With ascent 12, descent 4
      // and y 50, the baseline is 62 for Top, 54 for Middle (text from 42 to 58) and 46 for
      // Bottom.
      switch (s.valign) {
      case TextVAlign::Top:
        y += metrics.ascent();
        break;
      case TextVAlign::Middle:
        y += (metrics.ascent() - metrics.descent()) / 2;
        break;
      case TextVAlign::Bottom:
        y -= metrics.descent();
        break;
      }
      painter.drawText(x, y, text);
      break;
    }
    }
  }
}

QImage RenderPlotImage(const std::vector<PlotShape>& shapes, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  PaintPlot(painter, shapes);
  painter.end();
  return image;
}

} // namespace tessaly::render
