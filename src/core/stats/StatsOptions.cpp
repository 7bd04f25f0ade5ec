/*
 * Reads, writes and applies the statistics settings, which are stored one per line and known only
 * by their position. ReadOptionsText and OptionsFileLines mirror each other, so a change to the
 * layout has to be made in both. OptionsToShow lays the saved file over a copy of the settings,
 * while UseOptions puts a choice in force and saves it. UseOptions also changes two things shared
 * by the whole process: the current directory and the decimal separator.
 */
#include "core/stats/StatsOptions.h"

#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/NumberText.h"
#include "core/toolkit/ReportBlocks.h"

#include <vector>

namespace tessaly {

bool ReadOptionsFile(const std::filesystem::path& path, StatsOptions& options) {
  std::string bytes;
  // The bytes are read in full before `options` is touched, which is what leaves it unchanged on
  // failure.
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
  // Captions past the end of the file keep their old text; captionCount tells how many were read.
  // A file of 7 lines fills captions 0 and 1 and gives a count of 2.
  for (std::size_t k = 0; k < 8 && 5 + k < n; ++k) {
    options.reopenCaptions[k] = lines[5 + k];
    options.captionCount = int(k) + 1;
  }
  // Assigned without a length guard of its own, so a file of 13 lines or fewer switches the
  // precise fit off.
  options.preciseFit = n > 13 && ReadInteger(lines[13]) != 0;
}

std::vector<std::string> OptionsFileLines(const StatsOptions& options) {
  std::vector<std::string> lines{"0", std::to_string(options.decimalOption),
                                 std::to_string(options.missingOption),
                                 std::to_string(options.justifyOption), options.directory};
  // Empty captions are written as well. That keeps the precise-fit line at index 13 (5 lines plus
  // 8 captions), where ReadOptionsText looks for it.
  for (const auto& caption : options.reopenCaptions)
    lines.push_back(caption);
  if (options.preciseFit)
    lines.push_back("1");
  return lines;
}

bool WriteOptionsFile(const std::filesystem::path& path, const StatsOptions& options) {
  return SaveLinesToFile(OptionsFileLines(options), path);
}

char SeparatorOfOption(int decimalOption) { return decimalOption == 1 ? ',' : '.'; }

int DecimalOptionInForce() { return DecimalSeparator() == ',' ? 1 : 0; }

namespace {

std::filesystem::path HomeOrStart(const std::string& homeDirectory,
                                  const std::filesystem::path& startDirectory) {
  return homeDirectory.empty() ? startDirectory : std::filesystem::path(homeDirectory);
}

} // namespace

StatsOptions OptionsToShow(const StatsOptions& inForce, const std::string& homeDirectory,
                           const std::filesystem::path& startDirectory) {
  StatsOptions shown = inForce;
  std::error_code ec;
  const std::filesystem::path file = HomeOrStart(homeDirectory, startDirectory) / kOptionsFileName;
  // The error_code form does not throw; a failed check counts as no file.
  if (std::filesystem::exists(file, ec))
    ReadOptionsFile(file, shown);
  // Must follow the reading of the file, which has just overwritten this value and preciseFit in
  // the copy.
  shown.decimalOption = DecimalOptionInForce();
  // Like the separator, the fit in force is the one shown: a file of an earlier session never
  // changes a report without the user choosing it again.
  shown.preciseFit = inForce.preciseFit;
  if (shown.directory.empty())
    shown.directory = std::filesystem::current_path(ec).string();
  return shown;
}

bool UseOptions(StatsOptions& inForce, StatsOptions chosen, const std::string& homeDirectory,
                const std::filesystem::path& startDirectory, Messages& messages) {
  if (chosen.directory.empty())
    chosen.directory = HomeOrStart(homeDirectory, startDirectory).string();
  std::error_code ec;
  // Has to come before the save: kOptionsFileName is a relative name, so the file lands in
  // whatever directory is current by then. If the change fails, the user is told and the save goes
  // to the directory that was current before.
  std::filesystem::current_path(chosen.directory, ec);
  if (ec)
    messages.Show("Unable to change to directory " + chosen.directory + ".");
  // Done before writing, so a failed save does not undo the choice.
  inForce = chosen;
  SetDecimalSeparator(SeparatorOfOption(chosen.decimalOption));
  if (!WriteOptionsFile(kOptionsFileName, chosen)) {
    messages.Show("Error writing file " + std::string(kOptionsFileName) + ".");
    return false;
  }
  return true;
}

} // namespace tessaly
