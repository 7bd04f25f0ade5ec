#include "gis/XyzGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace tessaly::gis {
namespace {

TEST(XyzGrid, GdalTranslateLinesBecomeTheGridWithItsGeotransform) {
  // gdal_translate -of XYZ: cell centres, top row first, blank-separated.
  const std::string lines = "500500 4199500 0\n501500 4199500 4.8\n502500 4199500 7\n"
                            "500500 4198500 1\n501500 4198500 2\n502500 4198500 -9999\n";
  XyzGrid map;
  std::string message;
  ASSERT_TRUE(ReadXyzText(lines, 100, map, message)) << message;
  EXPECT_EQ(map.grid.cols, 3);
  EXPECT_EQ(map.grid.rows, 2);
  EXPECT_TRUE(map.grid.georeference.hasTransform);
  EXPECT_EQ(map.grid.georeference.transform, (GeoTransform{500000, 1000, 0, 4200000, 0, -1000}));
  EXPECT_EQ(map.texts, (std::vector<std::string>{"0", "4.8", "7", "1", "2", "-9999"}));
  EXPECT_EQ(map.grid.At(1, 0), 4.8);
  EXPECT_EQ(map.grid.cellType, CellType::Float64);

  // Written back, the lines are the same points (CR LF ended).
  std::string back = XyzText(map.grid, map.texts);
  XyzGrid again;
  ASSERT_TRUE(ReadXyzText(back, 100, again, message)) << message;
  EXPECT_EQ(again.texts, map.texts);
  EXPECT_EQ(again.grid.georeference.transform, map.grid.georeference.transform);
  EXPECT_EQ(back.substr(0, 20), "500500 4199500 0\r\n50");
}

TEST(XyzGrid, CsvWithHeaderQuotesAndMissingCells) {
  // R's write.csv of terra's as.data.frame(xy = TRUE, na.rm = TRUE): a header, quoted names,
  // cells without a value left out or written NA; rows bottom first.
  const std::string csv = "\"x\",\"y\",\"value\"\r\n0.5,0.5,1\r\n1.5,0.5,NA\r\n0.5,1.5,3\r\n";
  XyzGrid map;
  std::string message;
  ASSERT_TRUE(ReadXyzText(csv, 100, map, message)) << message;
  ASSERT_EQ(map.grid.cols, 2);
  ASSERT_EQ(map.grid.rows, 2);
  EXPECT_EQ(map.grid.georeference.transform, (GeoTransform{0, 1, 0, 0, 0, 1})); // south up
  EXPECT_EQ(map.texts, (std::vector<std::string>{"1", "", "3", ""}));
  EXPECT_TRUE(std::isnan(map.grid.At(1, 0)));
  EXPECT_TRUE(std::isnan(map.grid.At(1, 1)));
  EXPECT_EQ(map.grid.cellType, CellType::Integer);
  // A cell without a value and no no-data value is left out when written.
  EXPECT_EQ(XyzText(map.grid, map.texts), "0.5 0.5 1\r\n0.5 1.5 3\r\n");
}

TEST(XyzGrid, WhatIsNoRegularGridIsRefusedWithTheLine) {
  struct Case {
    const char* name;
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {"scattered points", "0 0 1\n1 0 2\n2.5 0 3\n", "off the regular grid"},
      {"a cell given twice", "0 0 1\n1 0 2\n0 0 5\n", "line 3: the cell at 0, 0 is given twice"},
      {"two fields", "0 0 1\n1 0\n", "line 2: 2 fields"},
      {"a value that is no number", "0 0 1\n1 0 high\n", "line 2: the value \"high\""},
      {"coordinates that are no numbers", "0 0 1\nx 0 2\n", "line 2: x and y must be numbers"},
      {"nothing", "\n\n", "no point"},
      {"one point", "3 4 5\n", "a single point"},
      {"a span of a billion cells", "0 0 1\n1 0 2\n1e9 0 3\n", "columns"},
  };
  for (const Case& c : cases) {
    XyzGrid map;
    std::string message;
    EXPECT_FALSE(ReadXyzText(c.text, 1000, map, message)) << c.name;
    EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
  }
  // More points than a map may have cells: refused before they are all held.
  std::string many;
  for (int i = 0; i < 20; ++i)
    many += std::to_string(i) + " 0 1\n";
  XyzGrid map;
  std::string message;
  EXPECT_FALSE(ReadXyzText(many, 10, map, message));
  EXPECT_NE(message.find("more than 10 points"), std::string::npos) << message;
}

TEST(XyzGrid, TextsRoundedToAFewDecimalsStillFitTheirCells) {
  // 30 arc-second cells written with 6 decimals.
  std::string lines;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 4; ++col) {
      char line[80];
      std::snprintf(line, sizeof line, "%.6f %.6f %d\n", 10 + (col + 0.5) / 120.0,
                    50 - (row + 0.5) / 120.0, row * 4 + col);
      lines += line;
    }
  XyzGrid map;
  std::string message;
  ASSERT_TRUE(ReadXyzText(lines, 100, map, message)) << message;
  EXPECT_EQ(map.grid.cols, 4);
  EXPECT_EQ(map.grid.rows, 3);
  EXPECT_EQ(map.texts[11], "11");
  EXPECT_NEAR(map.grid.georeference.transform[1], 1 / 120.0, 1e-8);
}

TEST(XyzGrid, UnitFrameAndShortestTexts) {
  EXPECT_EQ(UnitFrame(10), (GeoTransform{0, 1, 0, 10, 0, -1}));
  EXPECT_EQ(ShortestText(4.8), "4.8");
  EXPECT_EQ(ShortestText(30.0), "30");
  EXPECT_EQ(ShortestText(0.1f), "0.1");
}

} // namespace
} // namespace tessaly::gis
