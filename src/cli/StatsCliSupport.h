#pragma once
// Shared pieces of the statistics package's commands: name lists, the report boxes and
// printing the output window's text.
#include "CliCommand.h"
#include "PathOptions.h"

#include "core/stats/StatsJson.h"
#include "core/stats/StatsSession.h"
#include "core/toolkit/ReportBlocks.h"
#include "core/toolkit/ResultsJson.h"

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
  DeclarePath(app.add_option("--data", data,
                             "the data matrix (row 0 the variable names, column 0 row labels)")
                  ->type_name("FILE")
                  ->required(),
              PathRole::InputFile);
}

// --data FILE and --dep NAME of the regression commands.
inline void AddDataAndDependentOptions(CLI::App& app, std::string& data, std::string& dependent) {
  AddDataOption(app, data);
  app.add_option("--dep", dependent,
                 "the dependent variable (names match exactly; the last\ncolumn of that name "
                 "is used)")
      ->type_name("NAME")
      ->required();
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

// The output window's final text: each line followed by CR LF.
inline int PrintWindow(const std::vector<std::string>& lines) {
  return WriteReport(JoinLinesCrLf(lines), "") ? kExitOk : kExitStopped;
}

// Loads the data file into the session and runs one of its procedures on it. The results
// are not completed when the file could not be loaded or a message ended the procedure.
template <typename Procedure>
auto LoadAndRun(StatsSession& session, const std::string& dataFile, Procedure procedure,
                Messages& messages) {
  bool abort = false;
  RunControl control(abort);
  decltype(procedure(session, control, messages)) results;
  if (!session.LoadInput(dataFile, messages))
    return results;
  results = procedure(session, control, messages);
  if (results.completed)
    ShowOverflow(results.lines, messages);
  return results;
}

// What the package's report commands (block-regression, stepwise) share beyond their own
// dialog's settings: the data file, the printed matrices and the JSON document.
struct ReportCommandLine {
  StatsSession session;
  std::string data, show;
  CLI::Option* showOption = nullptr;
  MachineReadableOutputs machine;
};

// --show and --json, declared after the command's own options.
inline void AddReportOutputOptions(CLI::App& app, ReportCommandLine& line) {
  line.showOption = AddShowOption(app, line.show);
  AddMachineReadableOptions(app, line.machine, false);
}

// Reads --show into the procedure's `boxes`, loads the data file and runs the procedure:
// the window's text when it completed, and the fits as JSON to --json (made by `toJson`);
// nothing when a message ended it.
template <typename Procedure, typename ToJson>
int RunReportCommand(const CLI::App& command, ReportCommandLine& line, ReportBoxes& boxes,
                     Procedure procedure, ToJson toJson) {
  std::string error;
  if (!ReadShow(line.showOption, line.show, boxes, error))
    return UsageError(command, error);
  StderrMessages messages;
  const StatsReportResults results = LoadAndRun(line.session, line.data, procedure, messages);
  if (!results.completed)
    return kExitStopped;
  const bool printed = PrintWindow(results.lines) == kExitOk;
  const bool written = WriteMachineReadable(
      line.machine, [&] { return JsonText(toJson(line.session, results, line.data)); });
  return printed && written ? kExitOk : kExitStopped;
}

} // namespace tessaly::cli
