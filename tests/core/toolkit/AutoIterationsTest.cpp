// The stopping rule of --iterations auto on simulated values made for it, and the readings of
// the word and the p precision.
#include "core/toolkit/AutoIterations.h"
#include "core/regression/RegressionRun.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tessaly {
namespace {

TEST(AutoIterations, TheWordAndThePrecision) {
  for (const char* text : {"auto", "AUTO", "Auto", "  auto ", "aUtO"})
    EXPECT_TRUE(IsAutoIterations(text)) << text;
  for (const char* text : {"", "1000", "auto1000", "au to", "autos", "\tauto", "0"})
    EXPECT_FALSE(IsAutoIterations(text)) << text;

  const struct {
    const char* text;
    bool read;
    double value;
  } precisions[] = {{"0.005", true, 0.005}, {"0.5", true, 0.5}, {" 1e-4 ", true, 1e-4},
                    {"0", false, 0},        {"-0.1", false, 0}, {"0.5000001", false, 0},
                    {"nan", false, 0},      {"inf", false, 0},  {"", false, 0},
                    {"0,01", false, 0},     {"0.01x", false, 0}};
  for (const auto& p : precisions) {
    double value = -1;
    EXPECT_EQ(ReadPPrecision(p.text, value), p.read) << p.text;
    EXPECT_EQ(value, p.read ? p.value : -1) << p.text;
  }
}

// Values whose share at or below the observed 0 is one half: the error after n is about
// 0.5 / sqrt(n + 1), below 0.02 from n = 625 on.
std::vector<double> HalfBelow(std::size_t n) {
  std::vector<double> values(n);
  for (std::size_t i = 0; i < n; ++i)
    values[i] = i % 2 == 0 ? -1.0 : 1.0;
  return values;
}

TEST(AutoIterations, StopsAtTheFirstBlockBelowTheTarget) {
  const std::vector<double> half = HalfBelow(5000);
  const std::vector<double> tied(5000, 0.0); // p = 1 either way: error 0
  std::vector<WatchedStatistic> watched{{&tied, 0.0}, {&half, 0.0}};
  std::vector<WatchedStatistic> tiedOnly{{&tied, 0.0}}, none;
  std::vector<WatchedStatistic> three{{&tied, 0.0}, {&half, 0.0}, {&tied, 0.0}};

  // (k + 1) / (n + 1) with k = 500 of n = 1000 below or at 0, its error sqrt(p (1 - p) / n).
  const double p = 501.0 / 1001.0;
  EXPECT_DOUBLE_EQ(StoppingError(watched, 1000), std::sqrt(p * (1 - p) / 1000));
  EXPECT_EQ(StoppingError(tiedOnly, 1000), 0.0);
  EXPECT_EQ(StoppingError(none, 1000), 0.0);

  const IterationPlan automatic{50000, true, 0.02};
  EXPECT_FALSE(StopsAfter(automatic, 999, watched)); // no block ends there
  EXPECT_TRUE(StopsAfter(automatic, 1000, watched));
  EXPECT_FALSE(StopsAfter(automatic, 1001, watched));
  // The largest error decides: at 0.0125 the half needs n > 1600, so 2000.
  const IterationPlan finer{50000, true, 0.0125};
  EXPECT_FALSE(StopsAfter(finer, 1000, watched));
  EXPECT_TRUE(StopsAfter(finer, 2000, watched));
  EXPECT_TRUE(StopsAfter(finer, 2000, three));
  // Only tied values: the first block.
  EXPECT_TRUE(StopsAfter({50000, true, 1e-9}, 1000, tiedOnly));
  // The count itself ends the loop, as a fixed count does.
  EXPECT_FALSE(StopsAfter({1000, true, 0.02}, 1000, watched));
  EXPECT_FALSE(StopsAfter({5000, false, 0.02}, 1000, watched));

  EXPECT_TRUE(MayStopAfter(automatic, 3000));
  EXPECT_TRUE(MayStopAfter({99999, true, 0.02}, 99999));
  EXPECT_FALSE(MayStopAfter(automatic, 2999));
  EXPECT_TRUE(MayStopAfter({2500, false, 0}, 2500));
  EXPECT_FALSE(MayStopAfter({2500, false, 0}, 2000));

  const AutoIterationsRecord record = RecordOf(finer, 2000, watched);
  EXPECT_TRUE(record.automatic);
  EXPECT_EQ(record.limit, 50000);
  // The counts kept from block to block are the counts of all the values so far.
  std::vector<WatchedStatistic> fresh{{&tied, 0.0}, {&half, 0.0}};
  EXPECT_EQ(record.stoppingError, StoppingError(fresh, 2000));
  EXPECT_EQ(StoppingError(watched, 1000), StoppingError(fresh, 1000));
  EXPECT_TRUE(record.targetReached);
  EXPECT_FALSE(RecordOf({2000, false, 0}, 2000, watched).automatic);
}

// A run told to choose its count with a precision that is no target is refused before it
// draws, as every refused setting is.
TEST(AutoIterations, ARunRefusesAPrecisionThatIsNoTarget) {
  Workspace ws;
  ws.MainGrid.Resize(3, 4);
  const char* const rows[4][3] = {
      {"plot", "area", "species"}, {"p1", "1", "2"}, {"p2", "2", "4"}, {"p3", "3", "5"}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c)
      ws.MainGrid.SetCell(c, r, rows[r][c]);
  RegressionSession session(ws);
  session.settings = ColumnSettings(ws.MainGrid, 0, 1, "5");
  session.settings.iterationsText = "auto";
  session.settings.pPrecisionText = "0.7";
  RegressionResults results;
  CollectedMessages messages;
  RunControl control(ws.AbortRequested);
  EXPECT_EQ(tessaly::Run(session, control, messages, results), RegressionOutcome::InitFailed);
  EXPECT_EQ(messages.texts,
            (std::vector<std::string>{PPrecisionMessage(), "Initialization failed."}));
  EXPECT_TRUE(ws.AbortRequested);

  session.settings.pPrecisionText = "0.5";
  ws.AbortRequested = false;
  messages.texts.clear();
  EXPECT_EQ(tessaly::Run(session, control, messages, results), RegressionOutcome::Completed);
  EXPECT_EQ(results.iterations, 1000);
  EXPECT_TRUE(results.autoIterations.automatic);
  EXPECT_TRUE(messages.texts.empty());
}

} // namespace
} // namespace tessaly
