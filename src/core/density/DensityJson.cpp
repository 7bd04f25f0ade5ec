#include "core/density/DensityJson.h"

#include "core/toolkit/ResultsJson.h"

namespace tessaly {

namespace {

const char* NullWord(DensityNullModel model) {
  switch (model) {
  case DensityNullModel::RandomWalk:
    return "random-walk";
  case DensityNullModel::ExponentialGrowth:
    return "exponential";
  default:
    return "no-lag";
  }
}

const char* AlternativeWord(DensityAlternativeModel model) {
  switch (model) {
  case DensityAlternativeModel::ExponentialGrowth:
    return "exponential";
  case DensityAlternativeModel::DependenceNoLag:
    return "no-lag";
  default:
    return "one-lag";
  }
}

} // namespace

const std::array<std::string, kDensityStatisticCount>& DensityJsonNames() {
  static const std::array<std::string, kDensityStatisticCount> names{
      "growthRate", "growthVariance",     "slope",         "slope2",
      "intercept",  "regressionVariance", "model2Variance"};
  return names;
}

nlohmann::ordered_json DensityJson(const DensitySettings& s, const DensityResults& r,
                                   const std::string& dataPath) {
  nlohmann::ordered_json document =
      ResultsDocument("density", {{"data", AbsolutePathText(dataPath)},
                                  {"x", s.xIndex + 1},
                                  {"xTitle", r.xTitle},
                                  {"iterations", r.iterations},
                                  {"seedText", s.randomSeedText},
                                  {"seed", r.seed},
                                  {"options",
                                   {{"null", NullWord(s.nullModel)},
                                    {"alternative", AlternativeWord(s.alternativeModel)},
                                    {"saveSimulated", s.saveSimulated}}}});
  nlohmann::ordered_json statistics = nlohmann::ordered_json::object();
  for (int id = 0; id < kDensityStatisticCount; ++id) {
    const DensityStatistic& statistic = r.statistics[static_cast<std::size_t>(id)];
    const bool reportsSes = id == kGrowthRate || id == kIntercept;
    statistics[DensityJsonNames()[static_cast<std::size_t>(id)]] =
        StatisticJson(statistic.summary, statistic.histogram, reportsSes);
  }
  document["statistics"] = std::move(statistics);
  document["grids"] = {{"input", GridJson(r.inputGrid)},
                       {"lastSimulated", GridJson(r.simulationGrid)}};
  return document;
}

std::string DensitySimulatedCsv(const DensityResults& r) {
  std::vector<SimulatedColumn> columns;
  for (int id = 0; id < kDensityStatisticCount; ++id)
    columns.push_back({DensityJsonNames()[static_cast<std::size_t>(id)],
                       &r.simulatedValues[static_cast<std::size_t>(id)]});
  return SimulatedValuesCsv(columns, r.iterations);
}

} // namespace tessaly
