// The pictures on screen and their Save command: the map widget following the mouse, the
// null-distribution widget showing the render, and the pictures written into a chosen folder.
#include "gui/toolkit/ResultPictures.h"
#include "gui/ScriptedDialogs.h"
#include "gui/toolkit/MapPicture.h"
#include "gui/toolkit/NullDistributionChart.h"
#include "render/RenderTestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace tessaly::gui {
namespace {

namespace fs = std::filesystem;
using render::MapScale;

using render::testing::Distribution;
using render::testing::Grid;

// Grid takes rows of cells, while CellRect takes the column first, so CellRect(2, 1) is the " 4"
// at the end of the second row, which is told without its space. Cell (0, 0) has area 0, and the
// text says so in place of its value 3.
TEST(MapPicture, TellsTheCellUnderTheMouse) {
  const StringGrid area = Grid({{"0", "5", "5"}, {"5", "5", "5"}});
  const StringGrid values = Grid({{"3", "2", "6"}, {"10", "x", " 4"}});
  MapPicture picture({&values, nullptr, &area, MapScale::Sequential, "Richness"});
  picture.resize(420, 300);
  // Built from the widget's own source, rectangle and font, so that a cell's centre here lies in
  // the same cell on the widget.
  const render::MapPictureGeometry g =
      render::LayoutMap(picture.Source(), QRectF(picture.rect()), picture.font());
  EXPECT_EQ(picture.CellText(g.CellRect(2, 1).center()), "Column 2, row 1: 4");
  EXPECT_EQ(picture.CellText(g.CellRect(0, 0).center()), "Column 0, row 0: area 0");
  // The last pixel of the 420 by 300 widget lies outside the cells and gives an empty text.
  EXPECT_EQ(picture.CellText(QPointF(419, 299)), "");

  // With expected values given, the text holds the difference: cell (1, 0) has 2 observed and 1
  // expected, hence 1.00000.
  const StringGrid expected = Grid({{"1.5", "1", "1"}, {"1", "1", "1"}});
  MapPicture difference({&values, &expected, &area, MapScale::Diverging, ""});
  difference.resize(420, 300);
  const render::MapPictureGeometry d =
      render::LayoutMap(difference.Source(), QRectF(difference.rect()), difference.font());
  EXPECT_EQ(difference.CellText(d.CellRect(1, 0).center()), "Column 1, row 0: 1.00000");
}

TEST(NullDistributionChart, ShowsTheRenderOfItsData) {
  NullDistributionChart view("Slope");
  EXPECT_FALSE(view.Data().filled);
  const render::NullDistribution d = Distribution({1, 2, 2, 3, 5, 4, 2}, 4.5);
  view.SetData(d);
  view.resize(720, 480);
  // grab() paints the widget into a pixmap, so the chart needs no window on screen.
  const QImage shown = view.grab().toImage();
  const render::ChartGeometry g =
      render::LayoutChart(render::NullDistributionFrame(d), QRectF(view.rect()), view.font());
  // Samples the plot at half its height where x is 4.5, the observed value. Bounds on red and
  // green are used instead of an exact colour, which smoothing of the line's edge could change.
  const QColor line = shown.pixelColor(QPointF(g.X(4.5), g.plot.center().y()).toPoint());
  EXPECT_TRUE(line.red() > 180 && line.green() < 90) << line.name().toStdString();
  EXPECT_EQ(view.Data().summary.observed, 4.5);
}

TEST(ResultPictures, TheSaveCommandWritesEveryPicture) {
  const StringGrid values = Grid({{"3", "2"}, {"10", "4"}});
  const std::vector<render::ResultPicture> pictures{
      render::MapResultPicture(
          "observed-richness",
          {&values, nullptr, nullptr, MapScale::Sequential, "Observed species richness"}),
      render::NullDistributionPicture("index-histogram", Distribution({1, 2, 2, 3, 5}, 2.5)),
  };
  const fs::path folder =
      fs::temp_directory_path() / (std::to_string(::getpid()) + "_tessaly_pictures");
  // The process id keeps test runs that go on at the same time apart; a folder left under the same
  // name is emptied first.
  fs::remove_all(folder);
  fs::create_directories(folder);
  testing::ScriptedDialogs dialogs;
  // A single answer is queued: the first save takes it, and the second finds none left, which
  // counts as cancelling.
  dialogs.directoryAnswers.push_back(QString::fromStdString(folder.string()));
  SavePicturesAs(nullptr, pictures, render::PictureFormat::Svg);
  EXPECT_TRUE(fs::exists(folder / "observed-richness.svg"));
  EXPECT_TRUE(fs::exists(folder / "index-histogram.svg"));
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[0].text, "Select a folder for the pictures.");
  EXPECT_TRUE(dialogs.shown[1].text.contains("observed-richness.svg"));
  // Cancelled: nothing written, nothing said.
  dialogs.shown.clear();
  SavePicturesAs(nullptr, pictures, render::PictureFormat::Png);
  EXPECT_FALSE(fs::exists(folder / "observed-richness.png"));
  // The one entry is the folder question itself; no message about written files follows it.
  EXPECT_EQ(dialogs.shown.size(), 1u);
  fs::remove_all(folder);
}

} // namespace
} // namespace tessaly::gui
