#pragma once
// The frame every chart of the results shares, painted with QPainter: a centred title, the
// plot area with its grid, two value axes with ticks, labels and titles, and a legend under
// it. The null-distribution and the scatter charts paint their series into the frame's plot
// area; the windows, the exported files and the command line's pictures all paint through
// PaintChartFrame, so each chart looks the same wherever it is shown.
#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

class QPainter;

namespace tessaly::render {

// One value axis: the span it shows, where its ticks stand with their labels, its title.
struct ChartAxis {
  double low = 0;
  double high = 1;
  std::vector<double> ticks;
  QStringList labels; // one per tick
  QString title;
};

// `count` ticks spread evenly over [low, high], each labelled with as many decimals as the
// spacing of the ticks needs (one more than the spacing's first significant digit asks).
ChartAxis EvenAxis(double low, double high, int count, const QString& title);
// [low, high] widened to multiples of a round step (1, 2 or 5 times a power of ten) that
// gives about five ticks, a tick at every step; labelled as EvenAxis labels.
ChartAxis RoundAxis(double low, double high, const QString& title);
// Ticks at every multiple of `step` from `low` (a multiple itself) up to `high`, labelled as
// whole numbers.
ChartAxis StepAxis(double low, double high, double step, const QString& title);

struct LegendEntry {
  QString name;
  QColor color;
};

struct ChartFrame {
  QStringList title;          // lines, centred as a block; empty: no title
  bool boldFirstLine = false; // the first line names the statistic
  ChartAxis x, y;
  std::vector<LegendEntry> legend; // empty: no legend
};

// Where the parts of a chart painted into a rectangle lie, and where a value falls.
struct ChartGeometry {
  QRectF target;
  QRectF plot;
  double xLow = 0, xHigh = 1, yLow = 0, yHigh = 1;

  double X(double x) const { return plot.left() + (x - xLow) / (xHigh - xLow) * plot.width(); }
  double Y(double y) const { return plot.bottom() - (y - yLow) / (yHigh - yLow) * plot.height(); }
};

// The layout for text in `font` (the painter's): room for the title, the axes' labels and
// titles and the legend around the plot area.
ChartGeometry LayoutChart(const ChartFrame& frame, const QRectF& target, const QFont& font);

// The chart's colours: its texts, axis lines and grid.
QColor ChartTextColor();

// Paints the white background, the grid, the axes with their ticks, labels and titles, the
// title and the legend of `frame` and returns the geometry; the caller then paints its series
// into the plot area, clipped to it.
ChartGeometry PaintChartFrame(QPainter& painter, const QRectF& target, const ChartFrame& frame);

} // namespace tessaly::render
