#pragma once
// Runs the built tessaly-cli as a user would from a shell, in a given folder, and collects
// its exit status, standard output and standard error.
#include "core/toolkit/DataMatrixFile.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <gtest/gtest.h>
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

// A fresh folder for the running test: the process id and the test's name keep two test
// runs on one machine apart.
inline std::filesystem::path FreshTestFolder(const std::string& prefix) {
  const auto folder =
      std::filesystem::temp_directory_path() /
      (std::to_string(::getpid()) + "_" + prefix + "_" +
       std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

inline std::string ReadAll(const std::filesystem::path& path) {
  std::string bytes;
  ReadFileBytes(path, bytes);
  return bytes;
}

} // namespace tessaly::clitest
