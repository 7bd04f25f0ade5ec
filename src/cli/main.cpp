// tessaly-cli: every analysis of Tessaly run headless, with the same core code as the
// desktop program and the same report bytes.
#include "CliCommand.h"

#include "core/toolkit/NumberText.h"

#include <iostream>

namespace {

const char* const kVersion = "1.00";

const char* const kFooter =
    "Writes the analysis' report (lines ended by CR LF) to standard output or to --out FILE.\n"
    "Messages go to standard error. Exit status: 0 completed, 1 stopped on a message or an\n"
    "abort, 2 usage error. \"tessaly-cli ANALYSIS --help\" lists the options of an analysis.";

} // namespace

int main(int argc, char** argv) {
  using namespace tessaly::cli;
  // Reports are byte-exact: the command line always uses the point as decimal separator.
  tessaly::SetDecimalSeparator('.');

  CLI::App app("Runs a Tessaly analysis without the desktop program.", "tessaly-cli");
  app.formatter(MakeFormatter("ANALYSIS"));
  app.footer(kFooter);
  app.require_subcommand(1);
  app.set_version_flag("--version", std::string("tessaly-cli ") + kVersion);
  // Values are kept as given; a repeated option keeps its last value unless it is declared to
  // collect every one.
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app.option_defaults()->always_capture_default();

  std::map<std::string, CommandRun> runs;
  for (const auto& [name, command] : Commands()) {
    CLI::App* sub = app.add_subcommand(name, command.synopsis);
    sub->group("Analyses");
    runs[name] = command.declare(*sub);
  }

  if (argc < 2) {
    std::cout << UsageText(app);
    return kExitUsage;
  }
  if (std::string(argv[1]) == "help") {
    std::cout << UsageText(app);
    return kExitOk;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << UsageText(app);
    return kExitOk;
  } catch (const CLI::CallForVersion& version) {
    std::cout << version.what() << "\n";
    return kExitOk;
  } catch (const CLI::ParseError& error) {
    // The usage of the deepest subcommand reached, so the user sees the options of what they
    // were typing.
    const CLI::App* reached = &app;
    while (!reached->get_subcommands().empty())
      reached = reached->get_subcommands().front();
    const std::string first = argv[1];
    if (reached == &app && !first.empty() && first[0] != '-')
      return UsageError(app, "unknown analysis '" + first + "'");
    return UsageError(*reached, error.what());
  }
  return runs.at(app.get_subcommands().front()->get_name())();
}
