/*
 * Resizes, transposes and reorders a string grid, and rebuilds it from edited text. The resize
 * works on data counts, with row 0 and column 0 holding the titles, while the other grid functions
 * treat titles as ordinary cells. On the text side blanks separate the cells: AppendPastedText
 * turns tabs into blanks, TextLines cuts a text into lines, and TextToGrid splits such lines into
 * columns.
 */
#include "core/workspace/MatrixEditing.h"

#include "core/toolkit/NumberText.h"
#include "core/workspace/Workspace.h"

#include <algorithm>

namespace tessaly {

void ReadResizeEntries(std::string_view rowsText, std::string_view colsText, ResizeCounts& counts,
                       Messages& messages) {
  const std::int32_t rows = ReadInteger(rowsText);
  if (rows <= 0) {
    messages.Show("Rows must be >= 1");
    return;
  }
  counts.newRows = rows;
  const std::int32_t cols = ReadInteger(colsText);
  if (cols <= 0) {
    messages.Show("Cols must be >= 1");
    return;
  }
  counts.newCols = cols;
}

bool RestructureGrid(StringGrid& grid, int oldCols, int oldRows, int newRows, int newCols,
                     Messages& messages, Random& random) {
  if (newRows == oldRows && newCols == oldCols)
    return true;
  // Counts are typed by the user: the product is taken wide so huge entries cannot wrap.
  const long long cells = static_cast<long long>(newRows) * newCols;
  // A zero count ends here with the limits message. Two negative counts pass, as -2 times -3 is 6,
  // and are caught by the next test.
  if (cells > kMaxMatrixCells || cells <= 0) {
    messages.Show("1 < Cell limits < 241101, e.g. 301x801.");
    return false;
  }
  if (newRows < 1 || newCols < 1) {
    messages.Show(newRows < 1 ? "Rows must be >= 1" : "Columns must be >= 1");
    return false;
  }
  // One more each way for the title column and title row.
  grid.Resize(newCols + 1, newRows + 1);
  // Titles take their draws row by row, then column by column, as the generator's sequence
  // after a resize depends on it.
  for (int r = oldRows + 1; r <= newRows; ++r) {
    grid.SetCell(0, r, "species" + FormatFixed(random.NextReal(), 7, 7, kDataPoint));
    for (int c = 1; c <= newCols; ++c)
      grid.SetCell(c, r, "0");
  }
  // A cell in both a new row and a new column is simply set to "0" twice. A count that shrinks or
  // stays runs no loop and takes no draw.
  for (int c = oldCols + 1; c <= newCols; ++c) {
    grid.SetCell(c, 0, "site" + FormatFixed(random.NextReal(), 7, 7, kDataPoint));
    for (int r = 1; r <= newRows; ++r)
      grid.SetCell(c, r, "0");
  }
  return true;
}

void TransformMatrix(StringGrid& grid) {
  // The dimensions swap: 3 columns by 2 rows become 2 columns by 3 rows.
  StringGrid transposed(grid.RowCount(), grid.ColCount());
  for (int r = 0; r < grid.RowCount(); ++r)
    for (int c = 0; c < grid.ColCount(); ++c)
      transposed.At(r, c) = std::move(grid.At(c, r));
  // The assignment below replaces the whole grid, so the fixed counts must be carried over first.
  transposed.FixedRows = grid.FixedRows;
  transposed.FixedCols = grid.FixedCols;
  grid = std::move(transposed);
}

void MoveGridColumn(StringGrid& grid, int from, int to) {
  if (from == to || from < 0 || to < 0 || from >= grid.ColCount() || to >= grid.ColCount())
    return;
  for (int r = 0; r < grid.RowCount(); ++r) {
    std::vector<std::string> row = grid.Row(r);
    std::string moved = std::move(row[static_cast<std::size_t>(from)]);
    // Removing before inserting makes `to` the final index in both directions: moving 0 to 2 in A
    // B C D leaves B C D, then B C A D.
    row.erase(row.begin() + from);
    row.insert(row.begin() + to, std::move(moved));
    grid.SetRow(r, row);
  }
}

void MoveGridRow(StringGrid& grid, int from, int to) {
  if (from == to || from < 0 || to < 0 || from >= grid.RowCount() || to >= grid.RowCount())
    return;
  const std::vector<std::string> moved = grid.Row(from);
  // The walk goes from the gap towards the target, so each row is read before it is overwritten.
  // Moving 1 to 3 copies row 2 into 1, row 3 into 2, then the saved row into 3.
  const int step = from < to ? 1 : -1;
  for (int r = from; r != to; r += step)
    grid.SetRow(r, grid.Row(r + step));
  grid.SetRow(to, moved);
}

std::vector<std::string> TextLines(std::string_view text) {
  std::vector<std::string> lines;
  std::string line;
  for (char ch : text) {
    if (ch == '\n') {
      lines.push_back(std::move(line));
      // A moved-from string has no guaranteed content, so it is emptied before the next line.
      line.clear();
    } else if (ch != '\r') {
      line += ch;
    }
  }
  if (!line.empty())
    lines.push_back(std::move(line));
  return lines;
}

std::string TabsToSpaces(std::string text) {
  std::replace(text.begin(), text.end(), '\t', ' ');
  return text;
}

std::string AppendPastedText(std::string_view text, std::string_view pasted) {
  std::string result;
  // Rebuilding the lines puts a break after the last one too, so the pasted text starts on a line
  // of its own; an empty text adds nothing before it.
  for (const std::string& line : TextLines(text))
    result += line + "\n";
  result += pasted;
  return TabsToSpaces(std::move(result));
}

bool TextToGrid(const std::vector<std::string>& lines, StringGrid& grid) {
  if (lines.empty())
    return true;
  // Neighbouring blanks each count: "a b  c" has three, so four columns, the third of them empty.
  const long long blanks = std::count(lines[0].begin(), lines[0].end(), ' ');
  if ((blanks + 1) * static_cast<long long>(lines.size()) > kMaxGridCells)
    return false;
  const int cols = 1 + static_cast<int>(blanks);
  const int rows = static_cast<int>(lines.size());
  grid.Resize(cols, std::max(rows, 1));
  for (int r = 0; r < rows; ++r) {
    const std::string& line = lines[static_cast<std::size_t>(r)];
    if (line.empty())
      continue;
    int c = 0;
    std::size_t start = 0;
    while (true) {
      const std::size_t blank = line.find(' ', start);
      std::string field =
          line.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
      std::size_t keep = 0;
      // The cast matters where char is signed: bytes above 127, as in UTF-8 letters, would compare
      // as negative and be trimmed.
      while (keep < field.size() && static_cast<unsigned char>(field[keep]) <= ' ')
        ++keep;
      grid.SetCell(c, r, field.substr(keep));
      if (blank == std::string::npos)
        break;
      start = blank + 1;
      ++c;
    }
  }
  grid.FixedCols = std::min(grid.FixedCols, cols - 1);
  grid.FixedRows = std::min(grid.FixedRows, rows - 1);
  return true;
}

} // namespace tessaly
