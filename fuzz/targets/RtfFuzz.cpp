// The output window's rich-text reader ("Open File") and its writer ("Save File"): any text
// the reader gives is written and read back as the same lines.
#include "core/stats/RichText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

using namespace tessaly;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view rtf(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> lines;
  if (!RtfToLines(rtf, lines))
    return 0;
  std::vector<std::string> again;
  if (!RtfToLines(LinesToRtf(lines), again) || again != lines)
    std::abort();
  return 0;
}
