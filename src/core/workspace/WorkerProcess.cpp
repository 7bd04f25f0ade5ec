/*
 * Starts a child process with posix_spawn and finds out how it ended. The constructor yields
 * either a process id or a recorded start failure; from then on ended_ guards each wait and
 * signal, because a child can be waited for successfully only once. Ended polls, while Kill forces
 * the end and blocks until the child is collected.
 */
#include "core/workspace/WorkerProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tessaly {

namespace {

// The file actions of a worker: standard output to the null device, standard error into its
// file, then its folder (opened before the change, so the paths are the batch's own).
struct SpawnActions {
  posix_spawn_file_actions_t actions;
  explicit SpawnActions(const WorkerCommand& command) {
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, command.errorFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (!command.directory.empty())
      posix_spawn_file_actions_addchdir_np(&actions, command.directory.c_str());
  }
  ~SpawnActions() { posix_spawn_file_actions_destroy(&actions); }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;
};

WorkerEnd EndOf(int raw) {
  if (WIFEXITED(raw))
    return {WorkerEnd::How::Exited, WEXITSTATUS(raw)};
  return {WorkerEnd::How::Signalled, WIFSIGNALED(raw) ? WTERMSIG(raw) : 0};
}

} // namespace

// Meant for a NotStarted end, whose code is an error number; in other ends it is an exit status or
// a signal.
std::string WorkerStartErrorText(const WorkerEnd& end) {
  return std::string("execve: ") + std::strerror(end.code);
}

WorkerProcess::WorkerProcess(const WorkerCommand& command) {
  // posix_spawn wants writable, null-terminated argument pointers, so the copies must stay
  // unchanged once their addresses are taken.
  std::vector<std::string> copies = command.arguments;
  copies.insert(copies.begin(), command.program);
  std::vector<char*> argv;
  argv.reserve(copies.size() + 1);
  for (std::string& arg : copies)
    argv.push_back(arg.data());
  argv.push_back(nullptr);
  const SpawnActions spawn(command);
  const int failed =
      posix_spawn(&pid_, command.program.c_str(), &spawn.actions, nullptr, argv.data(), environ);
  if (failed != 0) {
    pid_ = -1;
    // Marking it ended keeps Kill from signalling id -1, which would address every process the
    // user may signal.
    ended_ = true;
    end_ = {WorkerEnd::How::NotStarted, failed};
  }
}

WorkerProcess::~WorkerProcess() { Kill(); }

bool WorkerProcess::Ended() {
  if (ended_)
    return true;
  int raw = 0;
  pid_t got = 0;
  do
    got = ::waitpid(pid_, &raw, WNOHANG);
  while (got < 0 && errno == EINTR);
  if (got == 0)
    return false;
  ended_ = true;
  // A failed wait also counts as an end, with signal 0, so polling cannot go on forever.
  end_ = got == pid_ ? EndOf(raw) : WorkerEnd{WorkerEnd::How::Signalled, 0};
  return true;
}

void WorkerProcess::Kill() {
  if (ended_)
    return;
  ::kill(pid_, SIGKILL);
  int raw = 0;
  pid_t got = 0;
  // A child that had exited before the signal still reports its own exit status here.
  do
    got = ::waitpid(pid_, &raw, 0);
  while (got < 0 && errno == EINTR);
  ended_ = true;
  end_ = got == pid_ ? EndOf(raw) : WorkerEnd{WorkerEnd::How::Signalled, SIGKILL};
}

} // namespace tessaly
