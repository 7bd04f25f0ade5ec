#pragma once
// What every subcommand of tessaly-cli shares: the registry its file adds itself to, the exit
// statuses, the messages on standard error, the report writer and the usage errors. Options
// are declared with CLI11; the usage texts are generated from those declarations.
#include "core/toolkit/Messages.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tessaly::cli {

// Exit statuses shared by every subcommand.
constexpr int kExitOk = 0;      // the run completed
constexpr int kExitStopped = 1; // the run stopped on a message or an abort
constexpr int kExitUsage = 2;   // the command line was wrong

// What a subcommand does once its options are parsed; returns the exit status.
using CommandRun = std::function<int()>;

struct Command {
  std::string name;
  std::string synopsis; // one line, the subcommand's description in the listings
  // Declares the subcommand's options on `app` (their values bound to state the returned
  // run owns) and returns the run.
  std::function<CommandRun(CLI::App& app)> declare;
  // One command line that runs, without the program's name: the last lines of the help.
  std::string example;
};

std::map<std::string, Command>& Commands();

struct Registrar {
  explicit Registrar(Command command);
};

#define TESSALY_CLI_CONCAT2(a, b) a##b
#define TESSALY_CLI_CONCAT(a, b) TESSALY_CLI_CONCAT2(a, b)
#define TESSALY_CLI_COMMAND(...)                                                                   \
  static const ::tessaly::cli::Registrar TESSALY_CLI_CONCAT(registrar_, __LINE__) { __VA_ARGS__ }

// Every message the desktop program would show in a box: one line on standard error, as
// "FILE: TEXT" when it is about a file its text does not name. What follows is decided by its
// kind, never by its text: a message of lost input or output (MessageKind::LostData: a species
// file that could not be read, a Sim file or a summary that could not be written) is printed
// once however often it recurs, and makes the program exit 1 after the run even when the run
// itself completed (LostData()). Other messages (refusals, a density fit's notes) are printed
// as they come and leave the exit status to the command.
class StderrMessages : public Messages {
public:
  void Tell(const Message& message) override;
  int count = 0;  // every message
  int errors = 0; // the messages of an error kind (IsError)

  // True once any StderrMessages of this process reported lost input or output; how many
  // such messages it told (a batch task compares the count before and after its file).
  static bool LostData();
  static long LostDataCount();
};

// The line a message is written as: "FILE: TEXT" when it names a file its text does not
// start with, else the text; control characters shown as \xHH.
std::string MessageLine(const Message& message);

// The usage texts: "Usage: tessaly-cli NAME" with the required options and the subcommand
// word (`subcommandWord`: what a subcommand is called there), the description, the options
// and the footer.
std::shared_ptr<CLI::Formatter> MakeFormatter(const std::string& subcommandWord);

// A choice option: `--name WORD`, WORD one of the keys of `words`, stored as its value.
template <typename Enum>
CLI::Option* AddChoice(CLI::App& app, const std::string& name, Enum& value,
                       const std::map<std::string, Enum>& words, const std::string& help) {
  std::string fallback;
  for (const auto& [word, item] : words)
    if (item == value)
      fallback = word;
  auto* option = app.add_option_function<std::string>(
      name, [&value, words](const std::string& word) { value = words.at(word); }, help);
  option->type_name("WORD")->check(CLI::IsMember(words))->default_str(fallback);
  return option;
}

// The help of `app` (of its subcommand, once one was given), named from the program down.
std::string UsageText(const CLI::App& app);

// "tessaly-cli regression": the program and the (sub)command names down to `app`.
std::string CommandPath(const CLI::App& app);

// Prints "tessaly-cli: <error>" and a line pointing to the --help of `app` to standard error;
// returns 2.
int UsageError(const CLI::App& app, const std::string& error);

// The command line parsed: the chosen command's run, or (when `run` is empty) the exit
// status parsing ended with (help, version, a usage error or an output that is an input,
// with its text already printed). `app` owns what the run refers to.
struct ParsedCommandLine {
  std::shared_ptr<CLI::App> app;
  CommandRun run;
  int status = kExitOk;
};
ParsedCommandLine ParseCommandLine(int argc, const char* const* argv);

// The exit status of a finished command: a completed run that lost input or output on the
// way, or whose standard output did not arrive, exits 1.
int FinalStatus(int commandStatus);

// Writes the report bytes to --out or standard output ("-" or no --out). The file follows
// the program's output rule (WriteFileAtomically). Returns false, with "FILE: Error writing file."
// or "Error writing standard output." on standard error, when the bytes did not arrive.
bool WriteReport(const std::string& bytes, const std::string& outPath);

// Every option naming a file or a folder declares what it names with DeclarePath
// (PathOptions.h); the parsed command line is refused before anything runs when an output is
// one of its inputs.

// --out FILE of an analysis: where its report goes instead of standard output.
void AddReportOutOption(CLI::App& app, std::string& out);
// --save-simulated: every simulated data set (`what`, e.g. "simulated series") as Sim1.txt,
// Sim2.txt, ... in the current directory, as the options dialog's "&Save simulated matrices".
void AddSaveSimulatedFlag(CLI::App& app, bool& save, const std::string& what);

// The machine-readable results of one run: --json FILE (the run's inputs, statistics and
// grids) and --simulated-values FILE (one CSV row per iteration). Both are outputs like
// --out: checked against the run's inputs and written by WriteReport's rule.
struct MachineReadableOutputs {
  std::string json, simulatedValues;
  bool Requested() const { return !json.empty() || !simulatedValues.empty(); }
};
// Declares --json and, where the analysis has simulated values, --simulated-values.
void AddMachineReadableOptions(CLI::App& app, MachineReadableOutputs& outputs,
                               bool simulatedValues = true);
// A batch writes one report per file; one document per run does not fit it, so these
// options are refused there, but for a batch task (--batch-task K: one file, one document):
// the usage error's status, or -1 when nothing is refused.
int RefuseMachineReadableInBatch(const CLI::App& app, const MachineReadableOutputs& outputs,
                                 bool batch, bool task = false);
// Writes what was asked for, the texts made only then. False (the message printed) when a
// file could not be written.
bool WriteMachineReadable(const MachineReadableOutputs& outputs,
                          const std::function<std::string()>& json,
                          const std::function<std::string()>& simulatedValues = {});

// --extra-statistics: after the report, the block of the figures the report does not print
// (ExtraStatisticsBlock: quantiles, (k + 1) / (N + 1) estimates, Monte Carlo errors, the
// elapsed time), in the report's file with --out. The report's own bytes stay as they are.
void AddExtraStatisticsFlag(CLI::App& app, bool& extraStatistics);
// A batch's reports are the Summary files it writes; the block describes one run, so the
// option is refused there: the usage error's status, or -1 when nothing is refused.
int RefuseExtraStatisticsInBatch(const CLI::App& app, bool extraStatistics, bool batch);
// The report's bytes, followed by the block when it was asked for (`block` made only then).
std::string ReportBytes(const std::vector<std::string>& report, bool extraStatistics,
                        const std::function<std::vector<std::string>()>& block);

// The batch summary at the end of a batch: written like a report when every file was
// analysed; when the batch stopped (Abort, Ctrl+C, a file that stops it) an --out file is
// left as it was (the summary files of the files done stay where the batch wrote them) and
// only standard output still gets the partial summary. Returns false when the batch
// stopped or the summary did not arrive.
bool WriteBatchReport(const std::string& bytes, const std::string& outPath, bool stopped);

// Flushes standard output; false, with "Error writing standard output." on standard error
// (printed once however often asked), when anything written to it was lost (a closed
// descriptor, a full device).
bool FlushStandardOutput();

} // namespace tessaly::cli
