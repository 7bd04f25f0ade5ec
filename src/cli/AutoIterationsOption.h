#pragma once
// --iterations auto and --p-precision, as every command that takes --iterations declares and
// checks them.
#include "core/toolkit/AutoIterations.h"

#include <CLI/CLI.hpp>

#include <string>

namespace tessaly::cli {

// The help text of --iterations: `count` (what is counted, "number of shuffles, 1 to 50000"),
// then the word auto.
std::string IterationsHelp(const std::string& count);

// --p-precision P, into `text` (the settings' p precision, "0.005" unless given).
void AddPPrecisionOption(CLI::App& app, std::string& text);

// The usage errors of the two: --p-precision without --iterations auto, or a p precision that
// is not a number above 0 and at most 0.5. -1 when there is none, else the exit status.
int RefusePPrecision(const CLI::App& command, const std::string& iterationsText,
                     const std::string& pPrecisionText);

// An automatic run that reached its most iterations before its target says so on standard
// error (the report shows the count, not whether the target was met); --quiet leaves it out.
void NoteAutoIterations(const AutoIterationsRecord& record);

} // namespace tessaly::cli
