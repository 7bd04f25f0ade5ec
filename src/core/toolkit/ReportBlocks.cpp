/*
 * Turns the simulated values of a randomization test into statistic lines, tab lines and histogram
 * text, and holds the helpers that split, join and check report lines. Summarize reduces the
 * values to a StatisticSummary, StatisticLines words it once, and the tab and the report block
 * pick from those lines by position. SummarizeWithHistogram fills a SimulatedStatistic, so it must
 * run before ObservedMarkerText or AppendStatisticBlock reads one. OverflowMessage works on the
 * finished lines, not on the numbers behind them, so it depends on how the lines are worded.
 */
#include "core/toolkit/ReportBlocks.h"

#include "core/toolkit/NumberText.h"

#include <algorithm>
#include <cctype>
#include <ctime>

namespace tessaly {

// `simulated` must hold at least `iterations` values, because the bare pointer handed on below
// carries no length. The effect size comes last since it is built from the mean and variance.
StatisticSummary Summarize(const std::vector<double>& simulated, std::int32_t iterations,
                           double observed) {
  StatisticSummary s;
  s.observed = observed;
  // The variance is passed before the mean; both are doubles, so a swap would compile and print
  // each under the other's label.
  MeanVarianceOfReals(iterations, simulated.data(), s.variance, s.mean);
  s.tails = TailProbabilities(simulated, iterations, observed);
  s.ses = StandardizedEffectSize(observed, s.mean, s.variance);
  return s;
}

std::vector<std::string> StatisticLines(const StatisticWords& w, const StatisticSummary& s) {
  // The Line enum below indexes this list by position: a line added, removed or moved here needs
  // the same change there.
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
  // Needs the values still in run order, so it must stay above the sort.
  statistic.convergence =
      RunningConvergence(values.data(), iterations, observed, statistic.summary.ses);
  // Sorts in place, from the first to the last index: the caller's vector no longer follows the
  // iterations afterwards.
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
  // Lines are picked by name because the report's order differs from StatisticLines: the effect
  // size goes ahead of the two tail probabilities.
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
      // Only the one CR right before the LF belongs to the line end: "a\r\nb" gives "a" and "b",
      // while a CR inside a line is kept.
      if (!line.empty() && line.back() == '\r')
        line.pop_back();
      lines.push_back(std::move(line));
      // A moved-from string has no guaranteed content, so it is cleared before the next line is
      // collected.
      line.clear();
    } else {
      line.push_back(c);
    }
  }
  if (!line.empty())
    lines.push_back(std::move(line));
  return lines;
}

// Unlike SplitFileLines, this drops every CR wherever it stands. Blank lines are kept: "a\n\nb\n"
// gives "a", "" and "b".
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
  // Writes exactly `bodyLines` rows: with 10 range lines and 13 rows, the last three have an empty
  // range part, and lines past the limit are left out.
  for (int j = 0; j < bodyLines; ++j) {
    const auto at = static_cast<std::size_t>(j);
    lines.push_back((at < rangeLines.size() ? rangeLines[at] : std::string()) + "  " +
                    (at < countLines.size() ? countLines[at] : std::string()));
  }
  return lines;
}

std::string VisibleText(std::string_view text) {
  const auto control = [](char c) {
    // Where char is signed, a byte such as 0xE9 is negative and would pass for a control character
    // without this cast.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  };
  if (std::none_of(text.begin(), text.end(), control))
    return std::string(text);
  static const char* const kHex = "0123456789ABCDEF";
  std::string shown;
  for (const char c : text) {
    if (!control(c)) {
      shown += c;
      continue;
    }
    const auto byte = static_cast<unsigned char>(c);
    // The high half of the byte gives the first digit and the low half the second: a tab, 9,
    // becomes \x09.
    shown += "\\x";
    shown += kHex[byte >> 4];
    shown += kHex[byte & 15];
  }
  return shown;
}

namespace {

// Whether a word of a report line is a value that overflowed, as the formats write them.
bool NonFiniteWord(std::string_view word) {
  // One sign is dropped so that "-INF" matches; the rest must match whole, so "info" does not
  // count.
  if (!word.empty() && (word.front() == '-' || word.front() == '+'))
    word.remove_prefix(1);
  std::string lower(word);
  for (char& c : lower)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower == "inf" || lower == "nan";
}

// A loose test by characters: "1.5e-3" passes, while "e" and "-" fail for want of a digit.
bool NumberWord(std::string_view word) {
  return !word.empty() && word.find_first_not_of("0123456789+-.eE,") == std::string_view::npos &&
         word.find_first_of("0123456789") != std::string_view::npos;
}

std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos)
    return {};
  const auto last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

} // namespace

std::string OverflowMessage(const std::vector<std::string>& lines) {
  constexpr std::size_t kMostNamed = 8;
  std::vector<std::string> named;
  std::size_t more = 0;
  for (const std::string& line : lines) {
    // The words of the line, with where each starts; commas separate too.
    std::vector<std::pair<std::size_t, std::string>> words;
    for (std::size_t i = 0; i < line.size();) {
      if (line[i] == ' ' || line[i] == ',') {
        ++i;
        continue;
      }
      const std::size_t end = line.find_first_of(" ,", i);
      const std::size_t stop = end == std::string::npos ? line.size() : end;
      words.emplace_back(i, line.substr(i, stop - i));
      i = stop;
    }
    for (std::size_t w = 0; w < words.size(); ++w) {
      if (!NonFiniteWord(words[w].second))
        continue;
      std::string label;
      // The "=" must stand as a word of its own, with blanks around it, for the text before it to
      // become the label.
      if (w > 0 && words[w - 1].second == "=") {
        // "label = value", perhaps after an earlier "other = value," on the line.
        const std::size_t equals = words[w - 1].first;
        // In "a = 1, b = INF" the last comma before the second "=" is at 5, so the label is cut
        // from 6 up to the "=" at 9 and trimmed to "b".
        const std::size_t comma = line.rfind(',', equals);
        label = Trimmed(
            std::string_view(line).substr(comma == std::string::npos ? 0 : comma + 1,
                                          equals - (comma == std::string::npos ? 0 : comma + 1)));
      } else if (!words.empty() && !NumberWord(words[0].second) &&
                 !NonFiniteWord(words[0].second)) {
        label = words[0].second; // a row of a table, named by its first word
      } else {
        // A row of numbers alone (a histogram's, a grid's): only numbers can have overflowed.
        bool numbers = true;
        // Reached when the first word is a number or itself reads as inf or nan; a line like "Nan
        // 3 sites" holds ordinary words and is passed over.
        for (const auto& [at, word] : words)
          numbers = numbers && (NumberWord(word) || NonFiniteWord(word));
        if (!numbers)
          continue;
        label = "a row of numbers";
      }
      std::string entry = label + " (" + words[w].second + ")";
      // Repeats are told by label and value together, so many histogram rows with INF give one "a
      // row of numbers (INF)".
      if (std::find(named.begin(), named.end(), entry) != named.end())
        continue;
      if (named.size() < kMostNamed)
        named.push_back(std::move(entry));
      else
        ++more;
    }
  }
  if (named.empty())
    return {};
  std::string message = "Values overflowed in this report: ";
  for (std::size_t i = 0; i < named.size(); ++i)
    message += (i ? ", " : "") + named[i];
  if (more > 0)
    message += " and " + std::to_string(more) + " more";
  return message + ".";
}

void ShowOverflow(const std::vector<std::string>& lines, Messages& messages) {
  if (const std::string message = OverflowMessage(lines); !message.empty())
    messages.Show(MessageKind::Warning, message);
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
      line += VisibleText(grid.Cell(c, r)) + " ";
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
