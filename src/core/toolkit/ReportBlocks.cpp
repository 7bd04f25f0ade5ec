#include "core/toolkit/ReportBlocks.h"

#include "core/toolkit/NumberText.h"

#include <ctime>

namespace tessaly {

StatisticSummary Summarize(const std::vector<double>& simulated, std::int32_t iterations,
                           double observed) {
  StatisticSummary s;
  s.observed = observed;
  MeanVarianceOfReals(iterations, simulated.data(), s.variance, s.mean);
  s.tails = TailProbabilities(simulated, iterations, observed);
  s.ses = StandardizedEffectSize(observed, s.mean, s.variance);
  return s;
}

std::vector<std::string> StatisticLines(const StatisticWords& w, const StatisticSummary& s) {
  return {
      "Observed " + w.one + " = " + FormatF(s.observed),
      "Mean of simulated " + w.many + " = " + FormatF(s.mean),
      "Variance of simulated " + w.many + " = " + FormatF(s.variance),
      "p(observed <= expected) = " + FormatF(s.tails.pLower),
      "p(observed >= expected) = " + FormatF(s.tails.pUpper),
      "Number of times observed " + w.one + " < simulated " + w.many + " = " +
          std::to_string(s.tails.observedLess),
      "Number of times observed " + w.one + " = simulated " + w.many + " = " +
          std::to_string(s.tails.observedEqual),
      "Number of times observed " + w.one + " > simulated " + w.many + " = " +
          std::to_string(s.tails.observedGreater),
      "Standardized Effect Size = " + FormatF(s.ses),
  };
}

namespace {

// StatisticLines order.
enum Line { kObserved, kMean, kVariance, kPLower, kPUpper, kLess, kEqual, kGreater, kSes };

} // namespace

std::vector<std::string> StatisticTabLines(const StatisticWords& words, const StatisticSummary& s) {
  const auto lines = StatisticLines(words, s);
  return {lines[kObserved], "", lines[kMean], lines[kVariance], "", lines[kPLower], lines[kPUpper]};
}

void SummarizeWithHistogram(std::vector<double>& values, std::int32_t iterations, double observed,
                            SimulatedStatistic& statistic) {
  statistic.summary = Summarize(values, iterations, observed);
  statistic.convergence =
      RunningConvergence(values.data(), iterations, observed, statistic.summary.ses);
  QuickSortReals(values, 0, iterations - 1);
  statistic.extra = ComputeExtraStatistics(values.data(), iterations, statistic.summary.tails);
  statistic.marker = statistic.histogram.Build(iterations - 1, values.data(), observed);
  statistic.histogram.ToStrings(statistic.ranges, statistic.counts);
}

std::string ObservedMarkerText(const SimulatedStatistic& statistic) {
  return statistic.marker + FormatF(statistic.summary.observed) + ".........>";
}

void AppendStatisticBlock(std::vector<std::string>& report, const std::string& heading,
                          const StatisticWords& words, const SimulatedStatistic& statistic) {
  const auto lines = StatisticLines(words, statistic.summary);
  report.insert(report.end(),
                {heading, lines[kObserved], lines[kMean], lines[kVariance], "", lines[kLess],
                 lines[kEqual], lines[kGreater], lines[kSes], lines[kPLower], lines[kPUpper], ""});
  const auto histogram = HistogramBlock(statistic.histogram);
  report.insert(report.end(), histogram.begin(), histogram.end());
}

std::vector<std::string> SplitFileLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : bytes) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r')
        line.pop_back();
      lines.push_back(std::move(line));
      line.clear();
    } else {
      line.push_back(c);
    }
  }
  if (!line.empty())
    lines.push_back(std::move(line));
  return lines;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line.push_back(c);
    }
  }
  if (!line.empty())
    lines.push_back(line);
  return lines;
}

std::vector<std::string> HistogramBlock(const Histogram& histogram, int bodyLines) {
  std::string ranges, counts;
  histogram.ToStrings(ranges, counts);
  const auto rangeLines = SplitLines(ranges);
  const auto countLines = SplitLines(counts);
  std::vector<std::string> lines{"Simulation frequencies:", "Histogram          # Simulations"};
  for (int j = 0; j < bodyLines; ++j) {
    const auto at = static_cast<std::size_t>(j);
    lines.push_back((at < rangeLines.size() ? rangeLines[at] : std::string()) + "  " +
                    (at < countLines.size() ? countLines[at] : std::string()));
  }
  return lines;
}

std::string JoinLinesCrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

const char* const kReportRule = "______________________________________________";

void AppendGridRows(std::vector<std::string>& lines, const StringGrid& grid) {
  for (int r = 0; r < grid.RowCount(); ++r) {
    std::string line;
    for (int c = 0; c < grid.ColCount(); ++c)
      line += grid.Cell(c, r) + " ";
    lines.push_back(std::move(line));
  }
}

void SetLine(std::vector<std::string>& lines, std::size_t index, std::string text) {
  if (lines.size() <= index)
    lines.resize(index + 1);
  lines[index] = std::move(text);
}

std::string LocalTimeOfDay() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%H:%M:%S", &local);
  return text;
}

} // namespace tessaly
