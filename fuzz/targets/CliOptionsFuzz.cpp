// The command line as tessaly-cli parses it: every analysis's options declared, the
// arguments parsed, usage errors and the check of outputs against inputs made; the chosen
// run is not started. Then the number texts of the values, read as the commands read them.
#include "CliCommand.h"
#include "core/toolkit/NumberText.h"

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

using namespace tessaly;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The input is the argument list after the program name, one argument per NUL-separated
  // piece.
  std::vector<std::string> args{"tessaly-cli", ""};
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      args.emplace_back();
    else
      args.back().push_back(static_cast<char>(data[i]));
  }
  std::vector<const char*> argv;
  argv.reserve(args.size());
  for (const std::string& arg : args)
    argv.push_back(arg.c_str());
  // Usage texts and messages are not what is tested here.
  auto* out = std::cout.rdbuf(nullptr);
  auto* err = std::cerr.rdbuf(nullptr);
  const cli::ParsedCommandLine parsed =
      cli::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
  std::cout.rdbuf(out);
  std::cerr.rdbuf(err);
  std::cout.clear();
  std::cerr.clear();
  if (parsed.run)
    for (std::size_t i = 2; i < args.size(); ++i) {
      ReadInteger(args[i]);
      double value = 0;
      TextToReal(args[i], value);
    }
  return 0;
}
