/*
 * Turns the results of regression runs and X-Y plots into ordered JSON documents. BlockEntryJson
 * and StepwiseJson collect a run's inputs, pass them with the report's name and its source to
 * ResultsDocument, and let WithFits append one FitJson object per fit record. XYPlotJson starts
 * from ResultsDocument too, but adds its statistics, points and band itself. Since ordered_json
 * keeps keys in the order of insertion, the order of the statements decides the order of the
 * output. The numbers are copied from the results as they are, with no rounding.
 */
#include "core/stats/StatsJson.h"

#include "core/toolkit/ResultsJson.h"

namespace tessaly {

namespace {

// The words follow the order of the table below, whatever was ticked first: means and
// crossProducts give ["cp", "means"]. Starting from array() makes the result an empty array, not
// null, when no box is ticked.
nlohmann::ordered_json ShowJson(const ReportBoxes& boxes) {
  nlohmann::ordered_json show = nlohmann::ordered_json::array();
  const std::pair<bool, const char*> items[] = {
      {boxes.crossProducts, "cp"}, {boxes.covariances, "cov"}, {boxes.correlations, "corr"},
      {boxes.means, "means"},      {boxes.variances, "var"},   {boxes.standardDeviations, "sd"}};
  for (const auto& [ticked, word] : items)
    if (ticked)
      show.push_back(word);
  return show;
}

// The file the run read: "data", or "matrix" when the correlations came from a matrix file.
nlohmann::ordered_json InputJson(bool matrix, const std::string& path) {
  // Two plain strings in braces become a two-element array. Placed in the braced input lists
  // below, where each element is such a pair starting with a string, it turns into a key and its
  // value, so the key itself says which kind of file was read.
  return {matrix ? "matrix" : "data", AbsolutePathText(path)};
}

// The document comes in by value, so the caller's temporary is extended and handed back. "fits" is
// present even for a run without fits, as an empty array.
nlohmann::ordered_json WithFits(nlohmann::ordered_json document,
                                const StatsReportResults& results) {
  nlohmann::ordered_json fits = nlohmann::ordered_json::array();
  for (const FitRecord& fit : results.fits)
    fits.push_back(FitJson(fit));
  document["fits"] = std::move(fits);
  return document;
}

} // namespace

// The coefficients are built first but attached last, so that a fit's summary figures precede the
// long list in the output.
nlohmann::ordered_json FitJson(const FitRecord& fit) {
  nlohmann::ordered_json coefficients = nlohmann::ordered_json::array();
  for (const FitCoefficient& c : fit.coefficients) {
    // A coefficient the precise fit could not estimate has no numbers, and says why.
    nlohmann::ordered_json item = {{"variable", c.variable}};
    // The key is written only when true; a reader has to take its absence as false.
    if (c.collinear)
      item["collinear"] = true;
    const std::pair<const char*, double> numbers[] = {
        {"B", c.b}, {"beta", c.beta}, {"standardError", c.standardError}, {"t", c.t},
        {"p", c.p}, {"VIF", c.vif},   {"tolerance", c.tolerance}};
    // A default-constructed JSON value is null. A collinear variable thus keeps the same seven
    // keys as the others, each with null, and cannot be mistaken for one whose coefficient is 0.
    for (const auto& [key, value] : numbers)
      item[key] = c.collinear ? nlohmann::ordered_json() : nlohmann::ordered_json(value);
    coefficients.push_back(std::move(item));
  }
  nlohmann::ordered_json json = {{"heading", fit.heading},
                                 {"cases", fit.cases},
                                 {"R", fit.r},
                                 {"RSquared", fit.rSquared},
                                 {"adjustedRSquared", fit.adjustedRSquared},
                                 {"F", fit.f},
                                 {"probabilityF", fit.probability},
                                 {"df1", fit.df1},
                                 {"df2", fit.df2},
                                 {"stdErrorOfEstimate", fit.stdErrorEstimate},
                                 {"constant", fit.constant},
                                 {"zeroedSingularValues", fit.zeroedSingularValues}};
  // Left out for other fits instead of being written as 0, which would read as a real standard
  // error.
  if (fit.precise)
    json["constantStandardError"] = fit.constantStandardError;
  json["coefficients"] = std::move(coefficients);
  return json;
}

namespace {

// The inputs of a report run, with the fit method named when it is the precise one.
nlohmann::ordered_json WithMethod(nlohmann::ordered_json inputs, bool precise) {
  // The key goes after the inputs already there; without it the run did not use the precise fit.
  if (precise)
    inputs["method"] = "precise-qr";
  return inputs;
}

} // namespace

nlohmann::ordered_json BlockEntryJson(const StatsSession& session,
                                      const StatsReportResults& results,
                                      const std::string& dataPath) {
  const BlockEntrySettings& s = session.blockEntry;
  // Here the session's optional matrix decides the source, whereas StepwiseJson goes by the flag
  // in its own settings. The same choice must pick both the key and the path, in the inputs and in
  // the last argument of ResultsDocument.
  const bool matrix = session.matrixInput.has_value();
  return WithFits(
      ResultsDocument(
          "block-regression",
          WithMethod({InputJson(matrix, matrix ? session.matrixInputPath.string() : dataPath),
                      {"dependent", s.dependent},
                      {"blocks", s.blocks},
                      {"inProbText", s.inProb},
                      {"show", ShowJson(s.boxes)}},
                     s.precise),
          {{matrix ? "matrix" : "data", matrix ? session.matrixInputPath.string() : dataPath}}),
      results);
}

nlohmann::ordered_json StepwiseJson(const StatsSession& session, const StatsReportResults& results,
                                    const std::string& dataPath) {
  // Both the matrix flag and the matrix path come from the stepwise settings, so
  // session.matrixInput plays no part in this report.
  const StepwiseSettings& s = session.stepwise;
  return WithFits(
      ResultsDocument("stepwise",
                      WithMethod({InputJson(s.matrixInput,
                                            s.matrixInput ? s.matrixInputPath.string() : dataPath),
                                  {"dependent", s.dependent},
                                  {"variables", s.variables},
                                  {"inProbText", s.inProb},
                                  {"outProbText", s.probOut},
                                  {"show", ShowJson(s.boxes)}},
                                 s.precise),
                      {{s.matrixInput ? "matrix" : "data",
                        s.matrixInput ? s.matrixInputPath.string() : dataPath}}),
      results);
}

nlohmann::ordered_json XYPlotJson(const XYPlotSettings& s, const XYPlotResults& results,
                                  const std::string& dataPath) {
  // The plot has no fit records, so WithFits is not used and the line's figures go under
  // "statistics".
  const XYPlotData& d = results.data;
  nlohmann::ordered_json document = ResultsDocument(
      "xyplot",
      {{"data", AbsolutePathText(dataPath)},
       {"x", s.xName},
       {"y", s.yName},
       {"confidence", s.confidence},
       {"options",
        {{"line", s.line}, {"means", s.means}, {"band", s.band}, {"describe", s.describe}}}},
      {{"data", dataPath}});
  document["statistics"] = {{"n", d.n},
                            {"meanX", d.meanX},
                            {"meanY", d.meanY},
                            {"varianceX", d.varianceX},
                            {"varianceY", d.varianceY},
                            {"sdX", d.sdX},
                            {"sdY", d.sdY},
                            {"covariance", d.covariance},
                            {"r", d.r},
                            {"slope", d.slope},
                            {"intercept", d.intercept},
                            {"stdErrorEstimate", d.stdErrorEstimate}};
  // Two parallel arrays: the element at index i of "x" belongs with the one at index i of "y", so
  // neither may be sorted or filtered alone.
  document["points"] = {{"x", d.x}, {"y", d.y}};
  // The key is written in both cases, with null for no band. Both branches name the JSON type
  // because the conditional operator needs a common one.
  document["band"] = d.band ? nlohmann::ordered_json{{"lower", d.lower}, {"upper", d.upper}}
                            : nlohmann::ordered_json(nullptr);
  return document;
}

} // namespace tessaly
