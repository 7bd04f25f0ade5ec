/*
 * Turns the results of one run into pictures: five maps, a histogram and a convergence chart. The
 * map entries hold pointers into the results, which must therefore outlive them. The distribution
 * is a copy, and its name and filled flag carry over to the convergence chart.
 */
#include "render/BiogeographyPictures.h"

namespace tessaly::render {

std::vector<NamedMap> BiogeographyMaps(const tessaly::BiogeographyResults& r) {
  // The area map marks the cells outside the study area on every map of the run.
  const tessaly::StringGrid* area = &r.InputGrid;
  return {
      {"area-map", {&r.InputGrid, nullptr, area, MapScale::Sequential, "Area map"}},
      {"observed-richness",
       {&r.SpeciesRichnessGrid, nullptr, area, MapScale::Sequential, "Observed species richness"}},
      {"simulated-richness",
       {&r.SimulationGrid, nullptr, area, MapScale::Sequential,
        "Simulated species richness (last iteration)"}},
      {"expected-matrix",
       {&r.ExpectedGrid, nullptr, area, MapScale::Sequential, "Expected species richness"}},
      {"observed-minus-expected",
       {&r.SpeciesRichnessGrid, &r.ExpectedGrid, area, MapScale::Diverging,
        "Observed minus expected species richness"}},
  };
}

NullDistribution BiogeographyDistribution(const tessaly::BiogeographyResults& r) {
  NullDistribution d;
  d.statistic = QStringLiteral("Deviation index");
  d.histogram = r.Index.histogram;
  d.summary = r.Index.summary;
  // The observed value is kept apart from the simulated summary, so it is set after the summary is
  // copied; the other order would overwrite it.
  d.summary.observed = r.ObservedIndex;
  // The texts are made once the statistics of a run are complete.
  d.filled = r.Iterations > 0 && !r.IterationsText.empty();
  return d;
}

std::vector<ResultPicture> BiogeographyPictures(const tessaly::BiogeographyResults& r) {
  std::vector<ResultPicture> pictures = MapPictures(BiogeographyMaps(r));
  // Made once for both charts, so that they agree on the statistic's name and on whether there is
  // anything to show.
  const NullDistribution index = BiogeographyDistribution(r);
  pictures.push_back(NullDistributionPicture("index-histogram", index));
  pictures.push_back(ConvergencePicture("index-convergence", ConvergenceBeside(index, r.Index)));
  return pictures;
}

} // namespace tessaly::render
