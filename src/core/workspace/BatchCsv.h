#pragma once
// The batch summary for R and Python: beside "BatchSummary.txt" (whose blank-separated lines
// no CSV reader splits right when a file name holds a blank), the same rows as CSV (RFC 4180):
// a header, then one row per analysed file, the file name quoted, the SES and both tail
// probabilities at full precision and the observed value of each statistic of the run.
#include "core/toolkit/ReportBlocks.h"

#include <string>
#include <vector>

namespace tessaly {

struct Workspace;

// A statistic's observed value, under the name its column takes ("observed_" + name).
struct ObservedValue {
  std::string name;
  double value = 0;
};

// A field quoted as RFC 4180 quotes it: between double quotes, each double quote doubled.
std::string CsvQuoted(const std::string& field);
// A number at full precision; "NaN", "Inf" and "-Inf" for the values faulty data give (R's
// read.csv and Python's float() read them).
std::string CsvNumber(double value);

// Adds the row of a completed run on `file` (its file-name part) to ws.BatchCsvRows, the header
// made from `observed` with the first row.
void AddBatchCsvRow(Workspace& ws, const std::string& file, const StatisticSummary& main,
                    const std::vector<ObservedValue>& observed);

// The CSV text: the header and the rows, lines ended by CR LF; just the header's first four
// columns when no file gave a row.
std::string BatchCsvText(const Workspace& ws);

// The file beside a worker's --out summary its --summary-csv is written to.
std::string WorkerCsvSummaryPath(const std::string& workerSummary);

} // namespace tessaly
