// tessaly-cli regression: the regression randomization test of one data column on another.
#include "CliCommand.h"

#include "core/regression/RegressionRun.h"
#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/NumberText.h"
#include "core/workspace/Workspace.h"

#include <charconv>
#include <filesystem>

namespace tessaly::cli {
namespace {

const char* const kUsage =
    "Usage: tessaly-cli regression --data FILE [--x K] [--y K] [options]\n"
    "\n"
    "Fits the least-squares line of data column Y on data column X of FILE, shuffles Y\n"
    "among the rows N times, refits each time and reports where the observed slope,\n"
    "y-intercept and r fall among the simulated ones.\n"
    "\n"
    "  --data FILE        the data matrix (row 0 column titles, column 0 row titles)\n"
    "  --x K, --y K       1-based data columns (defaults 1 and 2)\n"
    "  --iterations N     number of shuffles, 1 to 50000 (default \"1000 \")\n"
    "  --seed S           random seed; 0 or less takes the clock (default \"0\")\n"
    "  --save-simulated   write every shuffled data set as Sim1.txt, Sim2.txt, ...\n"
    "                     in the current directory\n"
    "  --out FILE         write the report to FILE instead of standard output\n"
    "  --batch DIR        run on every .txt file of DIR in name order: writes\n"
    "                     Summary<file name> per file and BatchSummary.txt in the\n"
    "                     current directory and prints BatchSummary.txt; FILE then\n"
    "                     only names the columns, as the options dialog lists them\n"
    "\n"
    "Exit status: 0 completed, 1 stopped on a message, 2 usage error.\n";

const Command& Self();

// A strict column number 1 ... count.
bool ReadColumn(const std::string& text, std::size_t count, int& index) {
  int value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || value < 1 ||
      static_cast<std::size_t>(value) > count)
    return false;
  index = value - 1;
  return true;
}

int RunBatch(Workspace& ws, RegressionSettings& settings, const std::string& folder,
             const std::string& out, StderrMessages& messages) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec))
    return UsageError(Self(), "--batch needs a directory, not '" + folder + "'");
  ws.BatchList.clear();
  for (const auto& name : ListTxtFiles(folder))
    ws.BatchList.push_back(FullPath((std::filesystem::path(folder) / name).string()));
  ClearBatchGrid(ws);
  ws.BatchMode = true;
  ws.BatchIndex = 0;
  ws.AbortRequested = false;
  ws.KeepRunning = true;
  RegressionRun run;
  RunControl control(ws.AbortRequested);
  RunBatchLoop(ws, messages, [&] { run.Run(ws, settings, control, messages); });
  if (!WriteReport(GridToText(ws.BatchGrid), out))
    return kExitStopped;
  return messages.count > 0 ? kExitStopped : kExitOk;
}

int RunRegression(const std::vector<std::string>& args) {
  Options options({"data", "x", "y", "iterations", "seed", "out", "batch"}, {"save-simulated"});
  std::string error;
  if (!options.Parse(args, error))
    return UsageError(Self(), error);
  if (!options.Has("data"))
    return UsageError(Self(), "--data FILE is required");

  StderrMessages messages;
  Workspace ws;
  if (OpenDataFile(ws, options.Value("data"), messages) != OpenResult::Opened)
    return kExitStopped;
  ws.CurrentFileName = FullPath(options.Value("data"));

  const std::vector<std::string> titles = ColumnTitles(ws.MainGrid);
  if (titles.size() < 2) {
    messages.Show("At least two columns required.");
    return kExitStopped;
  }
  const std::string range = " must be a column number from 1 to " + std::to_string(titles.size());
  int xIndex = 0, yIndex = 1;
  if (!ReadColumn(options.Value("x", "1"), titles.size(), xIndex))
    return UsageError(Self(), "--x" + range);
  if (!ReadColumn(options.Value("y", "2"), titles.size(), yIndex))
    return UsageError(Self(), "--y" + range);
  RegressionSettings settings =
      ColumnSettings(ws.MainGrid, xIndex, yIndex, options.Value("seed", "0"));
  settings.saveSimulated = options.Has("save-simulated");
  settings.folder = ".";
  ws.Iterations = ReadInteger(options.Value("iterations", "1000 "));
  ws.RandomSeed = ReadInteger(settings.randomSeedText);
  ws.SaveSimulatedMatrices = settings.saveSimulated;

  if (options.Has("batch"))
    return RunBatch(ws, settings, options.Value("batch"), options.Value("out"), messages);

  RegressionRun run;
  RunControl control(ws.AbortRequested);
  if (run.Run(ws, settings, control, messages) != RegressionOutcome::Completed)
    return kExitStopped;
  return WriteReport(JoinLinesCrLf(run.Results().summary), options.Value("out")) ? kExitOk
                                                                                 : kExitStopped;
}

TESSALY_CLI_COMMAND(Command{"regression",
                            "slope, y-intercept and r of one column on another against "
                            "shuffled data",
                            kUsage, RunRegression});

const Command& Self() { return Commands().at("regression"); }

} // namespace
} // namespace tessaly::cli
