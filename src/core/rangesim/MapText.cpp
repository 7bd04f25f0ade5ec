#include "rangesim/MapText.h"

#include "toolkit/DataMatrixFile.h"
#include "toolkit/NumberText.h"

namespace tessaly {

namespace {

MapReadStatus ReadInto(const std::filesystem::path &path, StringGrid &grid, bool resize) {
  std::string bytes;
  if (ReadFileBytes(path, bytes) != FileReadStatus::Ok)
    return MapReadStatus::Missing;
  if (!resize)
    grid.ClearCells();
  GridReadOptions options;
  options.resize = resize;
  const GridReadResult read = ReadGridText(bytes, grid, options);
  return read.sawLineEnd ? MapReadStatus::Read : MapReadStatus::NoLineBreak;
}

} // namespace

MapReadStatus ReadMapFile(const std::filesystem::path &path, StringGrid &grid) {
  return ReadInto(path, grid, true);
}

MapReadStatus ReadSpeciesFile(const std::filesystem::path &path, StringGrid &grid) {
  return ReadInto(path, grid, false);
}

double AreaValue(const std::string &text) {
  double value = 0;
  if (!TextToReal(text, value))
    return 0;
  return value;
}

bool IsPlainFileName(const std::string &name) {
  if (name.empty() || name == "." || name == "..")
    return false;
  return name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

} // namespace tessaly
