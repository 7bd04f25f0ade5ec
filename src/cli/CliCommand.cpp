#include "CliCommand.h"

#include "core/toolkit/DataMatrixFile.h"

namespace tessaly::cli {

std::map<std::string, Command>& Commands() {
  static std::map<std::string, Command> commands;
  return commands;
}

Registrar::Registrar(Command command) {
  const std::string name = command.name;
  Commands().emplace(name, std::move(command));
}

bool Options::Parse(const std::vector<std::string>& args, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.rfind("--", 0) != 0) {
      error = "unexpected argument '" + arg + "'";
      return false;
    }
    const std::string name = arg.substr(2);
    if (flags_.count(name)) {
      given_[name] = "1";
    } else if (values_.count(name)) {
      if (i + 1 >= args.size()) {
        error = "option '" + arg + "' needs a value";
        return false;
      }
      given_[name] = args[++i];
    } else {
      error = "unknown option '" + arg + "'";
      return false;
    }
  }
  return true;
}

int UsageError(const Command& command, const std::string& error) {
  std::cerr << "tessaly-cli: " << error << "\n" << command.usage;
  return kExitUsage;
}

bool WriteReport(const std::string& bytes, const std::string& outPath) {
  if (outPath.empty() || outPath == "-") {
    std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return FlushStandardOutput();
  }
  if (!WriteFileAtomically(outPath, bytes)) {
    std::cerr << "Error writing file." << '\n';
    return false;
  }
  return true;
}

} // namespace tessaly::cli

namespace tessaly::cli {

bool FlushStandardOutput() {
  static bool reported = false;
  std::cout.flush();
  if (std::cout)
    return true;
  if (!reported)
    std::cerr << "Error writing standard output." << '\n';
  reported = true;
  return false;
}

} // namespace tessaly::cli
