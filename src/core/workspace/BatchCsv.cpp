/*
 * Builds the CSV form of the batch summary inside the workspace. AddBatchCsvRow stores one
 * finished line per run, without its line ending, and BatchCsvText joins header and lines.
 */
#include "core/workspace/BatchCsv.h"

#include "core/toolkit/ResultsJson.h"
#include "core/workspace/Workspace.h"

#include <cmath>

namespace tessaly {

namespace {

const char* const kFirstColumns = "file,ses,pLower,pUpper";

} // namespace

std::string CsvQuoted(const std::string& field) {
  std::string quoted = "\"";
  for (const char c : field) {
    // The quote is added once here and once below, so a"b becomes "a""b".
    if (c == '"')
      quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string CsvNumber(double value) {
  if (std::isnan(value))
    return "NaN";
  if (std::isinf(value))
    return value < 0 ? "-Inf" : "Inf";
  return RoundTripText(value);
}

void AddBatchCsvRow(Workspace& ws, const std::string& file, const StatisticSummary& main,
                    const std::vector<ObservedValue>& observed) {
  // Later rows do not touch the header, so they need the same statistics in the same order as the
  // first.
  if (ws.BatchCsvRows.empty()) {
    ws.BatchCsvHeader = kFirstColumns;
    for (const ObservedValue& value : observed)
      ws.BatchCsvHeader += ",observed_" + value.name;
  }
  std::string row = CsvQuoted(FileNamePart(file)) + "," + CsvNumber(main.ses) + "," +
                    CsvNumber(main.tails.pLower) + "," + CsvNumber(main.tails.pUpper);
  for (const ObservedValue& value : observed)
    row += "," + CsvNumber(value.value);
  ws.BatchCsvRows.push_back(std::move(row));
}

std::string BatchCsvText(const Workspace& ws) {
  std::string text = (ws.BatchCsvHeader.empty() ? kFirstColumns : ws.BatchCsvHeader) + "\r\n";
  for (const std::string& row : ws.BatchCsvRows)
    text += row + "\r\n";
  return text;
}

std::string WorkerCsvSummaryPath(const std::string& workerSummary) {
  // Appended, not substituted: "out.txt" gives "out.txt.csv".
  return workerSummary + ".csv";
}

} // namespace tessaly
