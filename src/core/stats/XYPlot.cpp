/*
 * Computes a regression of Y on X and turns it into text lines and drawable shapes. ComputeXYPlot
 * must succeed first: it fills the XYPlotData with sorted points, moments, the fitted line, an
 * optional band and the axis ranges that the other functions rely on. A layout, for a window or a
 * printed page, fixes the pixel positions; MapPoint converts data values into that layout, and
 * XYPlotShapes uses it to place the axes, points and lines. Nothing is drawn here, so one shape
 * list can serve different outputs.
 */
#include "core/stats/XYPlot.h"

#include "core/stats/Distributions.h"
#include "core/stats/StatsFormat.h"
#include "core/toolkit/NumberText.h"
#include "core/toolkit/ReportBlocks.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tessaly {

bool ComputeXYPlot(const StatsPackage& package, const XYPlotSettings& settings, XYPlotData& d,
                   Messages& messages) {
  // Clears results of an earlier run; the running minima and maxima below start from the struct's
  // own defaults.
  d = XYPlotData{};
  const int xColumn = FindVariableColumn(package, settings.xName);
  const int yColumn = FindVariableColumn(package, settings.yName);
  double sumX = 0, sumY = 0, sumX2 = 0, sumY2 = 0, sumXY = 0;
  std::vector<double> xs, ys;
  try {
    for (int row = 1; row <= package.GridCaseCount; ++row) {
      // A row counts only when both cells are valid, so n is the number of complete pairs and both
      // variables are summed over the same rows.
      if (!CellIsValid(package, row, xColumn) || !CellIsValid(package, row, yColumn))
        continue;
      const double x = CellValue(package, row, xColumn);
      const double y = CellValue(package, row, yColumn);
      xs.push_back(x);
      ys.push_back(y);
      sumX += x;
      sumY += y;
      sumX2 += x * x;
      sumY2 += y * y;
      sumXY += x * y;
      d.xMin = std::min(d.xMin, x);
      d.xMax = std::max(d.xMax, x);
      d.yMin = std::min(d.yMin, y);
      d.yMax = std::max(d.yMax, y);
    }
  } catch (const InvalidNumberError& error) {
    messages.Show(error.what());
    return false;
  }
  d.n = int(xs.size());
  // Two pairs would make n - 2 zero in the standard error. A variable with a single value would
  // give a zero standard deviation here and a zero range in MapPoint.
  if (d.n < 3 || d.xMax == d.xMin || d.yMax == d.yMin) {
    messages.Show(kTooFewPairsText);
    return false;
  }
  double confidence = 0;
  // The confidence text is parsed only for a band, so without one its content does not matter.
  if (settings.band && !TextToReal(settings.confidence, confidence)) {
    messages.Show("'" + settings.confidence + "' is not a valid floating point value");
    return false;
  }
  // Ascending x; a stable order keeps equal x in the order of their rows.
  std::vector<std::size_t> order(xs.size());
  // Row indices are sorted instead of values, so that each y stays with its x. The band depends on
  // this order, since its points are later joined one after another.
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return xs[a] < xs[b]; });
  for (std::size_t i : order) {
    d.x.push_back(xs[i]);
    d.y.push_back(ys[i]);
  }
  const double n = d.n;
  // The sum of squared deviations from the raw sums. For the pairs (1,2), (2,4), (3,5): ssX = 14 -
  // 36 / 3 = 2, the covariance is (25 - 22) / 2 = 1.5, r is 0.982, the slope 1.5 and the intercept
  // 3.667 - 3 = 0.667.
  d.ssX = sumX2 - sumX * sumX / n;
  d.varianceX = d.ssX / (n - 1.0);
  d.sdX = std::sqrt(d.varianceX);
  const double ssY = sumY2 - sumY * sumY / n;
  d.varianceY = ssY / (n - 1.0);
  d.sdY = std::sqrt(d.varianceY);
  d.meanX = sumX / n;
  d.meanY = sumY / n;
  d.covariance = (sumXY - sumX * sumY / n) / (n - 1.0);
  d.r = d.covariance / (d.sdX * d.sdY);
  d.slope = d.r * d.sdY / d.sdX;
  d.intercept = d.meanY - d.slope * d.meanX;
  // Rounding can put |r| a hair above 1 on a perfect line; the error is then 0, not NaN.
  const double unexplained = std::max(1.0 - d.r * d.r, 0.0);
  // The last factor changes the divisor from n - 1 to n - 2, as the line uses up two estimates.
  // For the three pairs above the result is 0.408.
  d.stdErrorEstimate = d.sdY * std::sqrt(unexplained) * std::sqrt((n - 1.0) / (n - 2.0));
  if (settings.band) {
    d.band = true;
    // The confidence is entered as a percentage: 95 is passed on as 0.95.
    const double t = StudentQuantile(confidence / 100.0, n - 2.0);
    for (std::size_t i = 0; i < d.x.size(); ++i) {
      const double predicted = d.slope * d.x[i] + d.intercept;
      const double dx = d.x[i] - d.meanX;
      // The leading 1 under the root makes this a band for single new observations, not for the
      // mean line. It is narrowest at the mean of x: with n = 3 and ssX = 2 the root is 1.155
      // there and 1.354 one unit away.
      const double half = t * d.stdErrorEstimate * std::sqrt(1.0 + 1.0 / n + dx * dx / d.ssX);
      d.lower.push_back(predicted - half);
      d.upper.push_back(predicted + half);
      // The Y range grows to hold the band, so from here on yMin and yMax are axis limits and may
      // lie beyond the observed values.
      d.yMin = std::min(d.yMin, predicted - half);
      d.yMax = std::max(d.yMax, predicted + half);
    }
  }
  return true;
}

std::vector<std::string> DescribeXYPlot(const XYPlotData& d, const XYPlotSettings& settings,
                                        const std::string& fileName) {
  return {
      "X versus Y Plot",
      "",
      StatsPrintf("X = %s, Y = %s from file: %s",
                  {settings.xName, settings.yName, VisibleText(fileName)}),
      "",
      "Variable     Mean   Variance  Std.Dev.",
      StatsPrintf("%-10s%8.2f  %8.2f  %8.2f", {settings.xName, d.meanX, d.varianceX, d.sdX}),
      StatsPrintf("%-10s%8.2f  %8.2f  %8.2f", {settings.yName, d.meanY, d.varianceY, d.sdY}),
      StatsPrintf("Correlation = %6.4f, Slope = %8.2f, Intercept = %8.2f",
                  {d.r, d.slope, d.intercept}),
      StatsPrintf("Standard Error of Estimate = %8.2f", {d.stdErrorEstimate}),
      StatsPrintf("Number of good cases = %d", {d.n}),
  };
}

std::string XYPlotCaption(const std::string& fileName) {
  return "X versus Y PLOT Using File: " + fileName;
}

// The margins leave room for the Y labels on the left, the name of the Y mean on the right and
// three rows of text below the axis. A window of 800 x 600 gets a plot area from (100, 20) to
// (720, 520), with the text rows at 530, 540 and 555.
PlotLayout WindowLayout(int width, int height) {
  PlotLayout l;
  l.width = width;
  l.height = height;
  l.left = 100;
  l.right = width - 80;
  l.top = 20;
  l.bottom = height - 80;
  l.tickLength = 10;
  l.tickLabelY = height - 70;
  l.xNameY = height - 60;
  l.rLineY = height - 45;
  l.yLabelX = 10;
  l.circle = 5;
  return l;
}

// The same arrangement with wider margins and larger dots for a page. There is no frame, and the
// title is drawn only when it is not empty.
PlotLayout PrinterLayout(int pageWidth, int pageHeight, const std::string& title) {
  PlotLayout l;
  l.width = pageWidth;
  l.height = pageHeight;
  l.left = 300;
  l.right = pageWidth - 300;
  l.top = 120;
  l.bottom = pageHeight - 200;
  l.tickLength = 10;
  l.tickLabelY = pageHeight - 190;
  l.xNameY = pageHeight - 160;
  l.rLineY = pageHeight - 120;
  l.yLabelX = 10;
  l.circle = 15;
  l.frame = false;
  l.title = title;
  l.titleY = 5;
  return l;
}

// Y is measured down from yMax because pixel rows grow downwards. Both ranges must be nonzero,
// which ComputeXYPlot ensures when it returns true. In an 800 x 600 window with both axes from 0
// to 10, the point (2.5, 7.5) maps to 0.25 * 620 + 100 = 255 and 0.25 * 500 + 20 = 145.
PlotPoint MapPoint(const XYPlotData& d, const PlotLayout& l, double x, double y) {
  const double px = (x - d.xMin) / (d.xMax - d.xMin) * (l.right - l.left);
  const double py = (d.yMax - y) / (d.yMax - d.yMin) * (l.bottom - l.top);
  return {int(std::lround(px)) + l.left, int(std::lround(py)) + l.top};
}

namespace {

PlotShape Line(PlotColor color, PlotPoint a, PlotPoint b) {
  PlotShape s;
  s.kind = PlotShape::Kind::Line;
  s.color = color;
  s.points = {a, b};
  return s;
}

PlotShape Text(PlotColor color, PlotPoint at, std::string text, TextAlign align,
               TextVAlign valign) {
  PlotShape s;
  s.kind = PlotShape::Kind::Text;
  s.color = color;
  s.points = {at};
  s.text = std::move(text);
  s.align = align;
  s.valign = valign;
  return s;
}

} // namespace

std::vector<PlotShape> XYPlotShapes(const XYPlotData& d, const XYPlotSettings& settings,
                                    const PlotLayout& l) {
  std::vector<PlotShape> shapes;
  if (l.frame) {
    PlotShape frame;
    frame.kind = PlotShape::Kind::Rectangle;
    frame.points = {{0, 0}, {l.width, l.height}};
    shapes.push_back(frame);
  }
  if (!l.title.empty())
    shapes.push_back(Text(PlotColor::Black, {l.width / 2, l.titleY}, l.title, TextAlign::Center,
                          TextVAlign::Top));
  if (settings.means) {
    // Only one coordinate of the mapped mean point is needed for each line: its y for the
    // horizontal one, its x for the vertical one.
    const int y = MapPoint(d, l, d.meanX, d.meanY).y;
    shapes.push_back(Line(PlotColor::Green, {l.left, y}, {l.right, y}));
    shapes.push_back(Text(PlotColor::Green, {l.right, y}, "MEAN " + settings.yName, TextAlign::Left,
                          TextVAlign::Middle));
    const int x = MapPoint(d, l, d.meanX, d.meanY).x;
    shapes.push_back(Line(PlotColor::Green, {x, l.top}, {x, l.bottom}));
    shapes.push_back(Text(PlotColor::Green, {x, l.top}, "MEAN " + settings.xName, TextAlign::Center,
                          TextVAlign::Bottom));
  }
  // Two end points at the extreme x values are enough for a straight line.
  if (settings.line)
    shapes.push_back(Line(PlotColor::Black, MapPoint(d, l, d.xMin, d.slope * d.xMin + d.intercept),
                          MapPoint(d, l, d.xMax, d.slope * d.xMax + d.intercept)));
  // The X axis with its ticks and labels, the X name and the fit line.
  shapes.push_back(Line(PlotColor::Black, {l.left, l.bottom}, {l.right, l.bottom}));
  // Eleven ticks cut the range into ten equal parts, ends included: 0 to 5 gives 0, 0.5 and so on
  // up to 5. The values are not rounded to convenient steps.
  for (int i = 0; i <= 10; ++i) {
    const double value = d.xMin + i * (d.xMax - d.xMin) / 10.0;
    const int x = MapPoint(d, l, value, d.yMin).x;
    shapes.push_back(Line(PlotColor::Black, {x, l.bottom}, {x, l.bottom + l.tickLength}));
    shapes.push_back(Text(PlotColor::Black, {x, l.tickLabelY}, StatsPrintf("%6.2f", {value}),
                          TextAlign::Center, TextVAlign::Top));
  }
  const int middle = (l.left + l.right) / 2;
  shapes.push_back(Text(PlotColor::Black, {middle, l.xNameY}, settings.xName, TextAlign::Center,
                        TextVAlign::Top));
  shapes.push_back(Text(
      PlotColor::Black, {middle, l.rLineY},
      StatsPrintf("R(X,Y) = %5.3f, Slope = %6.2f, Intercept = %6.2f", {d.r, d.slope, d.intercept}),
      TextAlign::Center, TextVAlign::Top));
  // The Y axis with its name, ticks and labels.
  shapes.push_back(Line(PlotColor::Black, {l.left, l.top}, {l.left, l.bottom}));
  shapes.push_back(Text(PlotColor::Black, {l.left, l.top}, settings.yName, TextAlign::Center,
                        TextVAlign::Bottom));
  // Runs from the top down, so the first label is yMax, which includes any widening by the band.
  for (int i = 0; i <= 10; ++i) {
    const double value = d.yMax - i * (d.yMax - d.yMin) / 10.0;
    const int y = MapPoint(d, l, d.xMin, value).y;
    shapes.push_back(Line(PlotColor::Black, {l.left - l.tickLength, y}, {l.left, y}));
    shapes.push_back(Text(PlotColor::Black, {l.yLabelX, y}, StatsPrintf("%8.2f", {value}),
                          TextAlign::Left, TextVAlign::Middle));
  }
  for (std::size_t i = 0; i < d.x.size(); ++i) {
    PlotShape dot;
    dot.kind = PlotShape::Kind::Circle;
    dot.color = PlotColor::Navy;
    dot.points = {MapPoint(d, l, d.x[i], d.y[i])};
    dot.size = l.circle;
    shapes.push_back(dot);
  }
  // Tests the flag set by the computation and not the setting, so limits are drawn only when they
  // were computed. lower and upper have one entry per sorted x, which lets i index all three.
  if (d.band) {
    for (const auto* values : {&d.lower, &d.upper}) {
      PlotShape band;
      band.kind = PlotShape::Kind::Polyline;
      band.color = PlotColor::Red;
      for (std::size_t i = 0; i < d.x.size(); ++i)
        band.points.push_back(MapPoint(d, l, d.x[i], (*values)[i]));
      shapes.push_back(band);
    }
  }
  return shapes;
}

} // namespace tessaly
