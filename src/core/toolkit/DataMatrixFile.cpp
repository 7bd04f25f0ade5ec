#include "core/toolkit/DataMatrixFile.h"

#include "core/toolkit/NumberText.h"
#include "gis/FileSniff.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaly {

namespace {

// A line ends with CR LF, a CR alone (old Mac files) or a LF alone (Linux files); the
// length of the ending that starts at `i`, or 0.
std::size_t LineEndLength(std::string_view bytes, std::size_t i) {
  if (bytes[i] == '\n')
    return 1;
  if (bytes[i] != '\r')
    return 0;
  // The bounds test comes first because a CR may be the very last byte.
  return i + 1 < bytes.size() && bytes[i + 1] == '\n' ? 2 : 1;
}

// Spreadsheets export tab-separated text, so a tab separates fields as a blank does.
bool SeparatesFields(char c, const GridReadOptions& options) {
  return c == ' ' || c == '\t' || (c == ',' && options.commaSeparates);
}

// The fields of `bytes` in order, each given to `field` with its column, its row and its
// text, and `lineEnd` called at the end of each line. A field is ended by a separator or a
// line ending; a last line without its line ending (text after the last one, up to the end
// or a byte 26) is ended like every other line, so an editor that saves without the final
// line break does not cost the user a row.
template <typename Field, typename LineEnd>
GridReadResult ScanGridFields(std::string_view bytes, const GridReadOptions& options, Field field,
                              LineEnd lineEnd) {
  GridReadResult result;
  int col = 0;
  int row = 0;
  std::size_t start = 0;
  bool lineOpen = false; // characters read since the last line ending
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  for (; i < n; ++i) {
    const char c = bytes[i];
    if (c == 26)
      break;
    if (const std::size_t ending = LineEndLength(bytes, i)) {
      field(col, row, bytes.substr(start, i - start));
      i += ending - 1;
      lineEnd();
      col = 0;
      ++row;
      ++result.lines;
      ++result.lineEnds;
      start = i + 1;
      lineOpen = false;
    } else {
      if (SeparatesFields(c, options)) {
        field(col, row, bytes.substr(start, i - start));
        ++col;
        start = i + 1;
      }
      lineOpen = true;
    }
  }
  if (lineOpen) {
    field(col, row, bytes.substr(start, i - start));
    lineEnd();
    ++result.lines;
  }
  return result;
}

} // namespace

GridTextSize MeasureGridText(std::string_view bytes, const GridReadOptions& options) {
  GridTextSize size;
  bool firstLine = true;
  bool lineOpen = false; // characters read since the last line ending
  const std::size_t n = bytes.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char c = bytes[i];
    if (c == 26)
      break;
    if (const std::size_t ending = LineEndLength(bytes, i)) {
      i += ending - 1;
      ++size.rows;
      firstLine = false;
      lineOpen = false;
    } else {
      lineOpen = true;
      if (firstLine && SeparatesFields(c, options))
        ++size.cols;
    }
  }
  if (lineOpen)
    ++size.rows; // a last line without its line ending is a line all the same
  return size;
}

GridReadResult ReadGridText(std::string_view bytes, StringGrid& grid,
                            const GridReadOptions& options) {
  // The first line's columns are made at once: growing the grid one separator at a time
  // would copy the line again for every field.
  if (options.resize) {
    std::size_t end = bytes.find_first_of(std::string_view("\r\n\x1a", 3));
    const std::string_view firstLine = bytes.substr(0, end);
    const long long cols = MeasureGridText(firstLine, options).cols;
    grid = StringGrid(static_cast<int>(std::min<long long>(cols, INT32_MAX)), 1);
  }
  const GridReadResult result = ScanGridFields(
      bytes, options,
      [&grid](int col, int row, std::string_view text) {
        grid.SetCell(col, row, std::string(text));
      },
      [&grid, &options] {
        if (options.resize)
          grid.SetRowCount(grid.RowCount() + 1);
      });
  // The row opened by the last line ending holds nothing that belongs to the matrix.
  if (options.resize && grid.RowCount() > 0) {
    grid.SetRowCount(grid.RowCount() - 1);
  }
  return result;
}

GridReadResult ReadGridIntegers(std::string_view bytes, Matrix& values,
                                const GridReadOptions& options) {
  values.Fill(0);
  const int cols = values.XCount(), rows = values.YCount();
  return ScanGridFields(
      bytes, options,
      [&values, cols, rows](int col, int row, std::string_view text) {
        if (col < cols && row < rows && !text.empty())
          values(col, row) = ReadInteger(text);
      },
      [] {});
}

std::string TooLargeMessage() {
  return "Error opening file: more than " + std::to_string(kMaxGridCells) + " cells.";
}

std::string FileTooLargeMessage() {
  return "Error opening file: more than " + std::to_string(kMaxFileBytes) + " bytes.";
}

// The status decides whether `bytes` may be used: after a read error it still holds the part read
// so far. `errorText` may be null and is written only for Unreadable.
FileReadStatus ReadFileBytes(const std::filesystem::path& path, std::string& bytes,
                             std::string* errorText, std::uint64_t maxBytes) {
  bytes.clear();
  std::error_code ec;
  // Checked before opening because opening a FIFO for reading can block until a writer appears.
  if (!std::filesystem::is_regular_file(path, ec))
    return FileReadStatus::Missing;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errorText)
      *errorText = std::strerror(errno);
    return FileReadStatus::Unreadable;
  }
  // The size is judged on the opened file, so a file swapped after the check above is
  // judged too; a file that grows while it is read is cut off at the limit all the same.
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return FileReadStatus::Missing;
  }
  if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
    ::close(fd);
    return FileReadStatus::TooLarge;
  }
  // The size check above bounds this allocation; reserving once spares regrowth during the loop.
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[1 << 16];
  bool failed = false;
  for (;;) {
    // A read may deliver fewer bytes than asked for, so only 0 means the end; a call interrupted
    // by a signal is repeated.
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0) {
      failed = true;
      break;
    }
    if (got == 0)
      break;
    // Tested before appending, so `bytes` never holds more than maxBytes.
    if (bytes.size() + static_cast<std::size_t>(got) > maxBytes) {
      ::close(fd);
      bytes.clear();
      // clear() alone keeps the capacity; this asks for the memory back.
      bytes.shrink_to_fit();
      return FileReadStatus::TooLarge;
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  if (failed) {
    if (errorText)
      *errorText = "I/O error reading " + path.string();
    return FileReadStatus::Unreadable;
  }
  return FileReadStatus::Ok;
}

// The options must be those later given to ReadGridText: "a,b" is two columns with commaSeparates
// and one without. A grid of exactly maxCells cells is accepted.
FileReadStatus ReadGridFileBytes(const std::filesystem::path& path, std::string& bytes,
                                 const GridReadOptions& options, long long maxCells,
                                 std::string* errorText) {
  const FileReadStatus status = ReadFileBytes(path, bytes, errorText);
  if (status == FileReadStatus::Ok && MeasureGridText(bytes, options).Cells() > maxCells) {
    bytes.clear();
    bytes.shrink_to_fit();
    return FileReadStatus::TooManyCells;
  }
  return status;
}

std::string ReadFailureMessage(FileReadStatus status, const std::string& errorText) {
  switch (status) {
  case FileReadStatus::Ok:
    break;
  case FileReadStatus::Missing:
    return "Error opening file.";
  case FileReadStatus::Unreadable:
    return errorText;
  case FileReadStatus::TooLarge:
    return FileTooLargeMessage();
  case FileReadStatus::TooManyCells:
    return TooLargeMessage();
  }
  // Reached for Ok, which has no message.
  return {};
}

// Cells are written without quoting, so a cell containing a blank reads back as two fields.
std::string GridToText(const StringGrid& grid) {
  std::string text;
  for (int r = 0; r < grid.RowCount(); ++r) {
    for (int c = 0; c < grid.ColCount(); ++c) {
      if (c > 0)
        text.push_back(' ');
      text += grid.Cell(c, r);
    }
    text += "\r\n";
  }
  return text;
}

bool SaveGridToFile(const StringGrid& grid, const std::filesystem::path& path, Messages& messages) {
  if (!WriteFileAtomically(path, GridToText(grid))) {
    messages.ShowAbout(path.lexically_normal().string(), "Error writing file.",
                       MessageKind::LostData);
    return false;
  }
  return true;
}

bool SaveLinesToFile(const std::vector<std::string>& lines, const std::filesystem::path& path) {
  std::string text;
  for (const auto& line : lines) {
    text += line;
    text += "\r\n";
  }
  return WriteFileAtomically(path, text);
}

// Sorting needs a consistent strict order, so a shorter name precedes a longer one that begins
// with it, and names differing only in case fall back to a plain comparison: "A.txt" comes before
// "a.txt".
bool NameLessCaseInsensitive(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // The cast matters because tolower is undefined for negative char values other than EOF.
    const int ca = std::tolower(static_cast<unsigned char>(a[i]));
    const int cb = std::tolower(static_cast<unsigned char>(b[i]));
    if (ca != cb)
      return ca < cb;
  }
  if (a.size() != b.size())
    return a.size() < b.size();
  return a < b; // same letters: a fixed order all the same
}

std::vector<std::string> ListTxtFiles(const std::filesystem::path& folder, bool regularFilesOnly) {
  std::vector<std::string> names;
  std::error_code ec;
  // A folder that cannot be opened sets `ec` and yields no entries, so the list comes back empty.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    std::string name = entry.path().filename().string();
    // Keeps size() - 4 from wrapping around on short names.
    if (name.size() < 4)
      continue;
    std::string ending = name.substr(name.size() - 4);
    for (char& c : ending)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ending != ".txt")
      continue;
    std::error_code typeError;
    // If the type cannot be determined, the test is false and the entry is left out.
    if (regularFilesOnly && !entry.is_regular_file(typeError))
      continue;
    names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end(), NameLessCaseInsensitive);
  return names;
}

std::vector<std::string> ListMapFiles(const std::filesystem::path& folder, bool regularFilesOnly) {
  std::vector<std::string> names = ListTxtFiles(folder, regularFilesOnly);
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    std::string name = entry.path().filename().string();
    std::error_code typeError;
    if (gis::HasRasterSuffix(name) && entry.is_regular_file(typeError))
      names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end(), NameLessCaseInsensitive);
  return names;
}

} // namespace tessaly
