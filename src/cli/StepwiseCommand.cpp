// tessaly-cli stepwise: the forward stepwise multiple regression dialog's "OK".
#include "StatsCliSupport.h"

namespace tessaly::cli {
namespace {

struct StepwiseLine : ReportCommandLine {
  std::string vars;
};

int RunStepwiseCommand(const CLI::App& command, StepwiseLine& line) {
  StepwiseSettings& s = line.session.stepwise;
  s.variables = SplitNames(line.vars);
  return RunReportCommand(command, line, s.boxes, RunStepwise, StepwiseJson);
}

CommandRun DeclareStepwise(CLI::App& app) {
  auto line = std::make_shared<StepwiseLine>();
  app.footer("Forward stepwise multiple regression of the variable NAME: the independent\n"
             "variables enter one at a time, the best partial correlation first, while their\n"
             "probability allows; an entered variable whose probability exceeds the retention\n"
             "probability is removed. Prints the output window's report.\n"
             "Exit status: 0 completed, 1 stopped on a message, 2 usage error.");
  StepwiseSettings& s = line->session.stepwise;
  AddDataAndDependentOptions(app, line->data, s.dependent);
  app.add_option("--vars", line->vars, "the variables to be analyzed, in this order")
      ->type_name("A,B,C")
      ->required();
  app.add_option("--in-prob", s.inProb, "minimum probability to enter")
      ->type_name("P")
      ->default_str(".05");
  app.add_option("--out-prob", s.probOut, "minimum probability to retain")
      ->type_name("P")
      ->default_str(".10");
  AddPreciseOption(app, s.precise);
  AddReportOutputOptions(app, *line);
  return [&app, line] { return RunStepwiseCommand(app, *line); };
}

} // namespace

TESSALY_CLI_COMMAND(Command{"stepwise",
                            "forward stepwise multiple regression (statistics "
                            "package)",
                            DeclareStepwise});

} // namespace tessaly::cli
