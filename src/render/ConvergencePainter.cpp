/*
 * Paints how a simulation's p values and SES settle, as two stacked panels over the same
 * iterations. ConvergenceOf copies the statistic's points and final values; ConvergencePFrame and
 * ConvergenceSesFrame derive the axes, title and legend from them. PaintConvergence lines up the
 * two plot areas, paints the frames and then draws the series inside them. Data that is not filled
 * takes the same path, but gets fixed axes and no series.
 */
#include "render/ConvergencePainter.h"

#include "core/toolkit/NumberText.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tessaly::render {

namespace {

constexpr double kBandWidth = 1.96;  // standard errors on either side: a 95% band
constexpr double kPanelOverlap = 28; // pixels of the lower panel's top margin

QString F(double value) { return QString::fromStdString(tessaly::FormatF(value)); }

// A step of 1, 2 or 5 times a power of ten giving at most six ticks up to `top`.
double IterationStep(double top) {
  // The lower limit of 1 keeps the ticks on whole iterations, as StepAxis labels them without
  // decimals. For 1000 iterations raw is 166.7 and power 100, so factor 2 gives a step of 200.
  const double raw = std::max(top / 6.0, 1.0);
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double factor : {1.0, 2.0, 5.0, 10.0})
    if (factor * power >= raw)
      return factor * power;
  return 10 * power;
}

ChartAxis IterationAxis(const Convergence& data, const QString& title) {
  if (!data.filled)
    return StepAxis(0, 1000, 200, title);
  const double top = std::max(1, data.iterations);
  const double step = IterationStep(top);
  // The end is rounded up to a multiple of the step, so that the last tick stands on the axis's
  // end: 1300 iterations give a step of 500 and an axis up to 1500.
  return StepAxis(0, std::ceil(top / step) * step, step, title);
}

QColor Tinted(const QColor& color, int alpha) {
  QColor tint = color;
  tint.setAlpha(alpha);
  return tint;
}

const QColor kBandLegend(0xc8, 0xd2, 0xdc);

void PaintCurve(QPainter& painter, const ChartGeometry& g, const std::vector<QPointF>& values,
                const QColor& color) {
  QPen pen(color);
  pen.setWidthF(1.6);
  painter.setPen(pen);
  // A line needs two points, so a single one is drawn as a dot.
  if (values.size() == 1) {
    painter.setBrush(color);
    painter.drawEllipse(QPointF(g.X(values[0].x()), g.Y(values[0].y())), 2.5, 2.5);
    return;
  }
  QPolygonF line;
  line.reserve(qsizetype(values.size()));
  for (const QPointF& v : values)
    line << QPointF(g.X(v.x()), g.Y(v.y()));
  painter.drawPolyline(line);
}

void PaintFinalLine(QPainter& painter, const ChartGeometry& g, double value, const QColor& color) {
  if (!std::isfinite(value)) // faulty data can give a statistic that is no number
    return;
  QPen pen(color.darker(115));
  pen.setWidthF(1.2);
  pen.setStyle(Qt::DashLine);
  painter.setPen(pen);
  painter.drawLine(QPointF(g.plot.left(), g.Y(value)), QPointF(g.plot.right(), g.Y(value)));
}

void PaintBand(QPainter& painter, const ChartGeometry& g, const std::vector<BandPoint>& band,
               const QColor& color) {
  if (band.empty())
    return;
  // The outline runs along the upper edge from left to right and back along the lower edge, so
  // that it closes without crossing itself.
  QPolygonF area;
  for (const BandPoint& b : band)
    area << QPointF(g.X(b.iteration), g.Y(b.high));
  for (auto b = band.rbegin(); b != band.rend(); ++b)
    area << QPointF(g.X(b->iteration), g.Y(b->low));
  if (band.size() == 1) // a single iteration: a sliver, so that it still shows
    area = QPolygonF(QRectF(QPointF(g.X(0), g.Y(band[0].high)),
                            QPointF(g.X(band[0].iteration), g.Y(band[0].low))));
  painter.setPen(Qt::NoPen);
  // Translucent, so that the grid and the other tail's band show through where they overlap.
  painter.setBrush(Tinted(color, 46));
  painter.drawPolygon(area);
}

} // namespace

Convergence ConvergenceOf(const tessaly::SimulatedStatistic& statistic, const QString& name,
                          bool filled) {
  Convergence c;
  c.statistic = name;
  // An empty list of points counts as not filled, whatever the caller says; back() below needs at
  // least one point.
  c.filled = filled && !statistic.convergence.empty();
  if (!c.filled)
    return c;
  c.points = statistic.convergence;
  c.final = statistic.extra.p;
  c.ses = statistic.summary.ses;
  // Taken from the last point, so the points must be in ascending order of iteration.
  c.iterations = statistic.convergence.back().iteration;
  return c;
}

Convergence ConvergenceBeside(const NullDistribution& distribution,
                              const tessaly::SimulatedStatistic& statistic) {
  return ConvergenceOf(statistic, distribution.statistic, distribution.filled);
}

QStringList ConvergenceTitle(const Convergence& data, bool compact) {
  if (!data.filled)
    return {data.statistic};
  // The end of a sentence that both forms share: the compact title continues the statistic's name
  // with a small r, the full one starts a line of its own with a capital R.
  const QString running = QStringLiteral("unning values over %1 iterations").arg(data.iterations);
  if (compact)
    return {data.statistic + QStringLiteral(": r") + running};
  const QString pm = QStringLiteral(" \u00b1 ");
  return {data.statistic, QStringLiteral("R") + running,
          QStringLiteral("p(observed <= expected) = ") + F(data.final.pLower) + pm +
              F(data.final.pLowerError),
          QStringLiteral("p(observed >= expected) = ") + F(data.final.pUpper) + pm +
              F(data.final.pUpperError),
          QStringLiteral("SES = ") + F(data.ses)};
}

std::vector<BandPoint> MonteCarloBand(double p,
                                      const std::vector<tessaly::ConvergencePoint>& points) {
  std::vector<BandPoint> band;
  band.reserve(points.size());
  for (const tessaly::ConvergencePoint& point : points) {
    // The binomial standard error of a proportion after that many iterations, which must be at
    // least 1. With p = 0.05 the half width is about 0.043 at 100 iterations and 0.014 at 1000.
    // The limits are cut to 0 and 1, and a p of exactly 0 or 1 gives a band without height.
    const double half = kBandWidth * std::sqrt(p * (1 - p) / point.iteration);
    band.push_back({point.iteration, std::max(0.0, p - half), std::min(1.0, p + half)});
  }
  return band;
}

// The first iteration whose SES counts for the axis's range, so that the swings of the first few
// do not flatten the rest of the curve: 1 for 9 iterations, 10 for 100 and 50 for 1000. Earlier
// points are still drawn, but cut off where they leave the plot area.
std::int32_t SesAxisStart(std::int32_t iterations) {
  return iterations < 10 ? 1 : std::max(10, iterations / 20);
}

QColor LowerPColor() { return QColor(0x3b, 0x6f, 0xa0); }
QColor UpperPColor() { return QColor(0xd9, 0x7a, 0x1c); }
QColor SesColor() { return QColor(0x2e, 0x8b, 0x57); }

bool CompactConvergence(const QRectF& target) { return target.height() < kFullConvergenceHeight; }

ChartFrame ConvergencePFrame(const Convergence& data, bool compact) {
  ChartFrame frame;
  frame.title = ConvergenceTitle(data, compact);
  frame.boldFirstLine = true;
  frame.x = IterationAxis(data, QString());
  if (!data.filled) {
    frame.y = EvenAxis(0, 1, 5, QStringLiteral("p"));
    return frame;
  }
  // Starting from the opposite ends of the range of p lets the first values replace both.
  double low = 1, high = 0;
  for (const tessaly::ConvergencePoint& point : data.points)
    for (double p : {point.pLower, point.pUpper}) {
      low = std::min(low, p);
      high = std::max(high, p);
    }
  // The bands are centred on the final p values, not on the running ones, so they can reach beyond
  // the curves and must be counted too.
  for (double p : {data.final.pLower, data.final.pUpper})
    for (const BandPoint& b : MonteCarloBand(p, data.points)) {
      low = std::min(low, b.low);
      high = std::max(high, b.high);
    }
  frame.y = RoundAxis(std::max(0.0, low), std::min(1.0, high), QStringLiteral("p"));
  return frame;
}

ChartFrame ConvergenceSesFrame(const Convergence& data, bool compact) {
  ChartFrame frame;
  frame.x = IterationAxis(data, compact ? QString() : QStringLiteral("Iterations"));
  if (!data.filled) {
    frame.y = EvenAxis(-1, 1, 5, QStringLiteral("SES"));
    return frame;
  }
  const std::int32_t from = SesAxisStart(data.iterations);
  // The reversed infinities stay as they are when no value is taken, which the test below relies
  // on.
  double low = std::numeric_limits<double>::infinity(), high = -low;
  auto take = [&](double ses) {
    if (std::isfinite(ses)) {
      low = std::min(low, ses);
      high = std::max(high, ses);
    }
  };
  take(data.ses);
  for (const tessaly::ConvergencePoint& point : data.points)
    if (point.iteration >= from)
      take(point.ses);
  if (!(high >= low)) // no SES that is a number
    low = high = 0;
  // A twentieth of the range on either side, or 0.5 when all values are equal: a lone SES of 2
  // asks for 1.5 to 2.5, which RoundAxis widens to 1.4 to 2.6.
  const double margin = high > low ? (high - low) * 0.05 : 0.5;
  frame.y = RoundAxis(low - margin, high + margin, QStringLiteral("SES"));
  // This legend serves both panels, so it also names the curves and the band of the upper one.
  frame.legend = {{QStringLiteral("p(<=)"), LowerPColor()},
                  {QStringLiteral("p(>=)"), UpperPColor()},
                  {QStringLiteral("95% Monte Carlo band"), kBandLegend},
                  {QStringLiteral("SES"), SesColor()}};
  return frame;
}

ConvergenceGeometry PaintConvergence(QPainter& painter, const QRectF& target,
                                     const Convergence& data) {
  const bool compact = CompactConvergence(target);
  const ChartFrame pFrame = ConvergencePFrame(data, compact);
  const ChartFrame sesFrame = ConvergenceSesFrame(data, compact);
  // For a height of 600 the upper panel takes 360 pixels; with an overlap of 28 the lower one
  // starts at 332 and is 268 high.
  const double split = std::round(target.height() * 0.6);
  QRectF top(target.left(), target.top(), target.width(), split);
  // The lower panel has no title and the upper no legend: the empty margins between them
  // overlap, the upper panel painted last.
  const double overlap = std::min(kPanelOverlap, split / 4);
  QRectF bottom(target.left(), target.top() + split - overlap, target.width(),
                target.height() - split + overlap);
  // The panels share the iterations: the one with the narrower labels moves right, so that
  // both plot areas start at the same place.
  const QFont font = painter.font();
  // Only measured here, before anything is painted. A positive shift means that the lower plot
  // area starts further left, so the lower panel's left edge moves right by it; otherwise the
  // upper panel's does. The right edges stay.
  const double shift =
      LayoutChart(pFrame, top, font).plot.left() - LayoutChart(sesFrame, bottom, font).plot.left();
  if (shift > 0)
    bottom.setLeft(bottom.left() + shift);
  else
    top.setLeft(top.left() - shift);
  painter.fillRect(target, Qt::white);

  ConvergenceGeometry g;
  // Each call fills its own rectangle white, so a panel's series can only be drawn after its
  // frame.
  g.ses = PaintChartFrame(painter, bottom, sesFrame);
  g.pValues = PaintChartFrame(painter, top, pFrame);
  if (!data.filled)
    return g;

  painter.save();
  painter.setClipRect(g.pValues.plot);
  const struct {
    double final;
    double tessaly::ConvergencePoint::*value;
    QColor color;
  } tails[] = {{data.final.pLower, &tessaly::ConvergencePoint::pLower, LowerPColor()},
               {data.final.pUpper, &tessaly::ConvergencePoint::pUpper, UpperPColor()}};
  // Both bands come before the lines and curves, so that neither tail's band tints the other's
  // curve.
  for (const auto& tail : tails)
    PaintBand(painter, g.pValues, MonteCarloBand(tail.final, data.points), tail.color);
  for (const auto& tail : tails) {
    std::vector<QPointF> values;
    values.reserve(data.points.size());
    for (const tessaly::ConvergencePoint& point : data.points)
      values.emplace_back(point.iteration, point.*tail.value);
    PaintFinalLine(painter, g.pValues, tail.final, tail.color);
    PaintCurve(painter, g.pValues, values, tail.color);
  }
  painter.restore();

  painter.save();
  // Early SES values left out of the axis's range would otherwise be drawn over the upper panel or
  // the labels.
  painter.setClipRect(g.ses.plot);
  std::vector<QPointF> ses;
  ses.reserve(data.points.size());
  // Points without a finite SES are left out, and the curve joins their neighbours directly.
  for (const tessaly::ConvergencePoint& point : data.points)
    if (std::isfinite(point.ses))
      ses.emplace_back(point.iteration, point.ses);
  PaintFinalLine(painter, g.ses, data.ses, SesColor());
  if (!ses.empty())
    PaintCurve(painter, g.ses, ses, SesColor());
  painter.restore();
  return g;
}

ResultPicture ConvergencePicture(const std::string& name, const Convergence& data) {
  // The data is captured by value, so the picture can be painted after the caller's copy is gone.
  return {name, QSize(720, 600), [data](QPainter& painter, const QRectF& target) {
            PaintConvergence(painter, target, data);
          }};
}

} // namespace tessaly::render
