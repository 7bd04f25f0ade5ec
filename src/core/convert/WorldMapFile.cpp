/*
 * Cuts a text of many range maps into records and saves the rows of each as a file of its own.
 * SplitWorldMap drives the loop: WorldMapReader moves one position forward through the bytes and
 * yields a record per call, SpeciesFileName turns its name into a file name, and the result list
 * tells what became of it. The reader views the bytes without owning them, so they must outlive
 * it.
 */
#include "core/convert/WorldMapFile.h"

#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/OutputFile.h"

#include <set>

namespace tessaly {

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

// Takes an unsigned char because a signed byte above 127 would be negative and pass for a control
// character.
bool IsForbiddenInFileName(unsigned char c) {
  if (c < 32 || c == 127)
    return true;
  switch (c) {
  case '<':
  case '>':
  case ':':
  case '"':
  case '/':
  case '\\':
  case '|':
  case '?':
  case '*':
    return true;
  default:
    return false;
  }
}

} // namespace

std::size_t WorldMapReader::LineEnd() const {
  std::size_t end = pos_;
  while (end < bytes_.size() && !IsLineBreak(bytes_[end]))
    ++end;
  return end;
}

// Takes a single break, so of "\n\n" the second stays as the empty line that closes a record.
void WorldMapReader::SkipLineBreak(std::size_t end) {
  pos_ = end;
  if (pos_ < bytes_.size() && bytes_[pos_] == '\r')
    ++pos_;
  if (pos_ < bytes_.size() && bytes_[pos_] == '\n' && (pos_ == end || bytes_[pos_ - 1] == '\r'))
    ++pos_;
}

bool WorldMapReader::Next(WorldMapRecord& record) {
  while (pos_ < bytes_.size() && !IsLetter(bytes_[pos_]))
    ++pos_;
  if (pos_ >= bytes_.size())
    return false;
  record = WorldMapRecord{};
  record.Number = ++count_;
  std::size_t end = LineEnd();
  record.Name.assign(bytes_.substr(pos_, end - pos_));
  SkipLineBreak(end);
  // The line after the name carries nothing the range files need.
  SkipLineBreak(LineEnd());
  while (pos_ < bytes_.size()) {
    end = LineEnd();
    std::string row;
    // "0110 x" becomes "0 1 1 0"; a leading blank leaves the row empty and so ends the record.
    for (std::size_t i = pos_; i < end && (bytes_[i] == '0' || bytes_[i] == '1'); ++i) {
      if (!row.empty())
        row.push_back(' ');
      row.push_back(bytes_[i]);
    }
    if (row.empty())
      break; // the empty line closing the record (left for the next name search)
    record.Rows.push_back(std::move(row));
    SkipLineBreak(end);
  }
  return true;
}

std::string SpeciesFileName(std::string_view name, int recordNumber) {
  std::string safe;
  for (std::size_t i = 0; i < name.size(); ++i) {
    // "a..b" becomes "a_b": the pair costs one underscore, and a single dot stays.
    if (name[i] == '.' && i + 1 < name.size() && name[i + 1] == '.') {
      safe.push_back('_');
      ++i;
    } else if (IsForbiddenInFileName(static_cast<unsigned char>(name[i]))) {
      safe.push_back('_');
    } else {
      safe.push_back(name[i]);
    }
  }
  if (safe.empty())
    safe = "species" + std::to_string(recordNumber);
  return safe + ".txt";
}

std::vector<SpeciesFile>
SplitWorldMap(std::string_view bytes, const std::filesystem::path& folder,
              const std::function<void(const WorldMapRecord&, const std::string&)>& onRecord,
              const std::vector<std::filesystem::path>& inputs) {
  std::vector<SpeciesFile> files;
  std::set<std::string> written;
  WorldMapReader reader(bytes);
  WorldMapRecord record;
  while (reader.Next(record)) {
    SpeciesFile file;
    file.Number = record.Number;
    file.FileName = SpeciesFileName(record.Name, record.Number);
    if (onRecord)
      onRecord(record, file.FileName);
    file.IsInput = IsInputOfRun(folder / file.FileName, inputs);
    file.Written = !file.IsInput && SaveLinesToFile(record.Rows, folder / file.FileName);
    // The name enters the set only when the file was written, so a failed or withheld record does
    // not make a later one count as a replacement.
    file.ReplacesEarlier = file.Written && !written.insert(file.FileName).second;
    files.push_back(std::move(file));
  }
  return files;
}

} // namespace tessaly
