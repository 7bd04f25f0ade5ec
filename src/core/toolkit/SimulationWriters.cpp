/*
 * Builds a text file of simulated values in memory as a list of lines and saves it in one call.
 * The column writers begin their rows with DataLine, the matrix writers take their titles from the
 * main grid through SaveMatrixUnderTitles, and both end in WriteLines, which reports a failure and
 * returns false. SaveSimulation goes another way: it hands a whole grid to SaveGridToFile and
 * turns a failure into an abort of the run. SimFileName names the files of both ways.
 */
#include "core/toolkit/SimulationWriters.h"

#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/NumberText.h"

#include <functional>

namespace tessaly {

namespace {

bool WriteLines(const std::filesystem::path& path, const std::vector<std::string>& lines,
                Messages& messages) {
  if (!SaveLinesToFile(lines, path)) {
    messages.ShowAbout(path.lexically_normal().string(), "Error writing file.",
                       MessageKind::LostData);
    return false;
  }
  return true;
}

// The trailing space lets callers append the first value directly; k counts from 1, so k = 3 gives
// "species3 ".
std::string DataLine(std::int32_t k) { return "species" + std::to_string(k) + " "; }

// Row 0 of the main grid becomes the first line, and each later line is a row title followed by
// value(c, r) for the columns from 1 up. A grid of 3 columns and 4 rows gives 4 lines of 3
// entries, and value is asked only for c = 1..2 and r = 1..3. The main grid's own data cells are
// not read.
bool SaveMatrixUnderTitles(const std::filesystem::path& folder, std::int32_t number,
                           std::int32_t sub, const StringGrid& mainGrid,
                           const std::function<std::string(int col, int row)>& value,
                           Messages& messages) {
  std::vector<std::string> lines;
  std::string first;
  for (int c = 0; c < mainGrid.ColCount(); ++c) {
    if (c > 0)
      first += ' ';
    first += mainGrid.Cell(c, 0);
  }
  lines.push_back(first);
  for (int r = 1; r < mainGrid.RowCount(); ++r) {
    std::string line = mainGrid.Cell(0, r);
    for (int c = 1; c < mainGrid.ColCount(); ++c)
      line += " " + value(c, r);
    lines.push_back(line);
  }
  return WriteLines(folder / SimFileName(number, sub), lines, messages);
}

} // namespace

std::string SimFileName(std::int32_t number, std::int32_t sub) {
  if (sub != 0)
    return "Sim" + std::to_string(number) + "_" + std::to_string(sub) + ".txt";
  return "Sim" + std::to_string(number) + ".txt";
}

bool SaveSimulation(const std::filesystem::path& folder, std::int32_t number, std::int32_t sub,
                    const StringGrid& grid, Messages& messages, bool& abortRequested) {
  if (SaveGridToFile(grid, folder / SimFileName(number, sub), messages))
    return true;
  messages.Show(MessageKind::LostData, "Error saving simulation...Aborting.");
  // The flag is only raised here, never cleared, so an abort requested earlier outlasts a
  // successful save.
  abortRequested = true;
  return false;
}

// Line k takes values[k - 1], so values needs at least n elements; n = 0 leaves just the heading
// line. The same holds for the other column writers.
bool SaveOneColumnToFile(const std::filesystem::path& folder, std::int32_t number, std::int32_t n,
                         const std::vector<double>& values, const std::string& label,
                         Messages& messages) {
  std::vector<std::string> lines{"species " + label};
  for (std::int32_t k = 1; k <= n; ++k)
    lines.push_back(DataLine(k) + FormatF(values[k - 1], kDataPoint));
  return WriteLines(folder / SimFileName(number), lines, messages);
}

bool SaveTwoColumnsToFile(const std::filesystem::path& folder, std::int32_t number, std::int32_t n,
                          const std::vector<double>& first, const std::vector<double>& second,
                          const std::string& label1, const std::string& label2,
                          Messages& messages) {
  std::vector<std::string> lines{"species " + label1 + " " + label2};
  for (std::int32_t k = 1; k <= n; ++k)
    lines.push_back(DataLine(k) + FormatF(first[k - 1], kDataPoint) + " " +
                    FormatF(second[k - 1], kDataPoint));
  return WriteLines(folder / SimFileName(number), lines, messages);
}

// The second column goes through std::to_string, so it is written without decimals.
bool SaveTwoColumnsToFile_Real_Integer(const std::filesystem::path& folder, std::int32_t number,
                                       std::int32_t n, const std::vector<double>& reals,
                                       const std::vector<std::int32_t>& integers,
                                       const std::string& label1, const std::string& label2,
                                       Messages& messages) {
  std::vector<std::string> lines{"species " + label1 + " " + label2};
  for (std::int32_t k = 1; k <= n; ++k)
    lines.push_back(DataLine(k) + FormatF(reals[k - 1], kDataPoint) + " " +
                    std::to_string(integers[k - 1]));
  return WriteLines(folder / SimFileName(number), lines, messages);
}

// Each line has the text before the number, although values precedes texts in the parameters:
// label1 heads the texts and label2 the numbers.
bool SaveTwoColumnsToFile_Labels(const std::filesystem::path& folder, std::int32_t number,
                                 std::int32_t n, const std::vector<double>& values,
                                 const std::vector<std::string>& texts, const std::string& label1,
                                 const std::string& label2, Messages& messages) {
  std::vector<std::string> lines{"species " + label1 + " " + label2};
  for (std::int32_t k = 1; k <= n; ++k)
    lines.push_back(DataLine(k) + texts[k - 1] + " " + FormatF(values[k - 1], kDataPoint));
  return WriteLines(folder / SimFileName(number), lines, messages);
}

// Gives the same layout as SaveOneColumnToFile with the fixed label "size".
bool SaveNumberLineToFile(const std::filesystem::path& folder, std::int32_t number, std::int32_t n,
                          const std::vector<double>& values, Messages& messages) {
  std::vector<std::string> lines{"species size"};
  for (std::int32_t k = 1; k <= n; ++k)
    lines.push_back(DataLine(k) + FormatF(values[k - 1], kDataPoint));
  return WriteLines(folder / SimFileName(number), lines, messages);
}

// Grid cell (1, 1) takes matrix(1, 1), so the matrix must reach index ColCount() - 1 in columns
// and RowCount() - 1 in rows.
bool SaveSimulation_2(const std::filesystem::path& folder, std::int32_t number, std::int32_t sub,
                      const StringGrid& mainGrid, const Matrix& matrix, Messages& messages) {
  return SaveMatrixUnderTitles(
      folder, number, sub, mainGrid, [&](int c, int r) { return std::to_string(matrix(c, r)); },
      messages);
}

// The matrix holds data only, so both indices shift down by one: grid cell (1, 1) takes matrix(0,
// 0).
bool SaveSimulation_3(const std::filesystem::path& folder, std::int32_t number, std::int32_t sub,
                      const StringGrid& mainGrid, const Real_Matrix& matrix, Messages& messages) {
  return SaveMatrixUnderTitles(
      folder, number, sub, mainGrid,
      [&](int c, int r) { return FormatGeneral(matrix(c - 1, r - 1), kDataPoint); }, messages);
}

bool SaveSimulation_4(const std::filesystem::path& folder, std::int32_t number, std::int32_t sub,
                      const StringGrid& mainGrid, const Matrix& matrix, Messages& messages) {
  return SaveMatrixUnderTitles(
      folder, number, sub, mainGrid,
      [&](int c, int r) { return std::to_string(matrix(c - 1, r - 1)); }, messages);
}

} // namespace tessaly
