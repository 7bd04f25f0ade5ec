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
#include "core/workspace/ParallelBatchScheduler.h"
#include "core/workspace/Workspace.h"

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>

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

// The batch's side of the shares: each file's turn taken from its worker's account, in list
// order, with the messages, files and rows the sequential batch gives there.
class ShareTurns {
public:
  ShareTurns(Workspace& ws, const fs::path& scratch)
      : ws_(ws), files_(ws.BatchList), scratch_(scratch) {}

  ParallelBatchScheduler::Hooks Hooks() {
    ParallelBatchScheduler::Hooks hooks;
    hooks.command = [this](const BatchShare& share) {
      return WorkerCommand{"/proc/self/exe",
                           WorkerArguments(share.first, share.last, scratch_),
                           {},
                           ShareErrors(scratch_, share.first)};
    };
    hooks.turn = [this](std::size_t k, const BatchShare& share, const WorkerEnd& end) {
      return Turn(k, share, end);
    };
    hooks.afterTurns = [this] { return SaveUnsaved(); };
    return hooks;
  }
  // "BatchSummary.txt" with the rows taken since it was last written (false when it could not
  // be written: the batch ends there).
  bool SaveUnsaved() {
    if (!unsaved_)
      return true;
    unsaved_ = false;
    return SaveWorkerBatchSummary(ws_, ".", messages_);
  }
  int Status() const { return status_; }

private:
  struct Account {
    std::map<std::size_t, TaskAccount> tasks;
    std::string errors; // the worker's standard error
  };

  // A share's account and standard error, read at its first turn (its worker has ended).
  const Account& AccountOf(const BatchShare& share) {
    const auto known = accounts_.find(share.first);
    if (known != accounts_.end())
      return known->second;
    Account& account = accounts_[share.first];
    account.tasks = ReadAccount(ShareAccount(scratch_, share.first));
    ReadFileBytes(ShareErrors(scratch_, share.first), account.errors);
    return account;
  }

  // Where the messages of file `k` end and those of the file before it in its share ended.
  static std::size_t ErrorsEnd(const Account& account, std::size_t k) {
    const auto task = account.tasks.find(k);
    return task == account.tasks.end() ? 0 : static_cast<std::size_t>(task->second.errorsEnd);
  }
  static std::string TurnErrors(const Account& account, std::size_t k) {
    const std::size_t from = ErrorsEnd(account, k - 1), end = ErrorsEnd(account, k);
    return account.errors.substr(std::min(from, account.errors.size()),
                                 end > from ? end - from : 0);
  }

  // The worker ended before file `k`: what it said is all there is to show.
  bool MissingTurn(std::size_t k, const WorkerEnd& end, const Account& account) {
    status_ = kExitStopped;
    if (end.how == WorkerEnd::How::NotStarted) {
      std::cerr << "tessaly-cli: cannot start a worker process" << '\n';
      return false;
    }
    const std::size_t said =
        account.tasks.empty() ? 0
                              : static_cast<std::size_t>(account.tasks.rbegin()->second.errorsEnd);
    std::cerr << account.errors.substr(std::min(said, account.errors.size()));
    if (end.how == WorkerEnd::How::Signalled)
      std::cerr << "tessaly-cli: a worker ended abnormally while analysing " << files_[k - 1]
                << '\n';
    return false;
  }

  // The "Sim" files a share's runs rewrote, moved as they stand after its last turn taken.
  bool MoveShareFiles(const fs::path& folder, bool goesOn) {
    std::vector<fs::path> rest;
    WorkerFiles(folder, rest);
    if (MoveWorkerFiles(rest, ".") || !goesOn)
      return goesOn;
    BatchFileMessages named(ws_, messages_);
    named.Show(MessageKind::LostData, "Error saving batch summary...Aborting.");
    named.Show(MessageKind::RunStopped, "Batch processing error.");
    return false;
  }

  // The file's files could not be moved into place: the summary file holds the files before.
  void SaveRowsBefore(int rowsBefore) {
    StringGrid before = ws_.BatchGrid;
    before.SetRowCount(rowsBefore);
    CollectedMessages quiet;
    SaveGridToFile(before, "BatchSummary.txt", quiet);
    unsaved_ = false;
  }

  // The first file's summary is written at once, as the sequential batch writes it (a summary
  // that cannot be written ends the batch there), later ones after each group of turns:
  // rewriting the whole grid after every file would cost as much as the files. The file's
  // report moves at its turn; the "Sim" files, which each run rewrites, after the last file of
  // the share whose turn is taken.
  bool Turn(std::size_t k, const BatchShare& share, const WorkerEnd& end) {
    const Account& account = AccountOf(share);
    const auto task = account.tasks.find(k);
    if (task == account.tasks.end())
      return MissingTurn(k, end, account);
    const TaskAccount& entry = task->second;
    ws_.CurrentFileName = files_[k - 1];
    const int rowsBefore = ws_.BatchGrid.RowCount();
    const fs::path folder = ShareFolder(scratch_, share.first);
    std::vector<fs::path> moved;
    const fs::path report = folder / BatchReportName(files_[k - 1]);
    if (std::error_code ec; fs::exists(report, ec))
      moved.push_back(report);
    bool goesOn = TakeBatchWorkerTurn(ws_, TurnErrors(account, k), moved, entry.rows, entry.wentOn,
                                      ".", messages_, k == 1, entry.csv);
    if (k == share.last || !goesOn)
      goesOn = MoveShareFiles(folder, goesOn);
    if (!goesOn && entry.wentOn && !entry.rows.empty() && unsaved_)
      SaveRowsBefore(rowsBefore);
    unsaved_ = unsaved_ || (goesOn && k > 1 && !entry.rows.empty());
    status_ = std::max(status_, entry.status);
    return goesOn;
  }

  Workspace& ws_;
  const std::vector<std::string> files_;
  const fs::path scratch_;
  StderrMessages messages_;
  std::map<std::size_t, Account> accounts_; // by the share's first file
  bool unsaved_ = false;                    // rows taken that "BatchSummary.txt" does not hold yet
  int status_ = kExitOk;
};

std::size_t WorkerCount(int jobs) {
  return jobs > 0 ? static_cast<std::size_t>(jobs)
                  : std::max(1u, std::thread::hardware_concurrency());
}

// The batch over worker processes; false (nothing done) when no scratch folder could be made
// or there is nothing to share.
bool RunParallelBatch(Workspace& ws, const BatchOptions& batch, const std::string& out,
                      int& status) {
  const std::size_t count = ws.BatchList.size();
  if (count == 0)
    return false;
  const std::size_t jobs = std::min(WorkerCount(batch.jobs), count);
  auto scratch = std::make_unique<BatchScratch>(".", kScratchPrefix);
  if (!scratch->Valid())
    return false;
  CatchInterrupt();
  std::error_code ec;
  fs::create_directory(EmptyFolder(scratch->Path()), ec);
  ClearBatchGrid(ws);
  ShareTurns turns(ws, scratch->Path());
  bool completed = false;
  {
    ParallelBatchScheduler scheduler(SplitBatch(count, FilesPerShare(count, jobs)), jobs,
                                     turns.Hooks());
    bool abort = false;
    InterruptibleRunControl control(abort);
    // On a terminal, the files whose turn was taken, as a run shows its iterations.
    control.SetUnit("files");
    control.StartProgress("Batch of " + std::to_string(jobs) + " processes",
                          static_cast<std::int32_t>(count), "");
    scheduler.Run(control);
    control.CloseProgress();
    completed = scheduler.Completed();
  } // no worker outlives the scheduler
  // Gone before the summary is printed: a reader that closed its end would end this program
  // there.
  scratch.reset();
  turns.SaveUnsaved();
  status = turns.Status();
  if (!WriteBatchReport(GridToText(ws.BatchGrid), out, !completed) || !completed)
    status = kExitStopped;
  if (completed && !batch.summaryCsv.empty() && !WriteReport(BatchCsvText(ws), batch.summaryCsv))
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
