#include "ParallelBatch.h"

#include "CliCommand.h"
#include "Interrupt.h"
#include "NumberOptions.h"
#include "PathOptions.h"
#include "StandardStreams.h"

#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/NumberText.h"
#include "core/toolkit/OutputFile.h"
#include "core/workspace/BatchCsv.h"
#include "core/workspace/BatchFiles.h"
#include "core/workspace/BatchScratch.h"
#include "core/workspace/BatchWorkers.h"
#include "core/workspace/MatrixEditing.h"
#include "core/workspace/Workspace.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <spawn.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace tessaly::cli {

namespace fs = std::filesystem;

namespace {

std::vector<std::string>& ProgramArguments() {
  static std::vector<std::string> arguments;
  return arguments;
}

// The scratch folder beside the outputs: the workers' files move into place by renaming, and
// a folder that cannot take it cannot take the outputs either.
const char* const kScratchPrefix = ".tessaly-batch-";

// A worker ends with the batch that started it, however the batch ends: the system kills it
// when its parent goes, and one whose parent went before this was set ends at once.
void EndWithParent(long parent) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (static_cast<long>(::getppid()) != parent)
    ::_exit(kExitStopped);
}

} // namespace

void SetProgramArguments(int argc, char** argv) { ProgramArguments().assign(argv, argv + argc); }

void AddBatchOptions(CLI::App& app, BatchOptions& batch, const std::string& batchHelp) {
  CLI::Option* folder =
      DeclarePath(app.add_option("--batch", batch.folder, batchHelp)->type_name("DIR"),
                  PathRole::BatchFolder, batch.maps ? kMapBatch : "");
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
      ->transform(WholeNumberValue())
      ->check(CLI::Range(0, 4096));
  app.add_option("--batch-task", batch.task,
                 "with --batch: analyse only the K-th file of the batch (what one cluster\n"
                 "task runs; `tessaly-cli batch-list DIR` shows the order)")
      ->type_name("K")
      ->transform(WholeNumberValue())
      ->check(CLI::PositiveNumber);
  DeclarePath(app.add_option("--summary-csv", batch.summaryCsv,
                             "with --batch: also write the batch summary as CSV to FILE\n(a "
                             "header, a row per file: the quoted file name, SES,\npLower, pUpper "
                             "and each statistic's observed value)")
                  ->type_name("FILE"),
              PathRole::OutputFile);
  // The workers' own options: what a batch gives the processes it starts.
  app.add_option("--batch-share", batch.share)->group("");
  app.add_option("--batch-scratch", batch.scratch)->group("");
  app.add_option("--batch-parent", batch.parent)->group("");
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
  for (const char* name : {"--jobs", "--batch-task", "--summary-csv"})
    if (command.get_option(name)->count() > 0)
      return UsageError(command, std::string(name) + " needs --batch or --batch-list");
  return -1;
}

std::vector<std::string> ReadBatchList(const std::string& listFile,
                                       std::vector<std::string>* skipped) {
  std::string bytes;
  if (ReadFileBytes(listFile, bytes) != FileReadStatus::Ok)
    return {};
  std::vector<std::string> files = ListLines(bytes);
  const auto empty = std::find(files.begin(), files.end(), std::string());
  files.erase(empty, files.end());
  BatchListing listing = DropBatchOutputs(files);
  if (skipped)
    *skipped = std::move(listing.skipped);
  return std::move(listing.files);
}

std::vector<std::string> ListBatchFolderFiles(const std::string& folder, bool maps,
                                              std::vector<std::string>* skipped) {
  BatchListing listing = ListBatchFolder(folder, maps);
  for (std::string& name : listing.files)
    name = (fs::path(folder) / name).string();
  if (skipped)
    *skipped = std::move(listing.skipped);
  return std::move(listing.files);
}

void NoteSkippedBatchFiles(const BatchOptions& batch) {
  if (batch.folder.empty() || batch.task != 0 || !batch.share.empty() || Quiet())
    return;
  std::vector<std::string> skipped;
  if (!batch.list.empty())
    ReadBatchList(batch.list, &skipped);
  else
    ListBatchFolderFiles(batch.folder, batch.maps, &skipped);
  if (const std::string note = SkippedFilesText(skipped); !note.empty())
    std::cerr << note << '\n';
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

namespace {

// The worker's arguments: ours without --jobs, --out, --summary-csv and --batch-task (the
// batch writes those), standard input given as the file it was read into, with its share of
// the files, the scratch folder and this process.
std::vector<std::string> WorkerArguments(std::size_t first, std::size_t last,
                                         const fs::path& scratch) {
  std::vector<std::string> args;
  const std::vector<std::string>& given = ProgramArguments();
  const std::string& standIn = StandardInputFile();
  for (std::size_t i = 1; i < given.size(); ++i) {
    const std::string& arg = given[i];
    bool dropped = false;
    for (const std::string name : {"--jobs", "--out", "--summary-csv", "--batch-task"}) {
      if (arg == name)
        ++i; // and its value
      dropped = dropped || arg == name || arg.starts_with(name + "=");
    }
    if (dropped)
      continue;
    if (!standIn.empty() && arg == "-" && i > 1 && given[i - 1].starts_with("--")) {
      args.push_back(standIn);
      continue;
    }
    if (!standIn.empty() && arg.starts_with("--") && arg.ends_with("=-")) {
      args.push_back(arg.substr(0, arg.size() - 1) + standIn);
      continue;
    }
    args.push_back(arg);
  }
  args.insert(args.end(),
              {"--batch-share", std::to_string(first) + "-" + std::to_string(last),
               "--batch-scratch", scratch.string(), "--batch-parent", std::to_string(::getpid())});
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

// The folder a worker writes the outputs of the files of its share into (the share named by its
// first file): each file's report under its own name, the "Sim" files of each run over those of
// the one before, as in the current folder of a sequential batch. Its "BatchSummary.txt" is a
// link to the null device: the worker's rows go into its account instead, and a file that is
// written through costs nothing to make.
fs::path ShareFolder(const fs::path& scratch, std::size_t share) {
  return scratch / ("share-" + std::to_string(share));
}
// An empty folder, listed where a worker readies its batch for each file.
fs::path EmptyFolder(const fs::path& scratch) { return scratch / "empty"; }
// A worker's account of its share, one entry per file it analysed, in list order: a line
// "K STATUS WENT-ON ERRORS-END ROWS" (its exit status as a task of its own, whether the batch
// went on after it, where its messages end in the worker's standard error, how many summary
// rows it gave, how many lines its CSV summary has), then those rows as "BatchSummary.txt"
// writes them and the CSV lines (its header first).
fs::path ShareAccount(const fs::path& scratch, std::size_t share) {
  return scratch / ("share-" + std::to_string(share) + ".txt");
}
fs::path ShareErrors(const fs::path& scratch, std::size_t share) {
  return scratch / ("share-" + std::to_string(share) + ".err");
}

// The share "K-L" of a worker's command line.
bool ReadShare(const std::string& text, std::size_t& first, std::size_t& last) {
  const auto dash = text.find('-');
  if (dash == std::string::npos)
    return false;
  first = static_cast<std::size_t>(ReadInteger(text.substr(0, dash)));
  last = static_cast<std::size_t>(ReadInteger(text.substr(dash + 1)));
  return first >= 1 && first <= last;
}

// Readies `ws` for a batch loop over `files` as BeginBatchRun readies it (flags, empty summary
// grid), without listing the batch folder again: `emptyFolder` is listed in its place.
void RestartBatch(Workspace& ws, const fs::path& emptyFolder, std::vector<std::string> files) {
  BeginBatchRun(ws, emptyFolder);
  ws.BatchList = std::move(files);
}

// In a worker: each file of its share analysed as a batch of its own, with its outputs in the
// share's folder, one after the other, up to a file after which the batch does not go on.
int RunShare(Workspace& ws, const BatchOptions& batch, const BatchAnalysis& analyse) {
  std::size_t first = 0, last = 0;
  if (!ReadShare(batch.share, first, last))
    return kExitUsage;
  const std::vector<std::string> files = ws.BatchList;
  const fs::path scratch = batch.scratch;
  const fs::path folder = ShareFolder(scratch, first);
  std::error_code ec;
  fs::create_directory(folder, ec);
  fs::create_symlink("/dev/null", folder / "BatchSummary.txt", ec);
  std::ofstream account(ShareAccount(scratch, first), std::ios::binary);
  int worst = kExitOk;
  for (std::size_t k = first; k <= last && k <= files.size() && !Interrupted(); ++k) {
    RestartBatch(ws, EmptyFolder(scratch), {files[k - 1]});
    bool wentOn = false;
    // Its summary goes to standard output, which a worker does not keep: the rows are taken
    // from the grid.
    const long lostBefore = StderrMessages::LostDataCount();
    int status = analyse(folder, "", wentOn);
    // Input or output lost on the way makes the program exit 1 after a completed batch; the
    // batch that takes this file's turn learns it from the status, not from the text.
    if (status == kExitOk && StderrMessages::LostDataCount() > lostBefore)
      status = kExitStopped;
    worst = std::max(worst, status);
    std::cerr.flush();
    const off_t errorsEnd = ::lseek(STDERR_FILENO, 0, SEEK_CUR);
    const std::vector<std::string> rows = TextLines(GridToText(ws.BatchGrid));
    const std::vector<std::string> csv = TextLines(BatchCsvText(ws));
    account << k << ' ' << status << ' ' << (wentOn ? 1 : 0) << ' ' << errorsEnd << ' '
            << (rows.empty() ? 0 : rows.size() - 1) << ' ' << csv.size() << '\n';
    for (std::size_t r = 1; r < rows.size(); ++r)
      account << rows[r] << '\n';
    for (const std::string& line : csv)
      account << line << '\n';
    account.flush();
    if (!wentOn)
      break;
  }
  return worst;
}

// One file's entry in a share's account.
struct TaskAccount {
  int status = kExitStopped;
  bool wentOn = false;
  long long errorsEnd = 0;
  std::vector<std::string> rows;
  std::vector<std::string> csv;
};

// The entries of a finished worker's account, by file number.
std::map<std::size_t, TaskAccount> ReadAccount(const fs::path& file) {
  std::map<std::size_t, TaskAccount> tasks;
  std::string bytes;
  if (ReadFileBytes(file, bytes) != FileReadStatus::Ok)
    return tasks;
  const std::vector<std::string> lines = TextLines(bytes);
  for (std::size_t i = 0; i < lines.size();) {
    std::istringstream head(lines[i++]);
    std::size_t k = 0, rows = 0, csv = 0;
    int wentOn = 0;
    TaskAccount task;
    if (!(head >> k >> task.status >> wentOn >> task.errorsEnd >> rows >> csv))
      break;
    task.wentOn = wentOn != 0;
    for (std::size_t r = 0; r < rows && i < lines.size(); ++r)
      task.rows.push_back(lines[i++]);
    for (std::size_t r = 0; r < csv && i < lines.size(); ++r)
      task.csv.push_back(lines[i++]);
    tasks[k] = std::move(task);
  }
  return tasks;
}

struct Share {
  std::size_t first = 0, last = 0; // 1-based files
  bool done = false;
  bool signalled = false; // ended by a signal
  std::map<std::size_t, TaskAccount> tasks;
  std::string errors; // the worker's standard error
};

// The workers of a batch: none outlives it, whatever ends it.
struct Workers {
  std::map<pid_t, std::size_t> running; // pid, share
  void KillAll() {
    for (const auto& [pid, share] : running)
      ::kill(pid, SIGKILL);
    for (const auto& [pid, share] : running) {
      int raw = 0;
      while (::waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
      }
    }
    running.clear();
  }
  ~Workers() { KillAll(); }
};

// The batch over worker processes; false (nothing done) when no scratch folder could be made
// or there is nothing to share.
bool RunParallelBatch(Workspace& ws, const BatchOptions& batch, const std::string& out,
                      int& status) {
  const std::vector<std::string> files = ws.BatchList;
  const std::size_t count = files.size();
  if (count == 0)
    return false;
  std::size_t jobs = batch.jobs > 0 ? static_cast<std::size_t>(batch.jobs)
                                    : std::max(1u, std::thread::hardware_concurrency());
  jobs = std::min(jobs, count);
  auto made = std::make_unique<BatchScratch>(".", kScratchPrefix);
  if (!made->Valid())
    return false;
  const BatchScratch& scratch = *made;
  CatchInterrupt();

  // Shares of consecutive files, a few per worker: each costs a start and a load, and the
  // files of a share are taken together; a few per worker keep them all busy to the end.
  const std::size_t size = std::max<std::size_t>(1, (count + jobs * 4 - 1) / (jobs * 4));
  std::vector<Share> shares;
  for (std::size_t first = 1; first <= count; first += size) {
    shares.emplace_back();
    shares.back().first = first;
    shares.back().last = std::min(count, first + size - 1);
  }

  std::error_code ec;
  fs::create_directory(EmptyFolder(scratch.Path()), ec);
  ClearBatchGrid(ws);
  StderrMessages messages;
  // On a terminal, the files whose turn was taken, as a run shows its iterations.
  bool noAbort = false;
  InterruptibleRunControl progress(noAbort);
  progress.SetUnit("files");
  progress.StartProgress("Batch of " + std::to_string(jobs) + " processes",
                         static_cast<std::int32_t>(count), "");
  Workers workers;
  std::size_t next = 0;  // the next share to start
  std::size_t taken = 0; // files whose turn was taken
  bool stopped = false;  // a file ended the batch, or a worker failed
  bool unsaved = false;  // rows taken that "BatchSummary.txt" does not hold yet
  status = kExitOk;
  while (taken < count && !stopped && !Interrupted()) {
    while (next < shares.size() && workers.running.size() < jobs) {
      const Share& share = shares[next];
      const pid_t pid = SpawnWorker(WorkerArguments(share.first, share.last, scratch.Path()),
                                    ShareErrors(scratch.Path(), share.first).string());
      if (pid < 0) {
        std::cerr << "tessaly-cli: cannot start a worker process" << '\n';
        stopped = true;
        break;
      }
      workers.running[pid] = next++;
    }
    if (stopped || workers.running.empty())
      break;
    // A worker's end is looked for every few milliseconds, so that a signal is seen at once
    // however long the shares take.
    int raw = 0;
    const pid_t pid = ::waitpid(-1, &raw, WNOHANG);
    if (pid <= 0) {
      if (pid == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    const auto it = workers.running.find(pid);
    if (it == workers.running.end())
      continue;
    Share& ended = shares[it->second];
    workers.running.erase(it);
    ended.done = true;
    ended.signalled = !WIFEXITED(raw);
    ended.tasks = ReadAccount(ShareAccount(scratch.Path(), ended.first));
    ReadFileBytes(ShareErrors(scratch.Path(), ended.first), ended.errors);

    // The files whose turn has come, in list order, as the sequential batch takes them.
    while (!stopped && taken < count && shares[taken / size].done) {
      const Share& share = shares[taken / size];
      const std::size_t k = taken + 1;
      const auto task = share.tasks.find(k);
      if (task == share.tasks.end()) {
        // The worker ended before this file: what it said is all there is to show.
        const auto before = share.tasks.empty() ? share.tasks.end() : std::prev(share.tasks.end());
        std::cerr << share.errors.substr(
            before == share.tasks.end() ? 0 : static_cast<std::size_t>(before->second.errorsEnd));
        if (share.signalled)
          std::cerr << "tessaly-cli: a worker ended abnormally while analysing " << files[k - 1]
                    << '\n';
        status = kExitStopped;
        stopped = true;
        break;
      }
      const auto previous = share.tasks.find(k - 1);
      const std::size_t from =
          previous == share.tasks.end() ? 0 : static_cast<std::size_t>(previous->second.errorsEnd);
      const std::size_t end = static_cast<std::size_t>(task->second.errorsEnd);
      const std::string errors =
          share.errors.substr(std::min(from, share.errors.size()), end > from ? end - from : 0);
      ws.CurrentFileName = files[k - 1];
      const TaskAccount& account = task->second;
      const int rowsBefore = ws.BatchGrid.RowCount();
      // The first file's summary is written at once, as the sequential batch writes it (a
      // summary that cannot be written ends the batch there), later ones after each group of
      // turns: rewriting the whole grid after every file would cost as much as the files.
      // The file's report moves at its turn; the "Sim" files, which each run rewrites, after
      // the last file of the share whose turn is taken, as they stand then.
      const fs::path folder = ShareFolder(scratch.Path(), share.first);
      std::vector<fs::path> moved;
      const fs::path report = folder / BatchReportName(files[k - 1]);
      std::error_code ec;
      if (fs::exists(report, ec))
        moved.push_back(report);
      bool goesOn = TakeBatchWorkerTurn(ws, errors, moved, account.rows, account.wentOn, ".",
                                        messages, taken == 0, account.csv);
      if (k == share.last || !goesOn) {
        std::vector<fs::path> rest;
        WorkerFiles(folder, rest);
        if (!MoveWorkerFiles(rest, ".") && goesOn) {
          BatchFileMessages named(ws, messages);
          named.Show(MessageKind::LostData, "Error saving batch summary...Aborting.");
          named.Show(MessageKind::RunStopped, "Batch processing error.");
          goesOn = false;
        }
      }
      if (!goesOn && account.wentOn && !account.rows.empty() && unsaved) {
        // Its files could not be moved into place: the summary file holds the files before.
        StringGrid before = ws.BatchGrid;
        before.SetRowCount(rowsBefore);
        CollectedMessages quiet;
        SaveGridToFile(before, "BatchSummary.txt", quiet);
        unsaved = false;
      }
      unsaved = unsaved || (goesOn && taken > 0 && !account.rows.empty());
      status = std::max(status, account.status);
      ++taken;
      progress.Advance();
      stopped = !goesOn;
    }
    if (unsaved && !stopped) {
      unsaved = false;
      stopped = !SaveWorkerBatchSummary(ws, ".", messages);
    }
  }
  progress.CloseProgress();
  workers.KillAll();
  // Gone before the summary is printed: a reader that closed its end would end this program
  // there.
  made.reset();
  if (unsaved)
    SaveWorkerBatchSummary(ws, ".", messages);
  const bool ended = stopped || taken < count;
  if (!WriteBatchReport(GridToText(ws.BatchGrid), out, ended) || ended)
    status = kExitStopped;
  if (!ended && !batch.summaryCsv.empty() && !WriteReport(BatchCsvText(ws), batch.summaryCsv))
    status = kExitStopped;
  return true;
}

} // namespace

int RunBatch(Workspace& ws, const BatchOptions& batch, const std::string& out,
             const BatchAnalysis& analyse) {
  if (batch.parent != 0)
    EndWithParent(batch.parent);
  if (!batch.share.empty())
    return RunShare(ws, batch, analyse);
  if (!batch.folder.empty() && batch.task == 0 && batch.jobs != 1)
    if (int status = kExitOk; RunParallelBatch(ws, batch, out, status))
      return status;
  bool wentOn = false;
  int status = analyse(".", out, wentOn);
  // Written as --out is: only a batch that went to its end has its whole summary.
  if (wentOn && !batch.summaryCsv.empty() && !WriteReport(BatchCsvText(ws), batch.summaryCsv))
    status = kExitStopped;
  return status;
}

} // namespace tessaly::cli
