/*
 * Checks typed settings, grows simulated layers and turns the simulated values into report text.
 * Refused input returns false and, for the counts and the Poisson mean, also sets the abort flag.
 * GrowNextLayer runs GrowLayer in a loop of poll, clear, grow and retry, and leaves the finished
 * layer in the model. FillStatisticBlock has to run before AppendBlockReport, which reuses the
 * observed text stored in the block.
 */
#include "core/rangesim/GrowthRun.h"

#include "core/rangesim/GrowthFeasibility.h"
#include "core/toolkit/Limits.h"
#include "core/toolkit/NumberText.h"
#include "core/toolkit/Statistics.h"

namespace tessaly {

GrowthOutcome OutcomeOf(RunEnding ending) {
  switch (ending) {
  case RunEnding::BatchSaved:
    return GrowthOutcome::BatchSaved;
  case RunEnding::BatchSaveFailed:
    return GrowthOutcome::BatchSaveFailed;
  case RunEnding::ShowResults:
    break;
  }
  return GrowthOutcome::ShowResults;
}

void GrowthRunMeter::Fill(GrowthRunStats& stats, const GrowthCounters& counters) const {
  // Only draws since construction count: 500 then and 1700 now give 1200.
  stats.draws = model_.Draws() - drawsBefore_;
  stats.candidateAttempts = counters.candidateAttempts;
  stats.layerRetries = counters.layerRetries;
  stats.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
}

bool CheckMapCells(const StringGrid& mainGrid, Messages& messages) {
  // Widened before multiplying: 50000 rows by 50000 columns is 2500000000, more than a 32-bit int
  // holds.
  const long long cells = static_cast<long long>(mainGrid.RowCount()) * mainGrid.ColCount();
  if (cells > kCellLimit || cells < 4) {
    messages.Show("4 < Cell limit < 241101, e.g. 301x801.");
    return false;
  }
  return true;
}

bool ReadIterations(const std::string& text, Messages& messages, bool& abortRequested,
                    std::int32_t& iterations) {
  iterations = ReadInteger(text);
  // Comes before the memory estimate, whose unsigned cast would turn a negative count into a huge
  // size. 1000 iterations are estimated at 1000 * 3 * 3 * 8 = 72000 bytes.
  if (iterations <= 0 || iterations > kMaxIterations) {
    messages.Show(iterations <= 0 ? "Iterations must be > 0." : "Iterations must be < 50000.");
    abortRequested = true;
    return false;
  }
  // At most three simulated statistics, each in run order, sorted and as texts.
  if (!RunMemoryFits(std::uint64_t(iterations) * 3 * 3 * sizeof(double), messages)) {
    abortRequested = true;
    return false;
  }
  return true;
}

// Both kinds of plan end in ReadIterations, so one range and memory check covers them. The
// automatic maximum is turned into text before that call writes plan.count.
bool ReadIterationPlan(const GrowthSettings& settings, Messages& messages, bool& abortRequested,
                       IterationPlan& plan) {
  if (!ReadAutoIterations(settings.IterationsText, settings.PPrecisionText, kMaxIterations,
                          messages, plan)) {
    abortRequested = true;
    return false;
  }
  // An automatic run is checked as a run of its most iterations.
  return ReadIterations(plan.automatic ? std::to_string(plan.count) : settings.IterationsText,
                        messages, abortRequested, plan.count);
}

bool ReadPoissonMean(const GrowthSettings& settings, Messages& messages, bool& abortRequested,
                     double& lambda) {
  if (settings.DispersalAlgorithm != Dispersal::SteppingStone)
    return true;
  // Read into a local so that `lambda` keeps its value when the text is refused.
  double value = 0;
  if (!TextToReal(settings.PoissonText, value)) {
    messages.Show("'" + settings.PoissonText + "' is not a valid floating point value");
    abortRequested = true;
    return false;
  }
  lambda = value;
  return true;
}

Growth GrowLayer(RangeModel& model, const std::vector<std::int32_t>& sizes, Dispersal dispersal,
                 const GrowthRules& rules, RunControl& control, GrowthCounters& counters) {
  switch (dispersal) {
  case Dispersal::PropaguleRain:
    return GrowPropaguleRain(model, sizes, rules, control);
  case Dispersal::Contiguous:
    return GrowContiguous(model, sizes, rules, control, counters);
  case Dispersal::SteppingStone:
    return GrowSteppingStone(model, sizes, rules, control);
  }
  // Reached only by a value without a case. It would report a layer as done with nothing grown, so
  // a new dispersal needs a case above.
  return Growth::Done;
}

bool GrowNextLayer(RangeModel& model, const std::vector<std::int32_t>& sizes, Dispersal dispersal,
                   const GrowthRules& rules, RunControl& control, GrowthCounters& counters,
                   bool& abortRequested, Messages& messages) {
  auto stop = [&](const std::string& message) {
    messages.Show(message);
    abortRequested = true;
    control.CloseProgress();
    return false;
  };
  // `failed` counts failures in a row within this call, so each new layer starts at zero. Polling
  // before each attempt lets an abort through during a long row of retries.
  for (std::uint64_t failed = 0;; ++failed) {
    if (control.PollStep() || abortRequested) {
      control.CloseProgress();
      return false;
    }
    // Removes what a failed attempt left; otherwise the next one would start on a partly filled
    // layer.
    model.ClearLayer();
    const Growth growth = GrowLayer(model, sizes, dispersal, rules, control, counters);
    // A stalled walk also comes back as Aborted. Tested after the general abort check below, it
    // would end the run without its message.
    if (growth == Growth::Aborted && dispersal == Dispersal::SteppingStone && model.WalkStalled())
      return stop(WalkStalledMessage());
    // A layer cut short by an abort is never scored or saved.
    if (growth == Growth::Aborted || abortRequested) {
      control.CloseProgress();
      return false;
    }
    if (growth == Growth::Done)
      return true;
    // A contiguous layer that ran out of attempts is grown again with the next numbers.
    ++counters.layerRetries;
    // `failed` does not include this failure yet: at 99999 this is failure number 100000, and the
    // run stops.
    if (failed + 1 >= kMaxLayerRetries)
      return stop(LayerRetriesMessage());
  }
}

// The order matters: summary and histogram first, then the texts made from them, then the lines
// made from the texts. `block.marker` must be set beforehand, since the observed marker starts
// with it. A caller that needs `values` in run order has to copy them first.
void FillStatisticBlock(StatisticBlock& block, std::vector<double>& values, double observed,
                        const StatisticWords& words, const std::string& observedLabel) {
  SummarizeWithHistogram(values, static_cast<std::int32_t>(values.size()), observed, block);
  const StatisticSummary& s = block.summary;
  std::string columnCounts;
  block.histogram.ToColumns(block.lows, block.highs, columnCounts);
  block.counts = columnCounts;

  block.observedText = FormatF(s.observed);
  block.meanText = FormatF(s.mean);
  block.varianceText = FormatF(s.variance);
  block.pLowerText = FormatF(s.tails.pLower);
  block.pUpperText = FormatF(s.tails.pUpper);
  block.sesText = FormatF(s.ses);
  block.observedLessText = std::to_string(s.tails.observedLess);
  block.observedEqualText = std::to_string(s.tails.observedEqual);
  block.observedGreaterText = std::to_string(s.tails.observedGreater);
  block.observedMarker = block.marker + block.observedText + ".................>";
  block.lines = {
      observedLabel + block.observedText,
      "",
      "Mean of simulated " + words.many + " = " + block.meanText,
      "Variance of simulated " + words.many + " = " + block.varianceText,
      "",
      "p(observed <= expected) = " + block.pLowerText,
      "p(observed >= expected) = " + block.pUpperText,
  };
}

// StatisticLines has to return at least five lines, the figures first: they are split after the
// fifth for the empty line, and the first is replaced to carry the caller's label.
void AppendBlockReport(std::vector<std::string>& lines, const StatisticBlock& block,
                       const StatisticWords& words, const std::string& observedLabel) {
  auto statistics = StatisticLines(words, block.summary);
  statistics[0] = observedLabel + block.observedText;
  lines.insert(lines.end(), statistics.begin(), statistics.begin() + 5);
  lines.push_back("");
  lines.insert(lines.end(), statistics.begin() + 5, statistics.end());
  lines.push_back("");
  const auto histogram = HistogramBlock(block.histogram, 14);
  lines.insert(lines.end(), histogram.begin(), histogram.end());
}

std::string SeedingLine(PlacementRule seeding) {
  switch (seeding) {
  case Equiprobable:
    return "Seeding = first cell equiprobable.";
  case Proportional:
    return "Seeding = first cell proportional to area map values.";
  // A rule without its own case is reported as reciprocal, so a new rule needs a case above.
  default:
    return "Seeding = first cell proportional to reciprocal area map values.";
  }
}

// Each case adds exactly three lines, filled up with empty ones, so the report lines that follow
// keep their position whatever the dispersal.
void AppendDispersalLines(std::vector<std::string>& lines, const GrowthSettings& settings,
                          const DispersalNames& names) {
  switch (settings.DispersalAlgorithm) {
  case Dispersal::PropaguleRain:
    lines.insert(lines.end(), {"Dispersal = propagule rain.", "", ""});
    break;
  case Dispersal::Contiguous:
    lines.push_back(std::string("Dispersal = ") + names.contiguous);
    lines.push_back(settings.Contiguous == ContiguousPattern::Queen
                        ? "Contiguous Pattern = 8 cells."
                        : "Contiguous Pattern = 4 cells.");
    lines.push_back("");
    break;
  default:
    lines.push_back(std::string("Dispersal = ") + names.steppingStone);
    lines.push_back(settings.SteppingStone == SteppingStoneEdges::Paratrooper
                        ? "Stepping Stone Pattern = paratrooper model."
                        : "Stepping Stone Pattern = lost colonists.");
    lines.push_back("Poisson Input Value = " + settings.PoissonText);
    break;
  }
}

} // namespace tessaly
