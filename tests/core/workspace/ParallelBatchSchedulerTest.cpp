// The parallel batch's scheduler with /bin/sh scripts as its workers: turns in list order
// whatever order the workers end in, no more workers than asked, every kind of end, and a batch
// that a turn, its summary or Abort ends with no worker left behind.
#include "core/workspace/ParallelBatchScheduler.h"
#include "support/AbortingControls.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>
#include <vector>

using namespace tessaly;
using testsupport::ScratchFolder;

namespace {

// One file's turn as the scheduler gave it.
struct Turn {
  std::size_t file;
  WorkerEnd::How how;
  // Read according to `how`: the exit status for Exited, the signal number for Signalled, the
  // errno value for NotStarted.
  int code;
  bool operator==(const Turn&) const = default;
};

// A batch whose worker of a share runs `script(share)` with /bin/sh, in its own folder of the
// scratch folder, standard error into "K.err".
struct ScriptBatch {
  ScratchFolder scratch{"tessaly-scheduler"};
  std::vector<Turn> turns;
  // The largest number of workers seen running in any progress call.
  std::size_t mostRunning = 0;
  std::function<std::string(const BatchShare&)> script;
  // Asked after each turn is recorded; false ends the batch at that file.
  std::function<bool(std::size_t)> goesOn = [](std::size_t) { return true; };
  // Left empty, it counts as true and the batch goes on.
  std::function<bool()> afterTurns;

  // The hooks hold `this`, so the ScriptBatch must stay where it is and outlive the scheduler
  // using them. Declaring the batch before the scheduler ensures that.
  ParallelBatchScheduler::Hooks Hooks() {
    ParallelBatchScheduler::Hooks hooks;
    hooks.command = [this](const BatchShare& share) {
      // A share is named by its first file: files 4 to 6 run in "dir4" and write to "4.err".
      const std::string k = std::to_string(share.first);
      std::filesystem::create_directories(scratch.File("dir" + k));
      return WorkerCommand{
          "/bin/sh", {"-c", script(share)}, scratch.File("dir" + k), scratch.File(k + ".err")};
    };
    hooks.turn = [this](std::size_t file, const BatchShare&, const WorkerEnd& end) {
      turns.push_back({file, end.how, end.code});
      return goesOn(file);
    };
    hooks.afterTurns = [this] { return afterTurns ? afterTurns() : true; };
    hooks.progress = [this](std::size_t, const std::vector<std::size_t>& running) {
      mostRunning = std::max(mostRunning, running.size());
    };
    return hooks;
  }
};

// The turns expected when every worker exits with the same code: files 1 to `files`, in list
// order.
std::vector<Turn> Exits(std::size_t files, int code = 0) {
  std::vector<Turn> turns;
  for (std::size_t k = 1; k <= files; ++k)
    turns.push_back({k, WorkerEnd::How::Exited, code});
  return turns;
}

// Signal 0 delivers nothing and only asks whether the process exists. A dead child not yet waited
// for still exists, so false also means that it was reaped. The empty check comes first because
// std::stoi throws on empty text.
bool Alive(const std::string& pidText) {
  return !pidText.empty() && ::kill(std::stoi(pidText), 0) == 0;
}

} // namespace

TEST(ParallelBatchScheduler, SharesAreConsecutiveAndAFewPerWorker) {
  const struct {
    std::size_t files, perShare;
    std::vector<std::pair<std::size_t, std::size_t>> shares;
  } cases[] = {
      {10, 3, {{1, 3}, {4, 6}, {7, 9}, {10, 10}}},
      {2, 1, {{1, 1}, {2, 2}}},
      {3, 0, {{1, 1}, {2, 2}, {3, 3}}}, // a share holds one file at least
      {0, 4, {}},
  };
  for (const auto& c : cases) {
    std::vector<std::pair<std::size_t, std::size_t>> shares;
    for (const BatchShare& share : SplitBatch(c.files, c.perShare))
      shares.emplace_back(share.first, share.last);
    EXPECT_EQ(shares, c.shares) << c.files << " files by " << c.perShare;
  }
  // The results fit four shares per worker, rounded up: 100 files over 2 * 4 shares is 12.5, so 13
  // each. Seven shares then hold 91 files and the eighth the last 9.
  EXPECT_EQ(FilesPerShare(100, 2), 13u); // eight shares
  EXPECT_EQ(FilesPerShare(3, 8), 1u);
  EXPECT_EQ(FilesPerShare(1000, 0), 250u); // no worker counts as one
}

TEST(ParallelBatchScheduler, TurnsComeInListOrderWhateverOrderTheWorkersEnd) {
  ScriptBatch batch;
  // The first files take longest, so the later workers end first.
  batch.script = [](const BatchShare& share) {
    // File 1 sleeps 0.5 s and file 5 only 0.1 s. Files 2 and 3, started beside file 1, end before
    // it and have to wait for its turn.
    return "sleep 0." + std::to_string(6 - share.first) + "; exit 0";
  };
  ParallelBatchScheduler scheduler(SplitBatch(5, 1), 3, batch.Hooks());
  bool abort = false;
  RunControl control(abort);
  scheduler.Run(control);
  EXPECT_TRUE(scheduler.Completed());
  EXPECT_EQ(scheduler.TurnsTaken(), 5u);
  EXPECT_EQ(control.Position(), 5); // one step of progress per file
  EXPECT_EQ(batch.turns, Exits(5));
  // Equality covers both sides: the limit of three is reached and not passed.
  EXPECT_EQ(batch.mostRunning, 3u);
}

TEST(ParallelBatchScheduler, AShareTakesItsFilesTurnsTogetherOnceItsWorkerEnds) {
  ScriptBatch batch;
  batch.script = [](const BatchShare& share) {
    return "echo " + std::to_string(share.first) + "-" + std::to_string(share.last) + " >&2";
  };
  int groups = 0;
  // Counts the calls, not the shares. The shares are 1-3, 4-6 and 7-7, and those that have ended
  // by the same look may be followed by one call, hence a range of one to three below.
  batch.afterTurns = [&] {
    ++groups;
    return true;
  };
  ParallelBatchScheduler scheduler(SplitBatch(7, 3), 2, batch.Hooks());
  bool abort = false;
  RunControl control(abort);
  scheduler.Run(control);
  EXPECT_TRUE(scheduler.Completed());
  EXPECT_EQ(batch.turns, Exits(7));
  EXPECT_GE(groups, 1);
  EXPECT_LE(groups, 3);
  // Each worker's standard error went into its file, its standard output nowhere.
  EXPECT_EQ(batch.scratch.Read("4.err"), "4-6\n");
  EXPECT_EQ(batch.scratch.Read("7.err"), "7-7\n");
}

TEST(ParallelBatchScheduler, AWorkerRunsInItsFolderWithItsArguments) {
  ScriptBatch batch;
  // The folder goes to standard error, which is kept in "1.err"; "ignored" goes to standard output
  // and must not turn up there.
  batch.script = [](const BatchShare&) { return "pwd >&2; echo ignored"; };
  ParallelBatchScheduler scheduler(SplitBatch(1, 1), 1, batch.Hooks());
  bool abort = false;
  RunControl control(abort);
  scheduler.Run(control);
  // The path is made canonical because the temporary folder may be reached through a link, while
  // the shell reports the real folder.
  EXPECT_EQ(batch.scratch.Read("1.err"),
            std::filesystem::canonical(batch.scratch.File("dir1")).string() + "\n");
}

TEST(ParallelBatchScheduler, EachKindOfEndReachesItsTurn) {
  ScriptBatch batch;
  batch.script = [](const BatchShare& share) {
    switch (share.first) {
    case 1:
      return std::string("exit 3");
    case 2:
      // The shell sends the signal to itself, so the worker dies by it instead of exiting with a
      // code.
      return std::string("kill -SEGV $$");
    default:
      return std::string("exit 0");
    }
  };
  auto hooks = batch.Hooks();
  // Copied before the hook is replaced, so the new one can build on it without calling itself.
  const auto command = hooks.command;
  hooks.command = [command](const BatchShare& share) {
    WorkerCommand worker = command(share);
    // Only the program path changes for file 3. Nothing exists there, so the start fails with
    // ENOENT, and file 4 must still get its worker and its turn.
    if (share.first == 3)
      worker.program = "/no-such-dir/worker";
    return worker;
  };
  ParallelBatchScheduler scheduler(SplitBatch(4, 1), 2, hooks);
  bool abort = false;
  RunControl control(abort);
  scheduler.Run(control);
  EXPECT_TRUE(scheduler.Completed()); // what an end means is the turn's to say
  const std::vector<Turn> expected{{1, WorkerEnd::How::Exited, 3},
                                   {2, WorkerEnd::How::Signalled, SIGSEGV},
                                   {3, WorkerEnd::How::NotStarted, ENOENT},
                                   {4, WorkerEnd::How::Exited, 0}};
  EXPECT_EQ(batch.turns, expected);
  EXPECT_EQ(WorkerStartErrorText({WorkerEnd::How::NotStarted, ENOENT}),
            "execve: No such file or directory");
}

TEST(ParallelBatchScheduler, ATurnOrASummaryThatEndsTheBatchKillsTheWorkersStillRunning) {
  for (const bool bySummary : {false, true}) {
    SCOPED_TRACE(bySummary ? "the summary" : "a turn");
    ScriptBatch batch;
    // File 1 ends once file 2's worker runs; the others would run for a minute.
    batch.script = [](const BatchShare& share) {
      if (share.first == 1)
        return std::string("while [ ! -s ../2.pid ]; do sleep 0.01; done");
      return "echo $$ > ../" + std::to_string(share.first) + ".pid; exec sleep 60";
    };
    if (bySummary)
      batch.afterTurns = [] { return false; };
    else
      batch.goesOn = [](std::size_t file) { return file != 1; };
    const auto start = std::chrono::steady_clock::now();
    std::string pid;
    {
      ParallelBatchScheduler scheduler(SplitBatch(3, 1), 3, batch.Hooks());
      bool abort = false;
      RunControl control(abort);
      scheduler.Run(control);
      pid = batch.scratch.Read("2.pid");
      EXPECT_TRUE(scheduler.Over());
      EXPECT_FALSE(scheduler.Completed());
      // Only file 1's turn counts. Files 2 and 3 were stopped, and a worker stopped this way gets
      // no turn.
      EXPECT_EQ(scheduler.TurnsTaken(), 1u);
      EXPECT_TRUE(scheduler.RunningFiles().empty());
    }
    EXPECT_EQ(batch.turns, Exits(1));
    // Far below the 60 seconds of sleep, so a batch that waited for its workers instead of killing
    // them would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_FALSE(Alive(pid.substr(0, pid.find('\n'))));
  }
}

TEST(ParallelBatchScheduler, AbortThroughTheRunControlEndsTheBatchAtOnce) {
  ScriptBatch batch;
  batch.script = [](const BatchShare& share) {
    return "echo $$ > ../" + std::to_string(share.first) + ".pid; exec sleep 60";
  };
  ParallelBatchScheduler scheduler(SplitBatch(4, 1), 2, batch.Hooks());
  bool abort = false;
  RunControl watching(abort);
  std::string pid;
  // Steps by hand until worker 1 has written its process id, so that the abort meets workers that
  // are really running.
  while (pid.empty() && scheduler.Step(watching))
    pid = batch.scratch.Read("1.pid");
  ASSERT_FALSE(pid.empty());
  // Two workers at most, so files 3 and 4 have not been started when the abort comes.
  EXPECT_EQ(scheduler.RunningFiles(), (std::vector<std::size_t>{1, 2}));
  // A second control over the same abort flag carries on with the scheduler the first one was
  // stepping.
  testsupport::AbortAtService control(abort, 1);
  const auto start = std::chrono::steady_clock::now();
  scheduler.Run(control);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  EXPECT_TRUE(abort);
  EXPECT_FALSE(scheduler.Completed());
  EXPECT_TRUE(batch.turns.empty());
  EXPECT_FALSE(Alive(pid.substr(0, pid.find('\n'))));
}

TEST(ParallelBatchScheduler, ALookFromInsideATurnTakesNoFurtherTurn) {
  ScriptBatch batch;
  batch.script = [](const BatchShare&) { return std::string("exit 0"); };
  auto hooks = batch.Hooks();
  // The hook needs the scheduler and the scheduler needs the hooks, so the pointer is filled in
  // after construction. No turn comes before Run, so it is set by the time it is used.
  ParallelBatchScheduler* self = nullptr;
  bool abort = false;
  RunControl control(abort);
  std::vector<std::size_t> inner;
  const auto turn = hooks.turn;
  hooks.turn = [&](std::size_t file, const BatchShare& share, const WorkerEnd& end) {
    // As a message box lets the event loop's timer look again.
    EXPECT_TRUE(self->Step(control));
    // The count rises only after the turn returns, so file k sees k - 1. A nested Step that took a
    // turn of its own would raise the number here and add to the recorded turns.
    inner.push_back(self->TurnsTaken());
    return turn(file, share, end);
  };
  ParallelBatchScheduler scheduler(SplitBatch(3, 1), 3, hooks);
  self = &scheduler;
  scheduler.Run(control);
  EXPECT_EQ(batch.turns, Exits(3));
  EXPECT_EQ(inner, (std::vector<std::size_t>{0, 1, 2}));
}
