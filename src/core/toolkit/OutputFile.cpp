#include "core/toolkit/OutputFile.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaly {

namespace fs = std::filesystem;

namespace {

// Links are followed at most this often (the system's own limit); more means a loop.
constexpr int kMaxLinkHops = 40;

bool WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR)
      continue;
    if (wrote <= 0)
      return false;
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

// A device, FIFO or socket is the user's way of sending the output somewhere: write into
// it. Opening a FIFO waits for its reader, as a shell redirection does.
bool WriteThrough(const fs::path& target, std::string_view bytes) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0)
    return false;
  bool ok = WriteAll(fd, bytes);
  if (::close(fd) != 0)
    ok = false;
  return ok;
}

// Holds back Ctrl+C and termination while a temporary file exists, so that it is renamed or
// removed before the signal acts; the signal is delivered when the write is over.
class DeferTerminationSignals {
public:
  DeferTerminationSignals() {
    sigset_t deferred;
    sigemptyset(&deferred);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
      sigaddset(&deferred, signal);
    active_ = ::pthread_sigmask(SIG_BLOCK, &deferred, &saved_) == 0;
  }
  ~DeferTerminationSignals() {
    if (active_)
      ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
  }
  DeferTerminationSignals(const DeferTerminationSignals&) = delete;
  DeferTerminationSignals& operator=(const DeferTerminationSignals&) = delete;

private:
  sigset_t saved_{};
  bool active_ = false;
};

bool ReplaceAtomically(const fs::path& target, std::string_view bytes, const struct stat* old) {
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  static std::mt19937 names{std::random_device{}()};
  DeferTerminationSignals deferred;
  fs::path temp;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temp = folder / ("." + target.filename().string() + "." + std::to_string(names()) + ".tmp");
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST)
      return false;
  }
  if (fd < 0)
    return false;
  bool ok = WriteAll(fd, bytes);
  if (ok && old) {
    // The replaced file keeps its permissions and, where allowed, its owner.
    ::fchmod(fd, old->st_mode & 07777);
    if (::fchown(fd, old->st_uid, old->st_gid) != 0) {
      // Only the superuser may give a file away; an ordinary user's file stays theirs.
    }
  }
  if (ok && ::fsync(fd) != 0)
    ok = false;
  if (::close(fd) != 0)
    ok = false;
  if (ok && std::rename(temp.c_str(), target.c_str()) != 0)
    ok = false;
  if (!ok)
    ::unlink(temp.c_str());
  return ok;
}

} // namespace

bool MoveFileAtomically(const fs::path& from, const fs::path& to) {
  if (to.empty())
    return false;
  const fs::path target = ResolveOutputPath(to);
  if (target.empty())
    return false;
  struct stat info {};
  const bool exists = ::stat(target.c_str(), &info) == 0;
  if (!exists || S_ISREG(info.st_mode)) {
    DeferTerminationSignals deferred;
    if (exists) {
      ::chmod(from.c_str(), info.st_mode & 07777);
      if (::chown(from.c_str(), info.st_uid, info.st_gid) != 0) {
        // Only the superuser may give a file away; an ordinary user's file stays theirs.
      }
    }
    if (std::rename(from.c_str(), target.c_str()) == 0)
      return true;
    if (errno != EXDEV)
      return false;
  }
  std::string bytes;
  {
    std::ifstream in(from, std::ios::binary);
    if (!in)
      return false;
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    if (in.bad())
      return false;
  }
  if (!WriteFileAtomically(to, bytes))
    return false;
  std::error_code ec;
  fs::remove(from, ec);
  return true;
}

fs::path ResolveOutputPath(const fs::path& path) {
  std::error_code ec;
  fs::path current = fs::absolute(path, ec);
  if (ec)
    return {};
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
      return current;
    const fs::path next = fs::read_symlink(current, ec);
    if (ec)
      return {};
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  return {};
}

bool WriteFileAtomically(const fs::path& path, std::string_view bytes) {
  if (path.empty())
    return false;
  const fs::path target = ResolveOutputPath(path);
  if (target.empty())
    return false;
  struct stat info {};
  if (::stat(target.c_str(), &info) != 0)
    return ReplaceAtomically(target, bytes, nullptr);
  if (S_ISDIR(info.st_mode))
    return false;
  if (!S_ISREG(info.st_mode))
    return WriteThrough(target, bytes);
  return ReplaceAtomically(target, bytes, &info);
}

bool IsInputOfRun(const fs::path& output, const std::vector<fs::path>& inputs) {
  if (output.empty())
    return false;
  struct stat out {};
  const bool outExists = ::stat(output.c_str(), &out) == 0;
  const fs::path resolvedOut = ResolveOutputPath(output).lexically_normal();
  for (const fs::path& input : inputs) {
    if (input.empty())
      continue;
    struct stat in {};
    if (outExists && ::stat(input.c_str(), &in) == 0) {
      if (in.st_dev == out.st_dev && in.st_ino == out.st_ino)
        return true;
    } else if (!resolvedOut.empty() && ResolveOutputPath(input).lexically_normal() == resolvedOut) {
      return true;
    }
  }
  return false;
}

void RunInputs::Add(const fs::path& input) {
  const std::size_t number = count_++;
  if (input.empty())
    return;
  struct stat in {};
  if (::stat(input.c_str(), &in) == 0) {
    byIdentity_.emplace(std::make_pair(static_cast<unsigned long long>(in.st_dev),
                                       static_cast<unsigned long long>(in.st_ino)),
                        number);
    return;
  }
  const fs::path resolved = ResolveOutputPath(input).lexically_normal();
  if (!resolved.empty())
    byPath_.emplace(resolved, number);
}

std::ptrdiff_t RunInputs::Find(const fs::path& output) const {
  if (output.empty())
    return -1;
  struct stat out {};
  if (::stat(output.c_str(), &out) == 0) {
    const auto it = byIdentity_.find(std::make_pair(static_cast<unsigned long long>(out.st_dev),
                                                    static_cast<unsigned long long>(out.st_ino)));
    return it == byIdentity_.end() ? -1 : static_cast<std::ptrdiff_t>(it->second);
  }
  // A file not there yet is one of the inputs only if that input is not there either and
  // both name the same place.
  if (byPath_.empty())
    return -1;
  const auto it = byPath_.find(ResolveOutputPath(output).lexically_normal());
  return it == byPath_.end() ? -1 : static_cast<std::ptrdiff_t>(it->second);
}

void IgnoreFileSizeLimitSignal() { std::signal(SIGXFSZ, SIG_IGN); }

} // namespace tessaly
