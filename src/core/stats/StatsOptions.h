#pragma once
// The statistics settings and their file "Options.txt": the decimal separator of reports, the
// default missing-value code and justification of new dictionary rows, the default directory
// and the captions of the eight recently used files.
#include "core/toolkit/Messages.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace tessaly {

struct StatsOptions {
  int flag = 0;          // first line of the file: kept as read, written as 0
  int decimalOption = 0; // 0 period, 1 comma: how reports print numbers (never how they read)
  int missingOption = 0; // 0 blank, 1 period, 2 zero
  int justifyOption = 0; // 0 left, 1 center, 2 right
  std::string directory; // FilePathEdit
  std::array<std::string, 8> reopenCaptions;
  int captionCount = 0; // captions read from the file (the loader stops at its end)
  // "Precise fit": the regression dialogs fit by the precise fit (PreciseFit.h). Kept as a
  // line after the captions, written only when on, so a file without it reads as off.
  bool preciseFit = false;
};

constexpr const char* kOptionsFileName = "Options.txt";

// Reads "Options.txt" lines into `options`: the flag, the three options, the directory, up to
// eight captions and the precise-fit line. A short file stops early, leaving later values as
// they were, except that a file without the precise-fit line turns it off. False when the
// file cannot be read (the values stay as they were).
bool ReadOptionsFile(const std::filesystem::path& path, StatsOptions& options);
// The same on the file's bytes.
void ReadOptionsText(const std::string& bytes, StatsOptions& options);
// The lines WriteOptionsFile writes: the flag as 0, the precise-fit line ("1") only when it is
// on.
std::vector<std::string> OptionsFileLines(const StatsOptions& options);
// Writes the file in the same order. False on a write error (the old file stays whole).
bool WriteOptionsFile(const std::filesystem::path& path, const StatsOptions& options);

// The decimal separator of the decimal option: ',' for 1, '.' otherwise; and the option of the
// separator in force (the reports' DecimalSeparator()).
char SeparatorOfOption(int decimalOption);
int DecimalOptionInForce();

// What the options dialog shows: `inForce` (the settings the package works with) with the
// missing-value and justification options, the directory and the captions of "Options.txt"
// in the home directory (empty: `startDirectory`) when there is one. The decimal option stays
// the one in force, so the dialog never shows another separator than reports print with; an
// empty directory becomes the current one. Nothing changes: not the current directory, not
// the separator.
StatsOptions OptionsToShow(const StatsOptions& inForce, const std::string& homeDirectory,
                           const std::filesystem::path& startDirectory);

// "Use": `chosen` is put in force and saved. Its directory is the typed one or the home
// directory (empty: `startDirectory`) and becomes the current directory; the reports'
// decimal separator follows its decimal option; "Options.txt" is rewritten in the current
// directory. False with a message on a write error (the settings are in force all the same).
bool UseOptions(StatsOptions& inForce, StatsOptions chosen, const std::string& homeDirectory,
                const std::filesystem::path& startDirectory, Messages& messages);

} // namespace tessaly
