#pragma once
// How one statistic's figures settled as the run went on: above, both tail probabilities as
// (k + 1) / (n + 1) after each n iterations with their final values dashed and the 95% Monte
// Carlo band around each final value (final p +- 1.96 sqrt(p (1 - p) / n), narrowing as n
// grows); below, the standardized effect size after each n iterations with its final value.
// A curve that has long stayed inside its band says the iterations were enough. The statistic
// tabs show it; the Save commands and the command line's --png export the same render.
#include "core/toolkit/ExtraStatistics.h"
#include "core/toolkit/ReportBlocks.h"
#include "render/ChartFrame.h"
#include "render/NullDistributionPainter.h"
#include "render/PictureEncoder.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>
#include <vector>

namespace tessaly::render {

struct Convergence {
  QString statistic; // as the null distribution names it: "Slope", "Deviation index"
  std::vector<tessaly::ConvergencePoint> points;
  tessaly::PlusOnePValues final; // the run's estimates and their Monte Carlo errors
  double ses = 0;                // the report's SES
  std::int32_t iterations = 0;
  // False before a run: the chart shows only the statistic's name.
  bool filled = false;
};

// The running figures of `statistic` under the name `name`.
Convergence ConvergenceOf(const tessaly::SimulatedStatistic& statistic, const QString& name,
                          bool filled);
// Those of the statistic whose null distribution is `distribution`: named as it is, and
// filled when it is.
Convergence ConvergenceBeside(const NullDistribution& distribution,
                              const tessaly::SimulatedStatistic& statistic);

// The title: the statistic, "Running values over N iterations", both final estimates with
// their errors ("p(observed <= expected) = 0.04975 ± 0.01534", the report's number format)
// and "SES = ...". A compact chart has one line: "Slope: running values over N iterations".
QStringList ConvergenceTitle(const Convergence& data, bool compact = false);

// The 95% Monte Carlo band around the final estimate `p` at each point's iteration, within
// [0, 1].
struct BandPoint {
  std::int32_t iteration = 0;
  double low = 0;
  double high = 0;
};
std::vector<BandPoint> MonteCarloBand(double p,
                                      const std::vector<tessaly::ConvergencePoint>& points);

// From this iteration on the SES curve sets its axis (earlier values, of a handful of
// simulations, may lie far off and are cut at the frame): max(10, N / 20), or 1 for fewer
// than 10 iterations.
std::int32_t SesAxisStart(std::int32_t iterations);

// The colours of the curves.
QColor LowerPColor();
QColor UpperPColor();
QColor SesColor();

// A chart lower than this many pixels is compact: one title line and no axis title under
// the iterations, so that its curves keep room in a small pane.
inline constexpr double kFullConvergenceHeight = 440;
bool CompactConvergence(const QRectF& target);

// The frames of the two panels: the p-values' (with the title) and the SES's (with the
// legend of both and the iterations' axis title).
ChartFrame ConvergencePFrame(const Convergence& data, bool compact = false);
ChartFrame ConvergenceSesFrame(const Convergence& data, bool compact = false);

// Where the two panels went.
struct ConvergenceGeometry {
  ChartGeometry pValues;
  ChartGeometry ses;
};
// Paints both panels into `target`, the p-values above (about three fifths), their plot areas
// aligned on the same iterations; compact when the target is low.
ConvergenceGeometry PaintConvergence(QPainter& painter, const QRectF& target,
                                     const Convergence& data);

// The chart as a picture to export under `name` ("slope-convergence").
ResultPicture ConvergencePicture(const std::string& name, const Convergence& data);

} // namespace tessaly::render
