/*
 * Builds the pictures of a regression run: two scatter charts, then a histogram and a convergence
 * chart for each of three statistics. The scatter sources hold pointers into the results, which
 * must therefore stay alive and in place until those pictures have been painted.
 */
#include "render/RegressionPictures.h"

#include "render/LocalText.h"

namespace tessaly::render {

ScatterChartSource ObservedScatter(const tessaly::RegressionResults& r) {
  return {QStringLiteral("Observed"), FromLocal(r.xTitle), FromLocal(r.yTitle), &r.observedChart};
}

ScatterChartSource SimulatedScatter(const tessaly::RegressionResults& r) {
  return {QStringLiteral("Simulated"), FromLocal(r.xTitle), FromLocal(r.yTitle), &r.simulatedChart};
}

NullDistribution RegressionDistribution(const tessaly::RegressionStatistic& statistic,
                                        const QString& name, bool filled) {
  NullDistribution d;
  d.statistic = name;
  d.histogram = statistic.histogram;
  d.summary = statistic.summary;
  d.filled = filled;
  return d;
}

std::vector<ResultPicture> RegressionPictures(const tessaly::RegressionResults& r) {
  // The results are replaced only by a completed run.
  const bool filled = r.iterations > 0;
  std::vector<ResultPicture> pictures{
      ScatterChartPicture("observed-scatter", ObservedScatter(r)),
      ScatterChartPicture("simulated-scatter", SimulatedScatter(r)),
  };
  // The row order is the export order, and the first column is the stem of both file names. With
  // the two scatter charts the list comes to 2 + 3 × 2 = 8 pictures, whether or not a run has
  // filled the results.
  const struct {
    const char* file;
    const tessaly::RegressionStatistic* statistic;
    QString name;
  } statistics[] = {{"slope", &r.slope, QStringLiteral("Slope")},
                    {"intercept", &r.intercept, QStringLiteral("Y-intercept")},
                    {"r", &r.r, QStringLiteral("r")}};
  for (const auto& s : statistics) {
    // Both charts of a statistic are built from this one distribution, so they share its title and
    // filled state.
    const NullDistribution d = RegressionDistribution(*s.statistic, s.name, filled);
    pictures.push_back(NullDistributionPicture(std::string(s.file) + "-histogram", d));
    pictures.push_back(ConvergencePicture(std::string(s.file) + "-convergence",
                                          ConvergenceBeside(d, *s.statistic)));
  }
  return pictures;
}

} // namespace tessaly::render
