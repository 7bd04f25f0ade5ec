// tessaly-cli stepwise: the forward stepwise multiple regression dialog's "OK".
#include "NumberOptions.h"
#include "StatsCliSupport.h"

namespace tessaly::cli {
namespace {

// Turns the command line of a forward stepwise regression into a run of the analysis.
// DeclareStepwise binds each option to one shared StepwiseLine and returns a closure that calls
// RunStepwiseCommand once the arguments are parsed. The run first settles whether a data file or a
// matrix file is the input, then copies that choice into the session's settings and leaves
// loading, name checks, analysis and output to RunReportCommand. The two option pointers must be
// set at declaration, because the run asks them whether an option was given.
struct StepwiseLine : ReportCommandLine {
  std::string vars;
  CLI::Option* depOption = nullptr;
  CLI::Option* varsOption = nullptr;
};

int RunStepwiseCommand(const CLI::App& command, StepwiseLine& line) {
  StepwiseSettings& s = line.session.stepwise;
  s.variables = SplitNames(line.vars);
  const bool matrix = !line.matrix.empty();
  // With a matrix file the file names the variables, its last one the dependent.
  if (matrix && (line.depOption->count() > 0 || line.varsOption->count() > 0))
    return UsageError(command, "--dep and --vars are not given with --matrix: its last variable "
                               "is the dependent, the others are analyzed");
  if (!matrix && line.depOption->count() == 0)
    return UsageError(command, "--dep is required with --data");
  // --vars is declared without required(), since a matrix file takes its place, so leaving it out
  // with --data has to be caught here.
  if (!matrix && line.varsOption->count() == 0)
    return UsageError(command, "--vars is required with --data");
  s.matrixInput = matrix;
  s.matrixInputPath = line.matrix;
  // Both callbacks refer to locals of this function, so they may be used only while the
  // RunReportCommand call below is running.
  const ReportInput input{
      [&](Messages& messages) { return matrix || line.session.LoadInput(line.data, messages); },
      [&] {
        // An empty string means no error. With a matrix the first callback loaded nothing, so
        // there are no columns to look names up in.
        if (matrix)
          return std::string();
        // The dependent is looked up first, so if it and a name in --vars are both unknown, the
        // message is about --dep.
        std::string error = UnknownName(line.session.package, "--dep", {s.dependent}, line.data);
        return error.empty() ? UnknownName(line.session.package, "--vars", s.variables, line.data)
                             : error;
      }};
  return RunReportCommand(command, line, s.boxes, input, RunStepwise, StepwiseJson);
}

CommandRun DeclareStepwise(CLI::App& app) {
  // Parsing writes into this object after the function has returned, so it cannot be a local; the
  // closure's copy of the pointer keeps it alive.
  auto line = std::make_shared<StepwiseLine>();
  app.footer("Forward stepwise multiple regression of the variable NAME: the independent\n"
             "variables enter one at a time, the best partial correlation first, while their\n"
             "probability allows; an entered variable whose probability exceeds the retention\n"
             "probability is removed. Prints the output window's report. With --matrix the\n"
             "correlations come from a matrix file (\"Get data from a matrix file\"): its last\n"
             "variable is the dependent and the others are analyzed.\n"
             "Exit status: 0 completed, 1 stopped on a message, 2 usage error.");
  StepwiseSettings& s = line->session.stepwise;
  line->depOption = AddInputAndDependentOptions(
      app, line->data, line->matrix, s.dependent,
      "a matrix file (\".MAT\") of correlations, means and\nstandard deviations, in place of "
      "--data",
      "the dependent variable, with --data (names match exactly;\nthe last column of that name "
      "is used)");
  line->varsOption =
      app.add_option("--vars", line->vars, "the variables to be analyzed, in this order")
          ->type_name("A,B,C");
  // default_str sets the text that help shows and does not assign s.inProb. The value used without
  // the option is the one StepwiseSettings starts with, and the two must be kept equal.
  app.add_option("--in-prob", s.inProb, "minimum probability to enter")
      ->type_name("P")
      ->transform(RealNumber())
      ->default_str(".05");
  app.add_option("--out-prob", s.probOut, "minimum probability to retain")
      ->type_name("P")
      ->transform(RealNumber())
      ->default_str(".10");
  AddPreciseOption(app, s.precise);
  AddReportOutputOptions(app, *line);
  return [&app, line] { return RunStepwiseCommand(app, *line); };
}

} // namespace

TESSALY_CLI_COMMAND(Command{"stepwise",
                            "forward stepwise multiple regression (statistics "
                            "package)",
                            DeclareStepwise,
                            "stepwise --data examples/stats/islands.txt --dep richness --vars "
                            "area,elevation,rainfall"});

} // namespace tessaly::cli
