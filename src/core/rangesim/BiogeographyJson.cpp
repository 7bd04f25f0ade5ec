/*
 * Gathers a completed run into one ordered JSON document and its simulated indices into CSV text.
 * The options are collected first, then wrapped with the inputs, counts and seed into the common
 * results document, and the run's figures and maps are added after that. Both functions only read
 * the session and the results, so they belong after a run has filled them.
 */
#include "core/rangesim/BiogeographyJson.h"

#include "core/rangesim/GrowthArguments.h"
#include "core/toolkit/AutoIterations.h"
#include "core/toolkit/ResultsJson.h"

namespace tessaly {

namespace {

// A value outside the table gives "full" instead of reading past its end, so a new domain needs
// its word here in enum order.
const char* DomainWord(MapDomain domain) {
  static const char* const kWords[] = {"full", "occupied", "latitude", "longitude"};
  const auto at = static_cast<int>(domain);
  return at >= 0 && at < 4 ? kWords[at] : "full";
}

const char* QuantileWord(RangeQuantile quantile) {
  static const char* const kWords[] = {"full",  "upper-50", "lower-50", "1-25",
                                       "26-50", "51-75",    "76-100"};
  const auto at = static_cast<int>(quantile);
  return at >= 0 && at < 7 ? kWords[at] : "full";
}

} // namespace

nlohmann::ordered_json BiogeographyJson(const BiogeographySession& session,
                                        const BiogeographyResults& r, const std::string& mapPath,
                                        const std::string& speciesFolder) {
  const BiogeographySettings& s = session.settings;
  nlohmann::ordered_json options = nlohmann::ordered_json::object();
  AddGrowthOptionsJson(options, s);
  options["domain"] = DomainWord(s.Domain);
  options["quantile"] = QuantileWord(s.Quantile);
  options["saveSimulated"] = s.SaveMatrices;
  // Species from one file of range polygons or bands: how they were read.
  if (const SpeciesFileSource& file = session.data.SpeciesFile; !file.Empty()) {
    options["speciesLayer"] = file.layer;
    options["speciesField"] = file.field;
    options["allTouched"] = file.allTouched;
  }
  // A species folder is recorded with its file names; a single species file is recorded by its
  // path alone.
  nlohmann::ordered_json document =
      ResultsDocument("biogeography",
                      {{"map", AbsolutePathText(mapPath)},
                       {"species", AbsolutePathText(speciesFolder)},
                       {"speciesFiles", session.data.FileList},
                       {"iterations", r.Iterations},
                       {"replications", r.Replications},
                       {"seedText", s.RandomSeedText},
                       {"seed", r.SeedUsed},
                       {"options", options}},
                      {{"map", mapPath},
                       session.data.SpeciesFile.Empty()
                           ? InputFiles{"species", speciesFolder, session.data.FileList}
                           : InputFiles{"species", speciesFolder}});
  AddAutoIterationsJson(document, r.AutoIterations);
  document["elapsedSeconds"] = r.Stats.seconds;
  document["statistics"] = {{"index", StatisticJson(r.Index)}};
  // The square is taken here because the results keep only R: r = -0.5 gives rSquared = 0.25.
  document["regression"] = {
      {"slope", r.Slope}, {"intercept", r.Intercept}, {"r", r.R}, {"rSquared", r.R * r.R}};
  document["georeference"] = GeoreferenceJson(r.Georeference); // null for a text map
  // The expected map comes from the full-precision matrix, not from the formatted text of
  // ExpectedGrid.
  document["maps"] = {{"area", GridJson(r.InputGrid)},
                      {"observedRichness", GridJson(r.SpeciesRichnessGrid)},
                      {"expected", MapJson(r.Expected)},
                      {"lastSimulatedRichness", GridJson(r.SimulationGrid)}};
  return document;
}

// Takes the values in simulated order, since SimulatedIndices is ascending once the statistics are
// made.
std::string BiogeographySimulatedCsv(const BiogeographyResults& results) {
  return SimulatedValuesCsv({{"index", &results.SimulatedIndicesByIteration}}, results.Iterations);
}

} // namespace tessaly
