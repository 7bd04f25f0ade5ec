#pragma once
// The scheduler of a batch analysed by several processes at a time, for both programs: the
// files are cut into shares of consecutive files, each share analysed by one worker process,
// at most so many at a time; the workers' ends are looked for without waiting, and the files'
// turns are taken strictly in list order, so that the files, the summary and the messages are
// those of the sequential batch. What a worker is told and what its turn does belong to the
// caller (the command line's shares, the desktop's single files); the scheduler decides which
// file goes to which worker, when a worker starts and ends, and when the batch is over: its
// list done, a turn that ends it, or Abort through the RunControl.
#include "core/toolkit/RunControl.h"
#include "core/workspace/WorkerProcess.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace tessaly {

// Files `first` to `last` (1-based, both included) of the batch, analysed by one worker.
struct BatchShare {
  std::size_t first = 0;
  std::size_t last = 0;
};

// Consecutive shares of `filesPerShare` files over `files` files (the last share may be
// shorter).
std::vector<BatchShare> SplitBatch(std::size_t files, std::size_t filesPerShare);
// The share size that gives each of `workers` workers a few shares: each share costs a start
// and a load, and a few per worker keep them all busy to the end.
std::size_t FilesPerShare(std::size_t files, std::size_t workers);

class ParallelBatchScheduler {
public:
  struct Hooks {
    // The worker of a share.
    std::function<WorkerCommand(const BatchShare&)> command;
    // The turn of file `file` of `share`, whose worker ended as `end`, in list order: false
    // ends the batch after it.
    std::function<bool(std::size_t file, const BatchShare& share, const WorkerEnd& end)> turn;
    // After the turns one look took together; false ends the batch. May be empty.
    std::function<bool()> afterTurns;
    // After a look that started a worker or took a turn, while the batch goes on: the files
    // whose turn was taken and those being analysed (RunningFiles). May be empty.
    std::function<void(std::size_t taken, const std::vector<std::size_t>& running)> progress;
  };

  ParallelBatchScheduler(const std::vector<BatchShare>& shares, std::size_t workers, Hooks hooks);
  // The workers still running are killed: none outlives its batch.
  ~ParallelBatchScheduler();
  ParallelBatchScheduler(const ParallelBatchScheduler&) = delete;
  ParallelBatchScheduler& operator=(const ParallelBatchScheduler&) = delete;

  // One look without waiting: an abort ends the batch; otherwise the workers that ended are
  // collected, the turns that have come are taken, and more workers start. False once the
  // batch is over. A look asked for while a turn is being taken (a message box of the turn
  // lets events through) does nothing: the turns stay one at a time.
  bool Step(RunControl& control);
  // Looks until the batch is over, every few milliseconds while nothing happens.
  void Run(RunControl& control);
  // Ends the batch now: the running workers are killed and no further turn is taken.
  void Stop();

  bool Over() const { return over_; }
  // Every file's turn was taken and none ended the batch.
  bool Completed() const { return over_ && !stopped_; }
  std::size_t TurnsTaken() const { return taken_; }
  // The files whose workers are running, in list order.
  std::vector<std::size_t> RunningFiles() const;

private:
  struct Share {
    BatchShare files;
    std::unique_ptr<WorkerProcess> worker;
    bool ended = false;
  };
  bool StartMore();
  bool CollectEnds();
  bool TakeTurns(RunControl& control);
  bool TakeTurn(RunControl& control);
  Share& ShareOf(std::size_t file);

  std::vector<Share> shares_;
  std::size_t workers_;
  Hooks hooks_;
  std::size_t files_ = 0;
  std::size_t next_ = 0;    // the next share to start
  std::size_t running_ = 0; // workers started and not seen ending
  std::size_t taken_ = 0;   // files whose turn was taken
  bool over_ = false;
  bool stopped_ = false;
  bool stepping_ = false;
  bool idle_ = false; // the last look saw no worker end
};

} // namespace tessaly
