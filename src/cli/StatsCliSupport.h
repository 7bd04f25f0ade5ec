#pragma once
// Shared pieces of the statistics package's commands: loading the data file into a session,
// name lists, the report boxes and printing the output window's text.
#include "CliCommand.h"

#include "core/stats/StatsSession.h"
#include "core/toolkit/ReportBlocks.h"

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

// Takes every "--name VALUE" pair out of `args` (an option that may be given many times).
inline bool TakeRepeated(std::vector<std::string>& args, const std::string& name,
                         std::vector<std::string>& values, std::string& error) {
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] != name) {
      rest.push_back(args[i]);
      continue;
    }
    if (i + 1 >= args.size()) {
      error = "option '" + name + "' needs a value";
      return false;
    }
    values.push_back(args[++i]);
  }
  args = std::move(rest);
  return true;
}

// --show: the ticked report boxes; false with a usage error text.
inline bool ReadShow(const Options& options, ReportBoxes& boxes, std::string& error) {
  if (!options.Has("show"))
    return true;
  std::string bad;
  if (ParseReportBoxes(options.Value("show"), boxes, bad))
    return true;
  error = "--show takes cp, cov, corr, means, var and sd, not '" + bad + "'";
  return false;
}

// The output window's final text: each line followed by CR LF.
inline int PrintWindow(const std::vector<std::string>& lines) {
  return WriteReport(JoinLinesCrLf(lines), "") ? kExitOk : kExitStopped;
}

// Loads the data file into the session and runs a report procedure on it: the window's text
// when it completed; nothing on standard output when a message ended it.
template <typename Procedure>
int RunReportCommand(StatsSession& session, const std::string& dataFile, Procedure procedure) {
  StderrMessages messages;
  if (!session.LoadInput(dataFile, messages))
    return kExitStopped;
  bool abort = false;
  RunControl control(abort);
  const StatsReportResults results = procedure(session, control, messages);
  if (!results.completed)
    return kExitStopped;
  return PrintWindow(results.lines);
}

} // namespace tessaly::cli
