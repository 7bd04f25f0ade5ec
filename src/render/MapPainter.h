#pragma once
// A map-shaped result grid as a picture: every cell a coloured square on a perceptually
// uniform scale (viridis, or a blue-white-red scale centred on 0 for differences), cells of
// area 0 drawn apart, a legend with the values of the scale's ends. The picture reads the core
// grid it is given by reference each time it is painted; the widget, the exported files and
// the command line's pictures are all painted by PaintMap.
#include "core/toolkit/StringGrid.h"
#include "render/PictureEncoder.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include <string>
#include <vector>

class QPainter;

namespace tessaly::render {

enum class MapScale {
  Sequential, // viridis, from the smallest value to the largest
  Diverging,  // blue below 0, white at 0, red above, symmetric about 0
};

// Colours of the two scales at t in [0, 1] (clamped); the diverging scale is white at 0.5.
QColor ViridisColor(double t);
QColor DivergingColor(double t);
// The colour of cells whose area is 0, and of cells that hold no number.
QColor AreaZeroColor();
QColor NoValueColor();

// What one map picture shows. The grids are the results' own and must outlive the picture.
struct MapPictureSource {
  const tessaly::StringGrid* values = nullptr;
  // When set, each cell shows values minus this grid's cell (observed minus expected).
  const tessaly::StringGrid* minus = nullptr;
  // When set, cells whose number here is 0 are outside the study area and drawn apart.
  const tessaly::StringGrid* area = nullptr;
  MapScale scale = MapScale::Sequential;
  QString title;
};

// One cell as the picture sees it.
struct MapCell {
  enum class Kind { Value, AreaZero, NoValue } kind = Kind::NoValue;
  double value = 0;
};
MapCell ReadMapCell(const MapPictureSource& source, int col, int row);

// The span the colour scale covers: the smallest and largest value of the cells in the
// study area (for the diverging scale -m ... m, m the largest absolute value).
struct MapValueRange {
  double low = 0;
  double high = 0;
  bool any = false;      // a cell with a value was found
  bool areaZero = false; // a cell of area 0 was found (the legend shows its swatch)
};
MapValueRange ValueRange(const MapPictureSource& source);
// The colour of a value under the source's scale and range.
QColor ValueColor(const MapPictureSource& source, const MapValueRange& range, double value);

// Where the parts of a map picture painted into `target` lie.
struct MapPictureGeometry {
  QRectF titleRect;
  QPointF origin;  // top left corner of cell (0, 0)
  double cell = 0; // side of a cell's square
  int cols = 0;
  int rows = 0;
  QRectF legendBar;  // top = the range's high end, bottom = the low end
  QRectF legendArea; // the legend with its labels

  QRectF CellRect(int col, int row) const {
    return QRectF(origin.x() + col * cell, origin.y() + row * cell, cell, cell);
  }
  // The cell under `point`; false outside the map.
  bool CellAt(QPointF point, int& col, int& row) const;
};
// Laid out for text in `font` (the painter's).
MapPictureGeometry LayoutMap(const MapPictureSource& source, const QRectF& target,
                             const QFont& font);

// Paints the whole picture (white background, title, cells, legend) into `target`.
void PaintMap(QPainter& painter, const QRectF& target, const MapPictureSource& source);

// The size an exported picture of the map gets: square cells of 2 to 24 pixels, about 600
// pixels for the map's longer side, and room for the title and the legend.
QSize MapExportSize(const MapPictureSource& source);

// The map as a picture to export under `name` ("observed-richness" gives
// observed-richness.png).
ResultPicture MapResultPicture(const std::string& name, const MapPictureSource& source);

// A results window's map with the name its picture is exported under.
struct NamedMap {
  std::string name;
  MapPictureSource source;
};
// The map pictures of a list, in its order.
std::vector<ResultPicture> MapPictures(const std::vector<NamedMap>& maps);

} // namespace tessaly::render
