#pragma once
// The statistics package's state: its scratch data grid (row 0 the variable names, column 0
// the row labels), the variable dictionary with the missing-value codes, the settings of
// "Options.txt", the output window's report lines and the record of the latest fit. The
// program owns one; the regression dialogs and the density analysis hand it their columns.
#include "core/stats/OutputReport.h"
#include "core/stats/PackedColumns.h"
#include "core/stats/StatsOptions.h"
#include "core/toolkit/Matrix.h"
#include "core/toolkit/Messages.h"
#include "core/toolkit/StringGrid.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace tessaly {

// The latest regression fit: the raw coefficients of the first two independents, the
// constant and the residual variance. A fit overwrites only the fields it reaches.
struct LastFitRecord {
  double coefficients[2] = {0, 0};
  double constant = 0;
  double residualVariance = 0;
};

// Column numbers of the variable dictionary grid.
enum DictColumn {
  kDictNumber = 0,
  kDictShortName = 1,
  kDictLongName = 2,
  kDictWidth = 3,
  kDictType = 4,
  kDictDecimals = 5,
  kDictMissing = 6,
  kDictJustify = 7,
};

struct StatsPackage {
  StringGrid DataGrid{2, 2};
  // The cells of a loaded data matrix (its columns 1 .. and rows 1 ..), read through
  // DataCell; DataGrid then holds the names in row 0 and the columns added later.
  PackedColumns Data;
  int GridVariableCount = 0; // variables in columns 1 .. GridVariableCount
  int GridCaseCount = 0;     // cases in rows 1 .. GridCaseCount
  // Columns handed over as numbers by a caller that fits thousands of series (the density
  // analysis): NumberColumns[c], when not empty, gives the data rows 1 ... of column c in
  // place of their texts, each the number its text would read as, NaN for a text that is
  // no number. Such a column has no missing-value code.
  std::vector<std::vector<double>> NumberColumns;

  // One row per variable (row r describes DataGrid column r); row 0 the headings.
  StringGrid DictGrid{8, 2};
  std::vector<bool> VariableDefined;
  std::string DescMemo = "File Description (Author, Date, source, etc.):";

  std::string FileNameEdit;  // the package's "current file" text
  std::string HomeDirectory; // empty: the directory the program started in
  StatsOptions Options;

  OutputReport Output;
  LastFitRecord LastFit;
};

// A usable cell holds a text that is not a number.
class InvalidNumberError : public std::runtime_error {
public:
  InvalidNumberError(int row, int column);
  int row;
  int column;
};

// The message of an InvalidNumberError: "Invalid number in row R, column C."
std::string InvalidNumberText(int row, int column);

// Fills the package from a data matrix as the main window holds it: the names, the cells
// packed, the counts of its data rows and columns, a default dictionary row for every
// variable and the file's absolute path as the current file.
void LoadPackageGrid(StatsPackage& package, const StringGrid& mainGrid,
                     const std::string& fileName);

// The current file: `fileName` as an absolute path (as given when that fails); an empty
// name leaves it as it was.
void SetPackageFileName(StatsPackage& package, const std::string& fileName);

// The text of a data cell: from the packed data where it holds the cell, otherwise from
// DataGrid (empty outside both).
std::string_view DataCell(const StatsPackage& package, int column, int row);

// A usable cell's text read as a number as every routine of the package reads it (the
// current decimal separator); false when the text is not a number.
bool ReadCellNumber(std::string_view text, double& value);

// The cell text with blanks trimmed at both ends.
std::string TrimBlanks(const std::string& text);

// True when the cell, blanks trimmed, is not empty and differs from the variable's trimmed
// missing-value code (an empty code never matches a non-empty cell).
bool CellIsValid(const StatsPackage& package, int row, int column);
bool RowIsValid(const StatsPackage& package, int row, int count, const IntDyneVec& columns);

// A usable cell read as a number under the current decimal separator; throws
// InvalidNumberError when its text is not one.
double CellValue(const StatsPackage& package, int row, int column);

// The listed columns of the data rows 1 .. GridCaseCount read once: for each row and column
// whether the cell is usable and, when it is, its value. Throws InvalidNumberError at the
// first usable cell (column by column, row by row) that is not a number.
struct ColumnBlock {
  int rows = 0;
  int count = 0;
  std::vector<unsigned char> usable; // [c * rows + r]
  std::vector<double> values;        // [c * rows + r]
  bool Usable(int c, int r) const { return usable[std::size_t(c) * rows + r] != 0; }
  double Value(int c, int r) const { return values[std::size_t(c) * rows + r]; }
  bool RowUsable(int r) const;
};
ColumnBlock ReadColumns(const StatsPackage& package, int count, const IntDyneVec& columns);

// The last column 1 .. GridVariableCount whose row-0 name equals `name` (case-sensitive),
// 0 when none does.
int FindVariableColumn(const StatsPackage& package, const std::string& name);
// The row-0 names of columns 1 .. GridVariableCount.
std::vector<std::string> VariableNames(const StatsPackage& package);

} // namespace tessaly
