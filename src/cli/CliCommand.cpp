#include "CliCommand.h"

#include "core/toolkit/DataMatrixFile.h"

#include <sstream>

namespace tessaly::cli {

namespace {

// Usage line first, so that a usage error starts with what the user should have typed.
class UsageFormatter : public CLI::Formatter {
public:
  explicit UsageFormatter(std::string subcommandWord) : word_(std::move(subcommandWord)) {
    column_width(24);
  }

  std::string make_usage(const CLI::App* app, std::string name) const override {
    std::ostringstream out;
    out << "Usage: " << name;
    if (!app->get_subcommands({}).empty())
      out << ' ' << word_;
    for (const CLI::Option* option : app->get_options())
      if (option->get_required() && option->nonpositional())
        out << ' ' << option->get_name(false, true) << ' ' << option->get_type_name();
    out << " [options]\n";
    return out.str();
  }

  std::string make_help(const CLI::App* app, std::string name,
                        CLI::AppFormatMode mode) const override {
    if (mode == CLI::AppFormatMode::Sub)
      return make_expanded(app);
    std::ostringstream out;
    out << make_usage(app, name) << '\n' << make_description(app);
    out << make_positionals(app) << make_groups(app, mode) << make_subcommands(app, mode);
    out << '\n' << make_footer(app);
    return out.str();
  }

private:
  std::string word_;
};

} // namespace

std::map<std::string, Command>& Commands() {
  static std::map<std::string, Command> commands;
  return commands;
}

Registrar::Registrar(Command command) {
  const std::string name = command.name;
  Commands().emplace(name, std::move(command));
}

std::shared_ptr<CLI::Formatter> MakeFormatter(const std::string& subcommandWord) {
  return std::make_shared<UsageFormatter>(subcommandWord);
}

std::string UsageText(const CLI::App& app) {
  std::string parents;
  for (const CLI::App* parent = app.get_parent(); parent; parent = parent->get_parent())
    parents = parent->get_name() + (parents.empty() ? "" : " " + parents);
  return app.help(parents);
}

int UsageError(const CLI::App& app, const std::string& error) {
  std::cerr << "tessaly-cli: " << error << "\n" << UsageText(app);
  return kExitUsage;
}

bool WriteReport(const std::string& bytes, const std::string& outPath) {
  if (outPath.empty() || outPath == "-") {
    std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::cout.flush();
    return static_cast<bool>(std::cout);
  }
  if (!WriteFileAtomically(outPath, bytes)) {
    std::cerr << "Error writing file." << '\n';
    return false;
  }
  return true;
}

} // namespace tessaly::cli
