/*
 * Builds the maps and statistic charts of a spatial run. The maps refer to the results' grids by
 * pointer, while the distributions take their own histogram and summary. The results must
 * therefore stay alive and in place for as long as the maps are in use.
 */
#include "render/SpatialPictures.h"

#include "core/spatial/SpatialSettings.h"
#include "render/LocalText.h"

namespace tessaly::render {

namespace {

NullDistribution Distribution(const tessaly::SpatialResults& r,
                              const tessaly::StatisticBlock& block, const QString& statistic) {
  NullDistribution d;
  d.statistic = statistic;
  d.histogram = block.histogram;
  d.summary = block.summary;
  // The results change only when a run completes.
  d.filled = r.Iterations > 0;
  return d;
}

} // namespace

std::vector<NamedMap> SpatialMaps(const tessaly::SpatialResults& r) {
  // The input grid accompanies every map as its area, including the area map that also shows it as
  // values.
  const tessaly::StringGrid* area = &r.InputGrid;
  return {
      {"area-map", {&r.InputGrid, nullptr, area, MapScale::Sequential, "Area map"}},
      {"observed-range",
       {&r.SpeciesRichnessGrid, nullptr, area, MapScale::Sequential, "Observed range"}},
      {"simulated-range",
       {&r.SimulationGrid, nullptr, area, MapScale::Sequential,
        "Simulated range (last iteration)"}},
      {"expected-matrix",
       {&r.ExpectedGrid, nullptr, area, MapScale::Sequential,
        "Expected matrix (mean of the simulated ranges)"}},
  };
}

NullDistribution SpatialIndexDistribution(const tessaly::SpatialResults& r) {
  // Keeps the label lookup within 0 to 5; a statistic of -1 or 6 falls back to the first label.
  const int item = r.Statistic >= 0 && r.Statistic < 6 ? r.Statistic : 0;
  QString name = FromLocal(tessaly::kSpatialStatisticLabels[item]).trimmed();
  // An empty label has no first character to capitalize.
  if (!name.isEmpty())
    name[0] = name[0].toUpper();
  return Distribution(r, r.Index, name);
}

NullDistribution SpatialSpreadDistribution(const tessaly::SpatialResults& r) {
  return Distribution(r, r.Spread, QStringLiteral("Variance"));
}

NullDistribution SpatialClumpDistribution(const tessaly::SpatialResults& r) {
  return Distribution(r, r.Clumps, QStringLiteral("Clump number"));
}

std::vector<ResultPicture> SpatialPictures(const tessaly::SpatialResults& r) {
  std::vector<ResultPicture> pictures = MapPictures(SpatialMaps(r));
  // Takes the block beside the distribution because the convergence chart is built from both; the
  // distribution carries just the histogram and summary.
  auto add = [&](const std::string& name, const NullDistribution& d,
                 const tessaly::StatisticBlock& block) {
    pictures.push_back(NullDistributionPicture(name + "-histogram", d));
    pictures.push_back(ConvergencePicture(name + "-convergence", ConvergenceBeside(d, block)));
  };
  // The index is added unconditionally, the other two by their tab flags. This appends two
  // pictures with neither flag set and six with both.
  add("index", SpatialIndexDistribution(r), r.Index);
  if (r.VarianceTabVisible)
    add("variance", SpatialSpreadDistribution(r), r.Spread);
  if (r.ClumpNumberTabVisible)
    add("clump-number", SpatialClumpDistribution(r), r.Clumps);
  return pictures;
}

} // namespace tessaly::render
