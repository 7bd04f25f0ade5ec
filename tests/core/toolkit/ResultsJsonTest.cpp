// The pieces of the machine-readable results: numbers that read back to the same double,
// grid cells by kind, the CSV's rows, and the fits a statistics report keeps.
#include "core/toolkit/ResultsJson.h"
#include "core/stats/OutputReport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace tessaly {
namespace {

TEST(ResultsJson, NumbersReadBackToTheSameDouble) {
  const double values[] = {0.1,
                           1.0 / 3.0,
                           -2.5e-300,
                           123456789.123456789,
                           std::nextafter(1.0, 2.0),
                           std::numeric_limits<double>::max()};
  nlohmann::ordered_json array = nlohmann::ordered_json::array();
  for (double value : values) {
    EXPECT_EQ(std::stod(RoundTripText(value)), value) << RoundTripText(value);
    array.push_back(value);
  }
  const auto read = nlohmann::ordered_json::parse(JsonText({{"values", array}}));
  for (std::size_t i = 0; i < std::size(values); ++i)
    EXPECT_EQ(read["values"][i].get<double>(), values[i]);
}

TEST(ResultsJson, GridCellsByKindAndRowsAsTheGridShowsThem) {
  StringGrid grid(3, 2);
  grid.SetRow(0, {"site", "4", "2.5"});
  grid.SetRow(1, {"", "-0.125", "1e3"});
  const auto rows = GridJson(grid);
  EXPECT_EQ(rows.dump(), R"([["site",4,2.5],[null,-0.125,1000]])");

  Real_Matrix map(2, 3); // [x][y]: 2 columns, 3 rows
  map(1, 2) = 0.5;
  EXPECT_EQ(MapJson(map).dump(), "[[0.0,0.0],[0.0,0.0],[0.0,0.5]]");
}

TEST(ResultsJson, SimulatedValuesHaveAHeaderAndOneRowPerIteration) {
  const std::vector<double> a{0.1, 2.0, -3.5}, b{1e-20, 0.0, 7.0};
  EXPECT_EQ(SimulatedValuesCsv({{"index", &a}, {"variance", &b}}, 3),
            "index,variance\n0.1,1e-20\n2,0\n-3.5,7\n");
  EXPECT_EQ(SimulatedValuesCsv({{"index", &a}}, 0), "index\n");
}

// Thousands of unrecorded fits (the density analysis) keep nothing; a cleared report starts
// its fits again.
TEST(ResultsJson, ReportKeepsOnlyTheFitsItRecords) {
  OutputReport report;
  report.SetFitHeading("Step 1");
  report.AddFit({});
  ASSERT_EQ(report.Fits().size(), 1u);
  EXPECT_EQ(report.Fits()[0].heading, "Step 1");
  report.SetRecording(false);
  report.AddFit({});
  EXPECT_EQ(report.Fits().size(), 1u);
  report.Clear();
  EXPECT_TRUE(report.Fits().empty());
}

} // namespace
} // namespace tessaly
