#pragma once
// World-map files: the range maps of many species in one text file, split into one range
// file per species. A record is a name line (whatever comes before its first letter is
// skipped, line breaks included), one line that is ignored, map rows of "0" and "1", and an
// empty line; the end of the file ends the last record.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

struct WorldMapRecord {
  int Number = 0;                // 1 for the first record of the file
  std::string Name;              // from the first letter to the end of its line
  std::vector<std::string> Rows; // each map row's digits separated by single blanks
};

// Reads records one after the other from the bytes of a world-map file. Lines end with CR
// LF, a lone CR or a lone LF. A map row is the run of "0" and "1" at the start of its line
// (the rest of the line is dropped); a line without such a run ends the record, and the
// next name is searched from that line on. Truncated input ends the record where it ends.
class WorldMapReader {
public:
  explicit WorldMapReader(std::string_view bytes) : bytes_(bytes) {}
  // False when no further record starts (no letter left in the file).
  bool Next(WorldMapRecord& record);

private:
  // The end of the line starting at pos_ (before its line break).
  std::size_t LineEnd() const;
  // Moves pos_ past the line break at `end`.
  void SkipLineBreak(std::size_t end);

  std::string_view bytes_;
  std::size_t pos_ = 0;
  int count_ = 0;
};

// The file name of a species' range file: the name with every character that could change
// where the file goes or that no platform accepts in a file name (path separators, "..",
// control characters, < > : " / \ | ? *) replaced by "_", then ".txt". An empty name
// becomes "species" followed by the record number.
std::string SpeciesFileName(std::string_view name, int recordNumber);

struct SpeciesFile {
  int Number = 0;               // the record it came from
  std::string FileName;         // without folder
  bool Written = false;         // false when the file could not be written (the split goes on)
  bool ReplacesEarlier = false; // an earlier record of this split had the same file name
  bool IsInput = false;         // not written: the file is one of the split's inputs
};

// Splits a world-map file's bytes into range files inside `folder`, each written whole or
// not at all (an existing file of the same name is replaced). `onRecord` is told of every
// record and its file name before the file is written. A record whose file would be one of
// `inputs` (the world-map file itself, through any link) is not written, so a record named
// like the world map cannot replace it.
std::vector<SpeciesFile>
SplitWorldMap(std::string_view bytes, const std::filesystem::path& folder,
              const std::function<void(const WorldMapRecord&, const std::string&)>& onRecord = {},
              const std::vector<std::filesystem::path>& inputs = {});

} // namespace tessaly
