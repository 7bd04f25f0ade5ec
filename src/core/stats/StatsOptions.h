#pragma once
// The statistics settings and their file "Options.txt": the decimal separator, the default
// missing-value code and justification of new dictionary rows, the default directory and the
// captions of the eight recently used files.
#include "core/toolkit/Messages.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace tessaly {

struct StatsOptions {
  int flag = 0;          // first line of the file: kept as read, written as 0
  int decimalOption = 0; // 0 period, 1 comma
  int missingOption = 0; // 0 blank, 1 period, 2 zero
  int justifyOption = 0; // 0 left, 1 center, 2 right
  std::string directory; // FilePathEdit
  std::array<std::string, 8> reopenCaptions;
  int captionCount = 0; // captions read from the file (the loader stops at its end)
};

constexpr const char* kOptionsFileName = "Options.txt";

// Reads "Options.txt" lines into `options`: the flag, the three options, the directory and up
// to eight captions. A short file stops early, leaving later values as they were. False when
// the file cannot be read (the values stay as they were).
bool ReadOptionsFile(const std::filesystem::path& path, StatsOptions& options);
// The same on the file's bytes.
void ReadOptionsText(const std::string& bytes, StatsOptions& options);
// The lines WriteOptionsFile writes.
std::vector<std::string> OptionsFileLines(const StatsOptions& options);
// Writes the file in the same order, the flag as 0. False on a write error (the old file
// stays whole).
bool WriteOptionsFile(const std::filesystem::path& path, const StatsOptions& options);

// The decimal separator of the decimal option: ',' for 1, '.' otherwise.
char SeparatorOfOption(int decimalOption);

// InitOptions: changes to the home directory (empty: `startDirectory`), reads "Options.txt"
// there if present, changes to the options' directory when it is set and otherwise puts the
// current directory into it, then sets the process-wide decimal separator.
void InitOptions(StatsOptions& options, const std::string& homeDirectory,
                 const std::filesystem::path& startDirectory, Messages& messages);

// "Use": the directory is the typed one or the home directory (empty: `startDirectory`);
// "Options.txt" is rewritten in the current directory. False with a message on a write
// error.
bool SaveOptions(StatsOptions& options, const std::string& homeDirectory,
                 const std::filesystem::path& startDirectory, Messages& messages);

} // namespace tessaly
