#pragma once
// A map-shaped result grid as a picture: every cell a coloured square on a perceptually
// uniform scale (viridis, or a blue-white-red scale centred on 0 for differences), cells of
// area 0 drawn apart, a legend with the values of the scale's ends. The picture reads the core
// grid it is given by reference each time it is painted; the widget, the exported files and
// the command line's pictures are all painted by PaintMap.
#include "core/toolkit/StringGrid.h"
#include "gui/toolkit/ResultPictures.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <string>
#include <vector>

class QLabel;
class QPainter;

namespace tessaly::gui {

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

// The picture on screen: scales with the widget, and tells the cell under the mouse (column
// and row as the grid beside it numbers them, and the cell's value) as a tooltip and
// through CellHovered.
class MapPicture : public QWidget {
  Q_OBJECT
public:
  explicit MapPicture(const MapPictureSource& source, QWidget* parent = nullptr);
  const MapPictureSource& Source() const { return source_; }
  // Call after the grids changed.
  void Refresh() {
    paintedSize_ = QSize();
    update();
  }
  // The text shown for the cell under `point` (empty outside the map).
  QString CellText(QPointF point) const;

signals:
  void CellHovered(const QString& text);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

private:
  MapPictureSource source_;
  // The layout of the last paint: the mouse is followed without reading the grid again.
  MapPictureGeometry painted_;
  QSize paintedSize_;
};

// A map picture with a status line under it telling the cell under the mouse: the pane that
// stands beside a map grid.
class MapPicturePane : public QWidget {
  Q_OBJECT
public:
  explicit MapPicturePane(const MapPictureSource& source, QWidget* parent = nullptr);
  MapPicture* Picture() const { return picture_; }
  QLabel* Status() const { return status_; }

private:
  MapPicture* picture_;
  QLabel* status_;
};

// Two parts of a results page side by side in a splitter: a grid and its picture, or a
// statistic's numbers and its chart.
QWidget* SideBySide(QWidget* grid, QWidget* pictures);

} // namespace tessaly::gui
