// tessaly-cli block-regression: the block-entry multiple regression dialog's "&Run".
#include "StatsCliSupport.h"

namespace tessaly::cli {
namespace {

struct BlockRegressionLine : ReportCommandLine {
  std::vector<std::string> blocks;
};

int RunBlockRegression(const CLI::App& command, BlockRegressionLine& line) {
  BlockEntrySettings& s = line.session.blockEntry;
  for (const auto& block : line.blocks)
    s.blocks.push_back(SplitNames(block));
  return RunReportCommand(command, line, s.boxes, RunBlockEntry, BlockEntryJson);
}

CommandRun DeclareBlockRegression(CLI::App& app) {
  auto line = std::make_shared<BlockRegressionLine>();
  app.footer("Block entry multiple regression of the variable NAME on blocks of independent\n"
             "variables, each block tried in the order given; a block stays in the model when\n"
             "the increase in R squared it brings has a probability below the entry\n"
             "probability. Prints the output window's report.\n"
             "Exit status: 0 completed, 1 stopped on a message, 2 usage error.");
  BlockEntrySettings& s = line->session.blockEntry;
  AddDataAndDependentOptions(app, line->data, s.dependent);
  app.add_option("--block", line->blocks,
                 "one block of independent variables; give --block once\nper block")
      ->type_name("A,B")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->required();
  app.add_option("--in-prob", s.inProb, "minimum probability to enter a block")
      ->type_name("P")
      ->default_str(".05");
  AddPreciseOption(app, s.precise);
  AddReportOutputOptions(app, *line);
  return [&app, line] { return RunBlockRegression(app, *line); };
}

} // namespace

TESSALY_CLI_COMMAND(Command{"block-regression",
                            "block entry multiple regression (statistics package)",
                            DeclareBlockRegression});

} // namespace tessaly::cli
