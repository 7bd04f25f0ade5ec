// The charts painted with QPainter: the null distribution's bars and observed line, the
// scatter charts' points and line, the axes' ticks and labels, and the density drawing of a
// scatter of more points than pixels.
#include "render/NullDistributionPainter.h"
#include "render/RenderTestSupport.h"
#include "render/ScatterPainter.h"

#include "core/toolkit/NumberText.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace tessaly::render {
namespace {

using testing::Distribution;
using testing::ExpectColor;

// A new QImage holds undefined pixels, so it is filled first; white is also the colour the tests
// expect where nothing is painted.
QImage Image(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

// The low green and blue limits keep white out, whose red is 255 as well.
bool Reddish(QColor c) { return c.red() > 180 && c.green() < 80 && c.blue() < 80; }

TEST(ChartAxes, TicksAndLabelsOfEachKindOfAxis) {
  const struct {
    const char* what;
    ChartAxis axis;
    double low, high;
    QStringList labels;
  } cases[] = {
      {"even, 0 to 1", EvenAxis(0, 1, 5, ""), 0, 1, {"0.00", "0.25", "0.50", "0.75", "1.00"}},
      {"even, span of hundreds",
       EvenAxis(100, 300, 5, ""),
       100,
       300,
       {"100.0", "150.0", "200.0", "250.0", "300.0"}},
      {"round, areas",
       RoundAxis(0, 4588, ""),
       0,
       5000,
       {"0.0", "1000.0", "2000.0", "3000.0", "4000.0", "5000.0"}},
      {"round, counts", RoundAxis(24, 127.3, ""), 0, 150, {"0.0", "50.0", "100.0", "150.0"}},
      // One decimal more than the spacing needs, as the charts always labelled.
      {"round, small negative",
       RoundAxis(-0.013, 0.004, ""),
       -0.015,
       0.005,
       {"-0.0150", "-0.0100", "-0.0050", "0.0000", "0.0050"}},
      {"one value", RoundAxis(3, 3, ""), 2, 4, {"2.00", "2.50", "3.00", "3.50", "4.00"}},
      {"step", StepAxis(0, 8, 2, ""), 0, 8, {"0", "2", "4", "6", "8"}},
  };
  // EvenAxis keeps its ends and divides by the tick count less one: 0 to 1 with 5 ticks gives
  // steps of 0.25. RoundAxis moves its ends outward to multiples of the spacing: 24 to 127.3 at 50
  // becomes 0 to 150. A single value has no span, so 3 is widened to 2 to 4.
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(c.axis.low, c.low) << c.what;
    EXPECT_DOUBLE_EQ(c.axis.high, c.high) << c.what;
    EXPECT_EQ(c.axis.labels, c.labels) << c.what;
    // The count must be right before front() and back() are called, which are undefined on an
    // empty vector.
    ASSERT_EQ(c.axis.ticks.size(), std::size_t(c.labels.size())) << c.what;
    EXPECT_DOUBLE_EQ(c.axis.ticks.front(), c.low) << c.what;
    EXPECT_DOUBLE_EQ(c.axis.ticks.back(), c.high) << c.what;
  }
}

TEST(NullDistributionPainter, BarsAreTheHistogramCountsAndTheLineTheObservedValue) {
  std::vector<double> values;
  // 37 and 60 share no factor, so k * 37 % 60 takes each value from 0 to 59 once, in mixed order.
  // Every seventh value is raised by 3, which makes the bars uneven.
  for (int k = 0; k < 60; ++k)
    values.push_back((k * 37 % 60) / 6.0 + (k % 7 == 0 ? 3 : 0));
  const NullDistribution d = Distribution(values, 8.25);
  const std::vector<HistogramBar> bars = NullDistributionBars(d);
  ASSERT_EQ(bars.size(), 12u);
  const auto& bounds = d.histogram.Bounds();
  // There is one bound more than there are bars, so 12 bars use 13 bounds and neighbours share an
  // edge. Exact equality holds because the bars take over the histogram's numbers without new
  // arithmetic.
  for (std::size_t k = 0; k < 12; ++k) {
    EXPECT_EQ(bars[k].left, bounds[k]) << k;
    EXPECT_EQ(bars[k].right, bounds[k + 1]) << k;
    EXPECT_EQ(bars[k].count, d.histogram.Counts()[k]) << k;
  }
  const QStringList title = NullDistributionTitle(d);
  ASSERT_EQ(title.size(), 4);
  EXPECT_EQ(title[0], "Slope");
  EXPECT_EQ(title[1],
            "p(observed <= expected) = " + QString::fromStdString(FormatF(d.summary.tails.pLower)));
  EXPECT_EQ(title[2],
            "p(observed >= expected) = " + QString::fromStdString(FormatF(d.summary.tails.pUpper)));
  EXPECT_EQ(title[3], "SES = " + QString::fromStdString(FormatF(d.summary.ses)));
  EXPECT_EQ(NullDistributionFrame(d).legend.size(), 2u);

  // The observed line is painted where the axis puts the observed value, and a bar where
  // the axis puts its bin.
  QImage image = Image(720, 480);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const ChartGeometry g = PaintNullDistribution(painter, QRectF(image.rect()), d);
  // Painting must be finished before the image's pixels are read.
  painter.end();
  const QPoint line(static_cast<int>(std::lround(g.X(8.25))), int(g.plot.center().y()));
  ASSERT_TRUE(g.plot.contains(line));
  // Smoothing may blend a thin line with what lies beside it, hence the tolerance of 40.
  ExpectColor(image.pixelColor(line), ObservedLineColor(), "observed line", 40);
  // Six pixels to the side there must be no red, so the mark is a narrow line and not a filled
  // area.
  EXPECT_FALSE(Reddish(image.pixelColor(line + QPoint(6, 0))));
  // The tallest bar leaves the most room around the probe, which is taken at the middle of its
  // width and half its height, away from its edges.
  std::size_t tallest = 0;
  for (std::size_t k = 0; k < bars.size(); ++k)
    if (bars[k].count > bars[tallest].count)
      tallest = k;
  const QPointF inBar((g.X(bars[tallest].left) + g.X(bars[tallest].right)) / 2,
                      g.Y(bars[tallest].count / 2.0));
  ExpectColor(image.pixelColor(inBar.toPoint()), SimulatedBarColor(), "bar");
}

TEST(NullDistributionPainter, EqualSimulatedValuesGiveOneBarAndAnOutlyingObservedStaysOnTheAxis) {
  // Equal values have a range of zero width, so the single bin must be widened to both sides of
  // 2.0 to be drawn at all. The observed 40.0 lies far outside it and has to stretch the axis.
  const NullDistribution d = Distribution(std::vector<double>(25, 2.0), 40.0);
  const std::vector<HistogramBar> bars = NullDistributionBars(d);
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_EQ(bars[0].count, 25);
  EXPECT_LT(bars[0].left, 2.0);
  EXPECT_GT(bars[0].right, 2.0);
  EXPECT_GT(NullDistributionFrame(d).x.high, 40.0);
  // Before a run: the statistic's name only, no bars, no legend.
  NullDistribution empty;
  // A distribution without values must still give a usable frame, since a chart can be shown
  // before anything was simulated.
  empty.statistic = "r";
  EXPECT_EQ(NullDistributionTitle(empty), QStringList{"r"});
  EXPECT_TRUE(NullDistributionBars(empty).empty());
  EXPECT_TRUE(NullDistributionFrame(empty).legend.empty());
}

TEST(ScatterPainter, PointsAreBlueCirclesAndTheLineRunsThroughItsSquares) {
  // The line's points are given out of order, x = 4, 0, 2.5. LineInOrder sorts them by x, so that
  // the drawn line does not double back.
  const RegressionChart data{{{1, 2}, {2, 4}, {3, 5}, {4, 8}}, {{4, 7.3}, {0, -0.3}, {2.5, 3.5}}};
  // The source only points to data, so data has to outlive the painting.
  const ScatterChartSource source{"Observed", "area", "species", &data};
  EXPECT_EQ(LineInOrder(data), (std::vector<ChartPoint>{{0, -0.3}, {2.5, 3.5}, {4, 7.3}}));
  const ChartFrame frame = ScatterChartFrame(source);
  EXPECT_EQ(frame.title, QStringList{"Observed"});
  // The axes must cover points and line together: the lowest x and y, 0 and -0.3, come from the
  // line, the highest y, 8, from a point.
  EXPECT_LE(frame.x.low, 0);
  EXPECT_GE(frame.x.high, 4);
  EXPECT_LE(frame.y.low, -0.3);
  EXPECT_GE(frame.y.high, 8);

  QImage image = Image(720, 480);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const ChartGeometry g = PaintScatterChart(painter, QRectF(image.rect()), source);
  painter.end();
  // (4, 8) lies in the plot's corner, where its circle is cut by the plot area.
  for (std::size_t k = 0; k < 3; ++k) {
    const ChartPoint& p = data.points[k];
    ExpectColor(image.pixelColor(QPointF(g.X(p.x), g.Y(p.y)).toPoint()), Qt::blue, "point", 40);
  }
  // No data point lies at (2.5, 3.5), so the red found here belongs to the line's own square.
  ExpectColor(image.pixelColor(QPointF(g.X(2.5), g.Y(3.5)).toPoint()), Qt::red, "line square");
  ExpectColor(image.pixelColor(QPointF(g.X(1.5), g.Y(7)).toPoint()), Qt::white, "empty");
}

TEST(ScatterPainter, MorePointsThanPixelsAreDrawnByDensity) {
  // 400 x 300 pixels, 150000 points: 140000 on one spot, the others on a diagonal.
  RegressionChart data;
  // The x values differ by at most 0.006, while a pixel spans at least 10 / 400 = 0.025, so this
  // whole group falls on about one pixel.
  for (int k = 0; k < 140000; ++k)
    data.points.push_back({3.0 + (k % 7) * 1e-3, 7.0});
  // These are spread evenly from 0 to 9.999, some 25 or more to a pixel column: few beside the
  // 140000, but not single points.
  for (int k = 0; k < 10000; ++k)
    data.points.push_back({k / 1000.0, k / 1000.0});
  // The line stays between y = 9 and 9.5, clear of the pixels read below at y = 7, 5 and 1.
  data.line = {{0, 9}, {10, 9.5}};
  const ScatterChartSource source{"Simulated", "x", "y", &data};
  // 150000 points stand against 120000 pixels; 1000 points stay far below and are drawn one by
  // one.
  ASSERT_TRUE(DrawnByDensity(data.points.size(), 400.0 * 300.0));
  EXPECT_FALSE(DrawnByDensity(1000, 400.0 * 300.0));

  QImage image = Image(400, 300);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const ChartGeometry g = PaintScatterChart(painter, QRectF(image.rect()), source);
  painter.end();
  // Blue everywhere a point lies, darker where more lie together, white where none does.
  const QColor spot = image.pixelColor(QPointF(g.X(3.003), g.Y(7)).toPoint());
  const QColor diagonal = image.pixelColor(QPointF(g.X(5), g.Y(5)).toPoint());
  const QColor none = image.pixelColor(QPointF(g.X(7), g.Y(1)).toPoint());
  // Density changes red and leaves blue at its full 255, so more points give a stronger blue and
  // never black.
  EXPECT_EQ(spot.blue(), 255);
  EXPECT_EQ(diagonal.blue(), 255);
  EXPECT_LT(spot.red(), diagonal.red());
  // An upper limit for the thinner part: it must still stand out from white, however much denser
  // the spot is.
  EXPECT_LT(diagonal.red(), 230);
  ExpectColor(none, Qt::white, "no point");
  // The title tells how to read it.
  QImage probe = Image(400, 300);
  // The same frame is laid out without painting, at the same size and font, so a lower plot top in
  // the painted chart can only come from its longer title.
  QPainter titled(&probe);
  const ChartGeometry plain =
      LayoutChart(ScatterChartFrame(source), QRectF(probe.rect()), titled.font());
  EXPECT_GT(g.plot.top(), plain.plot.top()); // a second title line
}

} // namespace
} // namespace tessaly::render
