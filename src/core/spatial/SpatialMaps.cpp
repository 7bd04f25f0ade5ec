/*
 * Pairs each name with its grid by position, so the names and the layers must change together.
 */
#include "core/spatial/SpatialMaps.h"

namespace tessaly {

std::vector<std::string> SpatialMapNames() { return {"area", "observed_range", "expected_range"}; }

std::vector<MapLayer> SpatialMapLayers(const SpatialResults& r) {
  const std::vector<std::string> names = SpatialMapNames();
  const int cols = r.InputGrid.ColCount();
  const int rows = r.InputGrid.RowCount();
  // The expected matrix is given the area map's size, so the three layers share one grid.
  return {GridLayer(names[0], r.InputGrid, r.Georeference),
          GridLayer(names[1], r.SpeciesRichnessGrid, r.Georeference),
          MatrixLayer(names[2], r.Expected, cols, rows, r.Georeference)};
}

} // namespace tessaly
