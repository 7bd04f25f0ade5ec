// The statistics settings file "Options.txt": its items read, written and read back.
#include "core/stats/StatsOptions.h"
#include "core/toolkit/ReportBlocks.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace tessaly;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  StatsOptions options;
  ReadOptionsText(bytes, options);
  if (options.captionCount < 0 || options.captionCount > 8)
    std::abort();
  // What "Use" writes reads back as the same settings (the flag is written as 0).
  StatsOptions again;
  ReadOptionsText(JoinLinesCrLf(OptionsFileLines(options)), again);
  if (again.flag != 0 || again.decimalOption != options.decimalOption ||
      again.missingOption != options.missingOption ||
      again.justifyOption != options.justifyOption || again.directory != options.directory ||
      again.reopenCaptions != options.reopenCaptions || again.captionCount != 8)
    std::abort();
  SeparatorOfOption(options.decimalOption);
  return 0;
}
