#include "core/rangesim/MapText.h"

#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/Matrix.h"
#include "core/toolkit/NumberText.h"

#include <sys/stat.h>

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

const SpeciesFiles::Values& SpeciesFiles::Read(const std::filesystem::path& path, int cols,
                                               int rows) {
  struct stat info {};
  const std::string key = path.string();
  auto forget = [this, &key] {
    if (const auto it = entries_.find(key); it != entries_.end()) {
      kept_ -= it->second.values.cells.size();
      entries_.erase(it);
    }
  };
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    forget();
    return missing_;
  }
  Entry& entry = entries_[key];
  const bool same = entry.cols == cols && entry.rows == rows &&
                    entry.device == static_cast<std::uint64_t>(info.st_dev) &&
                    entry.inode == static_cast<std::uint64_t>(info.st_ino) &&
                    entry.size == static_cast<std::uint64_t>(info.st_size) &&
                    entry.modifiedSeconds == info.st_mtim.tv_sec &&
                    entry.modifiedNanoseconds == info.st_mtim.tv_nsec;
  if (same)
    return entry.values;
  kept_ -= entry.values.cells.size();
  entry = Entry{};
  // The same reading as ReadSpeciesFile: only the file's bytes need a cap.
  std::string bytes;
  const FileReadStatus status = ReadFileBytes(path, bytes);
  if (status == FileReadStatus::TooLarge) {
    entry.values.status = MapReadStatus::TooLarge;
  } else if (status != FileReadStatus::Ok) {
    entry.values.status = MapReadStatus::Missing;
  } else {
    Matrix values(cols, rows);
    const GridReadResult read = ReadGridIntegers(bytes, values);
    entry.values.status = read.sawLineEnd ? MapReadStatus::Read : MapReadStatus::NoLineBreak;
    const std::int32_t* cell = values.Data();
    for (std::size_t i = 0; i < values.Size(); ++i)
      if (cell[i] != 0)
        entry.values.cells.emplace_back(static_cast<std::int32_t>(i), cell[i]);
  }
  // Kept with the file as it was before the read: a file changed while it was read is read
  // again the next time. Files of very many cells are not kept, so that no folder of them
  // can hold much memory.
  if (kept_ + entry.values.cells.size() > kMostKeptCells) {
    uncached_ = std::move(entry.values);
    forget();
    return uncached_;
  }
  kept_ += entry.values.cells.size();
  entry.cols = cols;
  entry.rows = rows;
  entry.device = static_cast<std::uint64_t>(info.st_dev);
  entry.inode = static_cast<std::uint64_t>(info.st_ino);
  entry.size = static_cast<std::uint64_t>(info.st_size);
  entry.modifiedSeconds = info.st_mtim.tv_sec;
  entry.modifiedNanoseconds = info.st_mtim.tv_nsec;
  return entry.values;
}

int TakeSpeciesFile(const SpeciesFiles::Values& read, Matrix& map, Matrix& richness,
                    std::vector<std::int32_t>& mapped) {
  std::int32_t* const cells = map.Data();
  std::int32_t* const total = richness.Data();
  for (const std::int32_t cell : mapped)
    cells[cell] = 0;
  mapped.clear();
  int occupied = 0;
  for (const auto& [cell, value] : read.cells) {
    cells[cell] = value;
    mapped.push_back(cell);
    if (value > 0) {
      ++occupied;
      total[cell] = WrappingAdd(total[cell], value);
    }
  }
  return occupied;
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
