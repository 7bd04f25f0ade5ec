/*
 * Turns lines of x, y and value into a raster grid, and such a grid back into lines. Reading first
 * parses the text into points, then derives both axes from the sorted distinct coordinates, and
 * allocates the grid once the points are known to fit one lattice of acceptable size. The value
 * texts travel beside the numbers in a vector with the same row-by-row index, so a value can be
 * written again as it was read. Writing takes the cell centres from the grid's geotransform, or
 * from a unit frame when it has none.
 */
#include "gis/XyzGrid.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <tuple>

namespace tessaly::gis {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// A coordinate may miss its grid position by this share of a cell (texts rounded to a few
// decimals); scattered points miss it by far more.
constexpr double kTolerance = 1e-3;

// Blanks go first, then one pair of quotes; blanks inside the quotes stay, so a quoted number
// padded with blanks is not accepted by Number().
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
    text.remove_suffix(1);
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
    text = text.substr(1, text.size() - 2);
  return text;
}

// One comma or semicolon anywhere makes the whole line a CSV, where blanks no longer separate and
// empty fields count: "1,2," gives three fields, the last one empty and so a missing value.
// Separators inside quotes split too.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  const bool csv = line.find_first_of(",;") != std::string_view::npos;
  if (csv) {
    std::size_t start = 0;
    while (true) {
      const std::size_t end = line.find_first_of(",;", start);
      // On the last field `end` is npos, and substr() cuts the huge length down to the rest of the
      // line.
      fields.push_back(Trim(line.substr(start, end - start)));
      if (end == std::string_view::npos)
        break;
      start = end + 1;
    }
    return fields;
  }
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
      ++at;
    std::size_t end = at;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t')
      ++end;
    if (end > at)
      fields.push_back(Trim(line.substr(at, end - at)));
    at = end;
  }
  return fields;
}

// from_chars takes no leading plus, hence its removal. The whole text must be used up, so "12abc"
// fails, and "inf" parses but is turned away by isfinite(). `value` may have been changed even
// when the result is false.
bool Number(std::string_view text, double& value) {
  if (!text.empty() && text.front() == '+')
    text.remove_prefix(1);
  if (text.empty())
    return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

bool IsMissing(std::string_view text) {
  if (text.empty())
    return true;
  std::string lower(text);
  for (char& c : lower)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower == "na" || lower == "nan" || lower == "-nan" || lower == "null";
}

// Judges the spelling, not the value: "30" and "-4" pass, "30.0" and "3e1" do not.
bool IsWholeNumberText(std::string_view text) {
  if (!text.empty() && (text.front() == '-' || text.front() == '+'))
    text.remove_prefix(1);
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// One parsed line. `text` is empty and `value` NaN when the value is missing; `line` is kept for
// the message about a cell given twice.
struct Point {
  double x, y;
  std::string text;
  double value;
  long long line;
};

// The steps of one axis: its smallest value, the cell size and the number of cells.
struct Axis {
  double first = 0, step = 0;
  long long count = 1;
};

// The positions of `values` (sorted, distinct) as whole steps from the first; false when one
// of them lies off the lattice (`off` then holds it).
// A single value gives one cell whose size the other axis decides.
bool FitAxis(const std::vector<double>& values, Axis& axis, double& off) {
  axis.first = values.front();
  if (values.size() == 1) {
    axis.count = 1;
    return true;
  }
  // The smallest gap serves to count the steps, while the step itself comes from the whole span,
  // which evens out rounded texts. For 0, 0.3333, 0.6667, 1 the smallest gap is 0.3333, 1 / 0.3333
  // rounds to 3 steps, and the step becomes 1/3. Gaps in the data are allowed: 0, 10, 30 gives
  // step 10 and 4 cells.
  double smallest = std::numeric_limits<double>::infinity();
  for (std::size_t i = 1; i < values.size(); ++i)
    smallest = std::min(smallest, values[i] - values[i - 1]);
  const double span = values.back() - values.front();
  const double steps = std::round(span / smallest);
  // Written as a negation so that a NaN quotient fails as well; the upper bound keeps the cast to
  // long long in range.
  if (!(steps >= 1) || steps > 1e12) {
    off = values.back();
    return false;
  }
  axis.step = span / steps;
  axis.count = static_cast<long long>(steps) + 1;
  for (const double v : values) {
    const double k = (v - axis.first) / axis.step;
    // With step 10, a value of 20.005 misses its position by 0.0005 of a cell and passes; 20.5
    // misses by 0.05 and is reported.
    if (std::abs(k - std::round(k)) > kTolerance) {
      off = v;
      return false;
    }
  }
  return true;
}

std::string LineText(long long line) { return "line " + std::to_string(line); }

} // namespace

std::string ShortestText(double value) {
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : std::string();
}

std::string ShortestText(float value) {
  char buffer[64];
  // The float overload matters: the float nearest 0.1, widened to double first, would print as
  // 0.10000000149011612.
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : std::string();
}

GeoTransform UnitFrame(int rows) { return {0, 1, 0, static_cast<double>(rows), 0, -1}; }

// `out` is first written after the size check, so earlier failures leave it as it was; a cell
// given twice is found later, when `out` is already partly filled.
bool ReadXyzText(std::string_view bytes, long long maxCells, XyzGrid& out, std::string& message) {
  std::vector<Point> points;
  long long lineNumber = 0;
  bool firstLine = true;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", at);
    if (end == std::string_view::npos)
      end = bytes.size();
    const std::string_view line = bytes.substr(at, end - at);
    at = end;
    // CR LF counts as one line end, and a lone CR or LF as one too, so the line numbers in
    // messages hold for all three styles.
    if (at < bytes.size() && bytes[at] == '\r')
      ++at;
    if (at < bytes.size() && bytes[at] == '\n')
      ++at;
    ++lineNumber;
    const std::vector<std::string_view> fields = Fields(line);
    // Blank lines leave `firstLine` set, so a header may follow them.
    if (fields.empty() || (fields.size() == 1 && fields[0].empty()))
      continue;
    Point p{};
    const bool located = fields.size() >= 2 && Number(fields[0], p.x) && Number(fields[1], p.y);
    if (firstLine && !located) {
      firstLine = false; // a header: "x y value", "x","y","layer"
      continue;
    }
    firstLine = false;
    if (fields.size() != 3) {
      message = LineText(lineNumber) + ": " + std::to_string(fields.size()) +
                " fields where x, y and one value are expected";
      return false;
    }
    if (!located) {
      message = LineText(lineNumber) + ": x and y must be numbers";
      return false;
    }
    p.text = std::string(fields[2]);
    // A missing value still makes a point: it widens the grid and occupies its cell, so a second
    // line for that cell is a duplicate.
    if (IsMissing(p.text)) {
      p.text.clear();
      p.value = kNaN;
    } else if (!Number(p.text, p.value)) {
      message = LineText(lineNumber) + ": the value \"" + p.text + "\" is not a number";
      return false;
    }
    p.line = lineNumber;
    // Tested before the push, so a long text cannot collect more points than the largest map has
    // cells.
    if (static_cast<long long>(points.size()) >= maxCells) {
      message = "more than " + std::to_string(maxCells) + " points, beyond the largest map";
      return false;
    }
    points.push_back(std::move(p));
  }
  if (points.empty()) {
    message = "no point: every line must hold x, y and a value";
    return false;
  }

  std::vector<double> xs, ys;
  xs.reserve(points.size());
  ys.reserve(points.size());
  for (const Point& p : points) {
    xs.push_back(p.x);
    ys.push_back(p.y);
  }
  // FitAxis needs sorted, distinct values: two equal neighbours would make the smallest gap zero,
  // and it is a divisor.
  for (auto* axis : {&xs, &ys}) {
    std::sort(axis->begin(), axis->end());
    axis->erase(std::unique(axis->begin(), axis->end()), axis->end());
  }
  if (xs.size() == 1 && ys.size() == 1) {
    message = "a single point gives no cell size";
    return false;
  }
  Axis ax, ay;
  double off = 0;
  for (const auto& [values, axis, name] : {std::tuple{&xs, &ax, "x"}, std::tuple{&ys, &ay, "y"}})
    if (!FitAxis(*values, *axis, off)) {
      message = std::string(name) + " = " + ShortestText(off) +
                " is off the regular grid of the other points: x, y and value lines must "
                "give the centres of equal cells";
      return false;
    }
  // A single column or row has no gap to measure, so its cells are taken as square with the other
  // axis.
  if (xs.size() == 1)
    ax.step = ay.step;
  if (ys.size() == 1)
    ay.step = ax.step;
  // Each count is compared alone first, since the product of two counts near 1e12 would overflow a
  // long long.
  if (ax.count > maxCells || ay.count > maxCells || ax.count * ay.count > maxCells) {
    message = "the points span " + std::to_string(ax.count) + " columns and " +
              std::to_string(ay.count) + " rows, more than the " + std::to_string(maxCells) +
              " cells of the largest map";
    return false;
  }

  const bool northUp = !(points.front().y < points.back().y);
  const int cols = static_cast<int>(ax.count);
  const int rows = static_cast<int>(ay.count);
  RasterGrid& grid = out.grid;
  grid = RasterGrid{};
  grid.cols = cols;
  grid.rows = rows;
  grid.values.assign(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows), kNaN);
  out.texts.assign(grid.values.size(), std::string());
  std::vector<long long> givenBy(grid.values.size(), 0);
  bool whole = true;
  for (Point& p : points) {
    // Rounding absorbs the tolerated misses: with first 5 and step 10, both x = 25 and x = 25.004
    // give column 2.
    const auto col = static_cast<long long>(std::llround((p.x - ax.first) / ax.step));
    const long long fromFirst = std::llround((p.y - ay.first) / ay.step);
    // North up puts the smallest y in the bottom row: of 3 rows, step 0 from the first y becomes
    // row 2.
    const long long row = northUp ? (ay.count - 1 - fromFirst) : fromFirst;
    const std::size_t cell = static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) +
                             static_cast<std::size_t>(col);
    // Lines are numbered from 1, so 0 means that no line has given the cell yet.
    if (givenBy[cell] != 0) {
      message = LineText(p.line) + ": the cell at " + ShortestText(p.x) + ", " + ShortestText(p.y) +
                " is given twice (also on " + LineText(givenBy[cell]) + ")";
      return false;
    }
    givenBy[cell] = p.line;
    grid.values[cell] = p.value;
    // Missing values do not count against whole numbers; one text such as "4.0" makes the grid
    // Float64.
    if (!p.text.empty() && !IsWholeNumberText(p.text))
      whole = false;
    out.texts[cell] = std::move(p.text);
  }
  grid.cellType = whole ? CellType::Integer : CellType::Float64;
  Georeference& geo = grid.georeference;
  geo.hasTransform = true;
  // Coordinates are centres and a geotransform starts at a corner, hence the half steps. For y
  // centres 5, 15, 25 the north-up top edge is 5 + 2.5 * 10 = 30; south first, the edge is 5 - 5 =
  // 0 and the row step is positive.
  const double left = ax.first - ax.step / 2;
  if (northUp)
    geo.transform = {left, ax.step, 0, ay.first + (static_cast<double>(ay.count) - 0.5) * ay.step,
                     0,    -ay.step};
  else
    geo.transform = {left, ax.step, 0, ay.first - ay.step / 2, 0, ay.step};
  return true;
}

std::string XyzText(const RasterGrid& grid, const std::vector<std::string>& texts) {
  const GeoTransform t =
      grid.georeference.hasTransform ? grid.georeference.transform : UnitFrame(grid.rows);
  const Georeference& geo = grid.georeference;
  const std::string noData = geo.hasNoData ? ShortestText(geo.noData) : std::string();
  std::string text;
  for (int row = 0; row < grid.rows; ++row)
    for (int col = 0; col < grid.cols; ++col) {
      const std::size_t cell = static_cast<std::size_t>(row) * static_cast<std::size_t>(grid.cols) +
                               static_cast<std::size_t>(col);
      // A cell beyond the end of `texts` counts as missing, so a short vector is not read past its
      // end.
      const bool missing =
          std::isnan(grid.values[cell]) || cell >= texts.size() || texts[cell].empty();
      if (missing && noData.empty())
        continue;
      // Half a cell in from the corner: in the unit frame of 3 rows, cell (0, 0) is written at
      // 0.5, 2.5.
      const double cx = col + 0.5, cy = row + 0.5;
      text += ShortestText(t[0] + cx * t[1] + cy * t[2]);
      text += ' ';
      text += ShortestText(t[3] + cx * t[4] + cy * t[5]);
      text += ' ';
      text += missing ? noData : texts[cell];
      text += "\r\n";
    }
  return text;
}

} // namespace tessaly::gis
