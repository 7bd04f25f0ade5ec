#pragma once
// Subcommands of tessaly-cli. Each analysis adds one in its own source file with
// TESSALY_CLI_COMMAND; main() dispatches on the first argument.
#include "core/toolkit/Messages.h"

#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tessaly::cli {

// Exit statuses shared by every subcommand.
constexpr int kExitOk = 0;      // the run completed
constexpr int kExitStopped = 1; // the run stopped on a message or an abort
constexpr int kExitUsage = 2;   // the command line was wrong

struct Command {
  std::string name;
  std::string synopsis; // one line for --help
  std::string usage;    // the full usage text
  std::function<int(const std::vector<std::string>& args)> run;
};

std::map<std::string, Command>& Commands();

struct Registrar {
  explicit Registrar(Command command);
};

#define TESSALY_CLI_CONCAT2(a, b) a##b
#define TESSALY_CLI_CONCAT(a, b) TESSALY_CLI_CONCAT2(a, b)
#define TESSALY_CLI_COMMAND(...)                                                                   \
  static const ::tessaly::cli::Registrar TESSALY_CLI_CONCAT(registrar_, __LINE__) { __VA_ARGS__ }

// Every message the desktop program would show in a box: one line on standard error.
class StderrMessages : public Messages {
public:
  void Show(const std::string& text) override {
    std::cerr << text << '\n';
    ++count;
  }
  int count = 0;
};

// A small option parser: "--name value" for value options, "--name" for flags.
class Options {
public:
  Options(std::set<std::string> valueOptions, std::set<std::string> flagOptions)
      : values_(std::move(valueOptions)), flags_(std::move(flagOptions)) {}

  // False (with `error` set) on an unknown option, a missing value or a stray argument.
  bool Parse(const std::vector<std::string>& args, std::string& error);

  bool Has(const std::string& name) const { return given_.count(name) > 0; }
  std::string Value(const std::string& name, const std::string& fallback = {}) const {
    auto it = given_.find(name);
    return it == given_.end() ? fallback : it->second;
  }

private:
  std::set<std::string> values_;
  std::set<std::string> flags_;
  std::map<std::string, std::string> given_;
};

// Prints "tessaly-cli: <error>" and the command's usage to standard error; returns 2.
int UsageError(const Command& command, const std::string& error);

// Writes the report bytes to --out or standard output ("-" or no --out). The file follows
// the program's output rule (WriteFileAtomically). Returns false, with "Error writing file."
// or "Error writing standard output." on standard error, when the bytes did not arrive.
bool WriteReport(const std::string& bytes, const std::string& outPath);

// Flushes standard output; false, with "Error writing standard output." on standard error
// (printed once however often asked), when anything written to it was lost (a closed
// descriptor, a full device).
bool FlushStandardOutput();

} // namespace tessaly::cli
