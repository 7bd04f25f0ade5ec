// The convergence chart: its title, the Monte Carlo band around each final p, the SES axis
// fitted past the first few iterations, the two panels on the same iterations, and the curves
// where the axes put them.
#include "render/ConvergencePainter.h"
#include "render/RenderTestSupport.h"

#include "core/toolkit/NumberText.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tessaly::render {
namespace {

// A statistic of `n` values cycling through 0 ... 9 against the observed value 8.5: p(>=) is
// 0.1 in the end.
SimulatedStatistic Statistic(int n) {
  std::vector<double> values;
  for (int i = 0; i < n; ++i)
    values.push_back(i % 10);
  SimulatedStatistic statistic;
  SummarizeWithHistogram(values, n, 8.5, statistic);
  return statistic;
}

TEST(ConvergencePainter, TitleBandAndAxes) {
  const SimulatedStatistic statistic = Statistic(400);
  const Convergence c = ConvergenceOf(statistic, "Slope", true);
  ASSERT_TRUE(c.filled);
  EXPECT_EQ(c.iterations, 400);
  const QStringList title = ConvergenceTitle(c);
  ASSERT_EQ(title.size(), 5);
  EXPECT_EQ(title[0], "Slope");
  EXPECT_EQ(title[1], "Running values over 400 iterations");
  EXPECT_EQ(title[3], QString::fromUtf8("p(observed >= expected) = ") +
                          QString::fromStdString(FormatF(statistic.extra.p.pUpper)) +
                          QString::fromUtf8(" \u00b1 ") +
                          QString::fromStdString(FormatF(statistic.extra.p.pUpperError)));
  EXPECT_EQ(title[4], "SES = " + QString::fromStdString(FormatF(statistic.summary.ses)));
  EXPECT_EQ(ConvergenceTitle(c, true), QStringList{"Slope: running values over 400 iterations"});
  EXPECT_TRUE(CompactConvergence(QRectF(0, 0, 500, 300)));
  EXPECT_FALSE(CompactConvergence(QRectF(0, 0, 720, 600)));

  // The band narrows as the iterations grow and ends 1.96 errors on either side of the final
  // value; it never leaves [0, 1].
  const double p = statistic.extra.p.pUpper;
  const auto band = MonteCarloBand(p, c.points);
  ASSERT_EQ(band.size(), c.points.size());
  EXPECT_NEAR(band.back().high - p, 1.96 * statistic.extra.p.pUpperError, 1e-15);
  EXPECT_NEAR(p - band.back().low, 1.96 * statistic.extra.p.pUpperError, 1e-15);
  EXPECT_EQ(band.front().low, 0.0);
  for (std::size_t k = 1; k < band.size(); ++k)
    EXPECT_LE(band[k].high - band[k].low, band[k - 1].high - band[k - 1].low);

  const ChartFrame pFrame = ConvergencePFrame(c);
  EXPECT_GE(pFrame.y.low, 0.0);
  EXPECT_LE(pFrame.y.high, 1.0 + 1e-12);
  EXPECT_EQ(pFrame.x.high, 400);
  const ChartFrame sesFrame = ConvergenceSesFrame(c);
  EXPECT_EQ(sesFrame.legend.size(), 4u);
  EXPECT_EQ(sesFrame.x.title, "Iterations");
  EXPECT_EQ(ConvergenceSesFrame(c, true).x.title, "");
  EXPECT_LE(sesFrame.y.low, statistic.summary.ses);
  EXPECT_GE(sesFrame.y.high, statistic.summary.ses);

  EXPECT_EQ(SesAxisStart(5), 1);
  EXPECT_EQ(SesAxisStart(100), 10);
  EXPECT_EQ(SesAxisStart(50000), 2500);
}

// Wild SES values of the first iterations do not set the axis; the curve is cut at the frame.
TEST(ConvergencePainter, FirstIterationsDoNotStretchTheSesAxis) {
  SimulatedStatistic statistic = Statistic(1000);
  statistic.convergence[1].ses = 1e6;
  const ChartFrame frame = ConvergenceSesFrame(ConvergenceOf(statistic, "r", true));
  EXPECT_LT(frame.y.high, 100);
}

TEST(ConvergencePainter, PanelsShareTheIterationsAndTheCurvesStandWhereTheAxesPutThem) {
  const SimulatedStatistic statistic = Statistic(400);
  const Convergence c = ConvergenceOf(statistic, "Slope", true);
  QImage image(720, 600, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  const ConvergenceGeometry g = PaintConvergence(painter, QRectF(image.rect()), c);
  painter.end();
  EXPECT_DOUBLE_EQ(g.pValues.plot.left(), g.ses.plot.left());
  EXPECT_DOUBLE_EQ(g.pValues.plot.right(), g.ses.plot.right());
  EXPECT_LT(g.pValues.plot.bottom(), g.ses.plot.top());

  // Near the end each curve stands where its axis puts its value: within two pixels of the
  // point a few iterations back, a pixel of the curve's colour.
  const ConvergencePoint& near = c.points[c.points.size() - 4];
  const int x = int(std::lround(g.pValues.X(near.iteration)));
  const auto closest = [&](double y, QColor color) {
    int best = 1000;
    for (int dy = -2; dy <= 2; ++dy) {
      const QColor pixel = image.pixelColor(x, int(std::lround(y)) + dy);
      best = std::min(best, std::abs(pixel.red() - color.red()) +
                                std::abs(pixel.green() - color.green()) +
                                std::abs(pixel.blue() - color.blue()));
    }
    return best;
  };
  EXPECT_LT(closest(g.pValues.Y(near.pUpper), UpperPColor()), 90) << "p(>=)";
  EXPECT_LT(closest(g.pValues.Y(near.pLower), LowerPColor()), 90) << "p(<=)";
  EXPECT_LT(closest(g.ses.Y(near.ses), SesColor()), 90) << "SES";
  // Far from every curve the plot is background or grid.
  EXPECT_GT(closest((g.pValues.Y(near.pUpper) + g.pValues.Y(near.pLower)) / 2, UpperPColor()), 200);
}

// Faulty data can give statistics that are no numbers: the axes stay usable.
TEST(ConvergencePainter, StatisticsThatAreNoNumbers) {
  std::vector<double> values(50, std::nan(""));
  SimulatedStatistic statistic;
  SummarizeWithHistogram(values, 50, 1.0, statistic);
  const Convergence c = ConvergenceOf(statistic, "r", true);
  const ChartFrame frame = ConvergenceSesFrame(c);
  EXPECT_TRUE(std::isfinite(frame.y.low) && std::isfinite(frame.y.high));
  EXPECT_LT(frame.y.low, frame.y.high);
  QImage image(720, 600, QImage::Format_RGB32);
  QPainter painter(&image);
  PaintConvergence(painter, QRectF(image.rect()), c);
}

TEST(ConvergencePainter, BeforeARunAndAfterOneIteration) {
  const Convergence empty = ConvergenceOf(SimulatedStatistic{}, "r", true);
  EXPECT_FALSE(empty.filled);
  EXPECT_EQ(ConvergenceTitle(empty), QStringList{"r"});
  EXPECT_TRUE(ConvergenceSesFrame(empty).legend.empty());

  const Convergence one = ConvergenceOf(Statistic(1), "r", true);
  ASSERT_EQ(one.points.size(), 1u);
  QImage image(400, 360, QImage::Format_RGB32);
  QPainter painter(&image);
  const ConvergenceGeometry g = PaintConvergence(painter, QRectF(image.rect()), one);
  painter.end();
  EXPECT_EQ(ConvergencePFrame(one).x.high, 1);
  EXPECT_TRUE(g.pValues.plot.isValid());
}

} // namespace
} // namespace tessaly::render
