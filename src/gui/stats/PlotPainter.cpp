/*
 * Draws a list of plot shapes with QPainter, either on a painter the caller supplies or on a new
 * white image. Shapes are painted in list order, so a later one covers an earlier one where they
 * overlap, and their coordinates are used unscaled.
 */
#include "gui/stats/PlotPainter.h"

#include "gui/toolkit/LocalText.h"

#include <QFontMetrics>
#include <QPolygon>

namespace tessaly::gui {

// The return after the switch covers a value outside the enumeration.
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
  return Qt::black;
}

void PaintPlot(QPainter& painter, const std::vector<PlotShape>& shapes) {
  // Text is measured with the font the painter has on entry, so a caller must set it beforehand.
  const QFontMetrics metrics(painter.font());
  for (const PlotShape& s : shapes) {
    const QColor color = PlotQColor(s.color);
    painter.setPen(QPen(color, 1));
    painter.setBrush(Qt::NoBrush);
    switch (s.kind) {
    case PlotShape::Kind::Rectangle: {
      painter.setBrush(Qt::white);
      // QRect includes both corners, and drawRect puts its far edges one pixel beyond them. Points
      // (10,10) and (50,30) thus give a rectangle 40 by 20 whose outline runs exactly through 50
      // and 30.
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
      painter.setBrush(color);
      // The size is a diameter centred on the point: 5 at x = 20 spans 17.5 to 22.5, which integer
      // halves would shift.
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
      // drawText takes the baseline, so the anchor is converted. With ascent 12, descent 4 and y =
      // 50, Top gives 62, Middle 54 and Bottom 46.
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
  // A new QImage has undefined pixels, so it is filled before painting.
  image.fill(Qt::white);
  QPainter painter(&image);
  PaintPlot(painter, shapes);
  // The painter must let go of the image before it is returned.
  painter.end();
  return image;
}

} // namespace tessaly::gui
