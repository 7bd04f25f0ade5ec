/*
 * Pins the results of the numeric routines and of the report text built from them. Cases without
 * values, with one value or without spread must give defined numbers instead of a division by
 * zero. The moment and regression routines return through reference arguments, and the variables
 * are reused from call to call, so a result left unset would show as the previous one. The report
 * tests chain the pieces: Summarize feeds StatisticLines, and Histogram::Build has to run before
 * the bins are read or turned into lines.
 */
#include "core/toolkit/Statistics.h"
#include "core/toolkit/Histogram.h"
#include "core/toolkit/ReportBlocks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <numeric>

using namespace tessaly;

TEST(MeanVariance, SampleVarianceAndZeroSpreadRules) {
  double mean = -1, variance = -1;
  const std::vector<double> four{1, 2, 3, 4};
  // The variance comes before the mean here, while the integer and string versions take the mean
  // first. Both are doubles, so the compiler does not notice a swap.
  MeanVarianceOfReals(4, four, variance, mean);
  EXPECT_DOUBLE_EQ(mean, 2.5);
  // The squared deviations 2.25, 0.25, 0.25 and 2.25 add up to 5, divided by n - 1 = 3.
  EXPECT_DOUBLE_EQ(variance, 5.0 / 3.0);

  const std::vector<double> one{7};
  MeanVarianceOfReals(1, one, variance, mean);
  EXPECT_EQ(variance, 0);
  EXPECT_EQ(mean, 7);

  // The count decides, not the vector's size: the 7 is still there but must not be read into the
  // mean.
  MeanVarianceOfReals(0, one, variance, mean);
  EXPECT_EQ(mean, 0);
  EXPECT_EQ(variance, 0);

  const std::int32_t ints[] = {2, 4, 6};
  MeanVarianceOfIntegers(3, ints, mean, variance);
  EXPECT_DOUBLE_EQ(mean, 4);
  EXPECT_DOUBLE_EQ(variance, 4);
  MeanVarianceOfIntegers(1, ints, mean, variance);
  EXPECT_EQ(variance, 0);

  // The leading blank is accepted, and "x" counts as 0 but still as a value: (1 + 3 + 0) / 3.
  MeanVarianceOfStrings({" 1", "3", "x"}, mean, variance);
  EXPECT_DOUBLE_EQ(mean, 4.0 / 3.0);
  MeanVarianceOfStrings({}, mean, variance);
  EXPECT_EQ(mean, 0);
  EXPECT_EQ(variance, 0);
}

TEST(TailProbabilities, CountsTiesWithinTolerance) {
  const std::vector<double> sims{1, 2, 3, 3 + 1e-16, 5};
  // The counts are told from the observed value's side: observedLess is the number of simulations
  // above it, here only the 5. pLower is the share of simulations at or below it, (2 + 2) / 5, and
  // pUpper the share at or above it, (1 + 2) / 5. Ties enter both, so the two can add up to more
  // than 1.
  const TailCounts t = TailProbabilities(sims, 5, 3);
  EXPECT_EQ(t.observedLess, 1);
  EXPECT_EQ(t.observedEqual, 2);
  EXPECT_EQ(t.observedGreater, 2);
  EXPECT_DOUBLE_EQ(t.pLower, 4.0 / 5.0);
  EXPECT_DOUBLE_EQ(t.pUpper, 3.0 / 5.0);

  const std::vector<double> same(4, 2.0);
  const TailCounts all = TailProbabilities(same, 4, 2.0);
  EXPECT_EQ(all.observedEqual, 4);
  EXPECT_EQ(all.pLower, 1);
  EXPECT_EQ(all.pUpper, 1);

  const TailCounts below = TailProbabilities(same, 4, 1.0);
  EXPECT_EQ(below.observedLess, 4);
  EXPECT_EQ(below.pLower, 0);
  EXPECT_EQ(below.pUpper, 1);
}

TEST(QuickSort, EqualAndSortedValuesStayFast) {
  std::vector<double> equal(50000, 3.0);
  std::vector<double> sorted(50000);
  std::iota(sorted.begin(), sorted.end(), 0.0);
  // Both bounds are inclusive indexes, so 50000 values end at 49999. Equal and presorted input are
  // the classic cases that drive a simple quicksort to quadratic time.
  QuickSortReals(equal, 0, 49999);
  QuickSortReals(sorted, 0, 49999);
  EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
  std::vector<double> mixed{3, -1, 2, 2, 0};
  // Positions 1 to 3 hold -1, 2, 2, already in order, so a change could only come from touching
  // the 3 or the 0 outside them.
  QuickSortReals(mixed, 1, 3); // only the given range
  EXPECT_EQ(mixed, (std::vector<double>{3, -1, 2, 2, 0}));
  QuickSortReals(mixed, 0, 4);
  EXPECT_EQ(mixed, (std::vector<double>{-1, 0, 2, 2, 3}));
  std::int32_t ints[] = {5, 1, 4};
  QuickSortIntegers(ints, 2, 1); // first > last: unchanged
  EXPECT_EQ(ints[0], 5);
  QuickSortIntegers(ints, 0, 2);
  EXPECT_EQ(ints[0], 1);
  EXPECT_EQ(ints[2], 5);
}

// The intercept is the mean of y less the mean of x times the slope as returned, a double;
// from the extended-precision slope it would end ...093 here.
TEST(LinearRegression, InterceptComesFromTheReportedSlope) {
  const double x[] = {5.6, 2.8, 7.3, 6.4};
  const double y[] = {1.5, 1.6, 7.1, 8.6};
  double slope, intercept, r;
  LinearRegression(x, y, 4, slope, intercept, r);
  EXPECT_EQ(slope, 1.399427186604979);
  EXPECT_EQ(intercept, -3.0318352059925089);
  long double sx = 0, sy = 0;
  for (int i = 0; i < 4; ++i) {
    sx += x[i];
    sy += y[i];
  }
  // Repeats the calculation with extended-precision sums and the slope already rounded to double,
  // rounding once more at the end. The comparison is exact, so changing the precision of any step
  // can break it.
  EXPECT_EQ(intercept, static_cast<double>(sy / 4 - sx / 4 * static_cast<long double>(slope)));
}

TEST(LinearRegression, LineAndZeroSpread) {
  const double x[] = {1, 2, 3, 4};
  const double y[] = {2, 4, 6, 8};
  double slope, intercept, r;
  LinearRegression(x, y, 4, slope, intercept, r);
  EXPECT_DOUBLE_EQ(slope, 2);
  EXPECT_DOUBLE_EQ(intercept, 0);
  EXPECT_DOUBLE_EQ(r, 1);

  // Without spread in x no slope is defined: slope and r become 0, and the intercept falls back to
  // the mean of y, 20 / 4.
  const double same[] = {5, 5, 5, 5};
  LinearRegression(same, y, 4, slope, intercept, r);
  EXPECT_EQ(slope, 0);
  EXPECT_DOUBLE_EQ(intercept, 5);
  EXPECT_EQ(r, 0);

  LinearRegression(x, y, 0, slope, intercept, r);
  EXPECT_EQ(slope, 0);
  EXPECT_EQ(r, 0);
}

TEST(Histogram, BinsBoundsAndMarker) {
  std::vector<double> v{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  // Build takes the index of the last value, not the count: 12 for these 13 values. They span
  // twelve bins of width 1, and the returned text is one line break per marker row.
  Histogram h;
  // A value on an inner bound is counted in the bin above it.
  EXPECT_EQ(h.Build(12, v.data(), 3.0), std::string(3, '\n'));
  EXPECT_EQ(h.Bounds()[0], 0);
  EXPECT_EQ(h.Bounds()[12], 12);
  EXPECT_EQ(h.Counts()[0], 1);
  EXPECT_EQ(h.Counts()[3], 1);
  EXPECT_EQ(h.Counts()[11], 2); // 11 and the maximum
  EXPECT_EQ(h.MarkerRow(), 3);  // an observed value on b3 stands on the row of bin 2

  // Row 0 is below the range, rows 1 to 12 are the bins and row 13 is above it. A marker on an
  // inner bound belongs to the lower bin, unlike a counted value: 1 gives row 1, 1.5 gives row 2.
  const struct {
    double observed;
    int row;
  } markers[] = {{-1, 0}, {0, 1}, {1, 1}, {1.5, 2}, {12, 12}, {12.5, 13}};
  for (const auto& m : markers) {
    h.Build(12, v.data(), m.observed);
    EXPECT_EQ(h.MarkerRow(), m.row) << m.observed;
  }
}

TEST(Histogram, IdenticalValuesFallInLastBin) {
  std::vector<double> v(10, 2.5);
  Histogram h;
  h.Build(9, v.data(), 2.5);
  // All bounds coincide at 2.5, and a value on a bound goes to the bin above, which carries all
  // ten to the end.
  EXPECT_EQ(h.Counts()[11], 10);
  std::string ranges, counts;
  h.ToStrings(ranges, counts);
  EXPECT_EQ(ranges.substr(0, 17), "\n2.50000 2.50000\n");
  std::string lows, highs, counts2;
  h.ToColumns(lows, highs, counts2);
  EXPECT_EQ(counts2, counts);
  EXPECT_EQ(lows.substr(0, 9), "\n2.50000\n");
}

TEST(ReportBlocks, StatisticLinesInAnAnalysisOwnWords) {
  StatisticSummary s = Summarize({1, 2, 3}, 3, 2.0);
  const auto lines = StatisticLines({"slope", "slopes"}, s);
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], "Observed slope = 2.00000");
  EXPECT_EQ(lines[1], "Mean of simulated slopes = 2.00000");
  EXPECT_EQ(lines[2], "Variance of simulated slopes = 1.00000");
  EXPECT_EQ(lines[3], "p(observed <= expected) = 0.66667");
  EXPECT_EQ(lines[4], "p(observed >= expected) = 0.66667");
  EXPECT_EQ(lines[5], "Number of times observed slope < simulated slopes = 1");
  EXPECT_EQ(lines[6], "Number of times observed slope = simulated slopes = 1");
  EXPECT_EQ(lines[7], "Number of times observed slope > simulated slopes = 1");
  EXPECT_EQ(lines[8], "Standardized Effect Size = 0.00000");

  // The observed 9 is 5 above the mean, and dividing that by a deviation of 0 would give infinity.
  StatisticSummary flat = Summarize({4, 4}, 2, 9.0);
  EXPECT_EQ(flat.ses, 0); // no spread: SES is exactly 0
}

TEST(ReportBlocks, HistogramBlockOfThirteenOrFourteenLines) {
  std::vector<double> v{0, 12};
  Histogram h;
  h.Build(1, v.data(), 0);
  const auto block = HistogramBlock(h);
  // Two heading lines plus 13 more by default. The second argument replaces that 13, and a line
  // beyond the bins is filled with blanks.
  ASSERT_EQ(block.size(), 15u);
  EXPECT_EQ(block[0], "Simulation frequencies:");
  EXPECT_EQ(block[1], "Histogram          # Simulations");
  EXPECT_EQ(block[2], "  ");
  EXPECT_EQ(block[3], "0.00000 1.00000  1");
  EXPECT_EQ(block[14], "11.00000 12.00000  1");
  const auto longer = HistogramBlock(h, 14);
  ASSERT_EQ(longer.size(), 16u);
  EXPECT_EQ(longer[15], "  ");
}

TEST(GridCopies, TitlesAndColumnsFromTheMainGrid) {
  StringGrid main(3, 3);
  main.SetRow(0, {"species", "x", "y"});
  main.SetRow(1, {"a", "1", "2"});
  main.SetRow(2, {"b", "3", "4"});
  StringGrid a(3, 1), b(3, 1);
  // The last two arguments choose the columns in order, so column 2 lands before column 1 and row
  // "b" reads 4, 3. Both targets also grow from one row to the source's three.
  CopyTitlesAndTwoColumns(main, a, b, 2, 1);
  EXPECT_EQ(a.RowCount(), 3);
  EXPECT_EQ(a.Row(2), (std::vector<std::string>{"b", "4", "3"}));
  EXPECT_EQ(b, a);
  StringGrid titles(2, 3);
  CopyRowTitles(main, titles);
  EXPECT_EQ(titles.Cell(0, 1), "a");
}

TEST(ReportText, ControlCharactersOfNamesAreShownEscaped) {
  EXPECT_EQ(VisibleText("plain name.txt"), "plain name.txt");
  EXPECT_EQ(VisibleText("two\nlines\r.txt"), "two\\x0Alines\\x0D.txt");
  // The literal is split because a hex escape takes every hex digit that follows, and "de" would
  // become part of \x07.
  EXPECT_EQ(VisibleText("tab\tbell\x07"
                        "del\x7F"),
            "tab\\x09bell\\x07del\\x7F");
  EXPECT_EQ(VisibleText("H\xF6he"), "H\xF6he"); // 8-bit names stay as they are
  std::vector<std::string> lines;
  StringGrid grid(2, 1);
  grid.SetRow(0, {"a\nb.txt", "3"});
  AppendGridRows(lines, grid);
  EXPECT_EQ(lines, (std::vector<std::string>{"a\\x0Ab.txt 3 "}));
}

TEST(ReportText, OverflowedValuesAreNamed) {
  // A value is named by the text before its equals sign or by the first word of its table row. A
  // row that starts with a number has no name and is called "a row of numbers".
  const struct {
    std::vector<std::string> lines;
    std::string message;
  } cases[] = {
      {{"Observed slope = 0.19303", "Mean of simulated slope = 0.20299"}, ""},
      {{"Mean of simulated y-intercepts = INF", "Variance of simulated y-intercepts = INF",
        "Standardized Effect Size = NAN"},
       "Values overflowed in this report: Mean of simulated y-intercepts (INF), Variance of "
       "simulated y-intercepts (INF), Standardized Effect Size (NAN)."},
      // The statistics package's lines: several values on one line, and table rows.
      {{"Correlation =   -nan, Slope =     -nan, Intercept =  1.5", "x   2.0   inf   -nan"},
       "Values overflowed in this report: Correlation (-nan), Slope (-nan), x (inf), x (-nan)."},
      {{"-INF 1.5  3", "2.0 INF  0"},
       "Values overflowed in this report: a row of numbers (-INF), "
       "a row of numbers (INF)."},
      // Words that only look like it are no values: a title, a row of a data echo.
      {{"INFERENCE = on", "NAN 1 2 3 x"}, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(OverflowMessage(c.lines), c.message) << c.lines.front();
  // Eight values are listed, value0 to value7, and the other two are only counted.
  std::vector<std::string> many;
  for (int i = 0; i < 10; ++i)
    many.push_back("value" + std::to_string(i) + " = INF");
  EXPECT_TRUE(OverflowMessage(many).ends_with("value7 (INF) and 2 more.")) << OverflowMessage(many);
}
