#pragma once
// "-" for the standard streams: as the main input (--data -) standard input is read once into
// a file of a private temporary folder, which the run then reads as any other file (its
// size checked, read again for its SHA-256, opened by GDAL); as an output (--out -, --json -)
// standard output receives it. Standard output takes one output at a time.
#include <CLI/CLI.hpp>

#include <string>

namespace tessaly::cli {

// Lets `option` (a command's main input) take "-": standard input. StandardInputText() is the
// transform itself, for options declared in a chain.
CLI::Option* AcceptStandardInput(CLI::Option* option);
CLI::Validator StandardInputText();

// The file standard input was read into, or an empty text when no option took "-". Messages
// show "-" in its place.
const std::string& StandardInputFile();

// The usage error of a command line that sends two outputs to standard output (the report
// without --out, or --out -, and --json -, --simulated-values -, ...), or an empty text.
std::string TwoOutputsOnStandardOutput(CLI::App& app);

} // namespace tessaly::cli
