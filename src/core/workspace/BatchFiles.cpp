/*
 * Separates the files to analyse from those a batch writes, by name alone. ListBatchFolder passes
 * a folder's names to DropBatchOutputs, which asks IsBatchOutputName about each one and keeps the
 * order within both lists.
 */
#include "core/workspace/BatchFiles.h"

#include "core/toolkit/DataMatrixFile.h"
#include "gis/FileSniff.h"

#include <cctype>

namespace tessaly {

namespace {

std::string NamePart(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool AllDigits(const std::string& text) {
  // Without this test "Sim_1.txt" would pass, as the part before its underscore is empty.
  if (text.empty())
    return false;
  for (const char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c)))
      return false;
  return true;
}

} // namespace

bool IsBatchOutputName(const std::string& path) {
  const std::string name = NamePart(path);
  if (name == "BatchSummary.txt")
    return true;
  // "Summary" + the analysed file's name ("Summary.txt" alone names no analysed file).
  if (name.rfind("Summary", 0) == 0 && name.size() > 7 && name != "Summary.txt")
    return !gis::HasRasterSuffix(name);
  // "Sim" + number (+ "_" + number) + ".txt", as the simulated data sets are named.
  if (name.size() < 8 || name.rfind("Sim", 0) != 0 || name.substr(name.size() - 4) != ".txt")
    return false;
  // Drops the 3 characters of "Sim" and the 4 of ".txt": "Sim12_3.txt" has 11 characters, so 4
  // remain, "12_3". The minimum of 8 above leaves at least one.
  const std::string numbers = name.substr(3, name.size() - 7);
  const auto underscore = numbers.find('_');
  if (underscore == std::string::npos)
    return AllDigits(numbers);
  // Only the first underscore splits, so "Sim1_2_3.txt" is refused for its second part "2_3".
  return AllDigits(numbers.substr(0, underscore)) && AllDigits(numbers.substr(underscore + 1));
}

BatchListing ListBatchFolder(const std::filesystem::path& folder, bool maps) {
  return DropBatchOutputs(maps ? ListMapFiles(folder) : ListTxtFiles(folder));
}

BatchListing DropBatchOutputs(const std::vector<std::string>& lines) {
  BatchListing listing;
  for (const std::string& line : lines)
    (!line.empty() && IsBatchOutputName(line) ? listing.skipped : listing.files).push_back(line);
  return listing;
}

std::string SkippedFilesText(const std::vector<std::string>& skipped) {
  if (skipped.empty())
    return {};
  std::string text = "Skipped, written by an earlier batch: ";
  // The separator precedes every name but the first.
  for (std::size_t i = 0; i < skipped.size(); ++i)
    text += (i ? ", " : "") + NamePart(skipped[i]);
  return text + ".";
}

} // namespace tessaly
