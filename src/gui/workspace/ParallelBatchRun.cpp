#include "gui/workspace/ParallelBatchRun.h"

#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/OutputFile.h"
#include "core/workspace/BatchCsv.h"
#include "core/workspace/BatchScratch.h"
#include "core/workspace/BatchWorkers.h"
#include "core/workspace/MatrixEditing.h"
#include "gui/toolkit/LocalText.h"
#include "gui/toolkit/ParallelProgress.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>

#include <filesystem>
#include <memory>

namespace tessaly::gui {

namespace {

constexpr int kUsageExit = 2; // tessaly-cli refused its command line

struct Task {
  std::string file;          // the listed file, as a full path
  std::filesystem::path dir; // the worker's current directory
  std::filesystem::path out; // its --out
  std::filesystem::path err; // its standard error
  QProcess* process = nullptr;
  bool done = false;
  bool failed = false; // did not start, or refused its arguments
  QString failure;
};

} // namespace

bool RunParallelBatch(tessaly::Workspace& ws, const ParallelBatchSetup& setup,
                      TParallelProgress& progress, tessaly::Messages& messages,
                      const std::function<void()>& onTurn) {
  namespace fs = std::filesystem;
  // Locked while the batch lives and removed with it; one a killed program left behind is
  // removed by the next batch.
  const tessaly::BatchScratch scratchDir(fs::temp_directory_path(), "tessaly-batch-");
  const std::string listText = tessaly::BatchListFileText(ws.BatchList, ws.WorkDirectory);
  const fs::path scratch = scratchDir.Path();
  const fs::path listFile = scratch / "files.txt";
  if (!scratchDir.Valid() || !tessaly::WriteFileAtomically(listFile, listText)) {
    messages.Show("Error writing file.");
    ws.AbortRequested = true;
    return false;
  }
  std::vector<Task> tasks;
  for (const std::string& line : tessaly::TextLines(listText)) {
    Task task;
    task.file = line;
    const std::string number = std::to_string(tasks.size() + 1);
    task.dir = scratch / ("task-" + number);
    task.out = scratch / ("task-" + number + ".out");
    task.err = scratch / ("task-" + number + ".err");
    tasks.push_back(std::move(task));
  }
  const std::size_t count = tasks.size();
  if (count == 0) {
    ws.KeepRunning = false;
    return true;
  }

  QObject owner; // the workers' parent: none outlives this call
  QEventLoop loop;
  std::size_t next = 0, taken = 0;
  int running = 0;
  bool stopped = false;
  bool over = false;    // the loop was told to end (perhaps before it ran)
  bool turning = false; // a turn is being taken; its message boxes let other workers end
  auto end = [&] {
    over = true;
    loop.quit();
  };

  auto runningNames = [&] {
    QStringList names;
    for (std::size_t k = taken; k < next; ++k)
      if (!tasks[k].done)
        names << FromLocal(tessaly::FileNamePart(tasks[k].file));
    return names;
  };
  auto killAll = [&] {
    for (Task& task : tasks)
      if (task.process && task.process->state() != QProcess::NotRunning) {
        task.process->kill();
        task.process->waitForFinished(1000);
      }
  };
  std::function<void()> startMore;
  auto takeTurns = [&] {
    // A worker that ends while a turn shows its messages waits for that turn to finish: the
    // turns are taken one at a time, in list order.
    if (turning)
      return;
    turning = true;
    while (!stopped && taken < count && tasks[taken].done) {
      Task& task = tasks[taken];
      ws.CurrentFileName = task.file;
      ++ws.BatchIndex;
      if (task.failed) {
        messages.Show(ToLocal(task.failure));
        stopped = true;
        ws.KeepRunning = false;
        break;
      }
      std::string errors;
      tessaly::ReadFileBytes(task.err, errors);
      const fs::path outputs =
          setup.outputFolder ? setup.outputFolder(task.file) : fs::current_path();
      tessaly::BatchFileMessages named(ws, messages); // the worker's own lines name it already
      const bool goesOn =
          tessaly::TakeBatchWorkerTurn(ws, errors, task.dir, task.out, outputs, named);
      ++taken;
      if (onTurn)
        onTurn();
      if (!goesOn || ws.AbortRequested) {
        stopped = true;
        ws.KeepRunning = false;
      }
    }
    turning = false;
    if (stopped) {
      killAll();
      end();
      return;
    }
    if (taken == count) {
      end();
      return;
    }
    startMore();
    progress.ShowState(static_cast<int>(taken), runningNames());
  };
  startMore = [&] {
    while (!stopped && next < count && running < setup.runs) {
      Task& task = tasks[next++];
      std::error_code ec;
      fs::create_directory(task.dir, ec);
      auto* process = new QProcess(&owner);
      task.process = process;
      QStringList args;
      for (const std::string& arg : setup.arguments)
        args << FromLocal(arg);
      // The worker ends with this program, however it ends.
      args << "--batch-list=" + FromLocal(listFile.string())
           << "--batch-task=" + QString::number(next) << "--out=" + FromLocal(task.out.string())
           << "--summary-csv=" + FromLocal(tessaly::WorkerCsvSummaryPath(task.out.string()))
           << "--batch-parent=" + QString::number(QCoreApplication::applicationPid());
      process->setProgram(setup.program);
      process->setArguments(args);
      process->setWorkingDirectory(FromLocal(task.dir.string()));
      process->setStandardOutputFile(QProcess::nullDevice());
      process->setStandardErrorFile(FromLocal(task.err.string()));
      Task* t = &task;
      QObject::connect(process, &QProcess::finished, process,
                       [&, t](int exitCode, QProcess::ExitStatus status) {
                         if (t->done)
                           return;
                         t->done = true;
                         --running;
                         if (stopped)
                           return; // killed: its turn never comes
                         if (status == QProcess::CrashExit) {
                           t->failed = true;
                           t->failure = "tessaly-cli ended abnormally while analysing " +
                                        FromLocal(t->file) + ".";
                         } else if (exitCode == kUsageExit) {
                           std::string errors;
                           tessaly::ReadFileBytes(t->err, errors);
                           t->failed = true;
                           t->failure = "tessaly-cli refused the batch: " +
                                        FromLocal(errors).section('\n', 0, 0).trimmed();
                         }
                         takeTurns();
                       });
      QObject::connect(
          process, &QProcess::errorOccurred, process, [&, t](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart || t->done)
              return;
            t->done = true;
            t->failed = true;
            t->failure = "tessaly-cli could not be started: " + t->process->errorString();
            --running;
            takeTurns();
          });
      ++running;
      process->start();
    }
  };

  bool aborted = false;
  const QMetaObject::Connection abort =
      QObject::connect(&progress, &TParallelProgress::AbortRequested, &loop, [&] {
        aborted = stopped = true;
        ws.AbortRequested = true;
        killAll();
        end();
      });
  progress.Start(setup.modelName, static_cast<int>(count), setup.runs);
  startMore();
  progress.ShowState(0, runningNames());
  if (!over)
    loop.exec();
  QObject::disconnect(abort);
  killAll();
  if (!aborted)
    progress.close();
  if (taken == count && !stopped) {
    ws.KeepRunning = false;
    return true;
  }
  return false;
}

} // namespace tessaly::gui
