/*
 * Builds the four result layers on the area map's grid and place, taking their names by position
 * from one list.
 */
#include "core/rangesim/BiogeographyMaps.h"

#include <cmath>

namespace tessaly {

std::vector<std::string> BiogeographyMapNames() {
  return {"area", "observed_richness", "expected_richness", "observed_minus_expected"};
}

std::vector<MapLayer> BiogeographyMapLayers(const BiogeographyResults& r) {
  const std::vector<std::string> names = BiogeographyMapNames();
  const int cols = r.InputGrid.ColCount();
  const int rows = r.InputGrid.RowCount();
  const MapGeoreference& place = r.Georeference;
  MapLayer observed = GridLayer(names[1], r.SpeciesRichnessGrid, place);
  MapLayer expected = MatrixLayer(names[2], r.Expected, cols, rows, place);
  // Copies the observed values before that layer is moved away below; the loop then subtracts, so
  // 3 observed against 4.5 expected leaves -1.5.
  MapLayer deviation{names[3], observed.values};
  for (std::size_t i = 0; i < deviation.values.size(); ++i)
    deviation.values[i] -= expected.values[i];
  return {GridLayer(names[0], r.InputGrid, place), std::move(observed), std::move(expected),
          std::move(deviation)};
}

} // namespace tessaly
