// The map picture, the null-distribution chart and their export, painted offscreen.
#include "gui/toolkit/ResultPictures.h"
#include "core/toolkit/NumberText.h"
#include "core/toolkit/ReportBlocks.h"
#include "core/toolkit/Statistics.h"
#include "gui/ScriptedDialogs.h"
#include "gui/toolkit/MapPicture.h"
#include "gui/toolkit/NullDistributionChart.h"

#include <QApplication>
#include <QAreaSeries>
#include <QChart>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <QSvgRenderer>
#include <QValueAxis>

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace tessaly::gui {
namespace {

namespace fs = std::filesystem;

// Builds a grid from rows written as on paper. The first row must exist and sets the column count;
// the constructor takes columns before rows.
StringGrid Grid(const std::vector<std::vector<std::string>>& rows) {
  StringGrid grid(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int r = 0; r < grid.RowCount(); ++r)
    grid.SetRow(r, rows[std::size_t(r)]);
  return grid;
}

// Colours equal up to the rounding of a scale's interpolation and of a legend line.
void ExpectColor(QColor actual, QColor expected, const char* where, int tolerance = 2) {
  // Each channel is compared on its own, so with the default tolerance a colour may be off by 2 in
  // red, green and blue at once.
  EXPECT_LE(std::abs(actual.red() - expected.red()), tolerance) << where;
  EXPECT_LE(std::abs(actual.green() - expected.green()), tolerance) << where;
  EXPECT_LE(std::abs(actual.blue() - expected.blue()), tolerance) << where;
}

// Keeps a painted map together with its layout, so that a test can ask for a cell by column and
// row instead of by pixel.
struct Painted {
  QImage image;
  MapPictureGeometry geometry;
};

Painted Paint(const MapPictureSource& source) {
  // The constructor does not clear the pixels, so a test can rely only on what PaintMap paints.
  Painted p{QImage(420, 300, QImage::Format_RGB32), {}};
  QPainter painter(&p.image);
  PaintMap(painter, QRectF(p.image.rect()), source);
  // The layout is given the same rectangle and font as the painting. With another font the
  // legend's text could take a different width and the cells would shift.
  p.geometry = LayoutMap(source, QRectF(p.image.rect()), painter.font());
  return p;
}

QColor CellPixel(const Painted& p, int col, int row) {
  return p.image.pixelColor(p.geometry.CellRect(col, row).center().toPoint());
}

TEST(MapPicture, CellsTakeTheirScaleColourAreaZeroIsGreyAndTheLegendEndsMatch) {
  // Area 0 in the corner; values 2 ... 10 elsewhere, one cell without a number.
  const StringGrid area = Grid({{"0", "5", "5"}, {"5", "5", "5"}});
  // The usable values run from 2 to 10, so 6 falls at (6 - 2) / (10 - 2) = 0.5, the middle of the
  // scale. The 3 lies on the cell with area 0 and the x is not a number, so neither gets a scale
  // colour.
  const StringGrid values = Grid({{"3", "2", "6"}, {"10", "x", "4"}});
  // The source holds pointers to the grids, which must outlive it. The second pointer is for
  // expected values; without it the values themselves are mapped.
  const MapPictureSource source{&values, nullptr, &area, MapScale::Sequential, "Richness"};
  const Painted p = Paint(source);
  // Cells this large keep the sampled centre well away from borders and neighbours.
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
  // Sampled one pixel inside the bar, where the gradient has already moved a little from its end
  // colour, hence the wider tolerance of 6. The largest value is at the top.
  ExpectColor(p.image.pixelColor(QPoint(int(bar.center().x()), int(bar.top()) + 1)),
              ViridisColor(1), "legend top", 6);
  ExpectColor(p.image.pixelColor(QPoint(int(bar.center().x()), int(bar.bottom()) - 1)),
              ViridisColor(0), "legend bottom", 6);
  // The known stops of viridis.
  EXPECT_EQ(ViridisColor(0), QColor(0x44, 0x01, 0x54));
  EXPECT_EQ(ViridisColor(1), QColor(0xfd, 0xe7, 0x25));
}

TEST(MapPicture, ObservedMinusExpectedIsCentredOnZero) {
  const StringGrid observed = Grid({{"4", "1"}, {"2", "0"}});
  // The map shows observed minus expected: 4 - 2 = 2, 1 - 3 = -2 and 2 - 2 = 0. These fall at the
  // top, the bottom and the middle of the scale.
  const StringGrid expected = Grid({{"2.00000", "3.00000"}, {"2.00000", "0.00000"}});
  const StringGrid area = Grid({{"1", "1"}, {"1", "0"}});
  const MapPictureSource source{&observed, &expected, &area, MapScale::Diverging, ""};
  const Painted p = Paint(source);
  EXPECT_EQ(ValueRange(source).low, -2);
  EXPECT_EQ(ValueRange(source).high, 2);
  ExpectColor(CellPixel(p, 0, 0), DivergingColor(1), "+2");
  ExpectColor(CellPixel(p, 1, 0), DivergingColor(0), "-2");
  ExpectColor(CellPixel(p, 0, 1), QColor(0xf7, 0xf7, 0xf7), "0 is white");
  // The difference here is also 0, but the area of 0 takes precedence, so the cell is grey and not
  // white.
  ExpectColor(CellPixel(p, 1, 1), AreaZeroColor(), "area 0");
}

TEST(MapPicture, TellsTheCellUnderTheMouse) {
  const StringGrid area = Grid({{"0", "5", "5"}, {"5", "5", "5"}});
  // The last value has a leading space, which must not appear in the text for that cell.
  const StringGrid values = Grid({{"3", "2", "6"}, {"10", "x", " 4"}});
  MapPicture picture({&values, nullptr, &area, MapScale::Sequential, "Richness"});
  picture.resize(420, 300);
  // The test repeats the widget's layout from its own rectangle and font, so the points it asks
  // about are the cell centres the widget uses.
  const MapPictureGeometry g = LayoutMap(picture.Source(), QRectF(picture.rect()), picture.font());
  EXPECT_EQ(picture.CellText(g.CellRect(2, 1).center()), "Column 2, row 1: 4");
  // The grid holds a 3 here, but a cell without area is described by its area and not by its
  // value.
  EXPECT_EQ(picture.CellText(g.CellRect(0, 0).center()), "Column 0, row 0: area 0");
  // The bottom right corner lies outside the cells and gives an empty text.
  EXPECT_EQ(picture.CellText(QPointF(419, 299)), "");

  const StringGrid expected = Grid({{"1.5", "1", "1"}, {"1", "1", "1"}});
  MapPicture difference({&values, &expected, &area, MapScale::Diverging, ""});
  difference.resize(420, 300);
  const MapPictureGeometry d =
      LayoutMap(difference.Source(), QRectF(difference.rect()), difference.font());
  // 2 observed minus 1 expected. A difference is written with five decimals, while the plain value
  // above kept its short form.
  EXPECT_EQ(difference.CellText(d.CellRect(1, 0).center()), "Column 1, row 0: 1.00000");
}

// Makes a filled distribution from raw values. The vector is passed by value, so the sorting below
// does not touch the caller's data.
NullDistribution Distribution(std::vector<double> simulated, double observed) {
  NullDistribution d;
  d.statistic = "Slope";
  const auto n = static_cast<std::int32_t>(simulated.size());
  d.summary = Summarize(simulated, n, observed);
  // Both bounds are inclusive, so 25 values are sorted from 0 to 24. The sort comes before Build,
  // which is given the ordered values and the last index, not the count.
  QuickSortReals(simulated, 0, n - 1);
  d.histogram.Build(n - 1, simulated.data(), observed);
  d.filled = true;
  return d;
}

// The bars in bin order and the observed line of a filled chart.
struct ChartParts {
  std::vector<QAreaSeries*> bars;
  // Stays null when the chart has no series named Observed, so a test must check it before use.
  QLineSeries* observed = nullptr;
};
ChartParts Parts(QChart& chart) {
  ChartParts parts;
  // The chart returns its series in the order they were added, which is what puts the bars in bin
  // order. Bars are known by their type and the line by its name; other series are skipped.
  for (QAbstractSeries* series : chart.series()) {
    if (auto* bar = qobject_cast<QAreaSeries*>(series))
      parts.bars.push_back(bar);
    else if (series->name() == "Observed")
      parts.observed = qobject_cast<QLineSeries*>(series);
  }
  return parts;
}

TEST(NullDistributionChart, BarsAreTheHistogramCountsAndTheLineTheObservedValue) {
  std::vector<double> values;
  // 37 and 60 have no common factor, so k * 37 % 60 gives each of 0 to 59 once, out of order.
  // Adding 3 at every seventh k makes the spread uneven: k = 21 gives 57 / 6 + 3 = 12.5, the
  // largest. The observed 8.25 lies inside the range.
  for (int k = 0; k < 60; ++k)
    values.push_back((k * 37 % 60) / 6.0 + (k % 7 == 0 ? 3 : 0));
  const NullDistribution d = Distribution(values, 8.25);
  NullDistributionChart view("Slope");
  view.SetData(d);
  const ChartParts parts = Parts(*view.chart());
  ASSERT_EQ(parts.bars.size(), 12u);
  const auto& bounds = d.histogram.Bounds();
  for (std::size_t k = 0; k < 12; ++k) {
    // The top edge of a bar is two points at the height of its count, one at each bound of the
    // bin. Twelve bars therefore need thirteen bounds.
    const QList<QPointF> top = parts.bars[k]->upperSeries()->points();
    ASSERT_EQ(top.size(), 2);
    EXPECT_EQ(top[0], QPointF(bounds[k], d.histogram.Counts()[k])) << k;
    EXPECT_EQ(top[1], QPointF(bounds[k + 1], d.histogram.Counts()[k])) << k;
  }
  ASSERT_NE(parts.observed, nullptr);
  for (const QPointF& point : parts.observed->points())
    EXPECT_EQ(point.x(), 8.25);
  const QString title = view.chart()->title();
  // The title is rich text, so the comparison signs must be written as entities or they could be
  // taken for markup.
  EXPECT_TRUE(title.contains("p(observed &lt;= expected) = " +
                             QString::fromStdString(FormatF(d.summary.tails.pLower))));
  EXPECT_TRUE(title.contains("p(observed &gt;= expected) = " +
                             QString::fromStdString(FormatF(d.summary.tails.pUpper))));
  EXPECT_TRUE(title.contains("SES = " + QString::fromStdString(FormatF(d.summary.ses))));

  // The observed line is painted where the axis puts the observed value.
  view.resize(720, 480);
  // The chart gets its final geometry only when it is shown and the events are handled; positions
  // mapped earlier would not match the painted picture.
  view.show();
  QApplication::processEvents();
  // Half the height of the line's second point, so the sample falls on the line and not at its
  // end.
  const double midHeight = parts.observed->at(1).y() / 2;
  const QPointF at = view.chart()->mapToPosition(QPointF(8.25, midHeight), parts.observed);
  ASSERT_TRUE(view.chart()->plotArea().contains(at));
  // The position goes from the chart to the scene and then to the viewport, whose pixels are the
  // ones grabbed below.
  const QPoint pixel = view.mapFromScene(view.chart()->mapToScene(at));
  const QImage shown = view.viewport()->grab().toImage();
  // The wide tolerance allows for smoothing at the edges of a thin line.
  ExpectColor(shown.pixelColor(pixel), QColor(0xd6, 0x27, 0x28), "observed line", 40);
  // A few pixels beside it the line's red is gone.
  const QColor beside = shown.pixelColor(pixel + QPoint(6, 0));
  EXPECT_FALSE(beside.red() > 180 && beside.green() < 80 && beside.blue() < 80);
}

TEST(NullDistributionChart, EqualSimulatedValuesGiveOneBarAndAnOutlyingObservedStaysOnTheAxis) {
  NullDistributionChart view("Slope");
  view.SetData(Distribution(std::vector<double>(25, 2.0), 40.0));
  const ChartParts parts = Parts(*view.chart());
  // 25 equal values have no spread to divide, so they share one bar of height 25. The bar must
  // still have a width, with 2.0 strictly between its edges.
  ASSERT_EQ(parts.bars.size(), 1u);
  EXPECT_EQ(parts.bars[0]->upperSeries()->at(0).y(), 25);
  EXPECT_LT(parts.bars[0]->upperSeries()->at(0).x(), 2.0);
  EXPECT_GT(parts.bars[0]->upperSeries()->at(1).x(), 2.0);
  const auto* axis = qobject_cast<QValueAxis*>(view.chart()->axes(Qt::Horizontal).first());
  // The axis has to reach past the observed 40 although every simulated value is 2, or the line
  // would fall outside the plot.
  EXPECT_GT(axis->max(), 40.0);
}

TEST(ResultPictures, PngAndSvgDecodeAndTheSaveCommandWritesEveryPicture) {
  const StringGrid values = Grid({{"3", "2"}, {"10", "4"}});
  const std::vector<ResultPicture> pictures{
      MapResultPicture("observed-richness", {&values, nullptr, nullptr, MapScale::Sequential,
                                             "Observed species richness"}),
      NullDistributionPicture("index-histogram", Distribution({1, 2, 2, 3, 5}, 2.5)),
  };
  for (const ResultPicture& picture : pictures) {
    const QImage png = QImage::fromData(PictureBytes(picture, PictureFormat::Png), "PNG");
    EXPECT_EQ(png.size(), picture.size) << picture.name;
    QSvgRenderer svg(PictureBytes(picture, PictureFormat::Svg));
    EXPECT_TRUE(svg.isValid()) << picture.name;
    EXPECT_EQ(svg.viewBox(), QRect(QPoint(0, 0), picture.size)) << picture.name;
  }
  // The map's PNG shows its largest value where the widget does.
  const QImage png = QImage::fromData(PictureBytes(pictures[0], PictureFormat::Png), "PNG");
  // The layout is worked out with the same source, the PNG's size and a default font. Cell (0, 1)
  // holds 10, the largest value.
  const MapPictureGeometry g =
      LayoutMap({&values, nullptr, nullptr, MapScale::Sequential, "Observed species richness"},
                QRectF(png.rect()), QFont());
  ExpectColor(png.pixelColor(g.CellRect(0, 1).center().toPoint()), ViridisColor(1), "PNG");

  const fs::path folder =
      fs::temp_directory_path() / (std::to_string(::getpid()) + "_tessaly_pictures");
  fs::remove_all(folder);
  fs::create_directories(folder);
  testing::ScriptedDialogs dialogs;
  // Just one answer is queued. The first save uses it up, so the second finds none and counts as
  // cancelled.
  dialogs.directoryAnswers.push_back(QString::fromStdString(folder.string()));
  SavePicturesAs(nullptr, pictures, PictureFormat::Svg);
  EXPECT_TRUE(fs::exists(folder / "observed-richness.svg"));
  EXPECT_TRUE(fs::exists(folder / "index-histogram.svg"));
  // The prompt for the folder and then the message that names the files written.
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[0].text, "Select a folder for the pictures.");
  EXPECT_TRUE(dialogs.shown[1].text.contains("observed-richness.svg"));
  // Cancelled: nothing written, nothing said.
  dialogs.shown.clear();
  SavePicturesAs(nullptr, pictures, PictureFormat::Png);
  EXPECT_FALSE(fs::exists(folder / "observed-richness.png"));
  // Only the folder prompt: a cancelled save gives no closing message.
  EXPECT_EQ(dialogs.shown.size(), 1u);
  fs::remove_all(folder);
}

} // namespace
} // namespace tessaly::gui
