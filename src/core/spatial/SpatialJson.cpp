/*
 * Puts a finished spatial run into two machine-readable forms: a JSON document with inputs,
 * options, statistics and maps, and a CSV of the simulated values. Both consult the results' tab
 * flags, so a statistic the run did not compute is null in the document and has no column in the
 * CSV.
 */
#include "core/spatial/SpatialJson.h"

#include "core/rangesim/GrowthArguments.h"
#include "core/toolkit/AutoIterations.h"
#include "core/toolkit/ResultsJson.h"

namespace tessaly {

namespace {

// The item is an enum value used as an index, so each table must keep its enum's order. A value
// outside the table falls back to the first word: 6 of 6 gives "nearest-neighbor".
const char* Word(const char* const* words, int count, int item) {
  return item >= 0 && item < count ? words[item] : words[0];
}

const char* const kPatterns[] = {"rook", "queen"};
const char* const kStatistics[] = {"nearest-neighbor", "edge",       "clumps",
                                   "variances",        "free-edges", "fractal"};

} // namespace

nlohmann::ordered_json SpatialJson(const SpatialSession& session, const SpatialResults& r,
                                   const std::string& mapPath, const std::string& rangePath) {
  const SpatialSettings& s = session.settings;
  nlohmann::ordered_json options = {{"statistic", Word(kStatistics, 6, int(s.Statistic))},
                                    {"clumping", Word(kPatterns, 2, int(s.Clumping))}};
  // The document takes a copy of the options, so every option has to be added before it is built.
  AddGrowthOptionsJson(options, s);
  options["saveSimulated"] = s.SaveMatrices;
  nlohmann::ordered_json document = ResultsDocument("spatial",
                                                    {{"map", AbsolutePathText(mapPath)},
                                                     {"range", AbsolutePathText(rangePath)},
                                                     {"iterations", r.Iterations},
                                                     {"seedText", s.RandomSeedText},
                                                     {"seed", r.SeedUsed},
                                                     {"options", options}},
                                                    {{"map", mapPath}, {"range", rangePath}});
  AddAutoIterationsJson(document, r.AutoIterations);
  document["elapsedSeconds"] = r.Stats.seconds;
  // The statistics a run does not compute are null, so every spatial document has them.
  nlohmann::ordered_json statistics = {
      {"index", StatisticJson(r.Index)},
      {"variance", r.VarianceTabVisible ? StatisticJson(r.Spread) : nullptr},
      {"clumpNumber", r.ClumpNumberTabVisible ? StatisticJson(r.Clumps) : nullptr}};
  document["statistics"] = std::move(statistics);
  // The table comes from the session and not from the results, so the session must still hold the
  // one the run used.
  document["speciesLimits"] = GridJson(session.SpeciesRangeInfoGrid);
  document["georeference"] = GeoreferenceJson(r.Georeference); // null for a text map
  document["maps"] = {{"area", GridJson(r.InputGrid)},
                      {"observedRange", GridJson(r.SpeciesRichnessGrid)},
                      {"expected", MapJson(r.Expected)},
                      {"lastSimulatedRange", GridJson(r.SimulationGrid)}};
  return document;
}

std::string SpatialSimulatedCsv(const SpatialResults& r) {
  // The blocks sort their values, so the columns take the copies kept in iteration order;
  // otherwise a row would mix values of different iterations.
  std::vector<SimulatedColumn> columns{{"index", &r.IndexByIteration}};
  if (r.VarianceTabVisible)
    columns.push_back({"variance", &r.SpreadByIteration});
  if (r.ClumpNumberTabVisible)
    columns.push_back({"clumpNumber", &r.ClumpCountsByIteration});
  return SimulatedValuesCsv(columns, r.Iterations);
}

} // namespace tessaly
