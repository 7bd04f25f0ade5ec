#pragma once
// What every subcommand of tessaly-cli shares: the registry its file adds itself to, the exit
// statuses, the messages on standard error, the report writer and the usage errors. Options
// are declared with CLI11; the usage texts are generated from those declarations.
#include "core/toolkit/Messages.h"

#include <CLI/CLI.hpp>

#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>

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

// Prints "tessaly-cli: <error>" and the usage of `app` to standard error; returns 2.
int UsageError(const CLI::App& app, const std::string& error);

// Writes the report bytes to --out (never leaving a half-written file) or standard output.
// Returns false, with a message on standard error, when the file cannot be written.
bool WriteReport(const std::string& bytes, const std::string& outPath);

} // namespace tessaly::cli
