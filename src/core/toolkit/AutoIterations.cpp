/*
 * Turns a typed "auto" into an iteration plan and decides at block ends whether the simulated
 * values are precise enough to stop. ReadAutoIterations fills the plan, which the later calls only
 * read. StopsAfter asks ChecksAfter first and then StoppingError, whose tail counts stay in the
 * caller's WatchedStatistic objects between calls. RecordOf uses the same counts for the final
 * error, which goes into the JSON document.
 */
#include "core/toolkit/AutoIterations.h"

#include "core/toolkit/ExtraStatistics.h"
#include "core/toolkit/NumberText.h"
#include "core/toolkit/Statistics.h"

#include <algorithm>
#include <cctype>

namespace tessaly {

bool IsAutoIterations(std::string_view text) {
  while (!text.empty() && text.front() == ' ')
    text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ')
    text.remove_suffix(1);
  constexpr std::string_view kWord = "auto";
  // The sizes must match first, because std::equal reads as many characters of kWord as the text
  // has.
  return text.size() == kWord.size() &&
         std::equal(text.begin(), text.end(), kWord.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

std::string IterationsArgument(std::string_view text) {
  return IsAutoIterations(text) ? std::string("auto") : WholeNumberArgument(text);
}

bool ReadPPrecision(std::string_view text, double& precision) {
  double value = 0;
  // Written as a negated range so that a NaN is refused as well.
  if (!TextToReal(text, value) || !(value > 0 && value <= 0.5))
    return false;
  precision = value;
  return true;
}

std::string PPrecisionMessage() { return "p precision must be > 0 and <= 0.5."; }

bool ReadAutoIterations(const std::string& iterationsText, const std::string& pPrecisionText,
                        std::int32_t limit, Messages& messages, IterationPlan& plan) {
  // The reset keeps a reused plan from carrying over an earlier automatic run, also when the
  // precision is refused below.
  plan = IterationPlan{};
  if (!IsAutoIterations(iterationsText))
    return true;
  if (!ReadPPrecision(pPrecisionText, plan.pPrecision)) {
    messages.Show(PPrecisionMessage());
    return false;
  }
  plan.automatic = true;
  plan.count = limit;
  return true;
}

double StoppingError(std::vector<WatchedStatistic>& statistics, std::int32_t n) {
  double largest = 0;
  for (WatchedStatistic& statistic : statistics) {
    // A statistic with fewer than n values is skipped and adds no error, so the values must be in
    // before the call.
    if (!statistic.values || n <= 0 || statistic.values->size() < static_cast<std::size_t>(n))
      continue;
    // Counts cannot be taken back, so a smaller n starts again from the first value.
    if (n < statistic.counted)
      statistic = WatchedStatistic(statistic.values, statistic.observed);
    if (n > statistic.counted) {
      // The counts as the report takes them, of the values not counted yet.
      TailCounts more;
      // With 1000 counted and n = 2000, only values 1000 to 1999 are read; the p-values of this
      // part alone are not used.
      TailProbabilities(statistic.values->data() + statistic.counted, n - statistic.counted,
                        statistic.observed, more.pLower, more.pUpper, more.observedLess,
                        more.observedEqual, more.observedGreater);
      statistic.tails.observedLess += more.observedLess;
      statistic.tails.observedEqual += more.observedEqual;
      statistic.tails.observedGreater += more.observedGreater;
      statistic.counted = n;
    }
    const PlusOnePValues p = EstimatePlusOne(statistic.tails, n);
    // With p near 0.02 after 1000 values the error is about 0.0044, which meets a target of 0.005;
    // p near 0.03 gives about 0.0054 and does not.
    largest = std::max(largest, p.pLower <= p.pUpper ? p.pLowerError : p.pUpperError);
  }
  return largest;
}

bool ChecksAfter(const IterationPlan& plan, std::int32_t done) {
  return plan.automatic && done < plan.count && done % kAutoIterationBlock == 0;
}

bool StopsAfter(const IterationPlan& plan, std::int32_t done,
                std::vector<WatchedStatistic>& statistics) {
  // The order matters for cost: values are counted only at block ends.
  return ChecksAfter(plan, done) && StoppingError(statistics, done) < plan.pPrecision;
}

bool MayStopAfter(const IterationPlan& plan, std::int32_t iteration) {
  // Unlike ChecksAfter this includes the count itself: an automatic plan of 2500 gives 1000, 2000
  // and 2500.
  return iteration == plan.count || (plan.automatic && iteration % kAutoIterationBlock == 0);
}

AutoIterationsRecord RecordOf(const IterationPlan& plan, std::int32_t done,
                              std::vector<WatchedStatistic>& statistics) {
  AutoIterationsRecord record;
  if (!plan.automatic)
    return record;
  record.automatic = true;
  record.pPrecision = plan.pPrecision;
  record.limit = plan.count;
  // Values after the last check, such as the final block at the limit, are counted here, so the
  // target can still be reached at the limit.
  record.stoppingError = StoppingError(statistics, done);
  record.targetReached = record.stoppingError < plan.pPrecision;
  return record;
}

nlohmann::ordered_json AutoIterationsJson(const AutoIterationsRecord& record) {
  return {{"pPrecision", record.pPrecision},
          {"blockSize", kAutoIterationBlock},
          {"limit", record.limit},
          {"stoppingError", record.stoppingError},
          {"targetReached", record.targetReached}};
}

void AddAutoIterationsJson(nlohmann::ordered_json& document, const AutoIterationsRecord& record) {
  if (record.automatic)
    document["inputs"]["autoIterations"] = AutoIterationsJson(record);
}

} // namespace tessaly
