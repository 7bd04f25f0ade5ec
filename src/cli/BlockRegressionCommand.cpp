// tessaly-cli block-regression: the block-entry multiple regression dialog's "&Run".
#include "StatsCliSupport.h"

namespace tessaly::cli {
namespace {

const char* const kUsage =
    "Usage: tessaly-cli block-regression --data FILE --dep NAME --block A,B [--block C ...]\n"
    "                                    [--in-prob P] [--show LIST]\n"
    "\n"
    "Block entry multiple regression of the variable NAME on blocks of independent\n"
    "variables, each block tried in the order given; a block stays in the model when the\n"
    "increase in R squared it brings has a probability below the entry probability.\n"
    "Prints the output window's report.\n"
    "\n"
    "  --data FILE      the data matrix (row 0 the variable names, column 0 row labels)\n"
    "  --dep NAME       the dependent variable (names match exactly; the last column of\n"
    "                   that name is used)\n"
    "  --block A,B      one block of independent variables; give --block once per block\n"
    "  --in-prob P      minimum probability to enter a block (default \".05\")\n"
    "  --show LIST      the matrices and vectors printed, among cp,cov,corr,means,var,sd\n"
    "                   (default corr,means,sd; \"\" prints none)\n"
    "\n"
    "Exit status: 0 completed, 1 stopped on a message, 2 usage error.\n";

const Command& Self();

int RunBlockRegression(const std::vector<std::string>& arguments) {
  std::vector<std::string> args = arguments;
  std::vector<std::string> blocks;
  std::string error;
  if (!TakeRepeated(args, "--block", blocks, error))
    return UsageError(Self(), error);
  Options options({"data", "dep", "in-prob", "show"}, {});
  if (!options.Parse(args, error))
    return UsageError(Self(), error);
  if (!options.Has("data") || !options.Has("dep") || blocks.empty())
    return UsageError(Self(), "--data FILE, --dep NAME and at least one --block are required");

  StatsSession session;
  BlockEntrySettings& settings = session.blockEntry;
  settings.dependent = options.Value("dep");
  for (const auto& block : blocks)
    settings.blocks.push_back(SplitNames(block));
  settings.inProb = options.Value("in-prob", ".05");
  if (!ReadShow(options, settings.boxes, error))
    return UsageError(Self(), error);

  return RunReportCommand(session, options.Value("data"), RunBlockEntry);
}

TESSALY_CLI_COMMAND(Command{"block-regression",
                            "block entry multiple regression (statistics package)", kUsage,
                            RunBlockRegression});

const Command& Self() { return Commands().at("block-regression"); }

} // namespace
} // namespace tessaly::cli
