#include "render/ChartFrame.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tessaly::render {

namespace {

// The measures of the layout, in pixels; text heights come from the font.
constexpr double kMargin = 24;         // around the whole chart
constexpr double kTitleInset = 4;      // above and below the title's lines
constexpr double kTitleTextDrop = 2;   // the lines' text a little below their boxes
constexpr double kAxisTitleInset = 7;  // left of the vertical axis's title
constexpr double kTick = 5;            // ticks stand out of the plot area by this
constexpr double kLabelGap = 1;        // between a tick and its label
constexpr double kTitleToLabels = 5.5; // between the vertical axis's title and its labels
constexpr double kLabelsToTitle = 3.5; // between the horizontal axis's labels and its title
constexpr double kMarker = 7;          // side of a legend entry's square
constexpr double kMarkerGap = 5;       // between a legend square and its name
constexpr double kEntryGap = 10;       // between two legend entries
constexpr double kBelowLegend = 18.6;  // between the legend's line and the chart's margin
constexpr double kAboveLegend = 16.1;  // between the horizontal axis's title and the legend
constexpr double kBottomInset = 8.7;   // below that title when there is no legend
constexpr double kRightInset = 6;      // right of the last label's overhang

const QColor kGridColor(0xe2, 0xe2, 0xe2);
const QColor kAxisColor(0xd6, 0xd6, 0xd6);

// As many decimals as ticks `spacing` apart need.
int Decimals(double spacing) {
  if (!(spacing > 0) || !std::isfinite(spacing))
    return 1;
  return std::max(static_cast<int>(-std::floor(std::log10(spacing))), 0) + 1;
}

QStringList Labels(const std::vector<double>& ticks, int decimals) {
  QStringList labels;
  for (double t : ticks)
    labels << QString::number(t, 'f', decimals);
  return labels;
}

// 1, 2 or 5 times a power of ten near x: the next one up (ceiling) or the nearest.
double RoundNumber(double x, bool ceiling) {
  const double power = std::pow(10.0, std::floor(std::log10(x)));
  const double q = x / power;
  double f = 10;
  if (ceiling)
    f = q <= 1 ? 1 : q <= 2 ? 2 : q <= 5 ? 5 : 10;
  else
    f = q < 1.5 ? 1 : q < 3 ? 2 : q < 7 ? 5 : 10;
  return f * power;
}

// A usable span: finite, low below high.
void Usable(double& low, double& high) {
  if (!std::isfinite(low) || !std::isfinite(high)) {
    low = 0;
    high = 1;
  }
  if (!(high > low)) {
    low -= 1;
    high += 1;
  }
}

QFont Bold(QFont font) {
  font.setBold(true);
  return font;
}

struct Layout;
void PaintAxes(QPainter& painter, const Layout& l, const ChartFrame& frame);

struct Layout {
  ChartGeometry geometry;
  QRectF titleBlock;  // the title's lines, top to bottom
  QRectF xLabelBand;  // the horizontal axis's labels
  QRectF xTitleBox;   // its title
  QRectF yTitleBox;   // the vertical axis's title, before turning
  double yLabelRight; // right end of the vertical axis's labels
  QRectF legendBox;   // the legend's line
};

double LineHeight(const QFont& font) { return QFontMetricsF(font).lineSpacing(); }

double TitleWidth(const ChartFrame& frame, const QFont& font) {
  const QFontMetricsF plain(font), bold(Bold(font));
  double width = 0;
  for (int i = 0; i < frame.title.size(); ++i)
    width = std::max(
        width, (i == 0 && frame.boldFirstLine ? bold : plain).horizontalAdvance(frame.title[i]));
  return width;
}

double LegendWidth(const ChartFrame& frame, const QFont& font) {
  const QFontMetricsF metrics(font);
  double width = 0;
  for (const LegendEntry& entry : frame.legend)
    width +=
        (width > 0 ? kEntryGap : 0) + kMarker + kMarkerGap + metrics.horizontalAdvance(entry.name);
  return width;
}

Layout Lay(const ChartFrame& frame, const QRectF& target, const QFont& font) {
  Layout l;
  const QFontMetricsF metrics(font);
  const double line = LineHeight(font);
  const QRectF content = target.adjusted(kMargin, kMargin, -kMargin, -kMargin);

  double top = content.top() + kTitleInset;
  if (!frame.title.isEmpty()) {
    const double width = TitleWidth(frame, font);
    l.titleBlock = QRectF(target.center().x() - width / 2, content.top() + kTitleInset, width,
                          static_cast<double>(frame.title.size()) * line);
    top = l.titleBlock.bottom() + kTitleInset;
  }
  const double plotTop = top + 2 * kTitleInset;

  double bottom = content.bottom();
  if (!frame.legend.empty()) {
    const double width = LegendWidth(frame, font);
    // The legend stands a little left of the centre, as the charts always placed it.
    l.legendBox = QRectF(target.center().x() - width / 2 - kEntryGap, bottom - kBelowLegend - line,
                         width, line);
    bottom = l.legendBox.top() - kAboveLegend;
  } else {
    bottom -= kBottomInset;
  }
  if (!frame.x.title.isEmpty()) {
    l.xTitleBox = QRectF(0, bottom - line, 0, line);
    bottom = l.xTitleBox.top() - kLabelsToTitle;
  }
  const double plotBottom = bottom - line - kTick - kLabelGap;

  double left = content.left() + kAxisTitleInset;
  if (!frame.y.title.isEmpty()) {
    l.yTitleBox = QRectF(left, 0, line, 0);
    left = l.yTitleBox.right() + kTitleToLabels;
  }
  double labelWidth = 0;
  for (const QString& label : frame.y.labels)
    labelWidth = std::max(labelWidth, metrics.horizontalAdvance(label));
  const double plotLeft = left + labelWidth + kLabelGap + kTick;
  // The last label of the horizontal axis is centred on the plot's right edge.
  const double lastLabel =
      frame.x.labels.isEmpty() ? 0 : metrics.horizontalAdvance(frame.x.labels.back());
  const double plotRight = content.right() - lastLabel / 2 - kRightInset;

  ChartGeometry& g = l.geometry;
  g.target = target;
  g.plot = QRectF(QPointF(plotLeft, plotTop),
                  QPointF(std::max(plotLeft + 1, plotRight), std::max(plotTop + 1, plotBottom)));
  g.xLow = frame.x.low;
  g.xHigh = frame.x.high;
  g.yLow = frame.y.low;
  g.yHigh = frame.y.high;
  Usable(g.xLow, g.xHigh);
  Usable(g.yLow, g.yHigh);

  l.xLabelBand = QRectF(g.plot.left(), g.plot.bottom() + kTick + kLabelGap, g.plot.width(), line);
  if (!frame.x.title.isEmpty())
    l.xTitleBox = QRectF(g.plot.left(), l.xTitleBox.top(), g.plot.width(), line);
  if (!frame.y.title.isEmpty())
    l.yTitleBox = QRectF(l.yTitleBox.left(), g.plot.top(), line, g.plot.height());
  l.yLabelRight = g.plot.left() - kTick - kLabelGap;
  return l;
}

} // namespace

namespace {

// An axis over a usable span, without ticks yet.
ChartAxis Span(double low, double high, const QString& title) {
  Usable(low, high);
  ChartAxis axis;
  axis.low = low;
  axis.high = high;
  axis.title = title;
  return axis;
}

} // namespace

ChartAxis EvenAxis(double low, double high, int count, const QString& title) {
  ChartAxis axis = Span(low, high, title);
  count = std::max(count, 2);
  const double spacing = (axis.high - axis.low) / (count - 1);
  for (int i = 0; i < count; ++i)
    axis.ticks.push_back(i == count - 1 ? axis.high : axis.low + i * spacing);
  axis.labels = Labels(axis.ticks, Decimals(spacing));
  return axis;
}

ChartAxis RoundAxis(double low, double high, const QString& title) {
  Usable(low, high);
  const double span = RoundNumber(high - low, true);
  const double step = RoundNumber(span / 4, false);
  const double first = std::floor(low / step), last = std::ceil(high / step);
  const int count = static_cast<int>(last - first) + 1;
  return EvenAxis(first * step, last * step, count, title);
}

ChartAxis StepAxis(double low, double high, double step, const QString& title) {
  ChartAxis axis = Span(low, high, title);
  if (!(step > 0) || !std::isfinite(step))
    step = axis.high - axis.low;
  for (int i = 0; axis.low + i * step <= axis.high + step * 1e-9; ++i)
    axis.ticks.push_back(axis.low + i * step);
  axis.labels = Labels(axis.ticks, 0);
  return axis;
}

QColor ChartTextColor() { return QColor(0x40, 0x40, 0x44); }

ChartGeometry LayoutChart(const ChartFrame& frame, const QRectF& target, const QFont& font) {
  return Lay(frame, target, font).geometry;
}

ChartGeometry PaintChartFrame(QPainter& painter, const QRectF& target, const ChartFrame& frame) {
  const QFont font = painter.font();
  const Layout l = Lay(frame, target, font);
  const ChartGeometry& g = l.geometry;
  const double line = LineHeight(font);
  painter.save();
  painter.fillRect(target, Qt::white);

  // The grid, one line at each tick of either axis.
  painter.setPen(QPen(kGridColor, 1));
  for (double t : frame.x.ticks)
    painter.drawLine(QPointF(g.X(t), g.plot.top()), QPointF(g.X(t), g.plot.bottom()));
  for (double t : frame.y.ticks)
    painter.drawLine(QPointF(g.plot.left(), g.Y(t)), QPointF(g.plot.right(), g.Y(t)));

  painter.setPen(ChartTextColor());
  for (int i = 0; i < frame.title.size(); ++i) {
    painter.setFont(i == 0 && frame.boldFirstLine ? Bold(font) : font);
    painter.drawText(QRectF(l.titleBlock.left(), l.titleBlock.top() + kTitleTextDrop + i * line,
                            l.titleBlock.width() + 2, line),
                     Qt::AlignLeft | Qt::AlignVCenter, frame.title[i]);
  }
  painter.setFont(font);

  if (!frame.legend.empty()) {
    const QFontMetricsF metrics(font);
    double x = l.legendBox.left();
    for (const LegendEntry& entry : frame.legend) {
      const QRectF marker(x, l.legendBox.center().y() + 1.1 - kMarker / 2, kMarker, kMarker);
      painter.setPen(QPen(Qt::black, 1));
      painter.setBrush(entry.color);
      painter.drawRect(marker);
      x = marker.right() + kMarkerGap;
      const double width = metrics.horizontalAdvance(entry.name);
      painter.setPen(ChartTextColor());
      painter.drawText(QRectF(x, l.legendBox.top(), width + 2, line),
                       Qt::AlignLeft | Qt::AlignVCenter, entry.name);
      x += width + kEntryGap;
    }
  }
  painter.restore();
  PaintAxes(painter, l, frame);
  return g;
}

namespace {

// The axis lines with their ticks, labels and titles.
void PaintAxes(QPainter& painter, const Layout& l, const ChartFrame& frame) {
  const QFont font = painter.font();
  const ChartGeometry& g = l.geometry;
  const double line = LineHeight(font);
  painter.save();
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(kAxisColor, 1));
  painter.drawLine(g.plot.bottomLeft(), g.plot.topLeft());
  painter.drawLine(g.plot.bottomLeft(), g.plot.bottomRight());
  for (double t : frame.x.ticks)
    painter.drawLine(QPointF(g.X(t), g.plot.bottom()), QPointF(g.X(t), g.plot.bottom() + kTick));
  for (double t : frame.y.ticks)
    painter.drawLine(QPointF(g.plot.left() - kTick, g.Y(t)), QPointF(g.plot.left(), g.Y(t)));

  painter.setPen(ChartTextColor());
  const QFontMetricsF metrics(font);
  for (std::size_t i = 0; i < frame.x.ticks.size() && i < std::size_t(frame.x.labels.size()); ++i) {
    const QString& label = frame.x.labels[qsizetype(i)];
    const double width = metrics.horizontalAdvance(label) + 2;
    painter.drawText(QRectF(g.X(frame.x.ticks[i]) - width / 2, l.xLabelBand.top(), width, line),
                     Qt::AlignCenter, label);
  }
  for (std::size_t i = 0; i < frame.y.ticks.size() && i < std::size_t(frame.y.labels.size()); ++i) {
    const QString& label = frame.y.labels[qsizetype(i)];
    const double width = metrics.horizontalAdvance(label) + 2;
    painter.drawText(QRectF(l.yLabelRight - width, g.Y(frame.y.ticks[i]) - line / 2, width, line),
                     Qt::AlignRight | Qt::AlignVCenter, label);
  }

  painter.setFont(Bold(font));
  if (!frame.x.title.isEmpty())
    painter.drawText(l.xTitleBox, Qt::AlignCenter, frame.x.title);
  if (!frame.y.title.isEmpty()) {
    const QRectF box = l.yTitleBox;
    painter.translate(box.center());
    painter.rotate(-90);
    painter.drawText(QRectF(-box.height() / 2, -box.width() / 2, box.height(), box.width()),
                     Qt::AlignCenter, frame.y.title);
  }
  painter.restore();
}

} // namespace

} // namespace tessaly::render
