// tessaly-cli convert: the conversion utility's five conversions without its window.
#include "CliCommand.h"

#include "core/convert/GridConversions.h"
#include "core/convert/WorldMapFile.h"
#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/NumberText.h"

#include <filesystem>
#include <set>

namespace tessaly::cli {
namespace {

const char* const kUsage =
    "Usage: tessaly-cli convert MODE --in FILE [options]\n"
    "MODE is one of:\n"
    "  two-to-grid    cell number and value -> grid      (--rows R, --cols C)\n"
    "  grid-to-two    grid -> cell number and value      (--map FILE)\n"
    "  three-to-grid  column, row and value -> grid      (--rows R, --cols C)\n"
    "  grid-to-three  grid -> column, row and value      (--map FILE)\n"
    "  world-map      world-map file -> one range file per species (--dir DIR)\n"
    "Options:\n"
    "  --in FILE    the input matrix (blank-separated, first row titles) or world-map file\n"
    "  --map FILE   map whose cells after \"0\" list the zero cells at the same place\n"
    "  --rows R     rows of the output grid (default 7)\n"
    "  --cols C     columns of the output grid (default 5)\n"
    "  --out FILE   the output grid (default standard output)\n"
    "  --dir DIR    folder for the species files (default the current directory); the\n"
    "               files written are listed on standard output\n";

int RunWorldMap(const Options& options, Messages& messages) {
  std::string bytes, error;
  const FileReadStatus status = ReadFileBytes(options.Value("in"), bytes, &error);
  if (status != FileReadStatus::Ok) {
    messages.Show(ReadFailureMessage(status, error));
    return kExitStopped;
  }
  const std::filesystem::path folder = options.Value("dir", ".");
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    std::cerr << folder.string() << ": no such folder\n";
    return kExitStopped;
  }
  const auto files = SplitWorldMap(bytes, folder);
  std::vector<std::string> listed;
  std::set<std::string> seen;
  bool allWritten = true;
  for (const SpeciesFile& file : files) {
    const std::string path = options.Has("dir") ? (folder / file.FileName).string() : file.FileName;
    if (!file.Written) {
      std::cerr << path << ": Error writing file.\n";
      allWritten = false;
      continue;
    }
    if (file.ReplacesEarlier)
      std::cerr << path << ": record " << file.Number
                << " has the name of an earlier record and replaces its file\n";
    if (seen.insert(path).second)
      listed.push_back(path);
  }
  for (const std::string& path : listed)
    std::cout << path << '\n';
  std::cout.flush();
  return allWritten ? kExitOk : kExitStopped;
}

int RunConvert(const std::vector<std::string>& args) {
  const Command& command = Commands().at("convert");
  static const std::set<std::string> kModes = {"two-to-grid", "grid-to-two", "three-to-grid",
                                               "grid-to-three", "world-map"};
  if (args.empty() || !kModes.count(args[0]))
    return UsageError(command, args.empty() ? "convert needs a MODE"
                                            : "unknown conversion '" + args[0] + "'");
  const std::string mode = args[0];
  Options options({"in", "map", "rows", "cols", "out", "dir"}, {});
  std::string error;
  if (!options.Parse({args.begin() + 1, args.end()}, error))
    return UsageError(command, error);
  if (!options.Has("in"))
    return UsageError(command, "convert needs --in FILE");
  const bool toGrid = mode == "two-to-grid" || mode == "three-to-grid";
  const bool toList = mode == "grid-to-two" || mode == "grid-to-three";
  // Options that mean nothing for the mode are refused rather than silently dropped.
  for (const char* name : {"rows", "cols"})
    if (options.Has(name) && !toGrid)
      return UsageError(command, std::string("--") + name +
                                     " applies to two-to-grid and "
                                     "three-to-grid only");
  if (options.Has("map") && !toList)
    return UsageError(command, "--map applies to grid-to-two and grid-to-three only");
  if (options.Has("dir") && mode != "world-map")
    return UsageError(command, "--dir applies to world-map only");
  if (options.Has("out") && mode == "world-map")
    return UsageError(command, "world-map writes into --dir, not --out");

  StderrMessages messages;
  if (mode == "world-map")
    return RunWorldMap(options, messages);

  ConversionGrids grids;
  if (OpenInputMatrix(options.Value("in"), grids, messages) != ConversionReadResult::Read)
    return kExitStopped;
  if (options.Has("map")) {
    ClearMapFile(grids.MapGrid);
    if (ReadMapFile(options.Value("map"), grids, messages) != ConversionReadResult::Read)
      return kExitStopped;
  }
  const std::int32_t rows = ReadInteger(options.Value("rows", "7"));
  const std::int32_t cols = ReadInteger(options.Value("cols", "5"));
  bool converted = true;
  if (mode == "two-to-grid")
    converted = TwoColumnsToGrid(grids, rows, cols, messages);
  else if (mode == "three-to-grid")
    converted = ThreeColumnsToGrid(grids, rows, cols, messages);
  else if (mode == "grid-to-two")
    GridToTwoColumns(grids);
  else
    GridToThreeColumns(grids);
  // Conversion 3 stops at a bad column or row number and keeps what it placed; that partial
  // grid is not written as if it were the result.
  if (!converted)
    return kExitStopped;
  return WriteReport(GridToText(grids.OutGrid), options.Value("out")) ? kExitOk : kExitStopped;
}

} // namespace

TESSALY_CLI_COMMAND(Command{"convert", "grid <-> two or three column lists; split a world-map file",
                            kUsage, RunConvert});

} // namespace tessaly::cli
