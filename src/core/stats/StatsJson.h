#pragma once
// The statistics package's regression reports as machine-readable results: every fit the
// report prints, with its coefficients, at full precision.
#include "core/stats/StatsSession.h"

#include <nlohmann/json.hpp>

#include <string>

namespace tessaly {

// One fit: heading, cases, R, R squared, adjusted R squared, F with its probability and
// degrees of freedom, the standard error of estimate, the constant and one entry per
// independent (B, beta, standard error, t, p, VIF, tolerance); "zeroedSingularValues" counts
// the singular values the inversion set to zero (more than 0: not the least-squares fit).
nlohmann::ordered_json FitJson(const FitRecord& fit);

// The block-entry run: inputs (the data file as an absolute path, or "matrix" and the matrix
// file's path, the dependent, the blocks,
// the entry probability, the printed matrices) and its fits.
nlohmann::ordered_json BlockEntryJson(const StatsSession& session,
                                      const StatsReportResults& results,
                                      const std::string& dataPath);

// The stepwise run: inputs (the data file or the matrix file, the dependent, the variables, both
// probabilities, the printed matrices) and its fits.
nlohmann::ordered_json StepwiseJson(const StatsSession& session, const StatsReportResults& results,
                                    const std::string& dataPath);

// The X-Y plot: inputs (the data file, both variables, the plotted items and the confidence),
// the pairs it plotted (sorted by x), their description and fitted line, and the band at each
// x (null without the band).
nlohmann::ordered_json XYPlotJson(const XYPlotSettings& settings, const XYPlotResults& results,
                                  const std::string& dataPath);

} // namespace tessaly
