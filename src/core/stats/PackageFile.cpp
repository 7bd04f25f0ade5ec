/*
 * Splits the text of a data-matrix file into fields in one pass and loads them into a statistics
 * package. LoadPackageFile reads the bytes and reports failures. ReadPackageText takes the column
 * count from the first line, then scans byte by byte, sending the first line to a one-row grid of
 * names and later lines to packed columns. Both are built in locals and moved into the package
 * after the row check, so a refused text changes nothing.
 */
#include "core/stats/PackageFile.h"

#include "core/stats/VariableDictionary.h"
#include "core/toolkit/DataMatrixFile.h"

#include <algorithm>
#include <climits>

namespace tessaly {

namespace {

std::size_t LineEndLength(std::string_view bytes, std::size_t i) {
  if (bytes[i] == '\n')
    return 1;
  if (bytes[i] != '\r')
    return 0;
  return i + 1 < bytes.size() && bytes[i + 1] == '\n' ? 2 : 1;
}

bool SeparatesFields(char c) { return c == ' ' || c == '\t' || c == ','; }

} // namespace

bool ReadPackageText(StatsPackage& package, std::string_view bytes) {
  // A byte 26 ends the text. A last line without its line ending is a line all the same, as
  // the data-matrix reader reads it.
  bytes = bytes.substr(0, bytes.find('\x1a'));
  const bool lastLineOpen = !bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r';
  const long long measuredCols = MeasureGridText(bytes.substr(0, bytes.find_first_of("\r\n"))).cols;
  if (measuredCols < 2 || measuredCols > INT_MAX)
    return false;
  const int cols = int(measuredCols);
  // Serves as a reservation hint: lines ended by a lone CR are not counted here, and the columns
  // then grow as they fill.
  const auto lines = std::count(bytes.begin(), bytes.end(), '\n') + (lastLineOpen ? 1 : 0);
  StringGrid names(cols, 1);
  PackedColumns data;
  // Each column's texts take about its share of the bytes; a column that needs more grows.
  data.Start(cols - 1, int(std::min<long long>(lines, INT_MAX)),
             bytes.size() / std::size_t(cols) + 64);
  int col = 0, row = 0;
  std::size_t fieldStart = 0;
  // Two separators in a row store an empty text between them. Column 0, the row label, is kept in
  // the name row and dropped from the data rows.
  auto store = [&](std::size_t fieldEnd) {
    const std::string_view field = bytes.substr(fieldStart, fieldEnd - fieldStart);
    if (col >= cols)
      return;
    if (row == 0)
      names.SetCell(col, 0, std::string(field));
    else if (col >= 1)
      data.Append(col, field);
  };
  auto endLine = [&](std::size_t lineEnd) {
    store(lineEnd);
    // A short line is filled up with empty texts, because Cell needs one end offset per row in
    // each column: with 4 columns, "a 5" ends at col 1, so columns 2 and 3 each get an empty text.
    if (row >= 1) {
      for (int missing = std::max(col + 1, 1); missing < cols; ++missing)
        data.Append(missing, {});
      data.EndRow();
    }
    col = 0;
    ++row;
  };
  const std::size_t n = bytes.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char c = bytes[i];
    if (const std::size_t ending = LineEndLength(bytes, i)) {
      endLine(i);
      i += ending - 1;
      fieldStart = i + 1;
    } else if (SeparatesFields(c)) {
      store(i);
      fieldStart = i + 1;
      ++col;
    }
  }
  if (lastLineOpen)
    endLine(n);
  if (row < 2)
    return false;
  data.ShrinkToFit();
  package.DataGrid = std::move(names);
  package.DataGrid.FixedCols = 1;
  package.DataGrid.FixedRows = 1;
  package.Data = std::move(data);
  package.GridVariableCount = cols - 1;
  package.GridCaseCount = row - 1;
  ResetDictionary(package);
  return true;
}

bool LoadPackageFile(StatsPackage& package, const std::filesystem::path& path, Messages& messages) {
  std::string bytes, error;
  const FileReadStatus status = ReadGridFileBytes(path, bytes, {}, kMaxPackageCells, &error);
  if (status == FileReadStatus::TooManyCells) {
    messages.ShowAbout(path.string(), "Error opening file: more than " +
                                          std::to_string(kMaxPackageCells) + " cells.");
    return false;
  }
  if (status != FileReadStatus::Ok) {
    messages.ShowAbout(path.string(), ReadFailureMessage(status, error));
    return false;
  }
  if (!ReadPackageText(package, bytes)) {
    messages.ShowAbout(path.string(), "Row and Column counts incorrect.");
    return false;
  }
  // Done last, so a failed load keeps the earlier file name.
  SetPackageFileName(package, path.string());
  return true;
}

} // namespace tessaly
