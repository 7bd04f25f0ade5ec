#include "core/stats/StatsOptions.h"

#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/NumberText.h"
#include "core/toolkit/ReportBlocks.h"

#include <vector>

namespace tessaly {

bool ReadOptionsFile(const std::filesystem::path& path, StatsOptions& options) {
  std::string bytes;
  if (ReadFileBytes(path, bytes) != FileReadStatus::Ok)
    return false;
  ReadOptionsText(bytes, options);
  return true;
}

void ReadOptionsText(const std::string& bytes, StatsOptions& options) {
  const std::vector<std::string> lines = SplitFileLines(bytes);
  const std::size_t n = lines.size();
  if (n > 0)
    options.flag = ReadInteger(lines[0]);
  if (n > 1)
    options.decimalOption = ReadInteger(lines[1]);
  if (n > 2)
    options.missingOption = ReadInteger(lines[2]);
  if (n > 3)
    options.justifyOption = ReadInteger(lines[3]);
  if (n > 4)
    options.directory = lines[4];
  options.captionCount = 0;
  for (std::size_t k = 0; k < 8 && 5 + k < n; ++k) {
    options.reopenCaptions[k] = lines[5 + k];
    options.captionCount = int(k) + 1;
  }
}

std::vector<std::string> OptionsFileLines(const StatsOptions& options) {
  std::vector<std::string> lines{"0", std::to_string(options.decimalOption),
                                 std::to_string(options.missingOption),
                                 std::to_string(options.justifyOption), options.directory};
  for (const auto& caption : options.reopenCaptions)
    lines.push_back(caption);
  return lines;
}

bool WriteOptionsFile(const std::filesystem::path& path, const StatsOptions& options) {
  return SaveLinesToFile(OptionsFileLines(options), path);
}

char SeparatorOfOption(int decimalOption) { return decimalOption == 1 ? ',' : '.'; }

namespace {

std::filesystem::path HomeOrStart(const std::string& homeDirectory,
                                  const std::filesystem::path& startDirectory) {
  return homeDirectory.empty() ? startDirectory : std::filesystem::path(homeDirectory);
}

} // namespace

void InitOptions(StatsOptions& options, const std::string& homeDirectory,
                 const std::filesystem::path& startDirectory, Messages& messages) {
  std::error_code ec;
  std::filesystem::current_path(HomeOrStart(homeDirectory, startDirectory), ec);
  if (std::filesystem::exists(kOptionsFileName, ec))
    ReadOptionsFile(kOptionsFileName, options);
  if (!options.directory.empty()) {
    std::filesystem::current_path(options.directory, ec);
    if (ec)
      messages.Show("Unable to change to directory " + options.directory + ".");
  } else {
    options.directory = std::filesystem::current_path(ec).string();
  }
  SetDecimalSeparator(SeparatorOfOption(options.decimalOption));
}

bool SaveOptions(StatsOptions& options, const std::string& homeDirectory,
                 const std::filesystem::path& startDirectory, Messages& messages) {
  if (options.directory.empty())
    options.directory = HomeOrStart(homeDirectory, startDirectory).string();
  if (!WriteOptionsFile(kOptionsFileName, options)) {
    messages.Show("Error writing file " + std::string(kOptionsFileName) + ".");
    return false;
  }
  return true;
}

} // namespace tessaly
