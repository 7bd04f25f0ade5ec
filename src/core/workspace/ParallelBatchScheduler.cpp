/*
 * Runs the shares of a batch in worker processes and hands their files to the caller's hooks in
 * list order. Each Step polls for an abort, collects ended workers, takes the turns now due and
 * fills the free places with new workers; Run repeats it until the batch is over. A share that
 * ends early keeps its result until the turns of all files before it are taken.
 */
#include "core/workspace/ParallelBatchScheduler.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace tessaly {

// 10 files in shares of 4 give 1-4, 5-8 and 9-10; no files give no shares.
std::vector<BatchShare> SplitBatch(std::size_t files, std::size_t filesPerShare) {
  const std::size_t size = std::max<std::size_t>(1, filesPerShare);
  std::vector<BatchShare> shares;
  for (std::size_t first = 1; first <= files; first += size)
    shares.push_back({first, std::min(files, first + size - 1)});
  return shares;
}

// Aims at four shares per worker, rounding the size up: 100 files for 8 workers give (100 + 31) /
// 32 = 4 files a share.
std::size_t FilesPerShare(std::size_t files, std::size_t workers) {
  const std::size_t shares = std::max<std::size_t>(1, workers) * 4;
  return std::max<std::size_t>(1, (files + shares - 1) / shares);
}

ParallelBatchScheduler::ParallelBatchScheduler(const std::vector<BatchShare>& shares,
                                               std::size_t workers, Hooks hooks)
    : workers_(std::max<std::size_t>(1, workers)), hooks_(std::move(hooks)) {
  for (const BatchShare& files : shares)
    shares_.push_back({files, nullptr, false});
  // The last share's end serves as the file count, so the shares must run on from file 1 without
  // gaps.
  files_ = shares_.empty() ? 0 : shares_.back().files.last;
  over_ = files_ == 0;
}

ParallelBatchScheduler::~ParallelBatchScheduler() { Stop(); }

void ParallelBatchScheduler::Stop() {
  for (Share& share : shares_) {
    // Shares not started have no worker, and ended ones have already left running_.
    if (!share.worker || share.ended)
      continue;
    share.worker->Kill();
    share.ended = true;
    --running_;
  }
  over_ = true;
  // Stopping after the last turn, as the destructor does, leaves a completed batch completed.
  stopped_ = stopped_ || taken_ < files_;
}

bool ParallelBatchScheduler::Step(RunControl& control) {
  if (over_ || stepping_)
    return !over_;
  stepping_ = true;
  if (control.PollStep()) {
    Stop();
    stepping_ = false;
    return false;
  }
  // Ends come first, so that the same look can take their turns and reuse their places.
  const bool ended = CollectEnds();
  const bool took = TakeTurns(control);
  const bool started = !over_ && StartMore();
  idle_ = !ended;
  stepping_ = false;
  if ((took || started) && !over_ && hooks_.progress)
    hooks_.progress(taken_, RunningFiles());
  return !over_;
}

void ParallelBatchScheduler::Run(RunControl& control) {
  while (Step(control))
    if (idle_)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

bool ParallelBatchScheduler::StartMore() {
  bool started = false;
  while (next_ < shares_.size() && running_ < workers_) {
    Share& share = shares_[next_++];
    share.worker = std::make_unique<WorkerProcess>(hooks_.command(share.files));
    ++running_;
    started = true;
  }
  return started;
}

bool ParallelBatchScheduler::CollectEnds() {
  bool any = false;
  // Only shares before next_ have been given a worker, so the pointer can be followed.
  for (std::size_t s = 0; s < next_; ++s) {
    Share& share = shares_[s];
    if (share.ended || !share.worker->Ended())
      continue;
    share.ended = true;
    --running_;
    any = true;
  }
  return any;
}

ParallelBatchScheduler::Share& ParallelBatchScheduler::ShareOf(std::size_t file) {
  // Shares are consecutive and in order: the first whose last file is not before `file`.
  const auto it = std::lower_bound(shares_.begin(), shares_.end(), file,
                                   [](const Share& s, std::size_t f) { return s.files.last < f; });
  return *it;
}

bool ParallelBatchScheduler::TakeTurns(RunControl& control) {
  bool took = false;
  while (!over_ && taken_ < files_ && ShareOf(taken_ + 1).ended) {
    took = true;
    if (!TakeTurn(control))
      return took;
  }
  if (took && hooks_.afterTurns && !hooks_.afterTurns()) {
    // Set here because Stop does not mark the batch as stopped once all turns are taken.
    stopped_ = true;
    Stop();
    return took;
  }
  over_ = over_ || taken_ == files_;
  return took;
}

// False when the turn ended the batch.
bool ParallelBatchScheduler::TakeTurn(RunControl& control) {
  const Share& share = ShareOf(taken_ + 1);
  const bool goesOn = hooks_.turn(taken_ + 1, share.files, share.worker->End());
  ++taken_;
  control.Advance();
  // The hook may itself have led to Stop, so over_ is looked at again after it. The turn that ends
  // the batch still counts as taken.
  if (goesOn && !over_)
    return true;
  stopped_ = true;
  Stop();
  return false;
}

std::vector<std::size_t> ParallelBatchScheduler::RunningFiles() const {
  std::vector<std::size_t> files;
  for (std::size_t s = 0; s < next_; ++s) {
    const Share& share = shares_[s];
    // An ended share is left out even while its files wait for their turns.
    if (share.ended)
      continue;
    for (std::size_t k = std::max(share.files.first, taken_ + 1); k <= share.files.last; ++k)
      files.push_back(k);
  }
  return files;
}

} // namespace tessaly
