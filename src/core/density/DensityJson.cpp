/*
 * Turns the settings and results of a density-dependence run into a JSON document and a CSV of
 * simulated values. Both walk the statistics by id and take their names from one array, so a key
 * and a column of the same name hold the same statistic. The model words live in maps from word to
 * enum value, which ModelWord searches by value when the document is written.
 */
#include "core/density/DensityJson.h"

#include "core/toolkit/AutoIterations.h"
#include "core/toolkit/ResultsJson.h"

namespace tessaly {

const std::map<std::string, DensityNullModel>& DensityNullModelWords() {
  static const std::map<std::string, DensityNullModel> words{
      {"random-walk", DensityNullModel::RandomWalk},
      {"exponential", DensityNullModel::ExponentialGrowth},
      {"no-lag", DensityNullModel::DependenceNoLag}};
  return words;
}

const std::map<std::string, DensityAlternativeModel>& DensityAlternativeModelWords() {
  static const std::map<std::string, DensityAlternativeModel> words{
      {"exponential", DensityAlternativeModel::ExponentialGrowth},
      {"no-lag", DensityAlternativeModel::DependenceNoLag},
      {"one-lag", DensityAlternativeModel::DependenceOneLag}};
  return words;
}

// Indexed by statistic id, so a name moved here without its id would label another statistic's
// numbers.
const std::array<std::string, kDensityStatisticCount>& DensityJsonNames() {
  static const std::array<std::string, kDensityStatisticCount> names{
      "growthRate", "growthVariance",     "slope",         "slope2",
      "intercept",  "regressionVariance", "model2Variance"};
  return names;
}

nlohmann::ordered_json DensityJson(const DensitySettings& s, const DensityResults& r,
                                   const std::string& dataPath) {
  // The column is written counting from 1, so xIndex 0 gives "x": 1. Iterations and seed come from
  // the results and not the settings, because an automatic run may stop early and the seed's text
  // is not the number used.
  nlohmann::ordered_json document = ResultsDocument(
      "density",
      {{"data", AbsolutePathText(dataPath)},
       {"x", s.xIndex + 1},
       {"xTitle", r.xTitle},
       {"iterations", r.iterations},
       {"seedText", s.randomSeedText},
       {"seed", r.seed},
       {"options",
        {{"null", ModelWord(DensityNullModelWords(), s.nullModel)},
         {"alternative", ModelWord(DensityAlternativeModelWords(), s.alternativeModel)},
         {"saveSimulated", s.saveSimulated}}}},
      {{"data", dataPath}});
  AddAutoIterationsJson(document, r.autoIterations);
  document["elapsedSeconds"] = r.elapsedSeconds;
  nlohmann::ordered_json statistics = nlohmann::ordered_json::object();
  for (int id = 0; id < kDensityStatisticCount; ++id) {
    const DensityStatistic& statistic = r.statistics[static_cast<std::size_t>(id)];
    const bool reportsSes = id == kGrowthRate || id == kIntercept;
    statistics[DensityJsonNames()[static_cast<std::size_t>(id)]] =
        StatisticJson(statistic, reportsSes);
  }
  document["statistics"] = std::move(statistics);
  document["fits"] = {{"count", r.fitCount}, {"rankLost", r.rankLostFits}};
  document["grids"] = {{"input", GridJson(r.inputGrid)},
                       {"lastSimulated", GridJson(r.simulationGrid)}};
  return document;
}

std::string DensitySimulatedCsv(const DensityResults& r) {
  // The columns point into `r` and do not own their values, so they must not outlive this call.
  std::vector<SimulatedColumn> columns;
  columns.reserve(kDensityStatisticCount);
  for (int id = 0; id < kDensityStatisticCount; ++id)
    columns.push_back({DensityJsonNames()[static_cast<std::size_t>(id)],
                       &r.simulatedValues[static_cast<std::size_t>(id)]});
  return SimulatedValuesCsv(columns, r.iterations);
}

} // namespace tessaly
