#include "CliCommand.h"

#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/OutputFile.h"
#include "core/toolkit/ProgramVersion.h"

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

  std::string make_usage(const CLI::App* app, std::string name) const override {
    std::ostringstream out;
    out << "Usage: " << name;
    if (!app->get_subcommands({}).empty())
      out << ' ' << word_;
    for (const CLI::Option* option : app->get_options())
      if (option->get_required() && option->nonpositional())
        out << ' ' << option->get_name(false, true) << ' ' << option->get_type_name();
    out << " [options]\n";
    return out.str();
  }

  std::string make_help(const CLI::App* app, std::string name,
                        CLI::AppFormatMode mode) const override {
    if (mode == CLI::AppFormatMode::Sub)
      return make_expanded(app);
    std::ostringstream out;
    out << make_usage(app, name) << '\n' << make_description(app);
    out << make_positionals(app) << make_groups(app, mode) << make_subcommands(app, mode);
    out << '\n' << make_footer(app);
    return out.str();
  }

private:
  std::string word_;
};

const char* const kFooter =
    "Writes the analysis' report (lines ended by CR LF) to standard output or to --out FILE.\n"
    "Messages go to standard error. Exit status: 0 completed, 1 stopped on a message or an\n"
    "abort, 2 usage error. \"tessaly-cli ANALYSIS --help\" lists the options of an analysis.";

bool lostData = false;

const std::set<std::string> kInputFileOptions{"--data", "--map",   "--in",
                                              "--file", "--range", "--batch-list"};
const std::set<std::string> kInputFolderOptions{"--species", "--batch"};
const std::set<std::string> kOutputFileOptions{"--out", "--json", "--simulated-values",
                                               "--fit-report"};

// The chosen subcommand below `app`, or null.
const CLI::App* Chosen(const CLI::App& app) {
  const auto chosen = app.get_subcommands();
  return chosen.empty() ? nullptr : chosen.front();
}

} // namespace

void StderrMessages::Show(const std::string& text) {
  ++count;
  if (ReportsLostData(text)) {
    static std::set<std::string> printed;
    lostData = true;
    if (!printed.insert(text).second)
      return;
  }
  std::cerr << text << '\n';
}

bool StderrMessages::LostData() { return lostData; }

bool StderrMessages::ReportsLostData(const std::string& text) {
  return text == "Error writing file." || text.rfind("Error saving", 0) == 0 ||
         text.find(": Error opening file") != std::string::npos;
}

std::string OutputThatIsInput(const CLI::App& app) {
  namespace fs = std::filesystem;
  std::vector<fs::path> inputs;
  std::vector<std::pair<std::string, std::string>> outputs; // option name, value
  for (const CLI::App* level = &app; level; level = Chosen(*level)) {
    for (const CLI::Option* option : level->get_options()) {
      if (option->count() == 0 || option->results().empty())
        continue;
      const std::string name = option->get_name();
      const std::string value = option->results().back();
      if (kInputFileOptions.count(name)) {
        inputs.emplace_back(value);
      } else if (kInputFolderOptions.count(name)) {
        for (const std::string& file : ListTxtFiles(value))
          inputs.push_back(fs::path(value) / file);
      } else if (kOutputFileOptions.count(name) && !value.empty() && value != "-") {
        outputs.emplace_back(name, value);
      }
    }
  }
  for (const auto& [name, value] : outputs)
    if (IsInputOfRun(value, inputs))
      return name + ": " + value + " is an input of this run";
  // Two outputs on one file would leave only the last one written (devices such as
  // /dev/null take both).
  for (std::size_t i = 0; i < outputs.size(); ++i)
    for (std::size_t j = i + 1; j < outputs.size(); ++j) {
      std::error_code ec;
      const fs::file_type type = fs::status(outputs[j].second, ec).type();
      if (type == fs::file_type::not_found || type == fs::file_type::regular)
        if (IsInputOfRun(outputs[j].second, {fs::path(outputs[i].second)}))
          return outputs[j].first + ": " + outputs[j].second + " is also written by " +
                 outputs[i].first;
    }
  return {};
}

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
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << UsageText(app);
    return parsed;
  } catch (const CLI::CallForVersion& version) {
    std::cout << version.what() << "\n";
    return parsed;
  } catch (const CLI::ParseError& error) {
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
  parsed.run = runs.at(Chosen(app)->get_name());
  return parsed;
}

int FinalStatus(int commandStatus) {
  const bool delivered = FlushStandardOutput();
  if (commandStatus == kExitOk && (!delivered || StderrMessages::LostData()))
    return kExitStopped;
  return commandStatus;
}

std::map<std::string, Command>& Commands() {
  static std::map<std::string, Command> commands;
  return commands;
}

Registrar::Registrar(Command command) {
  const std::string name = command.name;
  Commands().emplace(name, std::move(command));
}

std::shared_ptr<CLI::Formatter> MakeFormatter(const std::string& subcommandWord) {
  return std::make_shared<UsageFormatter>(subcommandWord);
}

std::string UsageText(const CLI::App& app) {
  std::string parents;
  for (const CLI::App* parent = app.get_parent(); parent; parent = parent->get_parent())
    parents = parent->get_name() + (parents.empty() ? "" : " " + parents);
  return app.help(parents);
}

int UsageError(const CLI::App& app, const std::string& error) {
  std::cerr << "tessaly-cli: " << error << "\n" << UsageText(app);
  return kExitUsage;
}

bool WriteReport(const std::string& bytes, const std::string& outPath) {
  if (outPath.empty() || outPath == "-") {
    std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return FlushStandardOutput();
  }
  if (!WriteFileAtomically(outPath, bytes)) {
    std::cerr << "Error writing file." << '\n';
    return false;
  }
  return true;
}

void AddReportOutOption(CLI::App& app, std::string& out) {
  app.add_option("--out", out, "write the report to FILE instead of standard output")
      ->type_name("FILE");
}

void AddSaveSimulatedFlag(CLI::App& app, bool& save, const std::string& what) {
  app.add_flag("--save-simulated", save,
               "write every " + what + " as Sim1.txt, Sim2.txt, ...\nin the current directory");
}

void AddMachineReadableOptions(CLI::App& app, MachineReadableOutputs& outputs,
                               bool simulatedValues) {
  app.add_option("--json", outputs.json,
                 "also write the run's inputs, statistics and grids as JSON\nto FILE")
      ->type_name("FILE");
  if (simulatedValues)
    app.add_option("--simulated-values", outputs.simulatedValues,
                   "also write each iteration's simulated statistics to FILE\n(CSV, a header "
                   "row of names, one row per iteration)")
        ->type_name("FILE");
}

int RefuseMachineReadableInBatch(const CLI::App& app, const MachineReadableOutputs& outputs,
                                 bool batch) {
  if (!batch || !outputs.Requested())
    return -1;
  return UsageError(app, std::string(outputs.json.empty() ? "--simulated-values" : "--json") +
                             " describes one run and cannot be used with --batch");
}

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

bool WriteBatchReport(const std::string& bytes, const std::string& outPath, bool stopped) {
  const bool toFile = !outPath.empty() && outPath != "-";
  if (stopped && toFile)
    return false;
  return WriteReport(bytes, outPath) && !stopped;
}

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
