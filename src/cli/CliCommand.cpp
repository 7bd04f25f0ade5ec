#include "CliCommand.h"

#include "Interrupt.h"
#include "PathOptions.h"
#include "StandardStreams.h"

#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/OutputFile.h"
#include "core/toolkit/ProgramVersion.h"
#include "core/toolkit/ReportBlocks.h"
#include "core/workspace/Workspace.h"

#include <filesystem>
#include <set>
#include <sstream>

namespace tessaly::cli {

namespace {

// Usage line first, so that a usage error starts with what the user should have typed.
class UsageFormatter : public CLI::Formatter {
public:
  explicit UsageFormatter(std::string subcommandWord) : word_(std::move(subcommandWord)) {
    column_width(24);
  }

  // Names the required options and leaves positionals out: biogeography gives "Usage: tessaly-cli
  // biogeography --map FILE --species DIR [options]".
  std::string make_usage(const CLI::App* app, std::string name) const override {
    std::ostringstream out;
    out << "Usage: " << name;
    // The empty filter asks for all declared subcommands; without an argument the call would
    // return only those parsed.
    if (!app->get_subcommands({}).empty())
      out << ' ' << word_;
    for (const CLI::Option* option : app->get_options())
      if (option->get_required() && option->nonpositional())
        out << ' ' << option->get_name(false, true) << ' ' << option->get_type_name();
    out << " [options]\n";
    return out.str();
  }

  // The shown groups one after the other. CLI11's own list would leave a blank line behind the
  // last one when hidden options (group "": what a batch gives its workers) come after it.
  std::string ShownGroups(const CLI::App* app, CLI::AppFormatMode mode) const {
    std::string out;
    for (const std::string& group : app->get_groups()) {
      const auto options = app->get_options([&](const CLI::Option* option) {
        return option->get_group() == group && option->nonpositional() &&
               (mode != CLI::AppFormatMode::Sub ||
                (app->get_help_ptr() != option && app->get_help_all_ptr() != option));
      });
      if (group.empty() || options.empty())
        continue;
      if (!out.empty())
        out += '\n';
      out += make_group(group, false, options);
    }
    return out;
  }

  std::string make_help(const CLI::App* app, std::string name,
                        CLI::AppFormatMode mode) const override {
    if (mode == CLI::AppFormatMode::Sub)
      return make_expanded(app);
    std::ostringstream out;
    out << make_usage(app, name) << '\n' << make_description(app);
    out << make_positionals(app) << ShownGroups(app, mode) << make_subcommands(app, mode);
    out << '\n' << make_footer(app);
    return out.str();
  }

private:
  std::string word_;
};

const char* const kFooter =
    "Writes the analysis' report (lines ended by CR LF) to standard output or to --out FILE.\n"
    "Messages go to standard error. Exit status: 0 completed, 1 stopped on a message or an\n"
    "abort, 2 usage error. \"tessaly-cli ANALYSIS --help\" lists the options of an analysis.\n"
    "Example:\n  tessaly-cli regression --data examples/regression/islands.txt --seed 42";

long lostData = 0; // messages of lost input or output told so far

// --quiet on a command and on each of its modes (convert's): one flag for the whole program.
void AddQuietFlag(CLI::App& app) {
  app.add_flag_function(
      "--quiet", [](std::int64_t count) { SetQuiet(count > 0); },
      "no progress and no message but errors on standard error");
  for (CLI::App* mode : app.get_subcommands({}))
    AddQuietFlag(*mode);
}

// Standard input is named "-" in what the command writes, as the user named it, not by the
// temporary file it was read into (which is gone when the program ends).
std::string StandardInputNamed(const std::string& bytes) {
  const std::string& standIn = StandardInputFile();
  if (standIn.empty() || bytes.find(standIn) == std::string::npos)
    return bytes;
  std::string named = bytes;
  for (std::size_t at; (at = named.find(standIn)) != std::string::npos;)
    named.replace(at, standIn.size(), "-");
  return named;
}

// The chosen subcommand below `app`, or null.
const CLI::App* Chosen(const CLI::App& app) {
  const auto chosen = app.get_subcommands();
  return chosen.empty() ? nullptr : chosen.front();
}

} // namespace

std::string MessageLine(const Message& message) {
  const std::string& text = message.text;
  const std::string& file = message.file;
  const bool named = file.empty() || text.rfind(file + ": ", 0) == 0 ||
                     text.rfind(FileNamePart(file) + ": ", 0) == 0;
  Message line = message;
  line.text = named ? text : file + ": " + text;
  // One message a line, whatever names it shows; standard input named "-".
  return VisibleText(StandardInputNamed(ShownText(line)));
}

void StderrMessages::Tell(const Message& message) {
  ++count;
  if (IsError(message.kind))
    ++errors;
  else if (Quiet())
    return;
  const std::string line = MessageLine(message);
  if (message.kind == MessageKind::LostData) {
    // Once per text, whichever file it names first: a Sim file that cannot be written is
    // followed by every other one of the run.
    static std::set<std::string> printed;
    ++lostData;
    if (!printed.insert(ShownText(message)).second)
      return;
  }
  ClearProgressLine();
  std::cerr << line << '\n';
}

bool StderrMessages::LostData() { return lostData > 0; }

long StderrMessages::LostDataCount() { return lostData; }

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv) {
  ParsedCommandLine parsed;
  parsed.app = std::make_shared<CLI::App>("Runs a Tessaly analysis without the desktop program.",
                                          "tessaly-cli");
  CLI::App& app = *parsed.app;
  app.formatter(MakeFormatter("ANALYSIS"));
  app.footer(kFooter);
  app.require_subcommand(1);
  app.set_version_flag("--version", std::string("tessaly-cli ") + ProgramVersion());
  // Values are kept as given; a repeated option keeps its last value unless it is declared to
  // collect every one.
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app.option_defaults()->always_capture_default();

  std::map<std::string, CommandRun> runs;
  for (const auto& [name, command] : Commands()) {
    CLI::App* sub = app.add_subcommand(name, command.synopsis);
    sub->group("Analyses");
    runs[name] = command.declare(*sub);
    AddQuietFlag(*sub);
    if (!command.example.empty())
      sub->footer(sub->get_footer() + "\nExample:\n  tessaly-cli " + command.example);
  }

  if (argc < 2) {
    std::cout << UsageText(app);
    parsed.status = kExitUsage;
    return parsed;
  }
  if (std::string(argv[1]) == "help") {
    std::cout << UsageText(app);
    return parsed;
  }
  // Not in the usage: what every path option names, for the tests that walk them all.
  if (std::string(argv[1]) == "--path-options") {
    std::cout << PathOptionListing(app);
    return parsed;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << UsageText(app);
    return parsed;
  } catch (const CLI::CallForVersion& version) {
    std::cout << version.what() << "\n";
    return parsed;
  } catch (const CLI::ParseError& error) {
    // Ctrl+C while standard input was read: the command ends as every stopped one does.
    if (Interrupted()) {
      parsed.status = kExitStopped;
      return parsed;
    }
    // The usage of the deepest subcommand reached, so the user sees the options of what they
    // were typing.
    const CLI::App* reached = &app;
    while (!reached->get_subcommands().empty())
      reached = reached->get_subcommands().front();
    const std::string first = argv[1];
    if (reached == &app && !first.empty() && first[0] != '-')
      parsed.status = UsageError(app, "unknown analysis '" + first + "'");
    else
      parsed.status = UsageError(*reached, error.what());
    return parsed;
  }
  // Nothing runs that could write over its own input.
  const std::string clash = OutputThatIsInput(app);
  if (!clash.empty()) {
    std::cerr << clash << '\n';
    parsed.status = kExitUsage;
    return parsed;
  }
  if (const std::string twice = TwoOutputsOnStandardOutput(app); !twice.empty()) {
    const CLI::App* reached = &app;
    while (!reached->get_subcommands().empty())
      reached = reached->get_subcommands().front();
    parsed.status = UsageError(*reached, twice);
    return parsed;
  }
  parsed.run = runs.at(Chosen(app)->get_name());
  return parsed;
}

int FinalStatus(int commandStatus) {
  const bool delivered = FlushStandardOutput();
  // However far the command got, Ctrl+C ends it the one way.
  if (Interrupted()) {
    std::cerr << "Run stopped." << '\n';
    return kExitStopped;
  }
  if (commandStatus == kExitOk && (!delivered || StderrMessages::LostData()))
    return kExitStopped;
  return commandStatus;
}

// The map is made on the first call, so a Registrar may run during static initialisation in any
// order of source files.
std::map<std::string, Command>& Commands() {
  static std::map<std::string, Command> commands;
  return commands;
}

// The name is copied before the command is moved from. For a duplicate name, emplace keeps the
// first command.
Registrar::Registrar(Command command) {
  const std::string name = command.name;
  Commands().emplace(name, std::move(command));
}

std::shared_ptr<CLI::Formatter> MakeFormatter(const std::string& subcommandWord) {
  return std::make_shared<UsageFormatter>(subcommandWord);
}

// Puts the names of the parents, outermost first, before the app's own name, so the usage line
// shows the full command.
std::string UsageText(const CLI::App& app) {
  std::string parents;
  for (const CLI::App* parent = app.get_parent(); parent; parent = parent->get_parent())
    parents = parent->get_name() + (parents.empty() ? "" : " " + parents);
  return app.help(parents);
}

std::string CommandPath(const CLI::App& app) {
  std::string path = app.get_name();
  for (const CLI::App* parent = app.get_parent(); parent; parent = parent->get_parent())
    path = parent->get_name() + " " + path;
  return path;
}

int UsageError(const CLI::App& app, const std::string& error) {
  // The one wrong thing, and where the rest is told: a script's log keeps what went wrong.
  std::cerr << "tessaly-cli: " << error << "\n"
            << "Run '" << CommandPath(app) << " --help' for its options.\n";
  return kExitUsage;
}

bool WriteReport(const std::string& given, const std::string& outPath) {
  const std::string bytes = StandardInputNamed(given);
  if (outPath.empty() || outPath == "-") {
    // A batch stopped by Ctrl+C still prints what its finished files gave.
    std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return FlushStandardOutput();
  }
  // After Ctrl+C no file is written: what a stopped run would leave is no result.
  if (Interrupted())
    return false;
  if (!WriteFileAtomically(outPath, bytes)) {
    std::cerr << VisibleText(outPath) << ": Error writing file." << '\n';
    return false;
  }
  return true;
}

void AddReportOutOption(CLI::App& app, std::string& out) {
  DeclarePath(app.add_option("--out", out, "write the report to FILE instead of standard output")
                  ->type_name("FILE"),
              PathRole::OutputFile);
}

void AddSaveSimulatedFlag(CLI::App& app, bool& save, const std::string& what) {
  DeclareSimFiles(
      app.add_flag("--save-simulated", save,
                   "write every " + what + " as Sim1.txt, Sim2.txt, ...\nin the current directory"),
      1);
}

void AddMachineReadableOptions(CLI::App& app, MachineReadableOutputs& outputs,
                               bool simulatedValues) {
  DeclarePath(app.add_option("--json", outputs.json,
                             "also write the run's inputs, statistics and grids as JSON\nto FILE")
                  ->type_name("FILE"),
              PathRole::OutputFile);
  if (simulatedValues)
    DeclarePath(app.add_option("--simulated-values", outputs.simulatedValues,
                               "also write each iteration's simulated statistics to FILE\n(CSV, a "
                               "header row of names, one row per iteration)")
                    ->type_name("FILE"),
                PathRole::OutputFile);
}

int RefuseMachineReadableInBatch(const CLI::App& app, const MachineReadableOutputs& outputs,
                                 bool batch, bool task) {
  if (!batch || task || !outputs.Requested())
    return -1;
  return UsageError(app, std::string(outputs.json.empty() ? "--simulated-values" : "--json") +
                             " describes one run and cannot be used with --batch (but with "
                             "--batch-task, one file's run)");
}

// The texts are built only for outputs asked for. Each write stands before "&& written", so a
// failed JSON file does not keep the CSV from being written.
bool WriteMachineReadable(const MachineReadableOutputs& outputs,
                          const std::function<std::string()>& json,
                          const std::function<std::string()>& simulatedValues) {
  bool written = true;
  if (!outputs.json.empty())
    written = WriteReport(json(), outputs.json) && written;
  if (!outputs.simulatedValues.empty() && simulatedValues)
    written = WriteReport(simulatedValues(), outputs.simulatedValues) && written;
  return written;
}

void AddExtraStatisticsFlag(CLI::App& app, bool& extraStatistics) {
  app.add_flag("--extra-statistics", extraStatistics,
               "after the report, print the null quantiles, the p-values as\n(k+1)/(N+1) with "
               "a two-sided p, their Monte Carlo errors\nand the elapsed time, under the "
               "heading EXTRA STATISTICS");
}

int RefuseExtraStatisticsInBatch(const CLI::App& app, bool extraStatistics, bool batch) {
  if (!batch || !extraStatistics)
    return -1;
  return UsageError(app, "--extra-statistics describes one run and cannot be used with --batch");
}

std::string ReportBytes(const std::vector<std::string>& report, bool extraStatistics,
                        const std::function<std::vector<std::string>()>& block) {
  std::string bytes = JoinLinesCrLf(report);
  if (extraStatistics)
    bytes += JoinLinesCrLf(block());
  return bytes;
}

// A stopped batch leaves the output file untouched but still prints its partial report to standard
// output; both return false.
bool WriteBatchReport(const std::string& bytes, const std::string& outPath, bool stopped) {
  const bool toFile = !outPath.empty() && outPath != "-";
  if (stopped && toFile)
    return false;
  return WriteReport(bytes, outPath) && !stopped;
}

// The stream stays failed after an error, so later calls return false too, but the message appears
// once.
bool FlushStandardOutput() {
  static bool reported = false;
  std::cout.flush();
  if (std::cout)
    return true;
  if (!reported)
    std::cerr << "Error writing standard output." << '\n';
  reported = true;
  return false;
}

} // namespace tessaly::cli
