#pragma once
// Runs the built tessaly-cli as a user would from a shell, in a given folder, and collects
// its exit status, standard output and standard error.
#include "core/toolkit/DataMatrixFile.h"
#include "support/ScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tessaly::clitest {

struct CliResult {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs "tessaly-cli ARGS" in `folder`, behind `wrapper` (a command prefix such as timeout).
inline CliResult RunCli(const std::vector<std::string>& args, const std::filesystem::path& folder,
                        const std::string& wrapper = "") {
  const std::filesystem::path out = folder / ".stdout", err = folder / ".stderr";
  std::string command = "cd " + Quote(folder.string()) + " && " + wrapper + Quote(TESSALY_CLI);
  for (const auto& arg : args)
    command += " " + Quote(arg);
  command += " >" + Quote(out.string()) + " 2>" + Quote(err.string());
  const int raw = std::system(command.c_str());
  CliResult result;
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  ReadFileBytes(out, result.out);
  ReadFileBytes(err, result.err);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return result;
}

inline std::string ReadAll(const std::filesystem::path& path) {
  std::string bytes;
  ReadFileBytes(path, bytes);
  return bytes;
}

} // namespace tessaly::clitest
