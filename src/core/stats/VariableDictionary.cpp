/*
 * Keeps three things in step: the dictionary grid, the VariableDefined flag of each row and the
 * columns of the data grid. Row 0 holds the headings and row n describes data column n, so flags
 * are indexed by row number too. Row edits call EnsureFlags, directly or through Defaults, before
 * they index the flags. ApplyDictionary carries the definitions over to the data grid.
 */
#include "core/stats/VariableDictionary.h"

#include <algorithm>

namespace tessaly {

const std::vector<std::string>& DictionaryHeadings() {
  static const std::vector<std::string> headings{"VAR/CHAR.", "Short Name", "Long Name", "Width",
                                                 "Type",      "Decimals",   "Missing",   "Justify"};
  return headings;
}

const std::vector<std::string>& TypeItems() {
  static const std::vector<std::string> items{"(I)nteger", "(F)loating point", "(S)tring",
                                              "(M)oney", "(D)ate"};
  return items;
}

const std::vector<std::string>& JustifyItems() {
  static const std::vector<std::string> items{"(L)eft", "(C)enter", "(R)ight"};
  return items;
}

// Gives an empty string when there is no parenthesis or nothing follows it.
std::string ItemLetter(const std::string& item) {
  const auto open = item.find('(');
  if (open == std::string::npos || open + 1 >= item.size())
    return {};
  return item.substr(open + 1, 1);
}

namespace {

// Only lengthens the list, with new flags clear, so flags already set survive. DeleteRow takes out
// its own entry.
void EnsureFlags(StatsPackage& package) {
  const std::size_t rows = std::size_t(std::max(package.DictGrid.RowCount(), 1));
  if (package.VariableDefined.size() < rows)
    package.VariableDefined.resize(rows, false);
}

void Renumber(StatsPackage& package) {
  for (int r = 1; r < package.DictGrid.RowCount(); ++r)
    package.DictGrid.SetCell(kDictNumber, r, std::to_string(r));
}

void SetHeadings(StatsPackage& package) { package.DictGrid.SetRow(0, DictionaryHeadings()); }

} // namespace

// Leaves the row's flag alone; callers that count the row as defined set it themselves.
void Defaults(StatsPackage& package, int n) {
  StringGrid& g = package.DictGrid;
  if (n >= g.RowCount())
    g.SetRowCount(n + 1);
  g.SetCell(kDictShortName, n, "VAR." + std::to_string(n));
  g.SetCell(kDictLongName, n, "VARIABLE " + std::to_string(n));
  g.SetCell(kDictWidth, n, "8");
  g.SetCell(kDictType, n, "F");
  g.SetCell(kDictDecimals, n, "2");
  // Options other than 1 and 2 give a space, not an empty string, because FirstIncompleteRow
  // treats an empty cell as a missing entry.
  const int missing = package.Options.missingOption;
  g.SetCell(kDictMissing, n, missing == 1 ? "." : missing == 2 ? "0" : " ");
  const int justify = package.Options.justifyOption;
  g.SetCell(kDictJustify, n, justify == 1 ? "C" : justify == 2 ? "R" : "L");
  Renumber(package);
  EnsureFlags(package);
}

void ResetDictionary(StatsPackage& package) {
  const int variables = std::max(package.GridVariableCount, 1);
  package.DictGrid = StringGrid(8, variables + 1);
  package.DictGrid.FixedRows = 1;
  package.DictGrid.FixedCols = 1;
  SetHeadings(package);
  package.VariableDefined.assign(std::size_t(variables + 1), false);
  for (int n = 1; n <= variables; ++n) {
    Defaults(package, n);
    package.VariableDefined[std::size_t(n)] = true;
  }
}

void PrepareDictionary(StatsPackage& package) {
  package.DictGrid.SetColCount(8);
  package.DictGrid.SetRowCount(package.GridVariableCount > 0 ? package.GridVariableCount + 1 : 2);
  package.DictGrid.FixedRows = 1;
  package.DictGrid.FixedCols = 1;
  SetHeadings(package);
  package.DictGrid.SetCell(kDictNumber, 1, "1");
  EnsureFlags(package);
  // A set flag means row 1 already has a definition, which must not be replaced by the defaults.
  if (!package.VariableDefined[1]) {
    Defaults(package, 1);
    package.VariableDefined[1] = true;
  }
}

void InsertRowBefore(StatsPackage& package, int n) {
  StringGrid& g = package.DictGrid;
  // The flags must reach the row count first, or the insert position could lie past their end.
  EnsureFlags(package);
  // The upper bound is the row count, so a new row may also go directly after the last one.
  n = std::clamp(n, 1, g.RowCount());
  g.SetRowCount(g.RowCount() + 1);
  package.VariableDefined.insert(package.VariableDefined.begin() + n, true);
  // Copies from the bottom up, so no row is overwritten before it has moved: inserting at 2 among
  // three rows moves 3 to 4, then 2 to 3. Column 0 stays behind because Defaults renumbers it.
  for (int r = g.RowCount() - 1; r > n; --r)
    for (int c = 1; c < 8; ++c)
      g.SetCell(c, r, g.Cell(c, r - 1));
  Defaults(package, n);
  EnsureFlags(package);
}

void DeleteRow(StatsPackage& package, int n) {
  StringGrid& g = package.DictGrid;
  EnsureFlags(package);
  // Row 0 holds the headings and can't be deleted.
  if (n < 1 || n >= g.RowCount())
    return;
  for (int c = 1; c < 8; ++c)
    g.SetCell(c, n, "");
  if (g.RowCount() <= 2) { // the one row stays, cleared
    package.VariableDefined[1] = false;
    return;
  }
  // Copies from the top down, which leaves the last row doubled; that copy is then cut off.
  for (int r = n; r < g.RowCount() - 1; ++r)
    for (int c = 1; c < 8; ++c)
      g.SetCell(c, r, g.Cell(c, r + 1));
  package.VariableDefined.erase(package.VariableDefined.begin() + n);
  g.SetRowCount(g.RowCount() - 1);
  Renumber(package);
  EnsureFlags(package);
}

void AppendDefaultRow(StatsPackage& package) {
  // The old row count is the index of the new row: headings plus two definitions make 3 rows, and
  // the new one is row 3.
  const int n = package.DictGrid.RowCount();
  package.DictGrid.SetRowCount(n + 1);
  Defaults(package, n);
  package.VariableDefined[std::size_t(n)] = true;
}

int FirstIncompleteRow(const StatsPackage& package) {
  for (int r = 1; r < package.DictGrid.RowCount(); ++r)
    for (int c = 1; c < 8; ++c)
      if (package.DictGrid.Cell(c, r).empty())
        return r;
  return 0;
}

bool ApplyDictionary(StatsPackage& package, Messages& messages, bool renameVariables) {
  if (FirstIncompleteRow(package) != 0) {
    messages.Show("Error! A definition entry for one or more variables missing!");
    return false;
  }
  // The grid only grows: a dictionary shorter than the data never drops data columns.
  const int rows = package.DictGrid.RowCount() - 1;
  // Variables start at column 1, so five definitions need six grid columns.
  if (package.DataGrid.ColCount() < rows + 1)
    package.DataGrid.SetColCount(rows + 1);
  for (int r = 1; r <= rows; ++r)
    if (renameVariables || package.DataGrid.Cell(r, 0).empty())
      package.DataGrid.SetCell(r, 0, package.DictGrid.Cell(kDictShortName, r));
  return true;
}

void InsertVariableRow(StatsPackage& package, int n, Messages& messages) {
  StringGrid& g = package.DictGrid;
  EnsureFlags(package);
  const int last = g.RowCount() - 1;
  // A row that already describes a variable is pushed down to make room. For a position past the
  // variables, row n is created if needed and filled in place.
  if (n <= last && n < package.GridVariableCount + 1 && n >= 1) {
    InsertRowBefore(package, n);
  } else {
    if (n >= g.RowCount())
      g.SetRowCount(n + 1);
    Defaults(package, n);
  }
  EnsureFlags(package);
  package.VariableDefined[std::size_t(n)] = true;
  // Only a data column created here is named at this point. With five variables and n = 6, the
  // grid grows to seven columns and column 6 is headed VAR.6.
  if (package.DataGrid.ColCount() < n + 1) {
    package.DataGrid.SetColCount(n + 1);
    package.DataGrid.SetCell(n, 0, g.Cell(kDictShortName, n));
  }
  // Predictions add their columns through here: the check must not rename the variables
  // the user's file named (their rows hold the default short names).
  ApplyDictionary(package, messages, false);
}

} // namespace tessaly
