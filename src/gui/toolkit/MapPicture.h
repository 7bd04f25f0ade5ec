#pragma once
// The map pictures on screen: the widget paints through render::PaintMap, so the window shows
// what the exported files and the command line's pictures show.
#include "render/MapPainter.h"

#include <QString>
#include <QWidget>

class QLabel;

namespace tessaly::gui {

// The picture on screen: scales with the widget, follows its grids (painted again whenever
// they change), and tells the cell under the mouse (column and row as the grid beside it
// numbers them, and the cell's value) as a tooltip and through CellHovered.
class MapPicture : public QWidget {
  Q_OBJECT
public:
  explicit MapPicture(const render::MapPictureSource& source, QWidget* parent = nullptr);
  const render::MapPictureSource& Source() const { return source_; }
  // The text shown for the cell under `point` (empty outside the map).
  QString CellText(QPointF point) const;

signals:
  void CellHovered(const QString& text);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

private:
  render::MapPictureSource source_;
  // The layout of the last paint: the mouse is followed without reading the grid again.
  render::MapPictureGeometry painted_;
  QSize paintedSize_;
};

// A map picture with a status line under it telling the cell under the mouse: the pane that
// stands beside a map grid.
class MapPicturePane : public QWidget {
  Q_OBJECT
public:
  explicit MapPicturePane(const render::MapPictureSource& source, QWidget* parent = nullptr);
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
