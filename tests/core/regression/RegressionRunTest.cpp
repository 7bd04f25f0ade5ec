/*
 * Tests a regression whose slope, intercept and r are compared with those of shuffled y values. A
 * test builds a Workspace in memory, turns column indexes into settings and sends both through
 * Runner to the run entry point, with a RecordingControl and a message list. It then checks the
 * outcome, messages, progress calls, results and batch grid. Runner keeps its results between
 * runs, which lets a test show that a refused or aborted run leaves the earlier ones alone. Run
 * and control share the workspace's abort flag. Cell reading, shuffling and file loading are
 * tested directly.
 */
#include "core/regression/RegressionRun.h"

#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

namespace tessaly {
namespace {

// A path in the temporary folder that no other test process uses.
std::filesystem::path TempPath(const std::string& name) {
  // Tests call remove_all on these folders, so without the process id two test processes running
  // at once could delete each other's files.
  return std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "_" + name);
}

// Records what a run tells its progress display; aborts before simulation `abortAt`.
class RecordingControl : public RunControl {
public:
  // The flag goes both to the base class and to abort_, so setting it in Service is what the run
  // sees. The default of -1 switches the abort off.
  explicit RecordingControl(bool& abort, int abortAt = -1)
      : RunControl(abort), abort_(abort), abortAt_(abortAt) {}
  void StartProgress(const std::string& model, std::int32_t maximum,
                     const std::string& matrix) override {
    // The base call must stay, because the tests also read Position() from the base class.
    RunControl::StartProgress(model, maximum, matrix);
    // The parameters hide the members of the same names, hence this->.
    this->model = model;
    this->matrix = matrix;
  }
  void SetCaption(const std::string& text) override { caption = text; }
  void CloseProgress() override { ++closes; }
  std::string model, matrix, caption;
  int closes = 0;
  int services = 0;
  std::int32_t lastLabel = -1;

protected:
  // Counts the calls and raises the flag during call abortAt + 1, counted from 0. With abortAt 3
  // that is call 4: call 0 comes before the simulations, calls 1 to 4 before simulations 0 to 3,
  // so three simulations are finished when the run stops.
  void Service() override {
    // The first service is the one before the simulations start.
    if (abortAt_ >= 0 && services == abortAt_ + 1)
      abort_ = true;
    // Counted after the test above, so that test sees the number of earlier calls.
    ++services;
  }
  void ShowPosition(std::int32_t label) override { lastLabel = label; }

private:
  // A reference to the caller's flag, here a workspace's AbortRequested, so the workspace must
  // outlive the control.
  bool& abort_;
  int abortAt_;
};

// A workspace whose main grid holds the given rows, titles included.
Workspace MakeWorkspace(const std::vector<std::vector<std::string>>& rows) {
  // The first row fixes the column count, so rows must not be empty. Column 0 holds the row labels
  // and row 0 the titles.
  Workspace ws;
  ws.MainGrid = StringGrid(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (std::size_t r = 0; r < rows.size(); ++r)
    ws.MainGrid.SetRow(static_cast<int>(r), rows[r]);
  // No file of this name is opened; the tests look for the full path in the report and for
  // plots.txt in the caption, the batch row and the name of the report file.
  ws.CurrentFileName = "/data/plots.txt";
  return ws;
}

// Runs the entry point as the results window does: a session over the workspace with the
// given settings and the typed iteration count, keeping the results of the last completed
// run.
struct Runner {
  // The session is built anew for each call while results belongs to the Runner, so whatever a run
  // leaves untouched there is still the previous run's.
  explicit Runner(std::int32_t count = 50) : iterations(count) {}
  std::int32_t iterations;
  std::filesystem::path outputFolder = ".";
  RegressionResults results;

  const RegressionResults& Results() const { return results; }
  RegressionOutcome Run(Workspace& ws, const RegressionSettings& settings, RunControl& control,
                        Messages& messages) {
    RegressionSession session(ws);
    session.settings = settings;
    // Replaces any iteration text in the settings passed in; a test changes the count through
    // iterations instead.
    session.settings.iterationsText = std::to_string(iterations);
    session.outputFolder = outputFolder;
    // The qualification is needed because the member Run hides the free function of the same name.
    return tessaly::Run(session, control, messages, results);
  }
};

// The indexes count data columns from 0 and skip the label column: in kFour, 0 is area and 1 is
// species. The fixed default seed makes the shuffles, and so the checks on them, repeatable.
RegressionSettings Settings(const Workspace& ws, int xIndex = 0, int yIndex = 1,
                            const std::string& seed = "17") {
  return ColumnSettings(ws.MainGrid, xIndex, yIndex, seed);
}

// The sums behind the expected values are x 10, y 19, x squared 30, y squared 109 and xy 57, with
// means 2.5 and 4.75. The slope is 9.5 / 5 = 1.9 and the intercept 4.75 - 1.9 * 2.5 = 0.
const std::vector<std::vector<std::string>> kFour{
    {"plot", "area", "species"},
    {"p1", "1", "2"},
    {"p2", "2", "4"},
    {"p3", "3", "5"},
    {"p4", "4", "8"},
};

// For tests that don't look at the progress display: the control is discarded and never asks for
// an abort.
RegressionOutcome RunOnce(Runner& run, Workspace& ws, const RegressionSettings& s,
                          CollectedMessages& messages) {
  RecordingControl control(ws.AbortRequested);
  return run.Run(ws, s, control, messages);
}

TEST(RegressionCells, LeadingRealZeroIfOutOfRangeKeepsTheLeadingNumber) {
  // Reading stops at the first character that can't continue the number. An exponent without
  // digits is dropped, so 3e+ gives 3, while text without a number and a value too large for a
  // double, such as 1e999, give 0.
  const std::pair<const char*, double> cases[] = {
      {"12.5", 12.5}, {"12.5kg", 12.5}, {" -3", -3}, {"+4", 4},   {"1e3x", 1000},
      {"3e", 3},      {"3e+", 3},       {"12.", 12}, {".5", 0.5}, {"abc", 0},
      {"", 0},        {"-", 0},         {".", 0},    {"1e999", 0}};
  for (const auto& [text, expected] : cases)
    EXPECT_DOUBLE_EQ(LeadingRealZeroIfOutOfRange(text), expected) << text;
}

TEST(RegressionCells, ColumnTitlesListEveryDataColumnRepeatsIncluded) {
  StringGrid grid(4, 2);
  grid.SetRow(0, {"plot", "cover", "cover", "depth"});
  EXPECT_EQ(ColumnTitles(grid), (std::vector<std::string>{"cover", "cover", "depth"}));
  // A grid with nothing but the label column has no titles to list.
  EXPECT_TRUE(ColumnTitles(StringGrid(1, 3)).empty());
}

// Position k is swapped with a position drawn from the whole list, not just from the rest of it.
// Changing the range or number of draws would change the results of every seed.
TEST(RegressionShuffle, MakesExactlyNDrawsAndKeepsShufflingTheLastOrder) {
  std::vector<double> y{10, 20, 30, 40, 50};
  Random rng;
  rng.SetState(99);
  // The same swaps done by hand with a second generator.
  Random check;
  check.SetState(99);
  std::vector<double> expected = y;
  for (int round = 0; round < 3; ++round) {
    // y isn't put back between rounds, so each shuffle starts from the order the last one left.
    RandomizeLists(y, rng);
    for (std::int32_t k = 0; k < 5; ++k)
      std::swap(expected[static_cast<std::size_t>(k)],
                expected[static_cast<std::size_t>(check.NextInt(5))]);
    EXPECT_EQ(y, expected);
    EXPECT_EQ(rng.State(), check.State());
  }
  // Three rounds over five values make 15 draws, and equal states show that a draw takes exactly
  // one generator step.
  Random counted;
  counted.SetState(99);
  for (int i = 0; i < 15; ++i)
    counted.Step();
  EXPECT_EQ(rng.State(), counted.State());
  // Compared as multisets, since a shuffle may reorder the values but not lose or repeat one.
  EXPECT_EQ(std::multiset<double>(y.begin(), y.end()), (std::multiset<double>{10, 20, 30, 40, 50}));
}

TEST(RegressionRun, ObservedLineAndReportLayout) {
  Workspace ws = MakeWorkspace(kFour);
  Runner run(20);
  CollectedMessages messages;
  RecordingControl control(ws.AbortRequested);
  ASSERT_EQ(run.Run(ws, Settings(ws), control, messages), RegressionOutcome::Completed);
  EXPECT_TRUE(messages.texts.empty());
  EXPECT_EQ(control.model, "Regression");
  // The label column isn't counted as a column, nor the title row as a row.
  EXPECT_EQ(control.matrix, "4 rows \u00d7 2 columns");
  EXPECT_EQ(control.caption, "Simulating...plots.txt");
  EXPECT_EQ(control.closes, 1);
  EXPECT_EQ(control.Position(), 20);
  // Labels count from 0, so the last of 20 simulations shows 19 while the position reaches 20.
  EXPECT_EQ(control.lastLabel, 19);

  const RegressionResults& r = run.Results();
  // Sxy = 57, Cxy = 57 - 10 * 19 / 4 = 9.5, SSx = 5, SSy = 18.75.
  EXPECT_EQ(r.slopeTexts.observed, "1.90000");
  EXPECT_EQ(r.interceptTexts.observed, "0.00000");
  // 9.5 / sqrt(93.75) is about 0.98115; formatting it here as the run does avoids a typed-in
  // rounding.
  EXPECT_EQ(r.rTexts.observed, FormatF(9.5 / std::sqrt(5 * 18.75)));
  EXPECT_EQ(r.seed, 17);

  const auto& lines = r.summary;
  // 96 fixed lines, then the five grid rows with the titles, then two empty lines. The three
  // statistics take blocks of 29 lines, so their headings stand at 7, 36 and 65 and the rules at
  // 5, 34, 63 and 92.
  ASSERT_EQ(lines.size(), 96u + 5u + 2u);
  const std::string rule(46, '_');
  EXPECT_EQ(lines[0], "Input file = /data/plots.txt");
  EXPECT_EQ(lines[1], "XVariable = area");
  EXPECT_EQ(lines[2], "YVariable = species");
  EXPECT_EQ(lines[3], "Iterations = 20");
  EXPECT_EQ(lines[4], "Random seed = 17");
  EXPECT_EQ(lines[5], rule);
  EXPECT_EQ(lines[7], "Y-INTERCEPT");
  EXPECT_EQ(lines[8], "Observed y-intercept = 0.00000");
  // rfind with position 0 tests for a prefix; the count after it depends on the shuffles.
  EXPECT_EQ(lines[12].rfind("Number of times observed y-intercept < simulated y-intercepts = ", 0),
            0u);
  EXPECT_EQ(lines[15].rfind("Standardized Effect Size = ", 0), 0u);
  EXPECT_EQ(lines[16], "p(observed <= expected) = " + r.interceptTexts.pLower);
  EXPECT_EQ(lines[19], "Simulation frequencies:");
  EXPECT_EQ(lines[21], "  ");
  EXPECT_EQ(lines[34], rule);
  EXPECT_EQ(lines[36], "SLOPE");
  EXPECT_EQ(lines[37], "Observed slope = 1.90000");
  EXPECT_EQ(lines[38], "Mean of simulated slope = " + r.slopeTexts.mean);
  EXPECT_EQ(lines[43],
            "Number of times observed slope > simulated slope = " + r.slopeTexts.observedGreater);
  EXPECT_EQ(lines[63], rule);
  EXPECT_EQ(lines[65], "R");
  EXPECT_EQ(lines[66], "Observed r = " + r.rTexts.observed);
  EXPECT_EQ(lines[72].rfind("Number of times observed r > simulated r = ", 0), 0u);
  EXPECT_EQ(lines[92], rule);
  EXPECT_EQ(lines[94], "INPUT MATRIX:");
  EXPECT_EQ(lines[96], "plot area species ");
  EXPECT_EQ(lines[100], "p4 4 8 ");
  EXPECT_EQ(lines[101], "");
  EXPECT_EQ(lines[102], "");

  // The display texts use the plural "slopes" where the report line has "slope", so the two
  // wordings are checked separately.
  EXPECT_EQ(SlopeDisplay(r),
            (std::vector<std::string>{"Observed slope = 1.90000", "",
                                      "Mean of simulated slopes = " + r.slopeTexts.mean,
                                      "Variance of simulated slopes = " + r.slopeTexts.variance, "",
                                      "p(observed <= expected) = " + r.slopeTexts.pLower,
                                      "p(observed >= expected) = " + r.slopeTexts.pUpper}));
  EXPECT_EQ(InterceptDisplay(r)[2], "Mean of simulated y-intercepts = " + r.interceptTexts.mean);
  EXPECT_EQ(rDisplay(r)[3], "Variance of simulated r = " + r.rTexts.variance);
  EXPECT_EQ(ObservedMarkerText(r.slope), r.slope.marker + "1.90000.........>");

  // The batch summary row of the slope.
  ASSERT_EQ(ws.BatchGrid.RowCount(), 2);
  // The first run adds the title row and its own row; later runs on the same workspace rely on the
  // titles being there.
  EXPECT_EQ(ws.BatchGrid.Row(0),
            (std::vector<std::string>{"FileName", "Standard-Effect", "LowerTailP", "UpperTailP"}));
  EXPECT_EQ(ws.BatchGrid.Row(1),
            (std::vector<std::string>{"plots.txt", r.slopeTexts.ses, r.slopeTexts.pLower,
                                      r.slopeTexts.pUpper}));
}

TEST(RegressionRun, GridsAndChartsHoldTheObservedAndLastShuffledPairs) {
  Workspace ws = MakeWorkspace(kFour);
  Runner run(7);
  CollectedMessages messages;
  ASSERT_EQ(RunOnce(run, ws, Settings(ws), messages), RegressionOutcome::Completed);
  const RegressionResults& r = run.Results();

  EXPECT_EQ(r.inputGrid.ColCount(), 3);
  EXPECT_EQ(r.inputGrid.Row(0), (std::vector<std::string>{"plot", "area", "species"}));
  EXPECT_EQ(r.inputGrid.Row(4), (std::vector<std::string>{"p4", "4", "8"}));
  EXPECT_EQ(r.simulationGrid.RowCount(), 5);
  EXPECT_EQ(r.simulationGrid.Row(0), (std::vector<std::string>{"plot", "area", "species"}));

  const std::vector<ChartPoint> observed{{1, 2}, {2, 4}, {3, 5}, {4, 8}};
  EXPECT_EQ(r.observedChart.points, observed);
  // The line is drawn through x = 0, the mean x 2.5 and x = 4, where it reaches 1.9 * 4 = 7.6.
  EXPECT_EQ(r.observedChart.line, (std::vector<ChartPoint>{{0, 0}, {2.5, 4.75}, {4, 1.9 * 4 + 0}}));

  std::multiset<double> shuffled;
  for (int k = 0; k < 4; ++k) {
    const ChartPoint p = r.simulatedChart.points[static_cast<std::size_t>(k)];
    // Only y is shuffled: x and the row labels keep their order, so point k still has x = k + 1.
    EXPECT_EQ(p.x, k + 1);
    EXPECT_EQ(r.simulationGrid.Row(k + 1),
              (std::vector<std::string>{"p" + std::to_string(k + 1), FormatF(p.x), FormatF(p.y)}));
    shuffled.insert(p.y);
  }
  EXPECT_EQ(shuffled, (std::multiset<double>{2, 4, 5, 8}));
  // The simulated line takes the mean of the simulated slopes, not the slope of the last shuffle.
  // It still passes through the means (2.5, 4.75), which a shuffle can't change, so its intercept
  // is 4.75 - 2.5 * b.
  const double b = r.slope.summary.mean;
  ASSERT_EQ(r.simulatedChart.line.size(), 3u);
  EXPECT_DOUBLE_EQ(r.simulatedChart.line[0].y, 4.75 - b * 2.5);
  EXPECT_DOUBLE_EQ(r.simulatedChart.line[2].x, 4);
  EXPECT_DOUBLE_EQ(r.simulatedChart.line[2].y, b * 4 + 4.75 - b * 2.5);
}

TEST(RegressionRun, TwoPairsGiveTwoSlopesInTheOuterBins) {
  // Two pairs have only two orders, with slopes (5 - 3) / (2 - 1) = 2 and -2, so the 12 bins from
  // -2 to 2 can fill only at their ends.
  Workspace ws = MakeWorkspace({{"", "x", "y"}, {"a", "1", "3"}, {"b", "2", "5"}});
  Runner run(200);
  CollectedMessages messages;
  ASSERT_EQ(RunOnce(run, ws, Settings(ws), messages), RegressionOutcome::Completed);
  const RegressionStatistic& slope = run.Results().slope;
  const auto& counts = slope.histogram.Counts();
  EXPECT_GT(counts[0], 0);
  EXPECT_GT(counts[11], 0);
  EXPECT_EQ(counts[0] + counts[11], 200);
  EXPECT_DOUBLE_EQ(slope.histogram.Bounds()[0], -2);
  // Bounds() has one entry more than there are bins; the tolerance allows for rounding in the top
  // bound.
  EXPECT_NEAR(slope.histogram.Bounds()[12], 2, 1e-12);
  // The observed slope 2 ties with every unshuffled order.
  EXPECT_EQ(slope.summary.tails.observedEqual, counts[11]);
  // The observed 2 is greater than just the swapped slopes of -2, which all fall into bin 0.
  EXPECT_EQ(slope.summary.tails.observedGreater, counts[0]);
}

TEST(RegressionRun, ConstantYGivesNoSpreadAnywhere) {
  // With y constant every shuffle gives slope 0 and intercept 6, and r would be 0 / 0; the run
  // must report 0 for r.
  Workspace ws = MakeWorkspace(
      {{"", "x", "y"}, {"a", "1", "6"}, {"b", "5", "6"}, {"c", "2", "6"}, {"d", "9", "6"}});
  Runner run(30);
  CollectedMessages messages;
  ASSERT_EQ(RunOnce(run, ws, Settings(ws), messages), RegressionOutcome::Completed);
  const RegressionResults& r = run.Results();
  for (const RegressionStatistic* s : {&r.slope, &r.intercept, &r.r}) {
    EXPECT_EQ(s->summary.tails.observedEqual, 30);
    // Ties count in both tails, so 30 ties out of 30 give 1 on either side.
    EXPECT_EQ(s->summary.tails.pLower, 1);
    EXPECT_EQ(s->summary.tails.pUpper, 1);
    EXPECT_EQ(s->summary.variance, 0);
    // With no variance to divide by, the effect size is 0 rather than infinite or not a number.
    EXPECT_EQ(s->summary.ses, 0);
  }
  EXPECT_EQ(r.slopeTexts.observed, "0.00000");
  EXPECT_EQ(r.rTexts.observed, "0.00000");
  EXPECT_EQ(r.interceptTexts.observed, "6.00000");
  EXPECT_EQ(r.interceptTexts.mean, "6.00000");
}

TEST(RegressionRun, ProportionalColumnsGiveROneAndSlopeTwo) {
  Workspace ws = MakeWorkspace({{"", "x", "y"},
                                {"a", "1", "2"},
                                {"b", "2", "4"},
                                {"c", "3", "6"},
                                {"d", "4", "8"},
                                {"e", "5", "10"}});
  Runner run(100);
  CollectedMessages messages;
  ASSERT_EQ(RunOnce(run, ws, Settings(ws), messages), RegressionOutcome::Completed);
  const RegressionResults& r = run.Results();
  EXPECT_EQ(r.rTexts.observed, "1.00000");
  EXPECT_EQ(r.slopeTexts.observed, "2.00000");
  // Simulated r never exceeds 1; it reaches it only when a shuffle restores the order.
  EXPECT_EQ(r.r.summary.tails.observedLess, 0);
  // Of the 120 orders of five distinct values just one gives r = 1, so 100 shuffles shouldn't all
  // tie.
  EXPECT_LT(r.r.summary.tails.observedEqual, 100);
  EXPECT_LT(r.r.summary.mean, 1);
}

TEST(RegressionRun, SameSeedGivesTheSameReport) {
  Workspace ws = MakeWorkspace(kFour);
  Runner first(500), second(500);
  CollectedMessages messages;
  ASSERT_EQ(RunOnce(first, ws, Settings(ws, 0, 1, "4242"), messages), RegressionOutcome::Completed);
  // The blank before the seed is deliberate: it must be read as the same number.
  ASSERT_EQ(RunOnce(second, ws, Settings(ws, 0, 1, " 4242"), messages),
            RegressionOutcome::Completed);
  EXPECT_EQ(first.Results().summary, second.Results().summary);
  EXPECT_EQ(first.Results().summary[4], "Random seed = 4242");

  // A clock seed is printed as the state it set, so the run can be repeated with it.
  Runner clock(500), again(500);
  ASSERT_EQ(RunOnce(clock, ws, Settings(ws, 0, 1, "0"), messages), RegressionOutcome::Completed);
  const std::int32_t seed = clock.Results().seed;
  // The text 0 asks for a clock seed, so a state that isn't positive is not replayed.
  if (seed > 0) {
    ASSERT_EQ(RunOnce(again, ws, Settings(ws, 0, 1, std::to_string(seed)), messages),
              RegressionOutcome::Completed);
    EXPECT_EQ(clock.Results().summary, again.Results().summary);
  }
}

TEST(RegressionRun, SavesSimulatedPairsNumberedFromOne) {
  const auto folder = TempPath("tessaly_regression_sims");
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  Workspace ws = MakeWorkspace(kFour);
  RegressionSettings s = Settings(ws);
  s.saveSimulated = true;
  Runner run(3);
  run.outputFolder = folder;
  CollectedMessages messages;
  ASSERT_EQ(RunOnce(run, ws, s, messages), RegressionOutcome::Completed);
  for (int i = 1; i <= 3; ++i)
    EXPECT_TRUE(std::filesystem::exists(folder / ("Sim" + std::to_string(i) + ".txt"))) << i;
  EXPECT_FALSE(std::filesystem::exists(folder / "Sim0.txt"));
  EXPECT_FALSE(std::filesystem::exists(folder / "Sim4.txt"));
  // The last file holds the last shuffle, as the simulation grid does.
  std::string bytes;
  ASSERT_EQ(ReadFileBytes(folder / "Sim3.txt", bytes), FileReadStatus::Ok);
  const auto& g = run.Results().simulationGrid;
  // The y title serves as corner cell and, with a number added, as row label; the plot names are
  // not written.
  std::string expected = "species area species\r\n";
  for (int k = 1; k <= 4; ++k)
    expected += "species" + std::to_string(k) + " " + g.Cell(1, k) + " " + g.Cell(2, k) + "\r\n";
  EXPECT_EQ(bytes, expected);

  // A file that cannot be written is told each time and the run goes on.
  run.outputFolder = folder / "missing";
  // The folder is not created by the run, so all three saves fail, yet the run still completes.
  EXPECT_EQ(RunOnce(run, ws, s, messages), RegressionOutcome::Completed);
  EXPECT_EQ(messages.texts, std::vector<std::string>(3, "Error writing file."));
  std::filesystem::remove_all(folder);
}

TEST(RegressionRun, RepeatedTitlesAreDistinctColumns) {
  Workspace ws =
      MakeWorkspace({{"", "cover", "cover"}, {"a", "1", "2"}, {"b", "2", "1"}, {"c", "3", "3"}});
  Runner run(10);
  CollectedMessages messages;
  ASSERT_EQ(RunOnce(run, ws, Settings(ws), messages), RegressionOutcome::Completed);
  EXPECT_EQ(run.Results().summary[1], "XVariable = cover");
  EXPECT_EQ(run.Results().summary[2], "YVariable = cover");
  // x = 1, 2, 3 and y = 2, 1, 3 give 1 / 2. Had both titles led to the same column, the slope
  // would be 1.
  EXPECT_EQ(run.Results().slopeTexts.observed, "0.50000");
}

TEST(RegressionRun, RefusedSettingsLeaveThePreviousResults) {
  struct Case {
    int xIndex;
    int yIndex;
    std::int32_t iterations;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {1, 1, 10, {"XVariable cannot equal YVariable.", "Initialization failed."}},
      {0, 1, 0, {"Iterations must be > 0.", "Initialization failed."}},
      {0, 1, -3, {"Iterations must be > 0.", "Initialization failed."}},
      {0, 1, 50001, {"Iterations must be < 50000.", "Initialization failed."}},
  };
  Workspace ws = MakeWorkspace(kFour);
  Runner run(5);
  CollectedMessages first;
  ASSERT_EQ(RunOnce(run, ws, Settings(ws), first), RegressionOutcome::Completed);
  // A copy, since run.results is what the refused runs below might change.
  const auto previous = run.Results().summary;
  for (const Case& c : cases) {
    run.iterations = c.iterations;
    // Each refused run raises the flag, so it is lowered here to show that the next one raises it
    // again.
    ws.AbortRequested = false;
    CollectedMessages messages;
    RecordingControl control(ws.AbortRequested);
    EXPECT_EQ(run.Run(ws, Settings(ws, c.xIndex, c.yIndex), control, messages),
              RegressionOutcome::InitFailed);
    EXPECT_EQ(messages.texts, c.messages);
    EXPECT_TRUE(ws.AbortRequested);
    EXPECT_EQ(control.services, 0); // no progress display was started
    EXPECT_EQ(run.Results().summary, previous);
  }
  RegressionSettings largest = Settings(ws);
  // The largest accepted count goes to InitRegression alone, which checks the limit without
  // running 50000 simulations.
  largest.iterationsText = "50000";
  CollectedMessages messages;
  std::int32_t seed = 0;
  EXPECT_TRUE(InitRegression(largest, messages, seed));
}

TEST(RegressionRun, AbortStopsWithoutResults) {
  Workspace ws = MakeWorkspace(kFour);
  Runner run(5);
  CollectedMessages messages;
  ASSERT_EQ(RunOnce(run, ws, Settings(ws), messages), RegressionOutcome::Completed);
  const auto previous = run.Results().summary;
  run.iterations = 1000;
  ws.AbortRequested = true; // cleared by the run before its simulations start
  RecordingControl control(ws.AbortRequested, 3);
  EXPECT_EQ(run.Run(ws, Settings(ws, 0, 1, "99"), control, messages), RegressionOutcome::Aborted);
  // Simulations 0, 1 and 2 were finished before the abort took effect.
  EXPECT_EQ(control.Position(), 3);
  EXPECT_EQ(control.closes, 1);
  EXPECT_EQ(run.Results().summary, previous);
  // The title row and the row of the first, completed run.
  EXPECT_EQ(ws.BatchGrid.RowCount(), 2); // the aborted run adds no batch row
}

TEST(RegressionRun, FewerThanTwoRowsCompleteWithoutSpread) {
  for (const auto& rows : std::vector<std::vector<std::vector<std::string>>>{
           {{"", "x", "y"}, {"a", "3", "7"}}, {{"", "x", "y"}}}) {
    Workspace ws = MakeWorkspace(rows);
    Runner run(10);
    CollectedMessages messages;
    ASSERT_EQ(RunOnce(run, ws, Settings(ws), messages), RegressionOutcome::Completed);
    const RegressionResults& r = run.Results();
    // rows includes the titles, so size 2 means one data row. Without any spread in x the slope is
    // 0 and the intercept is the mean of y: 7, or 0 when there is no data.
    const std::string meanY = rows.size() == 2 ? "7.00000" : "0.00000";
    EXPECT_EQ(r.slopeTexts.observed, "0.00000");
    EXPECT_EQ(r.rTexts.observed, "0.00000");
    EXPECT_EQ(r.interceptTexts.observed, meanY);
    EXPECT_EQ(r.interceptTexts.mean, meanY);
    EXPECT_EQ(r.slopeTexts.ses, "0.00000");
    EXPECT_EQ(r.slope.summary.tails.observedEqual, 10);
    EXPECT_EQ(r.summary.size(), 96u + rows.size() + 2u);
    EXPECT_EQ(r.observedChart.line.size(), 3u);
  }
}

TEST(RegressionRun, BatchModeWritesTheReportAndSummaryFiles) {
  const auto folder = TempPath("tessaly_regression_batch");
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  Workspace ws = MakeWorkspace(kFour);
  ws.BatchMode = true;
  ws.KeepRunning = true;
  RegressionSettings s = Settings(ws);
  Runner run(10);
  run.outputFolder = folder;
  CollectedMessages messages;
  RecordingControl control(ws.AbortRequested);
  ASSERT_EQ(run.Run(ws, s, control, messages), RegressionOutcome::CompletedInBatch);
  EXPECT_EQ(control.closes, 0); // the progress display stays up for the next file
  std::string report;
  ASSERT_EQ(ReadFileBytes(folder / "Summaryplots.txt", report), FileReadStatus::Ok);
  // The saved report must equal the summary lines byte for byte, joined with CR LF.
  EXPECT_EQ(report, JoinLinesCrLf(run.Results().summary));
  EXPECT_TRUE(std::filesystem::exists(folder / "BatchSummary.txt"));

  // A folder that cannot be written stops the batch.
  run.outputFolder = folder / "missing";
  RecordingControl failing(ws.AbortRequested);
  // The outcome is the same as for a successful batch file; the failure shows in the messages, the
  // raised abort flag and the closed progress display.
  EXPECT_EQ(run.Run(ws, s, failing, messages), RegressionOutcome::CompletedInBatch);
  EXPECT_EQ(messages.texts,
            (std::vector<std::string>{"plots.txt: Error saving batch summary...Aborting.",
                                      "plots.txt: Batch processing error."}));
  EXPECT_TRUE(ws.AbortRequested);
  EXPECT_EQ(failing.closes, 1);
  std::filesystem::remove_all(folder);
}

TEST(RegressionRun, IterationsTextIsReadLenientlyWhenTheRunStarts) {
  struct Case {
    const char* iterations;
    // Leading blanks and trailing letters are tolerated and $ starts a hexadecimal number, so $1F
    // is 31. Text that yields no number counts as 0 and is refused.
    int expected; // 0: refused
  } cases[] = {{"  10", 10}, {"12abc", 12}, {"abc", 0}, {"-12x", 12}, {"$1F", 31}};
  for (const Case& c : cases) {
    Workspace ws = MakeWorkspace(kFour);
    // Built by hand because Runner would overwrite iterationsText with its own number.
    RegressionSession session(ws);
    session.settings = Settings(ws);
    session.settings.iterationsText = c.iterations;
    RegressionResults results;
    CollectedMessages messages;
    RunControl control(ws.AbortRequested);
    const RegressionOutcome outcome = tessaly::Run(session, control, messages, results);
    if (c.expected == 0) {
      EXPECT_EQ(outcome, RegressionOutcome::InitFailed) << c.iterations;
      continue;
    }
    ASSERT_EQ(outcome, RegressionOutcome::Completed) << c.iterations;
    EXPECT_EQ(results.iterations, c.expected) << c.iterations;
  }
}

TEST(RegressionSession, LoadInputSelectsTheFirstTwoColumnsOrRefusesOne) {
  const auto folder = TempPath("tessaly_regression_load");
  std::filesystem::create_directories(folder);
  {
    // The unnamed streams are closed at the end of their statements, so the files are complete
    // before LoadInput reads them.
    std::ofstream(folder / "two.txt", std::ios::binary) << "plot a b\r\np1 1 2\r\n";
    std::ofstream(folder / "one.txt", std::ios::binary) << "plot a\r\np1 1\r\n";
  }
  Workspace ws;
  RegressionSession session(ws);
  CollectedMessages messages;
  ASSERT_TRUE(LoadInput(session, folder / "two.txt", messages));
  // The full path is stored, not just the file name.
  EXPECT_EQ(ws.CurrentFileName, (folder / "two.txt").string());
  EXPECT_EQ(session.settings.xTitle, "a");
  EXPECT_EQ(session.settings.yTitle, "b");
  EXPECT_FALSE(LoadInput(session, folder / "one.txt", messages));
  // This file was never created, which gives the second message below; one.txt opens but has a
  // single data column and gives the first.
  EXPECT_FALSE(LoadInput(session, folder / "none.txt", messages));
  EXPECT_EQ(messages.texts,
            (std::vector<std::string>{"At least two columns required.", "Error opening file."}));
  std::filesystem::remove_all(folder);
}

} // namespace
} // namespace tessaly
