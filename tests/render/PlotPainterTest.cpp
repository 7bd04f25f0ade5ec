// The X-Y plot's shapes painted: circles one by one, or by density when there are more of them
// than the surface has pixels.
#include "render/PlotPainter.h"

#include <gtest/gtest.h>

namespace tessaly::render {
namespace {

PlotShape Circle(int x, int y) {
  PlotShape s;
  s.kind = PlotShape::Kind::Circle;
  s.color = PlotColor::Navy;
  s.points = {{x, y}};
  s.size = 5;
  return s;
}

TEST(PlotPainter, CirclesBeyondThePixelsAreDrawnByDensityAndTheOtherShapesStay) {
  PlotShape line;
  line.kind = PlotShape::Kind::Line;
  line.color = PlotColor::Red;
  line.points = {{0, 150}, {199, 150}};
  for (const bool many : {false, true}) {
    std::vector<PlotShape> shapes;
    // A spot at (50, 50) and, with many, a crowd at (120, 60) besides.
    shapes.push_back(Circle(50, 50));
    for (int k = 0; many && k < 50000; ++k)
      shapes.push_back(Circle(120 + k % 3, 60));
    shapes.push_back(line);
    const QImage image = RenderPlotImage(shapes, 200, 200);
    const QColor spot = image.pixelColor(50, 50), empty = image.pixelColor(10, 100);
    EXPECT_EQ(image.pixelColor(100, 150), QColor(Qt::red)) << many;
    EXPECT_EQ(empty, QColor(Qt::white)) << many;
    if (!many) {
      EXPECT_EQ(spot, PlotQColor(PlotColor::Navy));
      continue;
    }
    // One circle is a light shade of navy, the crowd nearly navy itself.
    const QColor crowd = image.pixelColor(121, 60);
    EXPECT_GT(spot.red(), crowd.red());
    EXPECT_LT(spot.red(), 255);
    EXPECT_LE(crowd.red(), 10);
    EXPECT_EQ(crowd.blue(), 128);
  }
}

} // namespace
} // namespace tessaly::render
