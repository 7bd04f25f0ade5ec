/*
 * Arranges a finished regression run as a JSON document and its simulated values as CSV. Both only
 * read the results, so they must be called after the run has filled them.
 */
#include "core/regression/RegressionJson.h"

#include "core/toolkit/AutoIterations.h"
#include "core/toolkit/ResultsJson.h"

namespace tessaly {

namespace {

// Keeps the order of the points, which is that of the data rows, so entry k of the x list, the y
// list and the row titles belong together.
nlohmann::ordered_json Coordinates(const std::vector<ChartPoint>& points, bool x) {
  nlohmann::ordered_json values = nlohmann::ordered_json::array();
  for (const ChartPoint& point : points)
    values.push_back(x ? point.x : point.y);
  return values;
}

// Each point becomes a two-number array, such as [2.0, 4.0], in drawing order.
nlohmann::ordered_json LineJson(const RegressionChart& chart) {
  nlohmann::ordered_json points = nlohmann::ordered_json::array();
  for (const ChartPoint& point : chart.line)
    points.push_back({point.x, point.y});
  return points;
}

} // namespace

// Column indexes are 0-based among the data columns and are written 1-based, so xIndex 0 appears
// as 1. The iterations are those actually run, which an automatic stop can make fewer than
// planned.
nlohmann::ordered_json RegressionJson(const RegressionSession& session, const RegressionResults& r,
                                      const std::string& dataPath) {
  const RegressionSettings& s = session.settings;
  nlohmann::ordered_json document =
      ResultsDocument("regression",
                      {{"data", AbsolutePathText(dataPath)},
                       {"x", s.xIndex + 1},
                       {"y", s.yIndex + 1},
                       {"xTitle", r.xTitle},
                       {"yTitle", r.yTitle},
                       {"iterations", r.iterations},
                       {"seedText", s.randomSeedText},
                       {"seed", r.seed},
                       {"options", {{"saveSimulated", s.saveSimulated}}}},
                      {{"data", dataPath}});
  AddAutoIterationsJson(document, r.autoIterations);
  document["elapsedSeconds"] = r.elapsedSeconds;
  document["statistics"] = {{"intercept", StatisticJson(r.intercept)},
                            {"slope", StatisticJson(r.slope)},
                            {"r", StatisticJson(r.r)}};
  // Row titles from the input grid (row 0 holds the column titles).
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  for (int row = 1; row < r.inputGrid.RowCount(); ++row)
    rows.push_back(r.inputGrid.Cell(0, row));
  // The simulated chart holds the Y values as the last shuffle left them, paired with the
  // unchanged x, so its x list would repeat the observed one and is left out.
  document["data"] = {{"rowTitles", std::move(rows)},
                      {"x", Coordinates(r.observedChart.points, true)},
                      {"y", Coordinates(r.observedChart.points, false)},
                      {"lastShuffledY", Coordinates(r.simulatedChart.points, false)},
                      {"observedLine", LineJson(r.observedChart)},
                      {"simulatedLine", LineJson(r.simulatedChart)}};
  return document;
}

// Uses the copies kept in run order, so one row holds the three values of the same shuffle.
std::string RegressionSimulatedCsv(const RegressionResults& r) {
  return SimulatedValuesCsv(
      {{"intercept", &r.simulatedIntercepts}, {"slope", &r.simulatedSlopes}, {"r", &r.simulatedRs}},
      r.iterations);
}

} // namespace tessaly
