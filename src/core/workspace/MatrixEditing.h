#pragma once
// The matrix editing commands on a string grid: resizing with titled new rows and columns,
// transposing, moving a row or column, and taking the grid back from its plain-text form.
#include "core/toolkit/Limits.h"
#include "core/toolkit/Messages.h"
#include "core/toolkit/Random.h"
#include "core/toolkit/StringGrid.h"

#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

// Largest number of data cells a resized matrix may hold (for example 301 x 801).
constexpr long long kMaxMatrixCells = kCellLimit;

// The four counts of the resize dialog: data rows and columns, titles not counted.
struct ResizeCounts {
  int oldRows = 0;
  int oldCols = 0;
  int newRows = 0;
  int newCols = 0;
};

// OK of the resize dialog: reads the typed row and column counts leniently. A row count of
// 0 or less shows "Rows must be >= 1" and keeps both new counts; a column count of 0 or less
// shows "Cols must be >= 1" and keeps the new column count.
void ReadResizeEntries(std::string_view rowsText, std::string_view colsText, ResizeCounts& counts,
                       Messages& messages);

// Gives the grid newRows + 1 rows and newCols + 1 columns. Added rows are titled "species"
// and added columns "site", each followed by a fresh draw of `random` in fixed form with 7
// decimals, and filled with "0"; existing cells keep their content. Returns false (with its
// message) when the new size is refused; true also when nothing changed.
bool RestructureGrid(StringGrid& grid, int oldCols, int oldRows, int newRows, int newCols,
                     Messages& messages, Random& random);

// Transposes the grid in place, titles included: new cell (c, r) holds old cell (r, c). The
// fixed title counts are left as they are.
void TransformMatrix(StringGrid& grid);

// Moves a whole column (or row) to a new index, the others shifting to make room.
void MoveGridColumn(StringGrid& grid, int from, int to);
void MoveGridRow(StringGrid& grid, int from, int to);

// The lines of a text as a memo holds them: split at line feeds, carriage returns dropped, and
// a final line break does not open a further line.
std::vector<std::string> TextLines(std::string_view text);

// Every tab becomes one blank.
std::string TabsToSpaces(std::string text);

// Paste in the text editor: every line of the current text ended by a line break, then the
// pasted text, with tabs turned into blanks.
std::string AppendPastedText(std::string_view text, std::string_view pasted);

// Takes the edited text back into the grid: the column count is one more than the blanks of
// the first line, the row count the number of lines. Lines split at every blank; a field loses
// its leading blanks and control characters; an empty line, and cells the text does not
// reach, keep their previous content. A fixed title row or column stays fixed while the grid
// still has a row or column beyond it. False, with the grid untouched, when the text would
// give more than kMaxGridCells cells.
bool TextToGrid(const std::vector<std::string>& lines, StringGrid& grid);

} // namespace tessaly
