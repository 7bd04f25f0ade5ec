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
  return {
      ScatterChartPicture("observed-scatter", ObservedScatter(r)),
      ScatterChartPicture("simulated-scatter", SimulatedScatter(r)),
      NullDistributionPicture("slope-histogram",
                              RegressionDistribution(r.slope, QStringLiteral("Slope"), filled)),
      NullDistributionPicture(
          "intercept-histogram",
          RegressionDistribution(r.intercept, QStringLiteral("Y-intercept"), filled)),
      NullDistributionPicture("r-histogram",
                              RegressionDistribution(r.r, QStringLiteral("r"), filled)),
  };
}

} // namespace tessaly::render
