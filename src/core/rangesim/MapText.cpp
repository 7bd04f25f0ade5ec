#include "core/rangesim/MapText.h"

#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/NumberText.h"

namespace tessaly {

namespace {

MapReadStatus ReadInto(const std::filesystem::path& path, StringGrid& grid, bool resize) {
  std::string bytes;
  GridReadOptions options;
  options.resize = resize;
  // A species file is read into the map-sized grid, so only its bytes need a cap.
  const FileReadStatus status =
      resize ? ReadGridFileBytes(path, bytes, options, kMaxMapCells) : ReadFileBytes(path, bytes);
  if (status == FileReadStatus::TooLarge || status == FileReadStatus::TooManyCells)
    return MapReadStatus::TooLarge;
  if (status != FileReadStatus::Ok)
    return MapReadStatus::Missing;
  if (!resize)
    grid.ClearCells();
  const GridReadResult read = ReadGridText(bytes, grid, options);
  return read.SawLine() ? MapReadStatus::Read : MapReadStatus::NoLine;
}

} // namespace

MapReadStatus ReadMapFile(const std::filesystem::path& path, StringGrid& grid) {
  return ReadInto(path, grid, true);
}

MapReadStatus ReadSpeciesFile(const std::filesystem::path& path, StringGrid& grid) {
  return ReadInto(path, grid, false);
}

double AreaValue(const std::string& text) {
  double value = 0;
  if (!TextToReal(text, value))
    return 0;
  return value;
}

bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..")
    return false;
  return name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

std::vector<std::string> UnlikelySpeciesFiles(const std::filesystem::path& folder, int cols,
                                              int rows) {
  std::vector<std::string> unlikely;
  for (const std::string& name : ListTxtFiles(folder)) {
    StringGrid grid(1, 1);
    if (!IsPlainFileName(name) || ReadMapFile(folder / name, grid) != MapReadStatus::Read) {
      unlikely.push_back(name);
      continue;
    }
    bool looksRight = grid.ColCount() == cols && grid.RowCount() == rows;
    for (int y = 0; looksRight && y < rows; ++y)
      for (int x = 0; looksRight && x < cols; ++x) {
        double value = 0;
        const std::string& text = grid.Cell(x, y);
        looksRight = text.empty() || TextToReal(text, value);
      }
    if (!looksRight)
      unlikely.push_back(name);
  }
  return unlikely;
}

} // namespace tessaly
