/*
 * Checks the top level of tessaly-cli through a shell pipe: help and version exit 0 with their
 * text on standard output, while a missing or unknown analysis exits 2.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct Result {
  int status = -1;
  std::string out;
};

Result RunCli(const std::string& args) {
  Result result;
  const std::string command = std::string(TESSALY_CLI) + " " + args + " 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe)
    return result;
  std::array<char, 4096> buffer;
  std::size_t got;
  // Reads to the end of output before pclose, so the program is not cut off while still writing.
  // The status stays -1 unless the shell exits normally.
  while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    result.out.append(buffer.data(), got);
  const int raw = ::pclose(pipe);
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return result;
}

} // namespace

TEST(CliBasics, HelpVersionAndUsageErrors) {
  const Result help = RunCli("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: tessaly-cli ANALYSIS"), std::string::npos);
  const Result version = RunCli("--version");
  EXPECT_EQ(version.status, 0);
  // The package's version, which the build defines once.
  EXPECT_EQ(version.out, "tessaly-cli " TESSALY_VERSION "\n");
  EXPECT_EQ(RunCli("").status, 2);
  EXPECT_EQ(RunCli("no-such-analysis").status, 2);
}
