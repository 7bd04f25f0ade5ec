/*
 * Builds the JSON results document and the CSV of simulated values as text in memory. The smaller
 * functions each make one block as ordered_json, which keeps keys in the order they are inserted;
 * ResultsDocument makes the outer object with the inputs and their digests, and JsonText turns a
 * finished document into text. Figures that do not exist are mostly written as null under their
 * usual key, so a reader finds the same keys. Texts may stay 8-bit until JsonText, which converts
 * them to UTF-8 when needed.
 */
#include "core/toolkit/ResultsJson.h"

#include "core/toolkit/EightBitText.h"
#include "core/toolkit/NumberText.h"
#include "core/toolkit/ProgramVersion.h"
#include "core/toolkit/Sha256.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <filesystem>

namespace tessaly {

nlohmann::ordered_json HistogramJson(const Histogram& histogram) {
  nlohmann::ordered_json bins = nlohmann::ordered_json::array();
  const auto& bounds = histogram.Bounds();
  const auto& counts = histogram.Counts();
  // Bin i runs from bound i to bound i + 1, so the histogram must hold one more bound than counts:
  // three bins need four bounds.
  for (std::size_t i = 0; i < counts.size(); ++i)
    bins.push_back({{"lower", bounds[i]}, {"upper", bounds[i + 1]}, {"count", counts[i]}});
  return bins;
}

nlohmann::ordered_json StatisticJson(const SimulatedStatistic& statistic, bool withSes) {
  const StatisticSummary& s = statistic.summary;
  const ExtraStatistics& extra = statistic.extra;
  nlohmann::ordered_json quantiles = nlohmann::ordered_json::object();
  // Names and values are paired by index alone, so both lists must keep the same order.
  for (std::size_t q = 0; q < kNullQuantileNames.size(); ++q)
    quantiles[kNullQuantileNames[q]] = extra.quantiles[q];
  nlohmann::ordered_json block = {
      {"observed", s.observed},
      {"mean", s.mean},
      {"variance", s.variance},
      {"observedLess", s.tails.observedLess},
      {"observedEqual", s.tails.observedEqual},
      {"observedGreater", s.tails.observedGreater},
      {"pLower", s.tails.pLower},
      {"pUpper", s.tails.pUpper},
      {"quantiles", std::move(quantiles)},
      {"pLowerPlusOne", extra.p.pLower},
      {"pUpperPlusOne", extra.p.pUpper},
      {"pTwoSided", extra.p.pTwoSided},
      {"pLowerError", extra.p.pLowerError},
      {"pUpperError", extra.p.pUpperError},
  };
  // The statistics whose report prints no SES have none: null, so every block has the key.
  block["ses"] = withSes ? nlohmann::ordered_json(s.ses) : nlohmann::ordered_json(nullptr);
  // Added after "ses" on purpose of order: ordered_json writes keys as inserted, so moving this
  // line moves the histogram in the output.
  block["histogram"] = HistogramJson(statistic.histogram);
  return block;
}

std::string RunDateText() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  // The time is taken in UTC, which the final Z states; the text is 20 characters and fits the
  // buffer with its end mark.
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

nlohmann::ordered_json InputDigestsJson(const std::vector<InputFiles>& files) {
  // An empty digest becomes null, so one file without a digest does not stop the document.
  const auto digest = [](const std::filesystem::path& path) {
    const std::string hex = FileSha256(path);
    return hex.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(hex);
  };
  nlohmann::ordered_json digests = nlohmann::ordered_json::object();
  for (const InputFiles& input : files) {
    if (!input.folder) {
      digests[input.key] =
          input.path.empty() ? nlohmann::ordered_json(nullptr) : digest(input.path);
      continue;
    }
    nlohmann::ordered_json each = nlohmann::ordered_json::object();
    // The name's own bytes locate the file; only the key is converted to UTF-8. Converting before
    // the look-up could name a different file.
    for (const std::string& name : input.files)
      each[EightBitToUtf8(name)] = digest(std::filesystem::path(input.path) / name);
    digests[input.key] = std::move(each);
  }
  return digests;
}

// The date and the digests are taken during this call, so they describe the moment the document is
// built and the input files as they are then.
nlohmann::ordered_json ResultsDocument(const std::string& analysis, nlohmann::ordered_json inputs,
                                       const std::vector<InputFiles>& files) {
  return {{"format", kResultsJsonFormat}, {"analysis", analysis},
          {"version", ProgramVersion()},  {"date", RunDateText()},
          {"inputs", std::move(inputs)},  {"sha256", InputDigestsJson(files)}};
}

nlohmann::ordered_json GridJson(const StringGrid& grid) {
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  for (int r = 0; r < grid.RowCount(); ++r) {
    nlohmann::ordered_json row = nlohmann::ordered_json::array();
    for (int c = 0; c < grid.ColCount(); ++c) {
      const std::string& text = grid.Cell(c, r);
      double value = 0;
      // An empty cell gives null, text that is no number stays text, and 2.5 stays a real. Whole
      // values below 9.0e15 in size become integers: that limit lies under 2^53, where doubles
      // still hold each whole number exactly, and it keeps infinity away from the cast.
      if (text.empty())
        row.push_back(nullptr);
      else if (!TextToReal(text, value))
        row.push_back(text);
      else if (value == std::trunc(value) && std::fabs(value) < 9.0e15)
        row.push_back(static_cast<std::int64_t>(value)); // counts read as whole numbers
      else
        row.push_back(value);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

nlohmann::ordered_json MapJson(const Real_Matrix& map) {
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  for (int y = 0; y < map.YCount(); ++y) {
    nlohmann::ordered_json row = nlohmann::ordered_json::array();
    for (int x = 0; x < map.XCount(); ++x)
      row.push_back(map(x, y));
    rows.push_back(std::move(row));
  }
  return rows;
}

nlohmann::ordered_json GeoreferenceJson(const MapGeoreference& georeference) {
  // A map that did not come from a raster has null in place of the whole object; a raster has all
  // three keys, each null when its part is absent.
  if (!georeference.FromRaster())
    return nullptr;
  const gis::Georeference& geo = georeference.geo;
  nlohmann::ordered_json place = nlohmann::ordered_json::object();
  place["geoTransform"] = geo.hasTransform ? nlohmann::ordered_json(geo.transform) : nullptr;
  place["crs"] =
      geo.crsWkt.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(geo.crsWkt);
  place["noData"] =
      geo.hasNoData && std::isfinite(geo.noData) ? nlohmann::ordered_json(geo.noData) : nullptr;
  return place;
}

std::string AbsolutePathText(const std::string& path) {
  if (path.empty())
    return path;
  std::error_code ec;
  // With `ec` given, a failure is reported rather than thrown, and the path is then returned as
  // typed. Normalizing works on the text alone: "data/../x.txt" under /home becomes "/home/x.txt"
  // without following links.
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return ec ? path : absolute.lexically_normal().string();
}

namespace {

// Texts reach here as UTF-8 (see JsonText); a stray byte would be replaced rather than fail
// the whole document.
std::string Compact(const nlohmann::ordered_json& value) {
  // The -1 asks for one line without indentation, and false leaves non-ASCII characters as UTF-8.
  // The library writes NaN and infinite numbers as null, so an overflowed value reads as null.
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool IsFlat(const nlohmann::ordered_json& array) {
  for (const auto& item : array)
    if (item.is_structured())
      return false;
  return true;
}

// Objects and arrays of arrays one member a line; an array of plain values (a grid row, a
// list of names) and a small object of plain values (a histogram bin) on one line, so a map
// reads as rows and a histogram as bins.
void Indented(const nlohmann::ordered_json& value, int depth, std::string& text) {
  // Two blanks a level: at depth 1 members get 4 and the closing bracket 2. The opening bracket
  // follows its key, so it gets none.
  const std::string inner(static_cast<std::size_t>(2 * (depth + 1)), ' ');
  const std::string outer(static_cast<std::size_t>(2 * depth), ' ');
  // The small flat object is told apart before the objects taken member by member.
  // NOLINTNEXTLINE(bugprone-branch-clone)
  if (value.is_object() && value.size() <= 3 && IsFlat(value)) {
    text += Compact(value);
  } else if (value.is_object() && !value.empty()) {
    text += "{\n";
    std::size_t left = value.size();
    for (const auto& [key, member] : value.items()) {
      text += inner + Compact(key) + ": ";
      Indented(member, depth + 1, text);
      // The count drops before it is tested, so it is 0 at the last member, which therefore gets
      // no comma.
      text += --left ? ",\n" : "\n";
    }
    text += outer + "}";
  } else if (value.is_array() && !value.empty() && !IsFlat(value)) {
    text += "[\n";
    std::size_t left = value.size();
    for (const auto& item : value) {
      text += inner;
      Indented(item, depth + 1, text);
      text += --left ? ",\n" : "\n";
    }
    text += outer + "]";
  } else {
    text += Compact(value);
  }
}

// True when a key or a text of the document is not UTF-8.
bool HasEightBitText(const nlohmann::ordered_json& value) {
  if (value.is_string())
    return !IsUtf8(value.get_ref<const std::string&>());
  if (value.is_object()) {
    for (const auto& [key, member] : value.items())
      if (!IsUtf8(key) || HasEightBitText(member))
        return true;
  } else if (value.is_array()) {
    for (const auto& item : value)
      if (HasEightBitText(item))
        return true;
  }
  return false;
}

// Rebuilds the document as a converted copy, keys included, and leaves the caller's untouched;
// numbers, booleans and nulls pass through.
nlohmann::ordered_json AsUtf8(const nlohmann::ordered_json& value) {
  if (value.is_string())
    return EightBitToUtf8(value.get_ref<const std::string&>());
  if (value.is_object()) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, member] : value.items())
      object[EightBitToUtf8(key)] = AsUtf8(member);
    return object;
  }
  if (value.is_array()) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const auto& item : value)
      array.push_back(AsUtf8(item));
    return array;
  }
  return value;
}

} // namespace

std::string JsonText(const nlohmann::ordered_json& document) {
  std::string text;
  // Texts of the user's files (names, titles, paths) are 8-bit text: a byte that is not
  // UTF-8 is written as its Latin-1 character, as the windows show it.
  if (HasEightBitText(document))
    Indented(AsUtf8(document), 0, text);
  else
    Indented(document, 0, text);
  return text + "\n";
}

std::string RoundTripText(double value) {
  char text[32];
  // Without a precision, to_chars writes the shortest text that reads back as the same double,
  // whatever the locale: 0.1 gives "0.1". It adds no end mark, so the string is built from the two
  // pointers.
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : std::string("nan");
}

// Columns "A" with 1, 2 and "B" with 3 over two iterations give "A,B", "1,3" and "2,": a short
// column leaves empty cells. Row i is iteration i only while the vectors are in run order, and
// SummarizeWithHistogram sorts its vector in place.
std::string SimulatedValuesCsv(const std::vector<SimulatedColumn>& columns,
                               std::int32_t iterations) {
  std::string csv;
  for (std::size_t c = 0; c < columns.size(); ++c)
    csv += (c ? "," : "") + columns[c].name;
  csv += '\n';
  for (std::int32_t i = 0; i < iterations; ++i) {
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const std::vector<double>& values = *columns[c].values;
      const auto at = static_cast<std::size_t>(i);
      if (c)
        csv += ',';
      if (at < values.size())
        csv += RoundTripText(values[at]);
    }
    csv += '\n';
  }
  return csv;
}

} // namespace tessaly
