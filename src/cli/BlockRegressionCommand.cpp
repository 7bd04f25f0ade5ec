// tessaly-cli block-regression: the block-entry multiple regression dialog's "&Run".
#include "NumberOptions.h"
#include "StatsCliSupport.h"

namespace tessaly::cli {
namespace {

// Keeps each --block as it was typed; the names in it are split only when the command runs.
struct BlockRegressionLine : ReportCommandLine {
  std::vector<std::string> blocks;
};

int RunBlockRegression(const CLI::App& command, BlockRegressionLine& line) {
  BlockEntrySettings& s = line.session.blockEntry;
  // One --block makes one block, in the order typed, which is the order of entry: `--block area
  // --block elevation,rainfall` gives {area}, then {elevation, rainfall}. The loop appends, so
  // running it twice on one session would enter every block twice.
  for (const auto& block : line.blocks)
    s.blocks.push_back(SplitNames(block));
  const bool matrix = !line.matrix.empty();
  // The one name serves both the loading and the messages about unknown variables, so these name
  // the file really read.
  const std::string& file = matrix ? line.matrix : line.data;
  // The second callback looks names up in the session's package, so it is of use only after the
  // first has loaded the file.
  const ReportInput input{[&](Messages& messages) {
                            return matrix ? line.session.LoadMatrixInput(file, messages)
                                          : line.session.LoadInput(file, messages);
                          },
                          [&] {
                            // The dependent variable is checked first. An empty text means that no
                            // unknown name was found.
                            std::string error =
                                UnknownName(line.session.package, "--dep", {s.dependent}, file);
                            // Once an error is set the remaining lookups are skipped, so the user
                            // is told of the first block that fails.
                            for (const auto& block : s.blocks)
                              if (error.empty())
                                error = UnknownName(line.session.package, "--block", block, file);
                            return error;
                          }};
  return RunReportCommand(command, line, s.boxes, input, RunBlockEntry, BlockEntryJson);
}

CommandRun DeclareBlockRegression(CLI::App& app) {
  auto line = std::make_shared<BlockRegressionLine>();
  app.footer("Block entry multiple regression of the variable NAME on blocks of independent\n"
             "variables, each block tried in the order given; a block stays in the model when\n"
             "the increase in R squared it brings has a probability below the entry\n"
             "probability. Prints the output window's report. With --matrix the correlations,\n"
             "means, standard deviations and case count come from a matrix file, whose\n"
             "variables --dep and --block name.\n"
             "Exit status: 0 completed, 1 stopped on a message, 2 usage error.");
  BlockEntrySettings& s = line->session.blockEntry;
  AddInputAndDependentOptions(
      app, line->data, line->matrix, s.dependent,
      "a matrix file (\".MAT\") of correlations, means and\nstandard deviations, in place of "
      "--data",
      "the dependent variable (names match exactly; the last\ncolumn of that name is used)")
      ->required();
  // ParseCommandLine makes the last value win for a repeated option, which would drop all blocks
  // but one; TakeAll collects them. expected(1) lets each --block take a single argument, so a
  // word after it is not read as another block.
  app.add_option("--block", line->blocks,
                 "one block of independent variables; give --block once\nper block")
      ->type_name("A,B")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->required();
  // The ".05" is the default the help shows; it does not assign s.inProb.
  app.add_option("--in-prob", s.inProb, "minimum probability to enter a block")
      ->type_name("P")
      ->transform(RealNumber())
      ->default_str(".05");
  AddPreciseOption(app, s.precise);
  AddReportOutputOptions(app, *line);
  // The shared `line` keeps the bound fields alive from declaration through parsing to the run.
  return [&app, line] { return RunBlockRegression(app, *line); };
}

} // namespace

TESSALY_CLI_COMMAND(Command{"block-regression",
                            "block entry multiple regression (statistics package)",
                            DeclareBlockRegression,
                            "block-regression --data examples/stats/islands.txt --dep richness "
                            "--block area --block elevation,rainfall"});

} // namespace tessaly::cli
