#pragma once
// "auto" as the iteration count: the run goes on in blocks of kAutoIterationBlock iterations
// and stops at the end of the first block after which the Monte Carlo error of its p-values
// is below a target (the p precision), or at the analysis's most iterations. The stopping
// rule only reads the values simulated so far: every iteration draws what it draws in a run
// of a fixed count, so a rerun with the count the report gives (and the same seed) repeats the
// report byte for byte.
#include "core/toolkit/Messages.h"
#include "core/toolkit/Statistics.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

inline constexpr std::int32_t kAutoIterationBlock = 1000;
// The p precision a run takes unless told otherwise, as the dialogs and --p-precision show it.
inline constexpr const char* kDefaultPPrecisionText = "0.005";

// True when a typed iteration count is the word "auto" (any case, blanks around it).
bool IsAutoIterations(std::string_view text);

// The --iterations text a batch worker is given for a typed count: "auto" for the word, else
// the number the run reads from the text (WholeNumberArgument), which the worker's strict
// option accepts.
std::string IterationsArgument(std::string_view text);

// The p precision typed: a number above 0 and at most 0.5 (the Monte Carlo error of a p is
// never above 0.5). False, `precision` untouched, when the text is no such number.
bool ReadPPrecision(std::string_view text, double& precision);
// "p precision must be > 0 and <= 0.5."
std::string PPrecisionMessage();

// How many iterations a run makes: a fixed count, or blocks up to `count` under the rule.
struct IterationPlan {
  std::int32_t count = 0; // the count typed, or the most an automatic run makes
  bool automatic = false;
  double pPrecision = 0; // automatic: the target of the rule
};

// Reads "auto" from the typed iteration count: an automatic plan up to `limit` with the p
// precision typed (false, PPrecisionMessage() shown, when that is no target). Any other text
// gives a plan that is not automatic (count 0): the analysis reads its count as ever.
bool ReadAutoIterations(const std::string& iterationsText, const std::string& pPrecisionText,
                        std::int32_t limit, Messages& messages, IterationPlan& plan);

// One statistic the rule watches: its simulated values in run order and its observed value.
// The rule keeps its tail counts of the values it has looked at, so that each block's values
// are counted once.
struct WatchedStatistic {
  WatchedStatistic(const std::vector<double>* values, double observed)
      : values(values), observed(observed) {}
  const std::vector<double>* values = nullptr;
  double observed = 0;
  std::int32_t counted = 0; // values counted into `tails`, the first ones
  TailCounts tails;
};

// The error the rule compares with the target after the first `n` values: of each statistic
// the Monte Carlo error sqrt(p (1 - p) / n) of the smaller of its two (k + 1) / (n + 1)
// estimates (the figures of EstimatePlusOne, the counts as TailProbabilities takes them); the
// largest over the statistics, so that every p-value the run reports meets the target. 0
// without statistics or values.
double StoppingError(std::vector<WatchedStatistic>& statistics, std::int32_t n);

// Whether an automatic run looks at its values after `done` iterations: at the end of a block
// (done a multiple of kAutoIterationBlock) below the plan's count (the count ends the loop as
// a fixed count does). A run scoring its layers beside the growth has every value up to
// `done` in before it grows the next layer there. Always false for a fixed count.
bool ChecksAfter(const IterationPlan& plan, std::int32_t done);
// Whether an automatic run stops after `done` iterations: where it ChecksAfter, and the
// StoppingError is below the target. Always false for a fixed count.
bool StopsAfter(const IterationPlan& plan, std::int32_t done,
                std::vector<WatchedStatistic>& statistics);

// Whether `iteration` (1-based) is one after which an automatic run may stop: the end of a
// block or the plan's count. Every iteration of a fixed count's last one only.
bool MayStopAfter(const IterationPlan& plan, std::int32_t iteration);

// What an automatic run did, for its results and its JSON document.
struct AutoIterationsRecord {
  bool automatic = false;
  double pPrecision = 0;
  std::int32_t limit = 0;   // the most iterations it could make
  double stoppingError = 0; // StoppingError after the iterations it made
  bool targetReached = false;
};
AutoIterationsRecord RecordOf(const IterationPlan& plan, std::int32_t done,
                              std::vector<WatchedStatistic>& statistics);

// {"pPrecision", "blockSize", "limit", "stoppingError", "targetReached"}: the key
// "autoIterations" of a document's inputs, beside "iterations" (the count made).
nlohmann::ordered_json AutoIterationsJson(const AutoIterationsRecord& record);
// Adds it to the document's inputs when the run was automatic; a fixed count adds nothing.
void AddAutoIterationsJson(nlohmann::ordered_json& document, const AutoIterationsRecord& record);

} // namespace tessaly
