// World-map records and the species file names made from them: no name may lead a file out
// of the chosen folder.
#include "core/convert/WorldMapFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace tessaly;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  WorldMapReader reader(bytes);
  WorldMapRecord record;
  int last = 0;
  while (reader.Next(record)) {
    if (record.Number != last + 1 || record.Name.empty())
      std::abort();
    last = record.Number;
    for (const std::string& row : record.Rows)
      for (std::size_t i = 0; i < row.size(); ++i)
        if (i % 2 == 0 ? (row[i] != '0' && row[i] != '1') : row[i] != ' ')
          std::abort();
    const std::string name = SpeciesFileName(record.Name, record.Number);
    // A plain name inside the folder: no separator, not "." or ".." ("a_..txt" is harmless).
    if (name.find('/') != std::string::npos || name.find('\0') != std::string::npos ||
        name.size() < 5 || name.compare(name.size() - 4, 4, ".txt") != 0)
      std::abort();
  }
  if (static_cast<std::size_t>(last) > size)
    std::abort(); // every record takes at least one byte: the reader always moves on
  return 0;
}
