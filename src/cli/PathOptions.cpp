#include "PathOptions.h"

#include "ParallelBatch.h"

#include "core/rangesim/SpeciesFiles.h"
#include "core/toolkit/AutoIterations.h"
#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/Limits.h"
#include "core/toolkit/NumberText.h"
#include "core/toolkit/OutputFile.h"
#include "core/toolkit/SimulationWriters.h"
#include "core/workspace/Workspace.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

namespace tessaly::cli {

namespace {

namespace fs = std::filesystem;

// The declaration travels with the option itself, as the name of a validator that accepts
// every value: nothing outside the parser has to be kept in step with it.
const std::string kMarker = "tessaly-path:";

const char* const kRoleWords[] = {"input-file",  "input-folder",  "batch-folder", "batch-list",
                                  "output-file", "output-folder", "sim-files"};

// Most Sim files one run writes: beyond the largest iteration count any analysis takes.
constexpr int kMostSimFiles = 100000;

CLI::Option* Mark(CLI::Option* option, const std::string& word) {
  option->check(CLI::Validator([](std::string&) { return std::string(); }, "", kMarker + word));
  return option;
}

// The chosen subcommand below `app`, or null.
CLI::App* Chosen(CLI::App& app) {
  const auto chosen = app.get_subcommands();
  return chosen.empty() ? nullptr : chosen.front();
}

// The value an option was given, or (for --iterations left out) its default.
std::string ValueOrDefault(const CLI::Option& option) {
  return option.count() > 0 && !option.results().empty() ? option.results().back()
                                                         : option.get_default_str();
}

// k of a file named as the Sim file k is named, or -1.
int SimNumber(const std::string& name) {
  if (name.size() < 8 || name.rfind("Sim", 0) != 0 || !name.ends_with(".txt"))
    return -1;
  const std::string digits = name.substr(3, name.size() - 7);
  if (digits.size() > 6 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return -1;
  const std::int32_t number = ReadInteger(digits);
  return SimFileName(number) == name ? number : -1;
}

// The names of an OutputFolder's detail, "a,b,c".
std::vector<std::string> NameList(const std::string& detail) {
  std::vector<std::string> names;
  std::size_t from = 0;
  for (std::size_t comma; (comma = detail.find(',', from)) != std::string::npos; from = comma + 1)
    names.push_back(detail.substr(from, comma - from));
  names.push_back(detail.substr(from));
  return names;
}

struct Input {
  std::string option; // the option that names it
  fs::path path;
};

struct Output {
  std::string option;
  std::string value;
};

} // namespace

CLI::Option* DeclarePath(CLI::Option* option, PathRole role, const std::string& detail) {
  return Mark(option, std::string(kRoleWords[static_cast<int>(role)]) +
                          (detail.empty() ? "" : ":" + detail));
}

CLI::Option* DeclareSimFiles(CLI::Option* flag, int firstSim) {
  return Mark(flag, std::string(kRoleWords[static_cast<int>(PathRole::SimFiles)]) + ":" +
                        std::to_string(firstSim));
}

std::optional<PathDeclaration> PathDeclarationOf(CLI::Option& option) {
  for (int index = 0;; ++index) {
    const CLI::Validator* validator = nullptr;
    try {
      validator = option.get_validator(index);
    } catch (const CLI::OptionNotFound&) {
      return std::nullopt;
    }
    const std::string& name = validator->get_name();
    if (name.rfind(kMarker, 0) != 0)
      continue;
    const std::string word = name.substr(kMarker.size());
    for (int role = 0; role < static_cast<int>(std::size(kRoleWords)); ++role) {
      const std::string roleWord = kRoleWords[role];
      if (word != roleWord && word.rfind(roleWord + ":", 0) != 0)
        continue;
      PathDeclaration declaration{static_cast<PathRole>(role), {}, 0};
      const std::string detail =
          word.size() > roleWord.size() ? word.substr(roleWord.size() + 1) : "";
      if (declaration.role == PathRole::SimFiles)
        declaration.firstSim = ReadInteger(detail);
      else
        declaration.detail = detail;
      return declaration;
    }
  }
}

std::string PathRoleWord(const PathDeclaration& declaration) {
  std::string word = kRoleWords[static_cast<int>(declaration.role)];
  if (!declaration.detail.empty())
    word += ":" + declaration.detail;
  if (declaration.role == PathRole::SimFiles)
    word += ":" + std::to_string(declaration.firstSim);
  return word;
}

std::string OutputThatIsInput(CLI::App& app) {
  std::vector<Input> inputs;
  std::vector<Output> files;           // OutputFile
  std::vector<Output> folders;         // OutputFolder
  std::vector<std::string> extensions; // of `folders`: an extension, or a list of names
  std::vector<Output> batchOutputs;    // Summary files and BatchSummary.txt
  std::vector<std::pair<std::string, std::pair<int, int>>> simFiles; // flag, first, last
  for (CLI::App* level = &app; level; level = Chosen(*level)) {
    // A list names the batch's files: a batch folder given beside it only says what they are
    // (spatial --batch-ranges).
    bool listed = false;
    for (CLI::Option* option : level->get_options())
      if (const auto declaration = PathDeclarationOf(*option);
          declaration && declaration->role == PathRole::BatchList && option->count() > 0)
        listed = true;
    for (CLI::Option* option : level->get_options()) {
      const auto declaration = PathDeclarationOf(*option);
      if (!declaration || option->count() == 0)
        continue;
      const std::string name = option->get_name();
      const std::vector<std::string>& values = option->results();
      if (values.empty())
        continue;
      const std::string& value = values.back();
      switch (declaration->role) {
      case PathRole::InputFile:
        for (const std::string& file : values)
          inputs.push_back({name, file});
        break;
      case PathRole::InputFolder: {
        std::error_code ec;
        if (fs::is_regular_file(value, ec)) {
          for (const fs::path& file : SpeciesSourceFiles(SpeciesFileSource{value, {}, {}, false}))
            inputs.push_back({name, file});
        } else {
          for (const std::string& file : ListMapFiles(value))
            inputs.push_back({name, fs::path(value) / file});
        }
        break;
      }
      case PathRole::BatchFolder:
      case PathRole::BatchList: {
        if (declaration->role == PathRole::BatchFolder && listed)
          break;
        // The batch's own listing rule: the files an earlier batch wrote are outputs of this
        // one, never its inputs.
        std::vector<std::string> batch;
        if (declaration->role == PathRole::BatchList) {
          inputs.push_back({name, value});
          batch = ReadBatchList(value);
        } else {
          batch = ListBatchFolderFiles(value, declaration->detail == kMapBatch);
        }
        for (const std::string& file : batch) {
          inputs.push_back({name, file});
          batchOutputs.push_back({name, BatchReportName(file)});
        }
        batchOutputs.push_back({name, "BatchSummary.txt"});
        break;
      }
      case PathRole::OutputFile:
        if (!value.empty() && value != "-")
          files.push_back({name, value});
        break;
      case PathRole::OutputFolder:
        // A folder without a detail gets names the run reads from its input; the command
        // checks them itself before it writes any.
        if (!value.empty() && !declaration->detail.empty()) {
          folders.push_back({name, value});
          extensions.push_back(declaration->detail);
        }
        break;
      case PathRole::SimFiles: {
        if (value == "0" || value == "false")
          break;
        const CLI::Option* iterations = level->get_option_no_throw("--iterations");
        const std::string typed = iterations ? ValueOrDefault(*iterations) : std::string();
        // An automatic count may write as many files as its analysis's most iterations.
        const std::int64_t count = !iterations ? 0
                                   : IsAutoIterations(typed)
                                       ? std::max(kMaxIterations, kMaxDensityIterations)
                                       : std::min<std::int64_t>(ReadInteger(typed), kMostSimFiles);
        if (count > 0)
          simFiles.push_back(
              {name, {declaration->firstSim, declaration->firstSim + static_cast<int>(count) - 1}});
        break;
      }
      }
    }
  }

  RunInputs known;
  for (const Input& input : inputs)
    known.Add(input.path);
  auto clash = [&](const std::string& option, const std::string& shown, const fs::path& path) {
    const std::ptrdiff_t found = known.Find(path);
    if (found < 0)
      return std::string();
    const Input& input = inputs[static_cast<std::size_t>(found)];
    return option + ": " + shown + " is an input of this run (" + input.option + " " +
           input.path.string() + ")";
  };

  for (const Output& file : files)
    if (std::string error = clash(file.option, file.value, file.value); !error.empty())
      return error;
  for (std::size_t f = 0; f < folders.size(); ++f) {
    std::error_code ec;
    if (!fs::is_directory(folders[f].value, ec))
      continue;
    if (extensions[f].front() != '.') {
      // The names the run writes there.
      for (const std::string& file : NameList(extensions[f])) {
        const fs::path path = fs::path(folders[f].value) / file;
        if (std::string error = clash(folders[f].option, path.string(), path); !error.empty())
          return error;
      }
      continue;
    }
    for (const auto& entry : fs::directory_iterator(folders[f].value, ec)) {
      if (entry.path().extension() != extensions[f])
        continue;
      const std::string shown = (fs::path(folders[f].value) / entry.path().filename()).string();
      if (std::string error = clash(folders[f].option, shown, entry.path()); !error.empty())
        return error;
    }
  }
  for (const Output& output : batchOutputs)
    if (std::string error = clash(output.option, output.value, output.value); !error.empty())
      return error;
  // A Sim file that is an input is one of the current directory's entries by that name (a
  // link there to an input counts too, since the write would follow it).
  for (const auto& [flag, range] : simFiles) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(".", ec)) {
      const std::string name = entry.path().filename().string();
      const int number = SimNumber(name);
      if (number < range.first || number > range.second)
        continue;
      if (std::string error = clash(flag, name, entry.path()); !error.empty())
        return error;
    }
  }

  // Two outputs on one file would leave only the last one written (devices such as
  // /dev/null take both): an output file against the earlier ones, the batch's files and the
  // Sim files.
  for (std::size_t j = 0; j < files.size(); ++j) {
    std::error_code ec;
    const fs::file_type type = fs::status(files[j].value, ec).type();
    if (type != fs::file_type::not_found && type != fs::file_type::regular)
      continue;
    auto same = [&](const std::string& other) { return IsInputOfRun(files[j].value, {other}); };
    auto alsoWritten = [&](const std::string& by) {
      return files[j].option + ": " + files[j].value + " is also written by " + by;
    };
    for (std::size_t i = 0; i < j; ++i)
      if (same(files[i].value))
        return alsoWritten(files[i].option);
    for (const Output& output : batchOutputs)
      if (same(output.value))
        return alsoWritten(output.option);
    const std::string name = fs::path(files[j].value).filename().string();
    for (const auto& [flag, range] : simFiles)
      if (const int number = SimNumber(name);
          number >= range.first && number <= range.second && same(name))
        return alsoWritten(flag);
  }
  return {};
}

std::string PathOptionListing(CLI::App& app) {
  std::string listing;
  std::function<void(CLI::App&, const std::string&)> walk = [&](CLI::App& level,
                                                                const std::string& words) {
    for (CLI::Option* option : level.get_options()) {
      const auto declaration = PathDeclarationOf(*option);
      const std::string type = option->get_type_name();
      const bool namesPath = type.rfind("FILE", 0) == 0 || type.rfind("DIR", 0) == 0;
      if (declaration || namesPath)
        listing += words + " " + option->get_name() + " " +
                   (declaration ? PathRoleWord(*declaration) : "none") + "\n";
    }
    for (CLI::App* sub : level.get_subcommands({}))
      walk(*sub, words.empty() ? sub->get_name() : words + " " + sub->get_name());
  };
  walk(app, "");
  return listing;
}

} // namespace tessaly::cli
