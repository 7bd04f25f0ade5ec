/*
 * Draws a crowd of points as one shaded image. Add counts points into a grid with a cell per
 * pixel, Shade sums the counts within reach of each pixel and turns the sums into opacity, and
 * Paint draws that image. Shade reads the counts as they stand, so points are added first.
 */
#include "render/DensityRaster.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tessaly::render {

bool DrawnByDensity(std::size_t points, double pixels) {
  return static_cast<double>(points) > pixels;
}

// Sizes round up, so a width of 10.4 gives 11 columns, and an empty area still gets one cell.
DensityRaster::DensityRaster(const QRectF& area)
    : area_(area), width_(std::max(1, static_cast<int>(std::ceil(area.width())))),
      height_(std::max(1, static_cast<int>(std::ceil(area.height())))),
      counts_(std::size_t(width_) * std::size_t(height_), 0) {}

void DensityRaster::Add(QPointF point) {
  // Floor rather than a cast, which would turn -0.5 into column 0 and count a point outside.
  const double x = std::floor(point.x() - area_.left());
  const double y = std::floor(point.y() - area_.top());
  if (x >= 0 && y >= 0 && x < width_ && y < height_) // NaN fails every test
    ++counts_[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
}

QImage DensityRaster::Shade(const QColor& color, int reach) const {
  std::vector<std::uint64_t> covered(counts_.size(), 0);
  std::uint64_t most = 0;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      std::uint64_t sum = 0;
      for (int dy = -reach; dy <= reach; ++dy) {
        const int yy = y + dy;
        if (yy < 0 || yy >= height_)
          continue;
        // With reach 2 the limit is 6: offset (2, 1) at 5 counts, the corner at 8 does not. With
        // reach 1 the limit is 2, which keeps the whole 3 by 3 square.
        for (int dx = -reach; dx <= reach; ++dx) {
          const int xx = x + dx;
          // The square's corners lie outside the disc.
          if (xx < 0 || xx >= width_ || dx * dx + dy * dy > reach * (reach + 1))
            continue;
          sum += counts_[std::size_t(yy) * std::size_t(width_) + std::size_t(xx)];
        }
      }
      covered[std::size_t(y) * std::size_t(width_) + std::size_t(x)] = sum;
      most = std::max(most, sum);
    }
  QImage shade(width_, height_, QImage::Format_ARGB32_Premultiplied);
  shade.fill(Qt::transparent);
  const double scale = most > 0 ? std::log1p(static_cast<double>(most)) : 1;
  for (int y = 0; y < height_; ++y) {
    auto* line = reinterpret_cast<QRgb*>(shade.scanLine(y));
    for (int x = 0; x < width_; ++x) {
      const std::uint64_t c = covered[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
      if (c == 0)
        continue;
      // If the largest sum is 100, a sum of 1 gives t = 0.15 and alpha 103; the largest gives 255.
      const double t = std::log1p(static_cast<double>(c)) / scale;
      const int alpha = static_cast<int>(std::lround(255 * (0.3 + 0.7 * t)));
      line[x] = qPremultiply(qRgba(color.red(), color.green(), color.blue(), alpha));
    }
  }
  return shade;
}

void DensityRaster::Paint(QPainter& painter, const QColor& color, int reach) const {
  painter.drawImage(QRectF(area_.topLeft(), QSizeF(width_, height_)), Shade(color, reach));
}

} // namespace tessaly::render
