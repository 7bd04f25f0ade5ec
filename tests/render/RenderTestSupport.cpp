/*
 * Turns literal rows into grids and raw numbers into a filled distribution, and compares colours
 * channel by channel within a tolerance.
 */
#include "render/RenderTestSupport.h"

#include "core/toolkit/ReportBlocks.h"
#include "core/toolkit/Statistics.h"

#include <cstdlib>

namespace tessaly::render::testing {

StringGrid Grid(const std::vector<std::vector<std::string>>& rows) {
  // The width comes from the first row, so at least one row is needed.
  StringGrid grid(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int r = 0; r < grid.RowCount(); ++r)
    grid.SetRow(r, rows[std::size_t(r)]);
  return grid;
}

NullDistribution Distribution(std::vector<double> simulated, double observed) {
  NullDistribution d;
  d.statistic = "Slope";
  const auto n = static_cast<std::int32_t>(simulated.size());
  d.summary = Summarize(simulated, n, observed);
  // Sorts the by-value copy, so the caller's numbers keep their order. n - 1 is the index of the
  // last value: 4 for five values.
  QuickSortReals(simulated, 0, n - 1);
  d.histogram.Build(n - 1, simulated.data(), observed);
  d.filled = true;
  return d;
}

void ExpectColor(QColor actual, QColor expected, const char* where, int tolerance) {
  EXPECT_LE(std::abs(actual.red() - expected.red()), tolerance) << where;
  EXPECT_LE(std::abs(actual.green() - expected.green()), tolerance) << where;
  EXPECT_LE(std::abs(actual.blue() - expected.blue()), tolerance) << where;
}

} // namespace tessaly::render::testing
