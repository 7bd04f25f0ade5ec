#pragma once
// One worker process of a parallel batch: started from an argument list (never through a
// shell), looked at without waiting, and killed outright. Its standard output goes to the null
// device and its standard error into a file, which the batch reads at the worker's turn.
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace tessaly {

// What to start: `program` with `arguments` (argv[0] is the program), in `directory` (the
// current one when empty), standard error into `errorFile` (made or emptied).
struct WorkerCommand {
  std::string program;
  std::vector<std::string> arguments;
  std::filesystem::path directory;
  std::filesystem::path errorFile;
};

// How a worker ended: with an exit status, by a signal, or never started (`code` is then the
// system's error number).
struct WorkerEnd {
  enum class How { Exited, Signalled, NotStarted };
  How how = How::NotStarted;
  int code = 0; // the exit status, the signal or the error number
};

// The text of a start that failed, "execve: " and the system's words for `end.code`.
std::string WorkerStartErrorText(const WorkerEnd& end);

class WorkerProcess {
public:
  // Starts the command; a start that fails leaves the worker ended (NotStarted).
  explicit WorkerProcess(const WorkerCommand& command);
  // A worker still running is killed: none outlives its batch.
  ~WorkerProcess();
  WorkerProcess(const WorkerProcess&) = delete;
  WorkerProcess& operator=(const WorkerProcess&) = delete;

  // True once the worker has ended (looked for without waiting); End() then says how.
  bool Ended();
  const WorkerEnd& End() const { return end_; }
  // Kills a running worker and waits for it; its end is then Signalled.
  void Kill();

private:
  pid_t pid_ = -1;
  bool ended_ = false;
  WorkerEnd end_;
};

} // namespace tessaly
