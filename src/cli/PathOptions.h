#pragma once
// What each option that names a file or a folder stands for, declared once where the option is
// declared, and the one check every command line passes before anything runs: no output of the
// run may be one of its inputs (the same file after links), and no file may be written by two
// outputs. The check reads the declarations from the parser, so an option declared with its
// role is checked without any further code.
#include <CLI/CLI.hpp>

#include <optional>
#include <string>

namespace tessaly::cli {

enum class PathRole {
  InputFile,   // a file the run reads (--data, --map, --in, --file, --range, merged files)
  InputFolder, // a folder whose ".txt" files the run reads (--species)
  // A batch: every ".txt" file of the folder (--batch), or every file the list names, one a line
  // (--batch-list), is read, and "Summary" + its name and "BatchSummary.txt" are written into
  // the current directory.
  BatchFolder,
  BatchList,
  OutputFile, // a file the run writes (--out, --json, --simulated-values, --fit-report)
  // A folder the run writes files of one extension into, under names the run chooses (--png
  // DIR: ".png"); every file of that extension there that is an input refuses the run.
  OutputFolder,
  // A flag that has the run write its simulated data sets as Sim<k>.txt into the current
  // directory, k from a first number on, one per iteration of the command's --iterations.
  SimFiles,
};

// Declares what `option` names; returns it. `extension` is the OutputFolder's file extension
// (with its dot); `firstSim` the number of the first Sim file of a SimFiles flag.
CLI::Option* DeclarePath(CLI::Option* option, PathRole role, const std::string& extension = "");
CLI::Option* DeclareSimFiles(CLI::Option* flag, int firstSim);

struct PathDeclaration {
  PathRole role;
  std::string extension; // OutputFolder
  int firstSim = 0;      // SimFiles
};
// What `option` was declared to name; nothing for an option that names no path.
std::optional<PathDeclaration> PathDeclarationOf(CLI::Option& option);
// "input-file", "output-folder:.png", "sim-files:1", ...: the declaration as one word.
std::string PathRoleWord(const PathDeclaration& declaration);

// Checks the outputs of the command line `app` (after parsing; every subcommand level chosen
// is looked at) against its inputs: a file option's file, a folder's ".txt" files, a batch's
// files. An output that is an input: "--out: FILE is an input of this run (--data FILE)"; a
// file two outputs write: "--json: FILE is also written by --out". The message, or an empty
// text when the outputs are safe.
std::string OutputThatIsInput(CLI::App& app);

// Every path option of every command, one a line: the command's words, the option's name and
// PathRoleWord ("none" for an option whose type is FILE or DIR but that declared nothing), so
// that a test can walk them all.
std::string PathOptionListing(CLI::App& app);

} // namespace tessaly::cli
