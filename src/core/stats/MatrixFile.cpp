/*
 * Converts a labelled matrix to text lines and back, and picks variables out of it for a
 * regression. The line order is fixed: three counts, row labels, column labels, means, standard
 * deviations, then the matrix row by row. MatrixFileLines and ReadMatrixFileText each spell out
 * that order, so a change to one must be made in the other. The readers fill a local object and
 * hand it over only on success, which leaves the caller's content untouched after a failure.
 */
#include "core/stats/MatrixFile.h"

#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/NumberText.h"
#include "core/toolkit/ReportBlocks.h"

#include <charconv>
#include <cmath>

namespace tessaly {

namespace {

// The largest matrix the package handles (the stepwise dialog's limit of 200 variables).
constexpr int kMaxOrder = 200;

// Trims surrounding spaces and then requires the number to use up the whole text, so " 12 " is
// read and "12x", an empty line or a value too large for int is refused. A minus sign is accepted,
// which leaves the range check to the caller.
bool ReadCount(const std::string& text, int& value) {
  const std::string t = [&] {
    std::size_t a = text.find_first_not_of(' '), b = text.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : text.substr(a, b - a + 1);
  }();
  const auto r = std::from_chars(t.data(), t.data() + t.size(), value);
  return !t.empty() && r.ec == std::errc() && r.ptr == t.data() + t.size();
}

} // namespace

// The counts drive the loops, so the label, mean, deviation and matrix containers must hold at
// least that many entries.
std::vector<std::string> MatrixFileLines(const MatrixFileContent& c) {
  std::vector<std::string> lines{std::to_string(c.rows), std::to_string(c.columns),
                                 std::to_string(c.caseCount)};
  for (int i = 0; i < c.rows; ++i)
    lines.push_back(c.rowLabels[i]);
  for (int j = 0; j < c.columns; ++j)
    lines.push_back(c.columnLabels[j]);
  for (int j = 0; j < c.columns; ++j)
    lines.push_back(FormatScientific23(c.means[j], kDataPoint));
  for (int j = 0; j < c.columns; ++j)
    lines.push_back(FormatScientific23(c.standardDeviations[j], kDataPoint));
  for (int i = 0; i < c.rows; ++i)
    for (int j = 0; j < c.columns; ++j)
      lines.push_back(FormatScientific23(c.matrix[i][j], kDataPoint));
  return lines;
}

bool WriteMatrixFile(const MatrixFileContent& content, const std::filesystem::path& path,
                     Messages& messages) {
  if (!SaveLinesToFile(MatrixFileLines(content), path)) {
    messages.Show("Error writing file " + path.string() + ".");
    return false;
  }
  return true;
}

bool ReadMatrixFile(MatrixFileContent& content, const std::filesystem::path& path,
                    Messages& messages) {
  std::string bytes;
  const FileReadStatus status = ReadFileBytes(path, bytes);
  if (status != FileReadStatus::Ok) {
    messages.Show("Error opening file " + path.string() + ".");
    return false;
  }
  return ReadMatrixFileText(bytes, path.string(), content, messages);
}

bool ReadMatrixFileText(const std::string& bytes, const std::string& name,
                        MatrixFileContent& content, Messages& messages) {
  const auto bad = [&] {
    messages.Show("Error reading matrix file " + name + ".");
    return false;
  };
  const std::vector<std::string> lines = SplitFileLines(bytes);
  MatrixFileContent c;
  if (lines.size() < 3 || !ReadCount(lines[0], c.rows) || !ReadCount(lines[1], c.columns) ||
      !ReadCount(lines[2], c.caseCount) || c.rows < 1 || c.columns < 1 || c.rows > kMaxOrder ||
      c.columns > kMaxOrder)
    return bad();
  // For 3 rows and 3 columns this is 3 + 3 + 9 + 9 = 24 lines. Checking it once lets the reads
  // below advance without a bounds test; further lines are ignored.
  const std::size_t needed = 3 + std::size_t(c.rows) + 3 * std::size_t(c.columns) +
                             std::size_t(c.rows) * std::size_t(c.columns);
  if (lines.size() < needed)
    return bad();
  std::size_t at = 3;
  for (int i = 0; i < c.rows; ++i)
    c.rowLabels.push_back(lines[at++]);
  for (int j = 0; j < c.columns; ++j)
    c.columnLabels.push_back(lines[at++]);
  // The procedures square these values and multiply them together: larger ones are refused
  // here, before anything is computed from them.
  const auto real = [&](double& value) {
    // Kept before the index moves on, so that the message can name this line, counted from 1.
    const std::size_t line = at;
    if (!TextToReal(lines[at++], value))
      return bad();
    // A text that is not a number has already ended with the general message; this test separates
    // out numbers that are infinite or beyond the limit.
    if (std::isfinite(value) && std::fabs(value) <= kLargestMatrixFileValue)
      return true;
    messages.Show("Error reading matrix file " + name + ": the value on line " +
                  std::to_string(line + 1) + " is too large to compute with.");
    return false;
  };
  c.means.assign(std::size_t(c.columns), 0.0);
  c.standardDeviations.assign(std::size_t(c.columns), 0.0);
  c.matrix.assign(std::size_t(c.rows), DblDyneVec(std::size_t(c.columns), 0.0));
  for (int j = 0; j < c.columns; ++j)
    if (!real(c.means[j]))
      return false;
  for (int j = 0; j < c.columns; ++j)
    if (!real(c.standardDeviations[j]))
      return false;
  for (int i = 0; i < c.rows; ++i)
    for (int j = 0; j < c.columns; ++j)
      if (!real(c.matrix[i][j]))
        return false;
  content = std::move(c);
  return true;
}

// The square shape matters because MatrixFileCorrelations uses one position as both row and
// column.
bool ReadRegressionMatrixFile(MatrixFileContent& content, const std::filesystem::path& path,
                              Messages& messages) {
  MatrixFileContent c;
  if (!ReadMatrixFile(c, path, messages))
    return false;
  if (c.rows != c.columns || c.rows < 2) {
    messages.Show("Error reading matrix file " + path.string() + ".");
    return false;
  }
  content = std::move(c);
  return true;
}

// Each position must lie within 1 and the matrix order, as it is used as an index without a check.
// The result follows the order of the list: positions 3 and 1 put matrix[2][0] into
// correlations[0][1].
void MatrixFileCorrelations(const MatrixFileContent& content, int count,
                            const IntDyneVec& positions, DblDyneMat& correlations,
                            DblDyneVec& means, DblDyneVec& variances,
                            DblDyneVec& standardDeviations, bool& zeroVariance, int& caseCount) {
  const std::size_t g = std::size_t(count > 0 ? count : 0);
  correlations.assign(g, DblDyneVec(g, 0.0));
  means.assign(g, 0.0);
  variances.assign(g, 0.0);
  standardDeviations.assign(g, 0.0);
  zeroVariance = false;
  for (std::size_t i = 0; i < g; ++i) {
    const std::size_t pi = std::size_t(positions[i] - 1);
    means[i] = content.means[pi];
    standardDeviations[i] = content.standardDeviations[pi];
    variances[i] = standardDeviations[i] * standardDeviations[i];
    // Written as a negation so that a NaN also sets the flag. A tiny deviation does too: 1e-200
    // squared underflows to 0.
    zeroVariance = zeroVariance || !(variances[i] > 0.0);
    for (std::size_t j = 0; j < g; ++j)
      correlations[i][j] = content.matrix[pi][std::size_t(positions[j] - 1)];
  }
  caseCount = content.caseCount;
}

} // namespace tessaly
