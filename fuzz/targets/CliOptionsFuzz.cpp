// The command line's option parser, with every analysis's option names, and the number texts
// the commands read from the values as the dialogs read their fields.
#include "CliCommand.h"
#include "core/toolkit/NumberText.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace tessaly;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The input is the argument list, one argument per NUL-separated piece.
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      args.emplace_back();
    else
      args.back().push_back(static_cast<char>(data[i]));
  }
  cli::Options options({"map", "species", "iterations", "replications", "seed", "out", "batch",
                        "data", "x", "y", "in", "rows", "cols", "dir", "file", "poisson"},
                       {"save-simulated", "stats"});
  std::string error;
  if (!options.Parse(args, error))
    return 0;
  for (const char* name : {"iterations", "replications", "seed", "rows", "cols", "x", "y"})
    ReadInteger(options.Value(name));
  double value = 0;
  TextToReal(options.Value("poisson"), value);
  return 0;
}
