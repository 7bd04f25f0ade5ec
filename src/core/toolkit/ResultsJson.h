#pragma once
// Machine-readable results: a run's statistics blocks, grids and settings as JSON documents
// (nlohmann-json) and its simulated values as CSV, every number at full precision (written so
// that reading it back gives the same double). The analyses build their documents from these
// pieces; the command line writes them for --json and --simulated-values.
#include "core/toolkit/GisGrid.h"
#include "core/toolkit/Histogram.h"
#include "core/toolkit/Matrix.h"
#include "core/toolkit/ReportBlocks.h"
#include "core/toolkit/StringGrid.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace tessaly {

// Version of the documents' layout; a script can check it before reading.
inline constexpr int kResultsJsonFormat = 1;

// One statistics block: observed, mean, variance, the three counts, both tail probabilities
// and beside them the figures the report does not print (the null quantiles under
// "quantiles", "pLowerPlusOne", "pUpperPlusOne", "pTwoSided", "pLowerError", "pUpperError"),
// SES (only where the report prints one) and the 12 histogram bins with their bounds.
nlohmann::ordered_json StatisticJson(const SimulatedStatistic& statistic, bool withSes = true);

// The files a document's run read, each under the key of its input ("data", "map"): a file,
// or the files of a folder (`folder` set, `files` their names in the folder).
struct InputFiles {
  InputFiles(std::string key, std::string path) : key(std::move(key)), path(std::move(path)) {}
  InputFiles(std::string key, std::string folderPath, std::vector<std::string> names)
      : key(std::move(key)), path(std::move(folderPath)), folder(true), files(std::move(names)) {}
  std::string key;
  std::string path;
  bool folder = false;
  std::vector<std::string> files;
};

// The start of every document: {"format", "analysis", "version" (the program's), "date" (of
// the run, UTC, ISO 8601), "inputs", "sha256"}, `inputs` holding the given fields and "sha256"
// the digest of each of `files` under its key (an object of the digests of a folder's files;
// null for a file that could not be read); the analysis adds its statistics, grids and further
// figures. A value a run does not produce is null, never left out and never 0, so that
// documents of different runs have the same keys.
nlohmann::ordered_json ResultsDocument(const std::string& analysis, nlohmann::ordered_json inputs,
                                       const std::vector<InputFiles>& files = {});

// The date and time now, UTC: "2027-01-01T03:55:12Z".
std::string RunDateText();

// The digests of `files` as ResultsDocument writes them.
nlohmann::ordered_json InputDigestsJson(const std::vector<InputFiles>& files);

// The 12 bins: {"lower", "upper", "count"}; the lowest bin takes everything below its upper
// bound and the highest everything from its lower bound up, as in the report.
nlohmann::ordered_json HistogramJson(const Histogram& histogram);

// A grid as an array of rows, each an array of cells: a cell that reads as a number (under
// the current decimal separator) is that number, an empty cell null, any other its text.
nlohmann::ordered_json GridJson(const StringGrid& grid);

// A map matrix ([x][y]) as an array of rows y, each an array over x, as the grid shows it.
nlohmann::ordered_json MapJson(const Real_Matrix& map);

// Where a map read from a raster lies: {"geoTransform": six numbers or null, "crs": WKT or
// null, "noData": the no-data value or null}. Null for a map read from text.
nlohmann::ordered_json GeoreferenceJson(const MapGeoreference& georeference);

// The file or folder as an absolute path (symbolic links kept as given).
std::string AbsolutePathText(const std::string& path);

// The document's text: indented, one value per line, ending with a line break.
std::string JsonText(const nlohmann::ordered_json& document);

// One column of the simulated-values file: the statistic's name and its value per iteration.
struct SimulatedColumn {
  std::string name;
  const std::vector<double>* values = nullptr;
};

// The simulated-values CSV: a header row of the statistic names, then exactly `iterations`
// rows (row i the values of iteration i + 1), values at full precision, lines ended by LF.
std::string SimulatedValuesCsv(const std::vector<SimulatedColumn>& columns,
                               std::int32_t iterations);

// A number at full precision in the shortest text that reads back to the same double.
std::string RoundTripText(double value);

} // namespace tessaly
