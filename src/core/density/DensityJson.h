#pragma once
// The density-dependence run as machine-readable results: the JSON document of --json and
// the simulated values of --simulated-values.
#include "core/density/DensityRun.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>

namespace tessaly {

// The words naming the models in the document and on the command line.
const std::map<std::string, DensityNullModel>& DensityNullModelWords();
const std::map<std::string, DensityAlternativeModel>& DensityAlternativeModelWords();
// The word of a model: the key its value stands under.
template <typename Model>
std::string ModelWord(const std::map<std::string, Model>& words, Model model) {
  for (const auto& [word, item] : words)
    if (item == model)
      return word;
  return {};
}

// The statistics' names in the document and the CSV header, in DensityStatisticId order.
const std::array<std::string, kDensityStatisticCount>& DensityJsonNames();

// Inputs (the data file as an absolute path, the column and its title, both models, the seed
// used, iterations), the seven statistics blocks (SES with the growth parameter and the
// y-intercept, which the report prints with one), the number of fits and of fits that lost
// rank ("fits": {"count", "rankLost"}) and the input and last simulated grids.
nlohmann::ordered_json DensityJson(const DensitySettings& settings, const DensityResults& results,
                                   const std::string& dataPath);

// One column per statistic, one row per iteration in the order simulated.
std::string DensitySimulatedCsv(const DensityResults& results);

} // namespace tessaly
