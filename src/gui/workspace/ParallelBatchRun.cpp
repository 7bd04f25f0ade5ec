#include "gui/workspace/ParallelBatchRun.h"

#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/OutputFile.h"
#include "core/workspace/BatchCsv.h"
#include "core/workspace/BatchScratch.h"
#include "core/workspace/BatchWorkers.h"
#include "core/workspace/MatrixEditing.h"
#include "core/workspace/ParallelBatchScheduler.h"
#include "gui/toolkit/LocalText.h"
#include "gui/toolkit/ParallelProgress.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <filesystem>

namespace tessaly::gui {

namespace {

namespace fs = std::filesystem;

constexpr int kUsageExit = 2; // tessaly-cli refused its command line

struct Task {
  std::string file; // the listed file, as a full path
  fs::path dir;     // the worker's current directory
  fs::path out;     // its --out
  fs::path err;     // its standard error
};

// The desktop's side of the batch: one file per worker (its --batch-task of the list file), and
// each file's turn taken from the worker's --out, folder and standard error.
class DesktopTurns {
public:
  DesktopTurns(tessaly::Workspace& ws, const ParallelBatchSetup& setup, tessaly::Messages& messages,
               const std::function<void()>& onTurn, fs::path listFile, std::vector<Task> tasks)
      : ws_(ws), setup_(setup), messages_(messages), onTurn_(onTurn),
        listFile_(std::move(listFile)), tasks_(std::move(tasks)) {}

  std::size_t Count() const { return tasks_.size(); }
  const Task& TaskOf(std::size_t k) const { return tasks_[k - 1]; }

  tessaly::WorkerCommand Command(const tessaly::BatchShare& share) const {
    const Task& task = TaskOf(share.first);
    std::error_code ec;
    fs::create_directory(task.dir, ec);
    tessaly::WorkerCommand command{ToLocal(setup_.program), setup_.arguments, task.dir, task.err};
    // The worker ends with this program, however it ends.
    command.arguments.insert(
        command.arguments.end(),
        {"--batch-list=" + listFile_.string(), "--batch-task=" + std::to_string(share.first),
         "--out=" + task.out.string(),
         "--summary-csv=" + tessaly::WorkerCsvSummaryPath(task.out.string()),
         "--batch-parent=" + std::to_string(QCoreApplication::applicationPid())});
    return command;
  }

  bool Turn(std::size_t k, const tessaly::WorkerEnd& end) {
    const Task& task = TaskOf(k);
    ws_.CurrentFileName = task.file;
    ++ws_.BatchIndex;
    if (const QString failure = Failure(task, end); !failure.isEmpty()) {
      messages_.Show(ToLocal(failure));
      ws_.KeepRunning = false;
      return false;
    }
    std::string errors;
    tessaly::ReadFileBytes(task.err, errors);
    const fs::path outputs =
        setup_.outputFolder ? setup_.outputFolder(task.file) : fs::current_path();
    tessaly::BatchFileMessages named(ws_, messages_); // the worker's own lines name it already
    const bool goesOn =
        tessaly::TakeBatchWorkerTurn(ws_, errors, task.dir, task.out, outputs, named);
    if (onTurn_)
      onTurn_();
    if (goesOn && !ws_.AbortRequested)
      return true;
    ws_.KeepRunning = false;
    return false;
  }

private:
  // What a worker that did not analyse its file says in place of its turn; empty when it did.
  static QString Failure(const Task& task, const tessaly::WorkerEnd& end) {
    using How = tessaly::WorkerEnd::How;
    if (end.how == How::NotStarted)
      return "tessaly-cli could not be started: " + FromLocal(tessaly::WorkerStartErrorText(end));
    if (end.how == How::Signalled)
      return "tessaly-cli ended abnormally while analysing " + FromLocal(task.file) + ".";
    if (end.code != kUsageExit)
      return {};
    std::string errors;
    tessaly::ReadFileBytes(task.err, errors);
    return "tessaly-cli refused the batch: " + FromLocal(errors).section('\n', 0, 0).trimmed();
  }

  tessaly::Workspace& ws_;
  const ParallelBatchSetup& setup_;
  tessaly::Messages& messages_;
  const std::function<void()>& onTurn_;
  const fs::path listFile_;
  const std::vector<Task> tasks_;
};

std::vector<Task> TasksOf(const std::string& listText, const fs::path& scratch) {
  std::vector<Task> tasks;
  for (const std::string& line : tessaly::TextLines(listText)) {
    const std::string number = std::to_string(tasks.size() + 1);
    tasks.push_back({line, scratch / ("task-" + number), scratch / ("task-" + number + ".out"),
                     scratch / ("task-" + number + ".err")});
  }
  return tasks;
}

// Looks at the workers from the event loop every few milliseconds, so the window stays
// responsive; Abort in `progress` kills them at once. True when the batch was aborted there.
bool RunFromEventLoop(tessaly::ParallelBatchScheduler& scheduler, tessaly::Workspace& ws,
                      TParallelProgress& progress) {
  tessaly::RunControl control(ws.AbortRequested);
  QEventLoop loop;
  QTimer timer;
  timer.setInterval(5);
  QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
    if (!scheduler.Step(control))
      loop.quit();
  });
  bool aborted = false;
  const QMetaObject::Connection abort =
      QObject::connect(&progress, &TParallelProgress::AbortRequested, &loop, [&] {
        aborted = true;
        ws.AbortRequested = true;
        scheduler.Stop();
        loop.quit();
      });
  if (scheduler.Step(control)) {
    timer.start();
    loop.exec();
  }
  QObject::disconnect(abort);
  return aborted;
}

} // namespace

bool RunParallelBatch(tessaly::Workspace& ws, const ParallelBatchSetup& setup,
                      TParallelProgress& progress, tessaly::Messages& messages,
                      const std::function<void()>& onTurn) {
  // Locked while the batch lives and removed with it; one a killed program left behind is
  // removed by the next batch.
  const tessaly::BatchScratch scratchDir(fs::temp_directory_path(), "tessaly-batch-");
  const std::string listText = tessaly::BatchListFileText(ws.BatchList, ws.WorkDirectory);
  const fs::path& scratch = scratchDir.Path();
  const fs::path listFile = scratch / "files.txt";
  if (!scratchDir.Valid() || !tessaly::WriteFileAtomically(listFile, listText)) {
    messages.Show("Error writing file.");
    ws.AbortRequested = true;
    return false;
  }
  DesktopTurns turns(ws, setup, messages, onTurn, listFile, TasksOf(listText, scratch));
  const std::size_t count = turns.Count();
  if (count == 0) {
    ws.KeepRunning = false;
    return true;
  }
  tessaly::ParallelBatchScheduler::Hooks hooks;
  hooks.command = [&turns](const tessaly::BatchShare& share) { return turns.Command(share); };
  hooks.turn = [&turns](std::size_t k, const tessaly::BatchShare&, const tessaly::WorkerEnd& end) {
    return turns.Turn(k, end);
  };
  hooks.progress = [&](std::size_t taken, const std::vector<std::size_t>& running) {
    QStringList names;
    for (std::size_t k : running)
      names << FromLocal(tessaly::FileNamePart(turns.TaskOf(k).file));
    progress.ShowState(static_cast<int>(taken), names);
  };
  tessaly::ParallelBatchScheduler scheduler(tessaly::SplitBatch(count, 1),
                                            static_cast<std::size_t>(setup.runs), hooks);
  progress.Start(setup.modelName, static_cast<int>(count), setup.runs);
  if (!RunFromEventLoop(scheduler, ws, progress))
    progress.close();
  scheduler.Stop();
  if (!scheduler.Completed())
    return false;
  ws.KeepRunning = false;
  return true;
}

} // namespace tessaly::gui
