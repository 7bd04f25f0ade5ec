// tessaly-cli regression: the regression randomization test of one data column on another.
#include "AutoIterationsOption.h"
#include "CliCommand.h"
#include "Interrupt.h"
#include "NumberOptions.h"
#include "ParallelBatch.h"
#include "PathOptions.h"
#include "PicturesOption.h"
#include "StandardStreams.h"

#include "core/regression/RegressionJson.h"
#include "core/regression/RegressionRun.h"
#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/NumberText.h"
#include "core/toolkit/ResultsJson.h"
#include "core/workspace/Workspace.h"

#include <filesystem>
#include <limits>

namespace tessaly::cli {
namespace {

// --png: the results window's pictures of the run.
bool WritePictures(const std::string& folder, const RegressionResults& results) {
  // An empty folder means --png was not given: that counts as success, and the renderer is not
  // asked for.
  return folder.empty() || WritePngPictures(folder, [&](const render::PictureRenderer& r) {
           return r.regression(results);
         });
}

// The session the options fill, and what the command line gives beyond the dialog.
struct RegressionCommandLine {
  // Must stay ahead of session: members are built in the order they are declared, and session is
  // constructed from ws.
  Workspace ws;
  RegressionSession session{ws};
  std::string data, out, png;
  BatchOptions batch;
  MachineReadableOutputs machine;
  bool extraStatistics = false;
  // The defaults take the first data column as X and the second as Y. RunRegression subtracts 1
  // from each before it hands them to SelectColumns, which gets 0 and 1 here.
  int x = 1, y = 2; // 1-based data columns
};

// Runs the regression over a folder's files with the columns RunRegression has already selected in
// the session. RunBatch calls the lambda with the folder and the report name to use, so the lambda
// works with those and not with `out`. The exit status comes from the lambda's result by way of
// RunBatch.
int RunRegressionBatch(const CLI::App& command, RegressionSession& session,
                       const BatchOptions& batch, const std::string& out,
                       const MachineReadableOutputs& machine, StderrMessages& messages) {
  std::error_code ec;
  // With the error_code overload a path that is missing or cannot be examined gives false, not an
  // exception, and so ends as a usage error.
  if (!std::filesystem::is_directory(batch.folder, ec))
    return UsageError(command, "--batch needs a directory, not '" + batch.folder + "'");
  NoteSkippedBatchFiles(batch);
  Workspace& ws = session.workspace;
  BeginBatchRun(ws, batch.folder);
  // Works on the workspace's own list, so it has to come before RunBatch, which starts the loop
  // over the files.
  if (!KeepBatchTask(ws.BatchList, batch))
    return UsageError(command, "--batch-task: no such file in the batch");
  return RunBatch(
      ws, batch, out,
      [&](const std::filesystem::path& folder, const std::string& taskOut, bool& wentOn) {
        session.outputFolder = folder;
        // Lives outside the loop's callback, so that after the loop it still holds what Run left
        // there. The JSON and CSV of a batch task below are made from it.
        RegressionResults results;
        InterruptibleRunControl control(ws.AbortRequested);
        const bool finished =
            RunBatchLoop(ws, messages, [&] { Run(session, control, messages, results); });
        // Set before the report is written, so RunBatch learns whether to go on even when that
        // write fails. Ctrl+C counts as a stop even if the loop itself finished.
        wentOn = finished && !Interrupted();
        if (!WriteBatchReport(GridToText(ws.BatchGrid), taskOut, !wentOn))
          return kExitStopped;
        // A batch task's one file has its document, as a single run on it would.
        if (batch.task != 0 &&
            !WriteMachineReadable(
                machine,
                [&] { return JsonText(RegressionJson(session, results, ws.CurrentFileName)); },
                [&] { return RegressionSimulatedCsv(results); }))
          return kExitStopped;
        // The loop can finish although messages reported errors on the way. The count belongs to
        // the command's one StderrMessages object, so a single error is enough to make the status
        // kExitStopped.
        return messages.errors > 0 ? kExitStopped : kExitOk;
      });
}

// Carries out the parsed command line: refusals that need no data come first, then the data matrix
// is loaded, then the column numbers are checked against it, and only then does the single run or
// the batch start. A batch needs the matrix too, because its columns are selected from it.
int RunRegression(const CLI::App& command, RegressionCommandLine& line) {
  // The Refuse... helpers give a negative number for "go on"; 0 or more is the exit status to
  // return at once.
  if (const int refused = RefuseBatchOptionsWithoutBatch(command, line.batch); refused >= 0)
    return refused;
  if (const int refused = RefusePPrecision(command, line.session.settings.iterationsText,
                                           line.session.settings.pPrecisionText);
      refused >= 0)
    return refused;
  if (const std::string error = PicturesOptionError(line.png, !line.batch.folder.empty());
      !error.empty())
    return UsageError(command, error);
  // Comes after PicturesOptionError, so that a wrong use of --png is a usage error, while a layer
  // that does not load gives kExitStopped.
  if (!LoadPicturesFor(line.png))
    return kExitStopped;
  if (const int refused = RefuseMachineReadableInBatch(
          command, line.machine, !line.batch.folder.empty(), line.batch.task != 0);
      refused >= 0)
    return refused;
  if (const int refused =
          RefuseExtraStatisticsInBatch(command, line.extraStatistics, !line.batch.folder.empty());
      refused >= 0)
    return refused;
  CatchInterrupt();
  StderrMessages messages;
  RegressionSession& session = line.session;
  if (!LoadInput(session, line.data, messages))
    return kExitStopped;
  // The upper limit is known only now that the matrix is loaded; parsing has already refused
  // numbers below 1. With 3 titles, --x 4 gives "--x must be a column number from 1 to 3".
  const auto columns = static_cast<int>(ColumnTitles(session.workspace.MainGrid).size());
  const std::string range = " must be a column number from 1 to " + std::to_string(columns);
  if (line.x > columns)
    return UsageError(command, "--x" + range);
  if (line.y > columns)
    return UsageError(command, "--y" + range);
  SelectColumns(session.settings, session.workspace.MainGrid, line.x - 1, line.y - 1);

  if (!line.batch.folder.empty())
    return RunRegressionBatch(command, session, line.batch, line.out, line.machine, messages);

  RegressionResults results;
  InterruptibleRunControl control(session.workspace.AbortRequested);
  // Any other outcome leaves before the first output, so a stopped run writes no report, pictures
  // or JSON from here.
  if (Run(session, control, messages, results) != RegressionOutcome::Completed)
    return kExitStopped;
  NoteAutoIterations(results.autoIterations);
  const bool reported =
      WriteReport(ReportBytes(results.summary, line.extraStatistics,
                              [&] {
                                return ExtraStatisticsBlock(results.elapsedSeconds,
                                                            RegressionExtraStatistics(results));
                              }),
                  line.out);
  // Each output is attempted and its result kept in a variable of its own. Joining the calls
  // directly with && would skip the later outputs once one had failed.
  const bool pictured = WritePictures(line.png, results);
  const bool machine = WriteMachineReadable(
      line.machine, [&] { return JsonText(RegressionJson(session, results, line.data)); },
      [&] { return RegressionSimulatedCsv(results); });
  return reported && pictured && machine ? kExitOk : kExitStopped;
}

CommandRun DeclareRegression(CLI::App& app) {
  // The options added below store into this object when the line is parsed, after this function
  // has returned. The returned lambda holds a copy of the shared pointer, which keeps the object
  // alive until the command has run.
  auto line = std::make_shared<RegressionCommandLine>();
  app.footer("Fits the least-squares line of data column Y on data column X of FILE, shuffles Y\n"
             "among the rows N times, refits each time and reports where the observed slope,\n"
             "y-intercept and r fall among the simulated ones.\n"
             "Exit status: 0 completed, 1 stopped on a message, 2 usage error.");
  DeclarePath(AcceptStandardInput(app.add_option("--data", line->data,
                                                 "the data matrix (row 0 column titles, column "
                                                 "0 row titles;\n- reads standard input)")
                                      ->type_name("FILE")
                                      ->required()),
              PathRole::InputFile);
  // The range is open at the top because the number of columns depends on FILE, which is not read
  // during parsing. RunRegression checks the rest.
  app.add_option("--x", line->x, "1-based data column of X")
      ->type_name("K")
      ->transform(WholeNumberValue())
      ->check(CLI::Range(1, std::numeric_limits<int>::max()));
  app.add_option("--y", line->y, "1-based data column of Y")
      ->type_name("K")
      ->transform(WholeNumberValue())
      ->check(CLI::Range(1, std::numeric_limits<int>::max()));
  RegressionSettings& s = line->session.settings;
  // Kept as text in the settings, since the word "auto" is accepted besides a whole number.
  app.add_option("--iterations", s.iterationsText, IterationsHelp("number of shuffles, 1 to 50000"))
      ->type_name("N")
      ->transform(WholeNumber({"auto"}));
  AddPPrecisionOption(app, s.pPrecisionText);
  app.add_option("--seed", s.randomSeedText, "random seed; 0 or less takes the clock")
      ->type_name("S")
      ->transform(WholeNumber());
  AddSaveSimulatedFlag(app, s.saveSimulated, "shuffled data set");
  AddReportOutOption(app, line->out);
  AddExtraStatisticsFlag(app, line->extraStatistics);
  AddPicturesOption(app, line->png);
  AddMachineReadableOptions(app, line->machine);
  AddBatchOptions(app, line->batch,
                  "run on every .txt file of DIR in name order: writes\nSummary<file name> per "
                  "file and BatchSummary.txt in the current\ndirectory and prints "
                  "BatchSummary.txt; FILE then only names the\ncolumns, as the options dialog "
                  "lists them");
  // `app` is captured by reference, so it must outlive the returned function; `line` is captured
  // by value to share ownership.
  return [&app, line] { return RunRegression(app, *line); };
}

} // namespace

TESSALY_CLI_COMMAND(Command{"regression",
                            "slope, y-intercept and r of one column on another against "
                            "shuffled data",
                            DeclareRegression,
                            "regression --data examples/regression/islands.txt --x 1 --y 2 "
                            "--seed 42 --json results.json"});

} // namespace tessaly::cli
