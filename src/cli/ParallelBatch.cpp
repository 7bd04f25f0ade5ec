#include "ParallelBatch.h"

#include "CliCommand.h"
#include "PathOptions.h"

#include "core/toolkit/DataMatrixFile.h"
#include "core/workspace/BatchMerge.h"
#include "core/workspace/MatrixEditing.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <map>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace tessaly::cli {

namespace {

std::vector<std::string>& ProgramArguments() {
  static std::vector<std::string> arguments;
  return arguments;
}

volatile std::sig_atomic_t interrupted = 0;
extern "C" void OnParallelInterrupt(int) { interrupted = 1; }

// The worker's arguments: ours without --jobs and --out, with the task and its own --out.
std::vector<std::string> WorkerArguments(int task, const std::string& out) {
  std::vector<std::string> args;
  const std::vector<std::string>& given = ProgramArguments();
  for (std::size_t i = 1; i < given.size(); ++i) {
    const std::string& arg = given[i];
    if (arg == "--jobs" || arg == "--out" || arg == "--batch-task") {
      ++i; // and its value
      continue;
    }
    if (arg.starts_with("--jobs=") || arg.starts_with("--out=") || arg.starts_with("--batch-task="))
      continue;
    args.push_back(arg);
  }
  args.insert(args.end(), {"--batch-task", std::to_string(task), "--out", out});
  return args;
}

pid_t SpawnWorker(const std::vector<std::string>& args, const std::string& errorFile) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char*> argv;
  std::string program = "/proc/self/exe";
  argv.push_back(program.data());
  std::vector<std::string> copies = args;
  for (std::string& arg : copies)
    argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return failed ? -1 : pid;
}

struct Task {
  std::string summary; // the worker's --out
  std::string errors;  // its standard error
  bool done = false;
  int status = 1;
};

// The summary's row lines (after the title), or -1 when it is missing or not a summary.
int RowCount(const std::string& summary) {
  struct Silent : Messages {
    void Show(const std::string&) override {}
  } silent;
  std::string merged;
  if (!std::filesystem::exists(summary) || !MergeBatchSummaries({summary}, merged, silent))
    return -1;
  int lines = 0;
  for (char c : merged)
    lines += c == '\n';
  return lines - 1;
}

} // namespace

void SetProgramArguments(int argc, char** argv) { ProgramArguments().assign(argv, argv + argc); }

void AddBatchOptions(CLI::App& app, BatchOptions& batch, const std::string& batchHelp) {
  CLI::Option* folder = DeclarePath(
      app.add_option("--batch", batch.folder, batchHelp)->type_name("DIR"), PathRole::BatchFolder);
  // Every command tells a batch by its folder; a listed batch runs from the current one.
  app.add_option_function<std::string>(
         "--batch-list",
         [&batch](const std::string& file) {
           batch.list = file;
           batch.folder = ".";
         },
         "a batch over the files named in FILE, one path a line, up to\nthe first empty line "
         "(relative ones in the current directory),\nin place of --batch's folder")
      ->type_name("FILE")
      ->check(
          [](const std::string& file) {
            std::string bytes;
            return ReadFileBytes(file, bytes) == FileReadStatus::Ok ? std::string()
                                                                    : "cannot read " + file;
          },
          "")
      ->excludes(folder);
  DeclarePath(app.get_option("--batch-list"), PathRole::BatchList);
  app.add_option("--jobs", batch.jobs,
                 "with --batch: analyse N files at a time in separate processes (0: one\n"
                 "per processor); the outputs are those of the sequential batch (default 1)")
      ->type_name("N")
      ->check(CLI::Range(0, 4096));
  app.add_option("--batch-task", batch.task,
                 "with --batch: analyse only the K-th file of the batch (what one cluster\n"
                 "task runs; `tessaly-cli batch-list DIR` shows the order)")
      ->type_name("K")
      ->check(CLI::PositiveNumber);
}

namespace {

// The lines of a list file: CR LF, a CR alone or a LF alone ends a line, as in data files; text
// after the last line ending is a line too.
std::vector<std::string> ListLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c != '\r' && c != '\n') {
      line += c;
      continue;
    }
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
      ++i;
    lines.push_back(std::move(line));
    line.clear();
  }
  if (!line.empty())
    lines.push_back(std::move(line));
  return lines;
}

} // namespace

int RefuseBatchOptionsWithoutBatch(const CLI::App& command, const BatchOptions& batch) {
  if (!batch.folder.empty())
    return -1;
  for (const char* name : {"--jobs", "--batch-task"})
    if (command.get_option(name)->count() > 0)
      return UsageError(command, std::string(name) + " needs --batch or --batch-list");
  return -1;
}

std::vector<std::string> ReadBatchList(const std::string& listFile) {
  std::string bytes;
  if (ReadFileBytes(listFile, bytes) != FileReadStatus::Ok)
    return {};
  std::vector<std::string> files = ListLines(bytes);
  const auto empty = std::find(files.begin(), files.end(), std::string());
  files.erase(empty, files.end());
  return files;
}

std::vector<std::string> BatchFiles(const BatchOptions& batch) {
  std::vector<std::string> files;
  if (!batch.list.empty())
    files = ReadBatchList(batch.list);
  else
    for (const std::string& name : ListTxtFiles(batch.folder))
      files.push_back((std::filesystem::path(batch.folder) / name).string());
  if (batch.task > 0) {
    if (static_cast<std::size_t>(batch.task) > files.size())
      return {};
    return {files[batch.task - 1]};
  }
  return files;
}

bool KeepBatchTask(std::vector<std::string>& batchList, const BatchOptions& batch) {
  if (!batch.list.empty())
    batchList = ReadBatchList(batch.list);
  if (batch.task == 0)
    return true;
  if (static_cast<std::size_t>(batch.task) > batchList.size()) {
    batchList.clear();
    return false;
  }
  batchList = {batchList[batch.task - 1]};
  return true;
}

bool RunsInParallel(const BatchOptions& batch) {
  return !batch.folder.empty() && batch.task == 0 && batch.jobs != 1;
}

int RunParallelBatch(const BatchOptions& batch, const std::string& out) {
  namespace fs = std::filesystem;
  const std::size_t count = BatchFiles(batch).size();
  std::size_t jobs = batch.jobs > 0 ? static_cast<std::size_t>(batch.jobs)
                                    : std::max(1u, std::thread::hardware_concurrency());
  jobs = std::min(jobs, std::max<std::size_t>(count, 1));

  std::string pattern = (fs::temp_directory_path() / "tessaly-batch.XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    std::cerr << "Error writing file." << '\n';
    return kExitStopped;
  }
  const fs::path scratch = pattern;
  // Ctrl+C reaches the workers too; this process waits for them instead of leaving them.
  std::signal(SIGINT, OnParallelInterrupt);

  std::vector<Task> tasks(count);
  std::map<pid_t, std::size_t> running;
  std::size_t next = 0, reported = 0;
  bool stopped = false; // a file gave no row: the sequential batch ends there
  int status = kExitOk;
  while (reported < count && !(stopped && running.empty())) {
    while (!stopped && !interrupted && next < count && running.size() < jobs) {
      Task& task = tasks[next];
      const std::string number = std::to_string(next + 1);
      task.summary = (scratch / ("task-" + number + ".txt")).string();
      task.errors = (scratch / ("task-" + number + ".err")).string();
      const pid_t pid =
          SpawnWorker(WorkerArguments(static_cast<int>(next + 1), task.summary), task.errors);
      if (pid < 0) {
        std::cerr << "tessaly-cli: cannot start a worker process" << '\n';
        stopped = true;
        break;
      }
      running[pid] = next++;
    }
    if (running.empty())
      break;
    int raw = 0;
    const pid_t pid = ::waitpid(-1, &raw, 0);
    if (pid < 0)
      continue; // interrupted by a signal; wait again
    const auto it = running.find(pid);
    if (it == running.end())
      continue;
    Task& task = tasks[it->second];
    running.erase(it);
    task.done = true;
    task.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : kExitStopped;
    // Report the files whose turn has come, in list order.
    while (!stopped && reported < count && tasks[reported].done) {
      const Task& first = tasks[reported];
      std::string errors;
      ReadFileBytes(first.errors, errors);
      std::cerr << errors;
      if (first.status != kExitOk)
        status = kExitStopped;
      if (RowCount(first.summary) < 1)
        stopped = true;
      else
        ++reported;
    }
    if (interrupted)
      stopped = true;
  }

  std::vector<fs::path> parts;
  for (std::size_t k = 0; k < reported; ++k)
    parts.push_back(tasks[k].summary);
  StderrMessages messages;
  std::string merged;
  bool ok = MergeBatchSummaries(parts, merged, messages);
  std::error_code ec;
  fs::remove_all(scratch, ec);
  if (!ok)
    return kExitStopped;
  // Every worker rewrote "BatchSummary.txt" with its own row; the whole batch's rows go last.
  if (!WriteFileAtomically("BatchSummary.txt", merged)) {
    messages.Show("Error saving batch summary...Aborting.");
    return kExitStopped;
  }
  const bool ended = reported < count || interrupted;
  return WriteBatchReport(merged, out, ended) ? status : kExitStopped;
}

} // namespace tessaly::cli
