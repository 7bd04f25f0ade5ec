// The map picture painted into an image: cell colours on each scale, area-0 cells, the legend.
#include "render/MapPainter.h"
#include "render/RenderTestSupport.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace tessaly::render {
namespace {

using testing::ExpectColor;
using testing::Grid;

struct Painted {
  QImage image;
  MapPictureGeometry geometry;
};

Painted Paint(const MapPictureSource& source) {
  Painted p{QImage(420, 300, QImage::Format_RGB32), {}};
  QPainter painter(&p.image);
  PaintMap(painter, QRectF(p.image.rect()), source);
  // The layout gets the same source, rectangle and font as the painting; with others, the cell
  // rectangles could miss the painted cells.
  p.geometry = LayoutMap(source, QRectF(p.image.rect()), painter.font());
  return p;
}

QColor CellPixel(const Painted& p, int col, int row) {
  return p.image.pixelColor(p.geometry.CellRect(col, row).center().toPoint());
}

TEST(MapPainter, CellsTakeTheirScaleColourAreaZeroIsGreyAndTheLegendEndsMatch) {
  // Area 0 in the corner; values 2 ... 10 elsewhere, one cell without a number.
  const StringGrid area = Grid({{"0", "5", "5"}, {"5", "5", "5"}});
  // Without the area-0 cell the values run from 2 to 10, so 6 falls at (6 - 2) / (10 - 2) = 0.5 of
  // the scale. Rows are listed top down, which puts the 10 at column 0, row 1.
  const StringGrid values = Grid({{"3", "2", "6"}, {"10", "x", "4"}});
  const MapPictureSource source{&values, nullptr, &area, MapScale::Sequential, "Richness"};
  const Painted p = Paint(source);
  ASSERT_GT(p.geometry.cell, 20);

  ExpectColor(CellPixel(p, 0, 0), AreaZeroColor(), "area 0");
  ExpectColor(CellPixel(p, 1, 0), ViridisColor(0), "smallest");
  ExpectColor(CellPixel(p, 0, 1), ViridisColor(1), "largest");
  ExpectColor(CellPixel(p, 2, 0), ViridisColor(0.5), "middle");
  ExpectColor(CellPixel(p, 1, 1), NoValueColor(), "no number");
  // The value of the area-0 cell (3) does not widen the scale.
  const MapValueRange range = ValueRange(source);
  EXPECT_EQ(range.low, 2);
  EXPECT_EQ(range.high, 10);

  const QRectF bar = p.geometry.legendBar;
  // Sampled one pixel inside the bar's end, where the gradient may already have moved on a little:
  // hence a tolerance of 6 and not the default 2.
  ExpectColor(p.image.pixelColor(QPoint(int(bar.center().x()), int(bar.top()) + 1)),
              ViridisColor(1), "legend top", 6);
  ExpectColor(p.image.pixelColor(QPoint(int(bar.center().x()), int(bar.bottom()) - 1)),
              ViridisColor(0), "legend bottom", 6);
  // The known stops of viridis.
  EXPECT_EQ(ViridisColor(0), QColor(0x44, 0x01, 0x54));
  EXPECT_EQ(ViridisColor(1), QColor(0xfd, 0xe7, 0x25));
}

TEST(MapPainter, ObservedMinusExpectedIsCentredOnZero) {
  const StringGrid observed = Grid({{"4", "1"}, {"2", "0"}});
  // Observed minus expected gives 4 - 2 = 2, 1 - 3 = -2 and 2 - 2 = 0, which sit at 1, 0 and the
  // middle of a scale from -2 to 2. The last cell's difference is 0 as well, so its grey shows
  // that area 0 goes before the white of zero.
  const StringGrid expected = Grid({{"2.00000", "3.00000"}, {"2.00000", "0.00000"}});
  const StringGrid area = Grid({{"1", "1"}, {"1", "0"}});
  const MapPictureSource source{&observed, &expected, &area, MapScale::Diverging, ""};
  const Painted p = Paint(source);
  EXPECT_EQ(ValueRange(source).low, -2);
  EXPECT_EQ(ValueRange(source).high, 2);
  ExpectColor(CellPixel(p, 0, 0), DivergingColor(1), "+2");
  ExpectColor(CellPixel(p, 1, 0), DivergingColor(0), "-2");
  ExpectColor(CellPixel(p, 0, 1), QColor(0xf7, 0xf7, 0xf7), "0 is white");
  ExpectColor(CellPixel(p, 1, 1), AreaZeroColor(), "area 0");
}

} // namespace
} // namespace tessaly::render
