#include "core/toolkit/Progress.h"

#include <gtest/gtest.h>

using namespace tessaly;

namespace {

class CountingControl : public RunControl {
public:
  using RunControl::RunControl;
  int services = 0;
  std::vector<std::int32_t> labels;
  std::string model, matrix;

  // The base class still does the real start; the override only keeps the texts for the checks.
  void StartProgress(const std::string& m, std::int32_t maximum, const std::string& text) override {
    RunControl::StartProgress(m, maximum, text);
    model = m;
    matrix = text;
  }

protected:
  void Service() override { ++services; }
  void ShowPosition(std::int32_t label) override { labels.push_back(label); }
};

} // namespace

TEST(RunControl, ProtocolLabelsAndThrottledPolling) {
  bool abort = false;
  CountingControl control(abort);
  StringGrid grid(6, 4);
  StartProgress(control, "Biogeography", 10, grid);
  EXPECT_EQ(control.model, "Biogeography");
  EXPECT_EQ(control.matrix, "3 rows \u00d7 5 columns");
  for (int i = 0; i < 10; ++i) {
    ASSERT_FALSE(control.PollStep());
    control.Advance();
  }
  // The label shows the steps finished before the current one: the last text is 9.
  EXPECT_EQ(control.labels.back(), 9);
  EXPECT_EQ(control.Position(), 10);
  const int before = control.services;
  for (int i = 0; i < 10000; ++i)
    control.Poll();
  EXPECT_LE(control.services - before, 3); // every few thousand draws, not every draw
  abort = true;
  EXPECT_TRUE(control.Poll());
  EXPECT_TRUE(control.PollStep());
}

TEST(RunControl, SizeTextsSayRowsAndColumns) {
  EXPECT_EQ(RowsByColumnsText(10, 12), "10 rows \u00d7 12 columns");
  EXPECT_EQ(RowsByColumnsText(1, 1), "1 row \u00d7 1 column");
  // A data matrix counts after its titles; an area map is the whole grid.
  const StringGrid grid(12, 10);
  EXPECT_EQ(MatrixSizeText(grid), "9 rows \u00d7 11 columns");
  EXPECT_EQ(MapSizeText(grid), "10 rows \u00d7 12 columns");
}
