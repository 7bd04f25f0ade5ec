#include "core/stats/MatrixFile.h"

#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/NumberText.h"
#include "core/toolkit/ReportBlocks.h"

#include <charconv>

namespace tessaly {

namespace {

// The largest matrix the package handles (the stepwise dialog's limit of 200 variables).
constexpr int kMaxOrder = 200;

bool ReadCount(const std::string& text, int& value) {
  const std::string t = [&] {
    std::size_t a = text.find_first_not_of(' '), b = text.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : text.substr(a, b - a + 1);
  }();
  const auto r = std::from_chars(t.data(), t.data() + t.size(), value);
  return !t.empty() && r.ec == std::errc() && r.ptr == t.data() + t.size();
}

} // namespace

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
  const auto bad = [&] {
    messages.Show("Error reading matrix file " + path.string() + ".");
    return false;
  };
  const std::vector<std::string> lines = SplitFileLines(bytes);
  MatrixFileContent c;
  if (lines.size() < 3 || !ReadCount(lines[0], c.rows) || !ReadCount(lines[1], c.columns) ||
      !ReadCount(lines[2], c.caseCount) || c.rows < 1 || c.columns < 1 || c.rows > kMaxOrder ||
      c.columns > kMaxOrder)
    return bad();
  const std::size_t needed = 3 + std::size_t(c.rows) + 3 * std::size_t(c.columns) +
                             std::size_t(c.rows) * std::size_t(c.columns);
  if (lines.size() < needed)
    return bad();
  std::size_t at = 3;
  for (int i = 0; i < c.rows; ++i)
    c.rowLabels.push_back(lines[at++]);
  for (int j = 0; j < c.columns; ++j)
    c.columnLabels.push_back(lines[at++]);
  const auto real = [&](double& value) { return TextToReal(lines[at++], value); };
  c.means.assign(std::size_t(c.columns), 0.0);
  c.standardDeviations.assign(std::size_t(c.columns), 0.0);
  c.matrix.assign(std::size_t(c.rows), DblDyneVec(std::size_t(c.columns), 0.0));
  for (int j = 0; j < c.columns; ++j)
    if (!real(c.means[j]))
      return bad();
  for (int j = 0; j < c.columns; ++j)
    if (!real(c.standardDeviations[j]))
      return bad();
  for (int i = 0; i < c.rows; ++i)
    for (int j = 0; j < c.columns; ++j)
      if (!real(c.matrix[i][j]))
        return bad();
  content = std::move(c);
  return true;
}

} // namespace tessaly
