#pragma once
// Shared pieces of the statistics package's commands: name lists, the report boxes and
// printing the output window's text.
#include "CliCommand.h"
#include "Interrupt.h"
#include "PathOptions.h"
#include "StandardStreams.h"

#include "core/stats/StatsJson.h"
#include "core/stats/StatsSession.h"
#include "core/toolkit/ReportBlocks.h"
#include "core/toolkit/ResultsJson.h"

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace tessaly::cli {

// "A,B,C" as names; empty names between commas are kept out.
inline std::vector<std::string> SplitNames(const std::string& list) {
  std::vector<std::string> names;
  std::stringstream words(list);
  std::string word;
  while (std::getline(words, word, ','))
    if (!word.empty())
      names.push_back(word);
  return names;
}

// --data FILE: the data matrix every statistics-package command reads.
inline void AddDataOption(CLI::App& app, std::string& data) {
  DeclarePath(AcceptStandardInput(app.add_option("--data", data,
                                                 "the data matrix (row 0 the variable names, "
                                                 "column 0 row labels;\n- reads standard input)")
                                      ->type_name("FILE")
                                      ->required()),
              PathRole::InputFile);
}

// --data FILE or --matrix FILE, and --dep NAME, of the regression commands. Which of the
// first two is given, and whether --dep must be, the command checks once the line is parsed.
inline CLI::Option* AddInputAndDependentOptions(CLI::App& app, std::string& data,
                                                std::string& matrix, std::string& dependent,
                                                const std::string& matrixHelp,
                                                const std::string& dependentHelp) {
  DeclarePath(AcceptStandardInput(app.add_option("--data", data,
                                                 "the data matrix (row 0 the variable names, "
                                                 "column 0 row\nlabels; - reads standard input); "
                                                 "or --matrix")
                                      ->type_name("FILE")),
              PathRole::InputFile);
  DeclarePath(app.add_option("--matrix", matrix, matrixHelp)->type_name("FILE"),
              PathRole::InputFile);
  return app.add_option("--dep", dependent, dependentHelp)->type_name("NAME");
}

// The first of `names` that no variable of the loaded package is named: a usage error text
// naming it and the option that gave it ("--dep: no variable of FILE is named 'X'"), or an
// empty text. An empty name is left to the procedure, which says what is missing.
inline std::string UnknownName(const StatsPackage& package, const std::string& option,
                               const std::vector<std::string>& names, const std::string& file) {
  for (const auto& name : names)
    if (!name.empty() && FindVariableColumn(package, name) == 0)
      return option + ": no variable of " + file + " is named '" + name + "'";
  return "";
}

// --precise: the precise fit in place of the correlation matrix.
inline void AddPreciseOption(CLI::App& app, bool& precise) {
  app.add_flag("--precise", precise,
               "fit by Householder QR of the raw data in double-double\nprecision (about 32 "
               "digits) in place of the correlation\nmatrix: for polynomials and nearly "
               "collinear variables;\nthe report adds a line naming the method");
}

// --show: the matrices and vectors printed (given as "" it ticks no box).
inline CLI::Option* AddShowOption(CLI::App& app, std::string& show) {
  return app
      .add_option("--show", show,
                  "the matrices and vectors printed, among cp,cov,corr,means,var,sd\n"
                  "(default corr,means,sd; \"\" prints none)")
      ->type_name("LIST");
}

// The ticked boxes of a given --show; false with a usage error text.
inline bool ReadShow(const CLI::Option* option, const std::string& show, ReportBoxes& boxes,
                     std::string& error) {
  if (option->count() == 0)
    return true;
  std::string bad;
  if (ParseReportBoxes(show, boxes, bad))
    return true;
  error = "--show takes cp, cov, corr, means, var and sd, not '" + bad + "'";
  return false;
}

// The output window's final text, each line followed by CR LF, to standard output or --out.
inline int PrintWindow(const std::vector<std::string>& lines, const std::string& out) {
  return WriteReport(JoinLinesCrLf(lines), out) ? kExitOk : kExitStopped;
}

// Loads the data file into the session and runs one of its procedures on it. The results
// are not completed when the file could not be loaded or a message ended the procedure.
template <typename Procedure>
auto LoadAndRun(StatsSession& session, const std::string& dataFile, Procedure procedure,
                Messages& messages) {
  bool abort = false;
  InterruptibleRunControl control(abort);
  decltype(procedure(session, control, messages)) results;
  if (!session.LoadInput(dataFile, messages))
    return results;
  results = procedure(session, control, messages);
  if (results.completed)
    ShowOverflow(results.lines, messages);
  return results;
}

// What the package's report commands (block-regression, stepwise) share beyond their own
// dialog's settings: the data file or the matrix file, the printed matrices and the JSON
// document.
struct ReportCommandLine {
  StatsSession session;
  std::string data, matrix, show, out;
  CLI::Option* showOption = nullptr;
  MachineReadableOutputs machine;
};

// How a report command takes its input: `load` reads it into the session (false, message
// shown, when it cannot), `unknownName` then gives the usage error of a name the command line
// gave that matches none of its variables (empty when all match).
struct ReportInput {
  std::function<bool(Messages&)> load;
  std::function<std::string()> unknownName;
};

// --show, --out and --json, declared after the command's own options.
inline void AddReportOutputOptions(CLI::App& app, ReportCommandLine& line) {
  line.showOption = AddShowOption(app, line.show);
  AddReportOutOption(app, line.out);
  AddMachineReadableOptions(app, line.machine, false);
}

// Reads --show into the procedure's `boxes`, loads the input, checks the names and runs the
// procedure: the window's text when it completed, and the fits as JSON to --json (made by
// `toJson`); nothing when a message ended it. A fit that lost rank says so in the report and,
// in the same words, on standard error; the run still completes.
template <typename Procedure, typename ToJson>
int RunReportCommand(const CLI::App& command, ReportCommandLine& line, ReportBoxes& boxes,
                     const ReportInput& input, Procedure procedure, ToJson toJson) {
  std::string error;
  if (!ReadShow(line.showOption, line.show, boxes, error))
    return UsageError(command, error);
  if (line.data.empty() == line.matrix.empty())
    return UsageError(command, "give either --data FILE or --matrix FILE");
  StderrMessages messages;
  if (!input.load(messages))
    return kExitStopped;
  error = input.unknownName();
  if (!error.empty())
    return UsageError(command, error);
  bool abort = false;
  InterruptibleRunControl control(abort);
  const StatsReportResults results = procedure(line.session, control, messages);
  if (!results.completed)
    return kExitStopped;
  std::vector<std::string> warnings;
  for (const FitRecord& fit : results.fits)
    if (fit.zeroedSingularValues > 0) {
      std::string warning = RankLossWarning(fit.zeroedSingularValues);
      if (std::find(warnings.begin(), warnings.end(), warning) == warnings.end())
        warnings.push_back(std::move(warning));
    }
  for (const std::string& warning : warnings)
    messages.Show(MessageKind::Warning, warning);
  const bool printed = PrintWindow(results.lines, line.out) == kExitOk;
  const bool written = WriteMachineReadable(
      line.machine, [&] { return JsonText(toJson(line.session, results, line.data)); });
  return printed && written ? kExitOk : kExitStopped;
}

} // namespace tessaly::cli
