// tessaly-cli density: the density-dependence analysis of one abundance column.
#include "AutoIterationsOption.h"
#include "CliCommand.h"
#include "Interrupt.h"
#include "NumberOptions.h"
#include "PathOptions.h"
#include "PicturesOption.h"
#include "StandardStreams.h"

#include "core/density/DensityJson.h"
#include "core/density/DensityRun.h"
#include "core/toolkit/NumberText.h"
#include "core/toolkit/ReportBlocks.h"
#include "core/toolkit/ResultsJson.h"
#include "core/workspace/Workspace.h"

#include <map>

namespace tessaly::cli {
namespace {

// --png: the results window's pictures of the run.
bool WritePictures(const std::string& folder, const DensityResults& results) {
  // Without a folder the left side is already true, so nothing is drawn and the caller sees
  // success. Otherwise the callback picks the density picture from the renderer it is given.
  return folder.empty() || WritePngPictures(folder, [&](const render::PictureRenderer& r) {
           return r.density(results);
         });
}

// The session the options fill, and what the command line gives beyond the dialog.
struct DensityCommandLine {
  // Has to stay above session: members are initialised in the order of their declaration, and the
  // session is built on this workspace.
  Workspace ws;
  DensitySession session{ws};
  std::string data, out, fitReport, png;
  MachineReadableOutputs machine;
  bool extraStatistics = false;
  int x = 0; // 1-based data column; 0 when not given
};

// Checks what the options alone can tell first, then loads the picture support, then the data, and
// only then the column number, which needs the matrix. Mistakes on the command line return 2; a
// failed load, run or write returns 1.
int RunDensity(const CLI::App& command, DensityCommandLine& line) {
  DensitySettings& settings = line.session.settings;
  if (const std::string error = PicturesOptionError(line.png, false); !error.empty())
    return UsageError(command, error);
  // The helper returns -1 when it has nothing to refuse, so a value of 0 or more is an exit status
  // to pass on.
  if (const int refused =
          RefusePPrecision(command, settings.iterationsText, settings.pPrecisionText);
      refused >= 0)
    return refused;
  // The fits are what the file would hold: models that fit none are told, not given an
  // empty file.
  if (!line.fitReport.empty() && !FitsRegression(settings))
    return UsageError(
        command, "--fit-report: --null " + ModelWord(DensityNullModelWords(), settings.nullModel) +
                     " and --alternative " +
                     ModelWord(DensityAlternativeModelWords(), settings.alternativeModel) +
                     " fit no regression");
  // Done before the data are read, so that a long simulation is not run for pictures that could
  // not be drawn afterwards.
  if (!LoadPicturesFor(line.png))
    return kExitStopped;
  StderrMessages messages;
  Workspace& ws = line.session.workspace;
  if (!LoadInput(line.session, line.data, messages))
    return kExitStopped;
  // Column 0 holds the row titles and is not counted: a grid of 4 columns accepts --x 1 to 3. A
  // grid with titles only gives 0 columns, and then every --x is refused.
  const int columns = ws.MainGrid.ColCount() - 1;
  if (line.x < 1 || line.x > columns)
    return UsageError(command, "--x must be a column number from 1 to " + std::to_string(columns));
  // The option counts from 1 and the settings from 0, so --x 1 is stored as 0.
  settings.xIndex = line.x - 1;
  // The plan itself is dropped at the end of the statement. The call is made for its verdict on
  // the iteration settings, with its message, before the run starts.
  if (IterationPlan plan; !ReadDensityIterationPlan(settings, messages, plan))
    return kExitStopped;

  DensityResults results;
  InterruptibleRunControl control(ws.AbortRequested);
  // Any outcome other than Completed, an abort included, ends here, so no report or other file is
  // written from partial results.
  if (Run(line.session, control, messages, results) != DensityOutcome::Completed)
    return kExitStopped;
  NoteAutoIterations(results.autoIterations);
  // A report that did not arrive ends the command, and the fit report, pictures and
  // machine-readable files are then not attempted.
  if (!WriteReport(ReportBytes(results.summary, line.extraStatistics,
                               [&] {
                                 return ExtraStatisticsBlock(results.elapsedSeconds,
                                                             DensityExtraStatistics(results));
                               }),
                   line.out))
    return kExitStopped;
  if (!line.fitReport.empty() && !WriteReport(JoinLinesCrLf(results.fitReport), line.fitReport))
    return kExitStopped;
  // The pictures and the machine-readable files do not depend on each other, so both are tried and
  // a failure of either gives status 1.
  const bool pictured = WritePictures(line.png, results);
  const bool machine = WriteMachineReadable(
      line.machine, [&] { return JsonText(DensityJson(settings, results, line.data)); },
      [&] { return DensitySimulatedCsv(results); });
  return pictured && machine ? kExitOk : kExitStopped;
}

CommandRun DeclareDensity(CLI::App& app) {
  auto line = std::make_shared<DensityCommandLine>();
  app.footer(
      "Fits nested growth models to the log abundances of data column K, simulates series\n"
      "of the same length under the null model, refits each, and reports where the observed\n"
      "growth parameter and y-intercept fall among the simulated ones.\n"
      "Exit status: 0 completed, 1 stopped on a message, 2 usage error.");
  DeclarePath(AcceptStandardInput(
                  app.add_option("--data", line->data,
                                 "the data matrix (row 0 column titles, column 0 row titles;\none "
                                 "row per time step, abundances greater than 0; - reads\n"
                                 "standard input)")
                      ->type_name("FILE")
                      ->required()),
              PathRole::InputFile);
  // Only the form of the number can be checked while parsing; its upper limit depends on the
  // matrix, so RunDensity checks the range.
  app.add_option("--x", line->x, "the 1-based data column of the series")
      ->type_name("K")
      ->transform(WholeNumberValue())
      ->required();
  DensitySettings& s = line->session.settings;
  AddChoice(app, "--null", s.nullModel, DensityNullModelWords(), "the null model");
  AddChoice(app, "--alternative", s.alternativeModel, DensityAlternativeModelWords(),
            "the alternative model");
  // The word "auto" is accepted besides whole numbers, so the value is kept as text until the plan
  // is read. default_str changes only what the help shows: the number used without the option is
  // the one DensitySettings starts with, and the two have to agree.
  app.add_option("--iterations", s.iterationsText, IterationsHelp("number of simulated series"))
      ->type_name("N")
      ->transform(WholeNumber({"auto"}))
      ->default_str("1000");
  AddPPrecisionOption(app, s.pPrecisionText);
  app.add_option("--seed", s.randomSeedText,
                 "random seed, a whole number; 0 or less takes the clock")
      ->type_name("S")
      ->transform(WholeNumber())
      ->default_str("0");
  AddSaveSimulatedFlag(app, s.saveSimulated, "simulated series");
  AddReportOutOption(app, line->out);
  AddExtraStatisticsFlag(app, line->extraStatistics);
  DeclarePath(app.add_option("--fit-report", line->fitReport,
                             "also write the output window's text of the last fit")
                  ->type_name("FILE"),
              PathRole::OutputFile);
  AddPicturesOption(app, line->png);
  AddMachineReadableOptions(app, line->machine);
  // The run captures the app by reference for its usage errors, so the app must outlive it;
  // ParsedCommandLine holds both together.
  return [&app, line] { return RunDensity(app, *line); };
}

} // namespace

// Defines the static object that registers the subcommand at program start. The example has to
// remain a command line that runs, as the help prints it.
TESSALY_CLI_COMMAND(Command{"density",
                            "growth models of an abundance series against series simulated "
                            "under a simpler model",
                            DeclareDensity,
                            "density --data examples/density/breeding_pairs.txt --x 1 --null "
                            "random-walk --alternative one-lag --seed 11 --out report.txt"});

} // namespace tessaly::cli
