#include "core/rangesim/MapText.h"

#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/NumberText.h"

namespace tessaly {

namespace {

// The grid a text would make: one column more than the separators of the first line, one
// row per line break.
long long GridCells(std::string_view bytes) {
  long long cols = 1, rows = 0;
  bool firstLine = true;
  for (std::size_t i = 0; i < bytes.size() && bytes[i] != 26; ++i) {
    const char c = bytes[i];
    if (c == '\r') {
      ++rows;
      firstLine = false;
      ++i;
    } else if (firstLine && (c == ' ' || c == ',')) {
      ++cols;
    }
  }
  return cols * rows;
}

MapReadStatus ReadInto(const std::filesystem::path& path, StringGrid& grid, bool resize) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (!ec && size > kMaxMapFileBytes)
    return MapReadStatus::TooLarge;
  std::string bytes;
  if (ReadFileBytes(path, bytes) != FileReadStatus::Ok)
    return MapReadStatus::Missing;
  if (resize && GridCells(bytes) > kMaxMapCells)
    return MapReadStatus::TooLarge;
  if (!resize)
    grid.ClearCells();
  GridReadOptions options;
  options.resize = resize;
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
