#pragma once
// A second thread for work that may run beside the caller's: one job at a time, handed over
// while the caller goes on (a run scores layer i while it grows layer i + 1). The job writes
// only what the caller leaves alone until it waits for the job, so the results are those of
// doing both one after the other. Without a second processor for the process the job runs at
// once on the caller's thread.
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace tessaly {

// The processors this process may run on (its affinity, as `taskset` sets it), at least 1.
int UsableProcessors();

// Whether runs may use a second thread (true unless set): the tests compare runs with and
// without one.
void AllowSecondThreads(bool allowed);

class SecondThread {
public:
  // With `wanted` false (or a single usable processor, or second threads not allowed) every
  // job runs on the caller's thread.
  explicit SecondThread(bool wanted);
  // Waits for the job in hand.
  ~SecondThread();
  SecondThread(const SecondThread&) = delete;
  SecondThread& operator=(const SecondThread&) = delete;

  // Whether jobs run on the second thread.
  bool Beside() const { return thread_.joinable(); }
  // Waits for the job in hand, then starts `job`.
  void Start(std::function<void()> job);
  // Until the job in hand is done; an exception it threw is thrown here.
  void Wait();

private:
  void Wait(bool rethrow);
  void Loop();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::function<void()> job_;
  // Changed under the mutex; read also without it while one side watches for the other.
  std::atomic<bool> busy_{false};
  std::atomic<bool> stop_{false};
  std::exception_ptr failure_;
  std::thread thread_;
};

} // namespace tessaly
