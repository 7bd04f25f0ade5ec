#pragma once
// The X versus Y plot: the pairs of two grid columns with their descriptive statistics, the
// least-squares line and a confidence band, and the plot's geometry as plain shapes (mapped
// points, axes, ticks, labels, band) that a painter only has to draw.
#include "core/stats/StatsPackage.h"

#include <string>
#include <vector>

namespace tessaly {

struct XYPlotSettings {
  std::string xName;               // XEdit
  std::string yName;               // YEdit
  bool describe = false;           // DescChk
  bool line = false;               // LineChk
  bool means = false;              // MeansChk
  bool band = false;               // ConfChk
  std::string confidence = "95.0"; // ConfEdit
  bool print = false;              // PrintChk
};

struct XYPlotData {
  int n = 0;
  std::vector<double> x, y; // sorted by ascending x
  double xMin = 1e20, xMax = -1e20, yMin = 1e20, yMax = -1e20;
  double meanX = 0, meanY = 0, varianceX = 0, varianceY = 0, sdX = 0, sdY = 0;
  double ssX = 0, covariance = 0, r = 0, slope = 0, intercept = 0, stdErrorEstimate = 0;
  bool band = false;
  std::vector<double> lower, upper; // band values at the sorted x
};

constexpr const char* kTooFewPairsText =
    "At least three valid pairs with different X and Y values are required.";

// Collects, sorts and describes the pairs and, with the band box, the band (which widens the
// y range). Shows kTooFewPairsText and returns false with fewer than three pairs or no spread
// in x or y; a usable cell that is not a number ends it with its message.
bool ComputeXYPlot(const StatsPackage& package, const XYPlotSettings& settings, XYPlotData& data,
                   Messages& messages);

// The descriptive lines ("X versus Y Plot" ... "Number of good cases = %d").
std::vector<std::string> DescribeXYPlot(const XYPlotData& data, const XYPlotSettings& settings,
                                        const std::string& fileName);

// The caption of the plot window.
std::string XYPlotCaption(const std::string& fileName);

struct PlotPoint {
  int x = 0;
  int y = 0;
  bool operator==(const PlotPoint&) const = default;
};

enum class PlotColor { Black, White, Green, Navy, Red };
enum class TextAlign { Left, Center };         // x is the left end or the centre
enum class TextVAlign { Top, Middle, Bottom }; // y is the top, the middle or the bottom

struct PlotShape {
  enum class Kind { Rectangle, Line, Polyline, Circle, Text } kind = Kind::Line;
  PlotColor color = PlotColor::Black;
  std::vector<PlotPoint> points; // rectangle: two corners; line: two ends; circle: centre
  int size = 0;                  // circle diameter
  std::string text;
  TextAlign align = TextAlign::Left;
  TextVAlign valign = TextVAlign::Top;
};

// Where the plot goes on a surface: the window, or a landscape printer page.
struct PlotLayout {
  int width = 544, height = 375;
  int left = 100, right = 464, top = 20, bottom = 295; // the mapped area
  int tickLength = 10;
  int tickLabelY = 305; // top of the x tick labels
  int xNameY = 315;
  int rLineY = 330;
  int yLabelX = 10;
  int circle = 5;
  bool frame = true; // the black-bordered white rectangle over the whole surface
  std::string title; // printed at titleY when not empty
  int titleY = 5;
};
PlotLayout WindowLayout(int width, int height);
PlotLayout PrinterLayout(int pageWidth, int pageHeight, const std::string& title);

// x to the nearest integer of (x - xMin)/(xMax - xMin)·(right - left) + left; y likewise from
// the top.
PlotPoint MapPoint(const XYPlotData& data, const PlotLayout& layout, double x, double y);

// The shapes in drawing order.
std::vector<PlotShape> XYPlotShapes(const XYPlotData& data, const XYPlotSettings& settings,
                                    const PlotLayout& layout);

} // namespace tessaly
