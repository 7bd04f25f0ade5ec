/*
 * Hands one job at a time to a worker thread through job_ and busy_, guarded by one mutex and one
 * condition variable. Start fills job_ and raises busy_; Loop takes the job, runs it, stores its
 * exception in failure_ and lowers busy_; Wait sees that and rethrows. Both sides spin in Watch
 * before they sleep on the condition.
 */
#include "core/toolkit/SecondThread.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <utility>

#if defined(__linux__)
#include <sched.h>
#endif

namespace tessaly {

namespace {

std::atomic<bool> secondThreadsAllowed{true};

// A job is handed over every layer, every few hundred microseconds: waking a sleeping thread
// takes about as long on a busy machine, so each side first watches the other for a while.
constexpr std::chrono::microseconds kWatch{300};

template <typename Done> bool Watch(Done done) {
  const auto until = std::chrono::steady_clock::now() + kWatch;
  for (int i = 0;; ++i) {
    if (done())
      return true;
    // The clock is read only on every 64th pass, first at i = 63; the other passes cost just the
    // call of done.
    if (i % 64 == 63 && std::chrono::steady_clock::now() > until)
      return false;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  }
}

} // namespace

int UsableProcessors() {
#if defined(__linux__)
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0)
    return std::max(1, CPU_COUNT(&set));
#endif
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

void AllowSecondThreads(bool allowed) { secondThreadsAllowed = allowed; }

SecondThread::SecondThread(bool wanted) {
  if (wanted && secondThreadsAllowed && UsableProcessors() >= 2)
    thread_ = std::thread([this] { Loop(); });
}

SecondThread::~SecondThread() {
  if (!thread_.joinable())
    return;
  // Called with false because an exception leaving a destructor would end the program; a failure
  // not yet collected is dropped.
  Wait(false);
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void SecondThread::Start(std::function<void()> job) {
  if (!thread_.joinable()) {
    job();
    return;
  }
  // Throws here if the previous job failed, and the new job is then not started.
  Wait();
  {
    std::lock_guard lock(mutex_);
    job_ = std::move(job);
    busy_ = true;
  }
  changed_.notify_all();
}

void SecondThread::Wait() { Wait(true); }

void SecondThread::Wait(bool rethrow) {
  if (!thread_.joinable())
    return;
  if (!Watch([this] { return !busy_.load(); })) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !busy_.load(); });
  }
  std::lock_guard lock(mutex_);
  if (failure_ && rethrow)
    std::rethrow_exception(std::exchange(failure_, nullptr));
}

void SecondThread::Loop() {
  for (;;) {
    if (!Watch([this] { return busy_.load() || stop_.load(); })) {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return busy_.load() || stop_.load(); });
    }
    std::function<void()> job;
    {
      std::lock_guard lock(mutex_);
      // A pending job goes before stop_: the loop ends only when it wakes with no job in hand.
      if (!busy_)
        return;
      job = std::move(job_);
    }
    std::exception_ptr failure;
    try {
      job();
    } catch (...) {
      failure = std::current_exception();
    }
    {
      std::lock_guard lock(mutex_);
      failure_ = failure;
      busy_ = false;
    }
    changed_.notify_all();
  }
}

} // namespace tessaly
