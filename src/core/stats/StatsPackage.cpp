#include "core/stats/StatsPackage.h"

#include "core/stats/VariableDictionary.h"
#include "core/toolkit/NumberText.h"

#include <filesystem>

namespace tessaly {

std::string InvalidNumberText(int row, int column) {
  return "Invalid number in row " + std::to_string(row) + ", column " + std::to_string(column) +
         ".";
}

InvalidNumberError::InvalidNumberError(int r, int c)
    : std::runtime_error(InvalidNumberText(r, c)), row(r), column(c) {}

void LoadPackageGrid(StatsPackage& package, const StringGrid& mainGrid,
                     const std::string& fileName) {
  package.DataGrid = mainGrid;
  package.DataGrid.FixedCols = 1;
  package.DataGrid.FixedRows = 1;
  package.GridVariableCount = std::max(mainGrid.ColCount() - 1, 0);
  package.GridCaseCount = std::max(mainGrid.RowCount() - 1, 0);
  ResetDictionary(package);
  if (!fileName.empty()) {
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(fileName, ec);
    package.FileNameEdit = ec ? fileName : absolute.lexically_normal().string();
  }
}

namespace {

// [first, last) of the text without blanks at either end.
inline void TrimmedRange(const std::string& text, std::size_t& first, std::size_t& last) {
  first = 0;
  last = text.size();
  while (first < last && text[first] == ' ')
    ++first;
  while (last > first && text[last - 1] == ' ')
    --last;
}

inline bool UsableText(const std::string& text, const std::string& trimmedCode) {
  std::size_t first, last;
  TrimmedRange(text, first, last);
  if (first == last)
    return false;
  if (trimmedCode.empty())
    return true;
  return text.compare(first, last - first, trimmedCode) != 0;
}

inline std::string MissingCode(const StatsPackage& package, int column) {
  return TrimBlanks(package.DictGrid.Cell(kDictMissing, column));
}

} // namespace

std::string TrimBlanks(const std::string& text) {
  std::size_t first, last;
  TrimmedRange(text, first, last);
  return text.substr(first, last - first);
}

bool CellIsValid(const StatsPackage& package, int row, int column) {
  // Column 0 holds the row labels: a name that matches no variable reads no data.
  if (column <= 0)
    return false;
  return UsableText(package.DataGrid.Cell(column, row), MissingCode(package, column));
}

bool RowIsValid(const StatsPackage& package, int row, int count, const IntDyneVec& columns) {
  for (int i = 0; i < count; ++i)
    if (!CellIsValid(package, row, columns[std::size_t(i)]))
      return false;
  return true;
}

double CellValue(const StatsPackage& package, int row, int column) {
  double value = 0;
  if (!TextToReal(package.DataGrid.Cell(column, row), value))
    throw InvalidNumberError(row, column);
  return value;
}

bool ColumnBlock::RowUsable(int r) const {
  for (int c = 0; c < count; ++c)
    if (!Usable(c, r))
      return false;
  return true;
}

ColumnBlock ReadColumns(const StatsPackage& package, int count, const IntDyneVec& columns) {
  ColumnBlock block;
  block.rows = std::max(package.GridCaseCount, 0);
  block.count = count;
  const std::size_t cells = std::size_t(count) * block.rows;
  block.usable.assign(cells, 0);
  block.values.assign(cells, 0.0);
  const char separator = DecimalSeparator();
  for (int c = 0; c < count; ++c) {
    const int column = columns[std::size_t(c)];
    if (column <= 0)
      continue;
    const std::string code = MissingCode(package, column);
    for (int r = 0; r < block.rows; ++r) {
      const std::string& text = package.DataGrid.Cell(column, r + 1);
      if (!UsableText(text, code))
        continue;
      double value = 0;
      if (!TextToReal(text, value, separator))
        throw InvalidNumberError(r + 1, column);
      block.usable[std::size_t(c) * block.rows + r] = 1;
      block.values[std::size_t(c) * block.rows + r] = value;
    }
  }
  return block;
}

int FindVariableColumn(const StatsPackage& package, const std::string& name) {
  int found = 0;
  for (int c = 1; c <= package.GridVariableCount; ++c)
    if (package.DataGrid.Cell(c, 0) == name)
      found = c;
  return found;
}

std::vector<std::string> VariableNames(const StatsPackage& package) {
  std::vector<std::string> names;
  for (int c = 1; c <= package.GridVariableCount; ++c)
    names.push_back(package.DataGrid.Cell(c, 0));
  return names;
}

} // namespace tessaly
