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
  InputFile, // a file the run reads (--data, --map, --in, --file, --range, merged files)
  // A folder whose ".txt" files and rasters the run reads (--species), or the one file it
  // names in its place (--species FILE: a multi-band raster, range polygons and their
  // companion files).
  InputFolder,
  // A batch: every ".txt" file of the folder (with the detail kMapBatch also every raster:
  // a batch of area or range maps), or every file the list names, one a line (--batch-list), is
  // read, without the files an earlier batch wrote (BatchFiles.h), and BatchReportName of each
  // and "BatchSummary.txt" are written into the current directory.
  BatchFolder,
  BatchList,
  OutputFile, // a file the run writes (--out, --json, --simulated-values, --fit-report)
  // A folder the run writes files into: of one extension under names the run chooses (--png
  // DIR: the detail ".png"; every file of that extension there that is an input refuses the
  // run), or under the names the detail lists, separated by commas (--geotiff DIR:
  // "area.tif,observed_richness.tif,...").
  OutputFolder,
  // A flag that has the run write its simulated data sets as Sim<k>.txt into the current
  // directory, k from a first number on, one per iteration of the command's --iterations.
  SimFiles,
};

// The detail of a BatchFolder whose batch is one of maps.
inline const std::string kMapBatch = "maps";

// Declares what `option` names; returns it. `detail` is the OutputFolder's extension (with its
// dot) or list of file names, or kMapBatch for a BatchFolder; `firstSim` the number of the
// first Sim file of a SimFiles flag.
CLI::Option* DeclarePath(CLI::Option* option, PathRole role, const std::string& detail = "");
CLI::Option* DeclareSimFiles(CLI::Option* flag, int firstSim);

struct PathDeclaration {
  PathRole role;
  std::string detail; // OutputFolder, BatchFolder
  int firstSim = 0;   // SimFiles
};
// What `option` was declared to name; nothing for an option that names no path.
std::optional<PathDeclaration> PathDeclarationOf(CLI::Option& option);
// "input-file", "output-folder:.png", "batch-folder:maps", "sim-files:1", ...: the declaration
// as one word.
std::string PathRoleWord(const PathDeclaration& declaration);

// Checks the outputs of the command line `app` (after parsing; every subcommand level chosen
// is looked at) against its inputs: a file option's file, a folder's map files, a batch's
// files (the outputs of an earlier batch are none: a second batch in the same folder replaces
// them). An output that is an input: "--out: FILE is an input of this run (--data FILE)"; a
// file two outputs write: "--json: FILE is also written by --out". The message, or an empty
// text when the outputs are safe.
std::string OutputThatIsInput(CLI::App& app);

// Every path option of every command, one a line: the command's words, the option's name and
// PathRoleWord ("none" for an option whose type is FILE or DIR but that declared nothing), so
// that a test can walk them all.
std::string PathOptionListing(CLI::App& app);

} // namespace tessaly::cli
