// Pictures as PNG and SVG bytes, and the picture layer's renderer of each analysis.
#include "render/PictureEncoder.h"
#include "render/MapPainter.h"
#include "render/NullDistributionPainter.h"
#include "render/PictureRenderer.h"
#include "render/RenderTestSupport.h"

#include "core/toolkit/StringGrid.h"

#include <QImage>
#include <QSvgRenderer>

#include <gtest/gtest.h>

namespace tessaly::render {
namespace {

using testing::Distribution;
using testing::ExpectColor;
using testing::Grid;

TEST(PictureEncoder, PngAndSvgDecodeAtThePicturesSize) {
  const StringGrid values = Grid({{"3", "2"}, {"10", "4"}});
  const MapPictureSource map{&values, nullptr, nullptr, MapScale::Sequential,
                             "Observed species richness"};
  const std::vector<ResultPicture> pictures{
      MapResultPicture("observed-richness", map),
      NullDistributionPicture("index-histogram", Distribution({1, 2, 2, 3, 5}, 2.5)),
  };
  for (const ResultPicture& picture : pictures) {
    // Bytes that do not decode give a null image of size 0 x 0, so the size check covers the
    // decoding too.
    const QImage png = QImage::fromData(PictureBytes(picture, PictureFormat::Png), "PNG");
    EXPECT_EQ(png.size(), picture.size) << picture.name;
    QSvgRenderer svg(PictureBytes(picture, PictureFormat::Svg));
    EXPECT_TRUE(svg.isValid()) << picture.name;
    EXPECT_EQ(svg.viewBox(), QRect(QPoint(0, 0), picture.size)) << picture.name;
  }
  // The map's PNG shows its largest value where the layout puts it.
  const QImage png = QImage::fromData(PictureBytes(pictures[0], PictureFormat::Png), "PNG");
  // No painter is at hand here, so the layout takes the default font, which must lead to the same
  // cell rectangles as the encoder's own painting. Column 0, row 1 holds 10, the top of the range
  // 2 ... 10, hence the last colour of the scale.
  const MapPictureGeometry g = LayoutMap(map, QRectF(png.rect()), QFont());
  ExpectColor(png.pixelColor(g.CellRect(0, 1).center().toPoint()), ViridisColor(1), "PNG");
}

TEST(PictureRenderer, EncodesEveryPictureOfARunUnderItsFileName) {
  // Only the titles, the iteration count and the two charts are set; the histograms and
  // convergence charts are expected all the same.
  RegressionResults results;
  results.xTitle = "x";
  results.yTitle = "y";
  results.iterations = 4;
  results.observedChart = {{{1, 2}, {2, 3}, {3, 5}}, {{0, 0.5}, {2, 3.3}, {3, 4.8}}};
  results.simulatedChart = results.observedChart;
  const EncodedPictures encoded = BuiltInPictureRenderer().regression(results);
  EXPECT_TRUE(encoded.error.empty());
  std::vector<std::string> names;
  for (const EncodedPicture& picture : encoded.pictures) {
    names.push_back(picture.fileName);
    // The eight bytes that open a PNG file. On a shorter or empty string substr returns what there
    // is, so the comparison fails without throwing.
    EXPECT_EQ(picture.bytes.substr(0, 8), "\x89PNG\r\n\x1a\n") << picture.fileName;
  }
  // Whole vectors are compared, so a missing, extra or reordered file fails: two scatter plots,
  // then a histogram and a convergence chart for each of three statistics, 2 + 3 * 2 = 8 names.
  EXPECT_EQ(names, (std::vector<std::string>{"observed-scatter.png", "simulated-scatter.png",
                                             "slope-histogram.png", "slope-convergence.png",
                                             "intercept-histogram.png", "intercept-convergence.png",
                                             "r-histogram.png", "r-convergence.png"}));
}

} // namespace
} // namespace tessaly::render
