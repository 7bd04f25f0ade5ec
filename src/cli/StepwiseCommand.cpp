// tessaly-cli stepwise: the forward stepwise multiple regression dialog's "OK".
#include "StatsCliSupport.h"

namespace tessaly::cli {
namespace {

const char* const kUsage =
    "Usage: tessaly-cli stepwise --data FILE --dep NAME --vars A,B,C [--in-prob P]\n"
    "                            [--out-prob P] [--show LIST]\n"
    "\n"
    "Forward stepwise multiple regression of the variable NAME: the independent variables\n"
    "enter one at a time, the best partial correlation first, while their probability\n"
    "allows; an entered variable whose probability exceeds the retention probability is\n"
    "removed. Prints the output window's report.\n"
    "\n"
    "  --data FILE      the data matrix (row 0 the variable names, column 0 row labels)\n"
    "  --dep NAME       the dependent variable (names match exactly; the last column of\n"
    "                   that name is used)\n"
    "  --vars A,B,C     the variables to be analyzed, in this order\n"
    "  --in-prob P      minimum probability to enter (default \".05\")\n"
    "  --out-prob P     minimum probability to retain (default \".10\")\n"
    "  --show LIST      the matrices and vectors printed, among cp,cov,corr,means,var,sd\n"
    "                   (default corr,means,sd; \"\" prints none)\n"
    "\n"
    "Exit status: 0 completed, 1 stopped on a message, 2 usage error.\n";

const Command& Self();

int RunStepwiseCommand(const std::vector<std::string>& args) {
  Options options({"data", "dep", "vars", "in-prob", "out-prob", "show"}, {});
  std::string error;
  if (!options.Parse(args, error))
    return UsageError(Self(), error);
  if (!options.Has("data") || !options.Has("dep") || !options.Has("vars"))
    return UsageError(Self(), "--data FILE, --dep NAME and --vars A,B,C are required");

  StatsSession session;
  StepwiseSettings& settings = session.stepwise;
  settings.dependent = options.Value("dep");
  settings.variables = SplitNames(options.Value("vars"));
  settings.inProb = options.Value("in-prob", ".05");
  settings.probOut = options.Value("out-prob", ".10");
  if (!ReadShow(options, settings.boxes, error))
    return UsageError(Self(), error);

  return RunReportCommand(session, options.Value("data"), RunStepwise);
}

TESSALY_CLI_COMMAND(Command{"stepwise", "forward stepwise multiple regression (statistics package)",
                            kUsage, RunStepwiseCommand});

const Command& Self() { return Commands().at("stepwise"); }

} // namespace
} // namespace tessaly::cli
