#pragma once
// The report lines every randomization test writes: the statistic lines in an analysis's
// own words, the histogram block, and the text helpers reports are built with.
#include "core/toolkit/ExtraStatistics.h"
#include "core/toolkit/Histogram.h"
#include "core/toolkit/Messages.h"
#include "core/toolkit/Statistics.h"
#include "core/toolkit/StringGrid.h"

#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

// The words one analysis uses for one value of its statistic and for several:
// {"index", "indices"} gives "Observed index = ", "Mean of simulated indices = ", ...
struct StatisticWords {
  std::string one;
  std::string many;
};

struct StatisticSummary {
  double observed = 0;
  double mean = 0;
  double variance = 0;
  TailCounts tails;
  double ses = 0;
};

// Mean, variance, tail counts and SES of the first `iterations` simulated values (the
// values are not reordered).
StatisticSummary Summarize(const std::vector<double>& simulated, std::int32_t iterations,
                           double observed);

// The nine statistic lines, in the order observed, mean, variance, p(<=), p(>=), the three
// counts, SES.
std::vector<std::string> StatisticLines(const StatisticWords& words, const StatisticSummary& s);

// The seven lines of a statistic's tab: observed, a blank, mean, variance, a blank, p(<=)
// and p(>=).
std::vector<std::string> StatisticTabLines(const StatisticWords& words, const StatisticSummary& s);

// One compared statistic of a run over a single data set: its summary and the histogram of
// its simulated values, with the texts the results window shows beside it.
struct SimulatedStatistic {
  StatisticSummary summary; // observed, mean, variance, tail counts, SES
  Histogram histogram;
  std::string marker; // the observed-marker text: one line break per marker row
  std::string ranges; // histogram ranges text
  std::string counts; // histogram counts text
  // The quantiles, the (k + 1) / (N + 1) estimates and their errors, and the running
  // figures over the iterations (none of them in the report).
  ExtraStatistics extra;
  std::vector<ConvergencePoint> convergence;
};

// Summarizes the first `iterations` values and takes their running figures in the order
// given (the run's), then sorts them for the histogram and the quantiles (the values are
// reordered, so the counts come first) and builds the histogram and its texts.
void SummarizeWithHistogram(std::vector<double>& values, std::int32_t iterations, double observed,
                            SimulatedStatistic& statistic);

// The text beside a histogram: the marker's line breaks, F(observed), ".........>".
std::string ObservedMarkerText(const SimulatedStatistic& statistic);

// A summary report's block of one statistic: the heading, the statistic lines in the
// report's order (observed, mean, variance, a blank, the counts, SES, p(<=), p(>=)), a blank
// and the histogram block.
void AppendStatisticBlock(std::vector<std::string>& report, const std::string& heading,
                          const StatisticWords& words, const SimulatedStatistic& statistic);

// "Simulation frequencies:", "Histogram          # Simulations" and `bodyLines` (13, or 14
// where a report asks for it) lines: line j of the ranges text, two blanks, line j of the
// counts text.
std::vector<std::string> HistogramBlock(const Histogram& histogram, int bodyLines = 13);

// Splits a text into its lines the way a memo shows it: a final line break adds no line.
std::vector<std::string> SplitLines(const std::string& text);

// Splits a file's bytes into lines ended by LF or CR LF (a CR elsewhere stays in its line);
// a last line without its line end still counts.
std::vector<std::string> SplitFileLines(const std::string& bytes);

// A text as a report line shows it: each control character (a line break or a tab in a file
// name) written as \xHH, so that the line stays one line and the character can be seen. Other
// bytes, 8-bit ones included, stay as they are.
std::string VisibleText(std::string_view text);

// The message of a report that shows values outside the range of double precision (INF, -INF
// and NAN as the report format writes them, "inf" and "nan" as the statistics package's
// formats do): "Values overflowed in this report: Mean of simulated y-intercepts (INF),
// Standardized Effect Size (NAN)." naming each value by the label before its "=" (or the first
// word of its line), at most eight of them. Empty when the report shows none.
std::string OverflowMessage(const std::vector<std::string>& lines);
// Shows OverflowMessage(lines) when there is one.
void ShowOverflow(const std::vector<std::string>& lines, Messages& messages);

// Joins lines, each ended by CR LF: the bytes a memo's save writes.
std::string JoinLinesCrLf(const std::vector<std::string>& lines);

// The rule between the sections of a report: 46 underscores.
extern const char* const kReportRule;

// One report line per grid row: each cell followed by one blank.
void AppendGridRows(std::vector<std::string>& lines, const StringGrid& grid);

// Line `index` of a memo becomes `text` (the memo grows to reach it).
void SetLine(std::vector<std::string>& lines, std::size_t index, std::string text);

// The time of day as a results window's time box shows it: local time, hh:mm:ss.
std::string LocalTimeOfDay();

} // namespace tessaly
