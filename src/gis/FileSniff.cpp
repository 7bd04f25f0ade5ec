/*
 * Decides from a file's first bytes, or from its name, whether it looks like a raster.
 * IsPlainGridTextFile reads the head and passes it to IsPlainGridText, which rejects control bytes
 * and a first word that opens a raster header; HasRasterSuffix looks at the name alone.
 */
#include "gis/FileSniff.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <string>

namespace tessaly::gis {

namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

bool IsControl(unsigned char c) {
  // Bytes from 0x80 up count as text, so accented or UTF-8 titles do not make a file binary; a
  // zero byte does.
  if (c >= 0x20 || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == 26)
    return false;
  return true;
}

// The first word of the text after blanks (and a UTF-8 byte-order mark), lower case.
std::string FirstWord(std::string_view head) {
  if (head.substr(0, 3) == "\xEF\xBB\xBF")
    head.remove_prefix(3);
  std::size_t start = 0;
  while (start < head.size() && std::isspace(static_cast<unsigned char>(head[start])))
    ++start;
  std::size_t end = start;
  // A comma ends the word as a blank does, so "ncols,5" gives "ncols".
  while (end < head.size() && !std::isspace(static_cast<unsigned char>(head[end])) &&
         head[end] != ',')
    ++end;
  return Lower(head.substr(start, end - start));
}

} // namespace

bool IsPlainGridText(std::string_view head) {
  head = head.substr(0, kSniffBytes);
  for (const char c : head) {
    if (c == 26)
      break; // the readers end the text here
    if (IsControl(static_cast<unsigned char>(c)))
      return false;
  }
  static const std::array<std::string_view, 16> kRasterHeaders = {
      "ncols",    "nrows",        "xllcorner", "xllcenter",   "yllcorner", "yllcenter",
      "cellsize", "nodata_value", "north:",    "south:",      "east:",     "west:",
      "dsaa",     "<vrtdataset",  "<?xml",     "<vrtdataset>"};
  const std::string word = FirstWord(head);
  return std::find(kRasterHeaders.begin(), kRasterHeaders.end(), word) == kRasterHeaders.end();
}

bool IsPlainGridTextFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return true;
  std::string head(kSniffBytes, '\0');
  // A file shorter than kSniffBytes sets the stream's fail state, but gcount still tells how many
  // bytes came. Without the resize the leftover zero bytes would count as control bytes and a
  // short text would look binary.
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  return IsPlainGridText(head);
}

bool HasRasterSuffix(std::string_view name) {
  static const std::array<std::string_view, 12> kSuffixes = {".tif", ".tiff", ".asc", ".img",
                                                             ".vrt", ".nc",   ".grd", ".sdat",
                                                             ".rst", ".bil",  ".flt", ".kea"};
  // The name must be longer than the suffix: "MAP.TIF" matches, ".tif" alone does not.
  const std::string lower = Lower(name);
  for (const std::string_view suffix : kSuffixes)
    if (lower.size() > suffix.size() &&
        lower.compare(lower.size() - suffix.size(), suffix.size(), suffix) == 0)
      return true;
  return false;
}

} // namespace tessaly::gis
