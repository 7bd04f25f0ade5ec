#pragma once
// Many points drawn by density: each point counted in the pixel it falls in, then each pixel
// shaded by the points whose markers would cover it, from a light to the full colour on a
// logarithmic scale. Its memory is the area's pixels, whatever the number of points.
#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tessaly::render {

// True when `points` markers are more than an area of `pixels` pixels can show one by one.
bool DrawnByDensity(std::size_t points, double pixels);

class DensityRaster {
public:
  // Counts points over `area` (device coordinates), one cell per pixel.
  explicit DensityRaster(const QRectF& area);
  // A point outside the area is not counted.
  void Add(QPointF point);
  // The area's picture: transparent where no marker of `reach` pixels around its point
  // (a disc) lies, else `color` at an opacity from 0.3 (one point) to 1 (the most).
  QImage Shade(const QColor& color, int reach) const;
  // Paints the shade into the area.
  void Paint(QPainter& painter, const QColor& color, int reach) const;

private:
  QRectF area_;
  int width_ = 1, height_ = 1;
  std::vector<std::uint32_t> counts_;
};

} // namespace tessaly::render
