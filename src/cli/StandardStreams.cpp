/*
 * Lets "-" stand for standard input by copying the stream into a temporary file while the command
 * line is parsed and putting that file's path in the option's value. The path is kept in
 * standInFile, which also marks the stream as used and tells the exit handler what to delete. For
 * output, the declared roles of the chosen commands' options are walked to find two that would
 * both go to standard output.
 */
#include "StandardStreams.h"

#include "Interrupt.h"
#include "PathOptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace tessaly::cli {

namespace {

namespace fs = std::filesystem;

std::string standInFile;

// The folder and its file go when the program ends, however the command ended.
void RemoveStandIn() {
  if (standInFile.empty())
    return;
  std::error_code ec;
  fs::remove(standInFile, ec);
  // This remove is not recursive and takes only an empty folder, so the file has to go first.
  fs::remove(fs::path(standInFile).parent_path(), ec);
}

// Copies standard input into a new file of a private folder: its path, or an empty text with
// `error` saying why.
std::string ReadStandardInput(std::string& error) {
  std::error_code ec;
  const fs::path temporary = fs::temp_directory_path(ec);
  std::string folder = ((ec ? fs::path("/tmp") : temporary) / "tessaly-stdin-XXXXXX").string();
  // mkdtemp replaces the six X's inside the string itself, so from here on folder holds the real
  // name.
  if (!::mkdtemp(folder.data())) {
    error = std::strerror(errno);
    return {};
  }
  const std::string file = (fs::path(folder) / "standard-input").string();
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = std::strerror(errno);
    fs::remove(folder, ec);
    return {};
  }
  // Recorded and registered before the copying starts, so that a partly written file is also
  // removed when reading or writing fails.
  standInFile = file;
  std::atexit(RemoveStandIn);
  std::vector<char> buffer(1 << 16);
  // Ctrl+C ends the wait for standard input (a terminal's waits for its end of file).
  CatchInterrupt(false);
  for (;;) {
    const ssize_t got = ::read(STDIN_FILENO, buffer.data(), buffer.size());
    // A signal other than Ctrl+C only interrupts the call, so the read is repeated. After Ctrl+C
    // the failed read falls through and ends the loop with an error.
    if (got < 0 && errno == EINTR && !Interrupted())
      continue;
    if (got <= 0) {
      if (got < 0)
        error = std::strerror(errno);
      break;
    }
    // write may take less than it was given: of 65536 bytes it might take 40000, and the next
    // round then sends the other 25536 from offset 40000.
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::write(fd, buffer.data() + done, static_cast<std::size_t>(got - done));
      if (put < 0 && errno == EINTR)
        continue;
      if (put < 0) {
        error = std::strerror(errno);
        CatchInterrupt();
        ::close(fd);
        return {};
      }
      done += put;
    }
  }
  CatchInterrupt();
  ::close(fd);
  return error.empty() ? file : std::string();
}

CLI::App* Chosen(CLI::App& app) {
  const auto chosen = app.get_subcommands();
  return chosen.empty() ? nullptr : chosen.front();
}

} // namespace

CLI::Option* AcceptStandardInput(CLI::Option* option) {
  return option->transform(StandardInputText());
}

CLI::Validator StandardInputText() {
  return CLI::Validator(
      [](std::string& text) {
        if (text != "-")
          return std::string();
        // The first "-" used the stream up, so a second one is refused instead of getting an empty
        // file.
        if (!standInFile.empty())
          return std::string("standard input can be read only once");
        std::string error;
        text = ReadStandardInput(error);
        return text.empty() ? "cannot read standard input: " + error : std::string();
      },
      "");
}

const std::string& StandardInputFile() { return standInFile; }

std::string TwoOutputsOnStandardOutput(CLI::App& app) {
  std::vector<std::string> users;
  for (CLI::App* level = &app; level; level = Chosen(*level))
    for (CLI::Option* option : level->get_options()) {
      const auto declaration = PathDeclarationOf(*option);
      if (!declaration || declaration->role != PathRole::OutputFile)
        continue;
      const bool report = option->get_name() == "--out";
      // An option not given counts only if it is --out, whose report then goes to standard output;
      // a given one counts when its last value is "-". So --json - without --out makes two users,
      // and so does --out - with --json -.
      if (option->count() == 0 ? report : option->results().back() == "-")
        users.push_back(report ? "the report" : option->get_name() + " -");
    }
  if (users.size() < 2)
    return {};
  return users[1] + ": standard output takes one output and " + users[0] + " goes there already" +
         (users[0] == "the report" ? " (give --out FILE)" : "");
}

} // namespace tessaly::cli
