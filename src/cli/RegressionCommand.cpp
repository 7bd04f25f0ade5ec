// tessaly-cli regression: the regression randomization test of one data column on another.
#include "CliCommand.h"

#include "core/regression/RegressionRun.h"
#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/NumberText.h"
#include "core/workspace/Workspace.h"

#include <filesystem>
#include <limits>

namespace tessaly::cli {
namespace {

// What the command line holds: the file, the columns and the run's settings as typed.
struct RegressionCommandLine {
  std::string data, out, batch;
  int x = 1, y = 2; // 1-based data columns
  std::string iterations = "1000 ";
  std::string seed = "0";
  bool saveSimulated = false;
};

int RunBatch(const CLI::App& command, Workspace& ws, RegressionSettings& settings,
             const std::string& folder, const std::string& out, StderrMessages& messages) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec))
    return UsageError(command, "--batch needs a directory, not '" + folder + "'");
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

int RunRegression(const CLI::App& command, const RegressionCommandLine& line) {
  StderrMessages messages;
  Workspace ws;
  if (OpenDataFile(ws, line.data, messages) != OpenResult::Opened)
    return kExitStopped;
  ws.CurrentFileName = FullPath(line.data);

  const std::vector<std::string> titles = ColumnTitles(ws.MainGrid);
  if (titles.size() < 2) {
    messages.Show("At least two columns required.");
    return kExitStopped;
  }
  const std::string range = " must be a column number from 1 to " + std::to_string(titles.size());
  const auto columns = static_cast<int>(titles.size());
  if (line.x > columns)
    return UsageError(command, "--x" + range);
  if (line.y > columns)
    return UsageError(command, "--y" + range);
  RegressionSettings settings = ColumnSettings(ws.MainGrid, line.x - 1, line.y - 1, line.seed);
  settings.saveSimulated = line.saveSimulated;
  settings.folder = ".";
  ws.Iterations = ReadInteger(line.iterations);
  ws.RandomSeed = ReadInteger(settings.randomSeedText);
  ws.SaveSimulatedMatrices = settings.saveSimulated;

  if (!line.batch.empty())
    return RunBatch(command, ws, settings, line.batch, line.out, messages);

  RegressionRun run;
  RunControl control(ws.AbortRequested);
  if (run.Run(ws, settings, control, messages) != RegressionOutcome::Completed)
    return kExitStopped;
  return WriteReport(JoinLinesCrLf(run.Results().summary), line.out) ? kExitOk : kExitStopped;
}

CommandRun DeclareRegression(CLI::App& app) {
  auto line = std::make_shared<RegressionCommandLine>();
  app.footer("Fits the least-squares line of data column Y on data column X of FILE, shuffles Y\n"
             "among the rows N times, refits each time and reports where the observed slope,\n"
             "y-intercept and r fall among the simulated ones.\n"
             "Exit status: 0 completed, 1 stopped on a message, 2 usage error.");
  app.add_option("--data", line->data, "the data matrix (row 0 column titles, column 0 row titles)")
      ->type_name("FILE")
      ->required();
  app.add_option("--x", line->x, "1-based data column of X")
      ->type_name("K")
      ->check(CLI::Range(1, std::numeric_limits<int>::max()));
  app.add_option("--y", line->y, "1-based data column of Y")
      ->type_name("K")
      ->check(CLI::Range(1, std::numeric_limits<int>::max()));
  app.add_option("--iterations", line->iterations, "number of shuffles, 1 to 50000")
      ->type_name("N");
  app.add_option("--seed", line->seed, "random seed; 0 or less takes the clock")->type_name("S");
  app.add_flag("--save-simulated", line->saveSimulated,
               "write every shuffled data set as Sim1.txt, Sim2.txt, ...\nin the current "
               "directory");
  app.add_option("--out", line->out, "write the report to FILE instead of standard output")
      ->type_name("FILE");
  app.add_option("--batch", line->batch,
                 "run on every .txt file of DIR in name order: writes\nSummary<file name> per "
                 "file and BatchSummary.txt in the current\ndirectory and prints "
                 "BatchSummary.txt; FILE then only names the\ncolumns, as the options dialog "
                 "lists them")
      ->type_name("DIR");
  return [&app, line] { return RunRegression(app, *line); };
}

} // namespace

TESSALY_CLI_COMMAND(Command{"regression",
                            "slope, y-intercept and r of one column on another against "
                            "shuffled data",
                            DeclareRegression});

} // namespace tessaly::cli
