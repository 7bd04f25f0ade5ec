// tessaly-cli: every analysis of Tessaly run headless, with the same core code as the
// desktop program and the same report bytes.
#include "CliCommand.h"

#include "core/toolkit/NumberText.h"
#include "core/toolkit/OutputFile.h"

#include <iostream>
#include <new>

namespace {

const char* const kVersion = "1.00";

void PrintHelp() {
  std::cout << "Usage: tessaly-cli ANALYSIS [options]\n"
               "       tessaly-cli ANALYSIS --help\n"
               "       tessaly-cli --help | --version\n\n"
               "Runs a Tessaly analysis without the desktop program and writes its report\n"
               "(lines ended by CR LF) to standard output or to --out FILE.\n"
               "Messages go to standard error. Exit status: 0 completed, 1 stopped on a\n"
               "message or an abort, 2 usage error.\n\n"
               "Common options: --seed S (0 = clock), --iterations N, --save-simulated,\n"
               "--out FILE.\n\nAnalyses:\n";
  for (const auto& [name, command] : tessaly::cli::Commands())
    std::cout << "  " << name << std::string(name.size() < 14 ? 14 - name.size() : 1, ' ')
              << command.synopsis << "\n";
}

int Dispatch(const std::vector<std::string>& args) {
  using namespace tessaly::cli;
  if (args.empty()) {
    PrintHelp();
    return kExitUsage;
  }
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    PrintHelp();
    return kExitOk;
  }
  if (args[0] == "--version") {
    std::cout << "tessaly-cli " << kVersion << "\n";
    return kExitOk;
  }
  auto it = Commands().find(args[0]);
  if (it == Commands().end()) {
    std::cerr << "tessaly-cli: unknown analysis '" << args[0] << "'\n";
    PrintHelp();
    return kExitUsage;
  }
  std::vector<std::string> rest(args.begin() + 1, args.end());
  for (const auto& arg : rest)
    if (arg == "--help" || arg == "-h") {
      std::cout << it->second.usage;
      return kExitOk;
    }
  return it->second.run(rest);
}

} // namespace

int main(int argc, char** argv) {
  using namespace tessaly::cli;
  tessaly::IgnoreFileSizeLimitSignal();
  // Reports are byte-exact: the command line always uses the point as decimal separator.
  tessaly::SetDecimalSeparator('.');
  // Whatever escapes a run ends it with a message and the "stopped" status, never an abort.
  int status = kExitStopped;
  try {
    status = Dispatch(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::bad_alloc&) {
    std::cerr << "Out of memory." << '\n';
    return kExitStopped;
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return kExitStopped;
  } catch (...) {
    std::cerr << "Unexpected error." << '\n';
    return kExitStopped;
  }
  // Output that never arrived is no completed run.
  if (!FlushStandardOutput() && status == kExitOk)
    status = kExitStopped;
  return status;
}
