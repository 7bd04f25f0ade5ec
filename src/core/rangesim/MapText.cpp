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
  return read.sawLineEnd ? MapReadStatus::Read : MapReadStatus::NoLineBreak;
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

} // namespace tessaly
