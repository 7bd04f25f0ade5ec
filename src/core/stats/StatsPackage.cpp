/*
 * Loads a data matrix into the statistics package and reads its cells as numbers. DataCell finds a
 * cell's text, UsableText rules out blanks and missing-value codes, and ReadPointNumber converts
 * what is left. CellIsValid and CellValue do this for single cells, while ReadColumns does it in
 * one pass for whole columns and returns a ColumnBlock. Grid rows and columns count from 1, with 0
 * for names and labels, but the indexes of a ColumnBlock count from 0.
 */
#include "core/stats/StatsPackage.h"

#include "core/stats/VariableDictionary.h"
#include "core/toolkit/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>

namespace tessaly {

std::string InvalidNumberText(int row, int column) {
  return "Invalid number in row " + std::to_string(row) + ", column " + std::to_string(column) +
         ".";
}

InvalidNumberError::InvalidNumberError(int r, int c)
    : std::runtime_error(InvalidNumberText(r, c)), row(r), column(c) {}

// The grid keeps just the heading row, since the cells themselves go into the packed data. The
// counts leave out the heading row and the label column and never fall below 0: a matrix of 4
// columns and 11 rows gives 3 variables and 10 cases.
void LoadPackageGrid(StatsPackage& package, const StringGrid& mainGrid,
                     const std::string& fileName) {
  package.DataGrid = StringGrid(mainGrid.ColCount(), std::min(mainGrid.RowCount(), 1));
  package.DataGrid.SetRow(0, mainGrid.Row(0));
  package.Data.Assign(mainGrid);
  package.DataGrid.FixedCols = 1;
  package.DataGrid.FixedRows = 1;
  package.GridVariableCount = std::max(mainGrid.ColCount() - 1, 0);
  package.GridCaseCount = std::max(mainGrid.RowCount() - 1, 0);
  ResetDictionary(package);
  SetPackageFileName(package, fileName);
}

void SetPackageFileName(StatsPackage& package, const std::string& fileName) {
  if (fileName.empty())
    return;
  std::error_code ec;
  const auto absolute = std::filesystem::absolute(fileName, ec);
  package.FileNameEdit = ec ? fileName : absolute.lexically_normal().string();
}

namespace {

// [first, last) of the text without blanks at either end.
inline void TrimmedRange(std::string_view text, std::size_t& first, std::size_t& last) {
  // For a text of blanks alone `first` runs up to the end and the second loop stops at once, so
  // first == last marks an empty result. Only the space character counts as a blank.
  first = 0;
  last = text.size();
  while (first < last && text[first] == ' ')
    ++first;
  while (last > first && text[last - 1] == ' ')
    --last;
}

// The code must arrive already trimmed, as MissingCode returns it. The comparison is by text, not
// by value: the code "9" does not match a cell "9.0".
inline bool UsableText(std::string_view text, const std::string& trimmedCode) {
  std::size_t first, last;
  TrimmedRange(text, first, last);
  if (first == last)
    return false;
  if (trimmedCode.empty())
    return true;
  return text.compare(first, last - first, trimmedCode) != 0;
}

// The dictionary row of a variable has the same number as its data column, so `column` serves as
// the row here.
inline std::string MissingCode(const StatsPackage& package, int column) {
  return TrimBlanks(package.DictGrid.Cell(kDictMissing, column));
}

// The number conversion of TextToReal (grid cells always hold the point), without building a
// copy of the text: the fits of the density analysis read every cell of every refit.
bool ReadPointNumber(std::string_view text, double& value) {
  // The first pass only checks the form: sign, digits, point, exponent and nothing after them.
  // This keeps out words such as "inf" and "nan", which from_chars would accept.
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end && *p == ' ')
    ++p;
  while (end > p && end[-1] == ' ')
    --end;
  const char* start = p;
  if (p < end && *p == '+')
    start = ++p; // from_chars takes no plus sign
  else if (p < end && *p == '-')
    ++p;
  // Counts the digits on both sides of the point together, so "5." and ".5" pass while "." alone
  // does not.
  int digits = 0;
  while (p < end && *p >= '0' && *p <= '9')
    ++p, ++digits;
  if (p < end && *p == '.') {
    ++p;
    while (p < end && *p >= '0' && *p <= '9')
      ++p, ++digits;
  }
  if (digits == 0)
    return false;
  const bool hasExponent = p < end && (*p == 'e' || *p == 'E');
  if (hasExponent) {
    ++p;
    if (p < end && (*p == '+' || *p == '-'))
      ++p;
    int exponentDigits = 0;
    while (p < end && *p >= '0' && *p <= '9')
      ++p, ++exponentDigits;
    if (exponentDigits == 0)
      return false;
  }
  if (p != end)
    return false;
  // Most cells are short decimals: a mantissa below 2^53 divided by an exact power of ten
  // is the correctly rounded value, as from_chars gives it, at a fraction of the cost.
  if (!hasExponent) {
    // The table ends at 1e22 because that is the largest power of ten a double holds exactly; a
    // rounded divisor would spoil the correct rounding.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    // Nineteen decimal digits always fit in 64 bits. A twentieth may wrap around, but it ends the
    // loop with count at 20, and the test below then discards the mantissa. Leading zeros count
    // too.
    std::uint64_t mantissa = 0;
    int count = 0, fraction = 0;
    bool inFraction = false;
    const char* q = start[0] == '-' ? start + 1 : start;
    for (; q < end; ++q) {
      if (*q == '.') {
        inFraction = true;
        continue;
      }
      mantissa = mantissa * 10 + std::uint64_t(*q - '0');
      fraction += inFraction;
      if (++count > 19)
        break;
    }
    // For "-12.50" the mantissa is 1250 and fraction is 2, so the magnitude is 1250 / 100 = 12.5
    // and the value -12.5. Anything outside these limits goes on to from_chars.
    if (count <= 19 && mantissa < (std::uint64_t(1) << 53) && fraction <= 22) {
      const double magnitude = double(mantissa) / kPowers[fraction];
      value = start[0] == '-' ? -magnitude : magnitude;
      return true;
    }
  }
  double parsed = 0;
  const auto result = std::from_chars(start, end, parsed);
  // from_chars reports overflow and underflow with the same code, so the sign of the exponent is
  // consulted: "1e-400" gives 0 and "1e400" is refused.
  if (result.ec == std::errc::result_out_of_range) {
    // As TextToReal: overflow is an error, underflow reads as zero.
    if (std::string_view(start, std::size_t(end - start)).find("e-") == std::string_view::npos &&
        std::string_view(start, std::size_t(end - start)).find("E-") == std::string_view::npos)
      return false;
    parsed = 0;
  } else if (result.ec != std::errc() || result.ptr != end) {
    return false;
  }
  value = parsed;
  return true;
}

} // namespace

std::string TrimBlanks(const std::string& text) {
  std::size_t first, last;
  TrimmedRange(text, first, last);
  return text.substr(first, last - first);
}

// Takes the column before the row, the reverse of CellIsValid and CellValue; both are ints, so the
// compiler will not notice a swap. The view does not own its text.
std::string_view DataCell(const StatsPackage& package, int column, int row) {
  if (package.Data.Holds(column, row))
    return package.Data.Cell(column, row);
  return package.DataGrid.Cell(column, row);
}

bool ReadCellNumber(std::string_view text, double& value) { return ReadPointNumber(text, value); }

bool CellIsValid(const StatsPackage& package, int row, int column) {
  // Column 0 holds the row labels: a name that matches no variable reads no data.
  if (column <= 0)
    return false;
  return UsableText(DataCell(package, column, row), MissingCode(package, column));
}

// Stops at the first unusable cell. With a count of 0 the row is valid.
bool RowIsValid(const StatsPackage& package, int row, int count, const IntDyneVec& columns) {
  for (int i = 0; i < count; ++i)
    if (!CellIsValid(package, row, columns[std::size_t(i)]))
      return false;
  return true;
}

// Does not test usability itself: a blank cell has no digits and throws like any wrong text, and a
// missing-value code that is a number is returned as data. Ask CellIsValid first.
double CellValue(const StatsPackage& package, int row, int column) {
  double value = 0;
  if (!ReadPointNumber(DataCell(package, column, row), value))
    throw InvalidNumberError(row, column);
  return value;
}

// `r` counts from 0 here, so it stands for grid row r + 1, unlike the row of RowIsValid.
bool ColumnBlock::RowUsable(int r) const {
  for (int c = 0; c < count; ++c)
    if (!Usable(c, r))
      return false;
  return true;
}

// Both arrays lie column after column: with 10 rows, column 2 and row 3 of the block are at index
// 23. `c` is the position in `columns`, not the grid column.
ColumnBlock ReadColumns(const StatsPackage& package, int count, const IntDyneVec& columns) {
  ColumnBlock block;
  block.rows = std::max(package.GridCaseCount, 0);
  block.count = count;
  const std::size_t cells = std::size_t(count) * block.rows;
  block.usable.assign(cells, 0);
  block.values.assign(cells, 0.0);
  for (int c = 0; c < count; ++c) {
    const int column = columns[std::size_t(c)];
    // The column's cells stay unusable, so RowUsable is false for every row of a block that
    // includes it.
    if (column <= 0)
      continue;
    // The pointer stays null when no numbers were handed over for this column, and its cells are
    // then read as text.
    const std::vector<double>* numbers = std::size_t(column) < package.NumberColumns.size() &&
                                                 !package.NumberColumns[std::size_t(column)].empty()
                                             ? &package.NumberColumns[std::size_t(column)]
                                             : nullptr;
    // Fetched once per column, so the dictionary text is not trimmed again for every row.
    const std::string code = MissingCode(package, column);
    for (int r = 0; r < block.rows; ++r) {
      // Rows past the end of the handed-over numbers fall through to the cell texts.
      if (numbers && std::size_t(r) < numbers->size()) {
        const double value = (*numbers)[std::size_t(r)];
        if (std::isnan(value))
          throw InvalidNumberError(r + 1, column);
        block.usable[std::size_t(c) * block.rows + r] = 1;
        block.values[std::size_t(c) * block.rows + r] = value;
        continue;
      }
      const std::string_view text = DataCell(package, column, r + 1);
      // The value stays 0.0 for such a cell, so Value means something only where Usable is true.
      if (!UsableText(text, code))
        continue;
      double value = 0;
      if (!ReadPointNumber(text, value))
        throw InvalidNumberError(r + 1, column);
      block.usable[std::size_t(c) * block.rows + r] = 1;
      block.values[std::size_t(c) * block.rows + r] = value;
    }
  }
  return block;
}

// The loop runs on after a match, which lets the later of two equal names win. The 0 for no match
// is the label column, which CellIsValid and ReadColumns treat as having no data.
int FindVariableColumn(const StatsPackage& package, const std::string& name) {
  int found = 0;
  for (int c = 1; c <= package.GridVariableCount; ++c)
    if (package.DataGrid.Cell(c, 0) == name)
      found = c;
  return found;
}

// The list counts from 0, so the name of column c is at index c - 1.
std::vector<std::string> VariableNames(const StatsPackage& package) {
  std::vector<std::string> names;
  for (int c = 1; c <= package.GridVariableCount; ++c)
    names.push_back(package.DataGrid.Cell(c, 0));
  return names;
}

} // namespace tessaly
