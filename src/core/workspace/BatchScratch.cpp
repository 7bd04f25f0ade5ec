#include "core/workspace/BatchScratch.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaly {

namespace fs = std::filesystem;

namespace {

// The lock is taken on a file of another name and only then renamed to this one, so a folder
// that shows it is always locked while its batch lives.
const char* const kLockName = ".lock";

} // namespace

BatchScratch::BatchScratch(const fs::path& parent, const std::string& prefix) {
  RemoveStale(parent, prefix);
  std::string pattern = (parent / (prefix + std::to_string(::getpid()) + "-XXXXXX")).string();
  if (!::mkdtemp(pattern.data()))
    return;
  const fs::path folder = pattern;
  const fs::path taking = folder / ".lock-taking";
  const int fd = ::open(taking.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0 ||
      std::rename(taking.c_str(), (folder / kLockName).c_str()) != 0) {
    if (fd >= 0)
      ::close(fd);
    std::error_code ec;
    fs::remove_all(folder, ec);
    return;
  }
  lock_ = fd;
  path_ = folder;
}

BatchScratch::~BatchScratch() {
  if (path_.empty())
    return;
  std::error_code ec;
  fs::remove_all(path_, ec);
  ::close(lock_);
}

int BatchScratch::RemoveStale(const fs::path& parent, const std::string& prefix) {
  int removed = 0;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(parent, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) != 0)
      continue;
    // A real folder of this user's (never a link to somewhere else).
    struct stat info {};
    if (::lstat(entry.path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::getuid())
      continue;
    const fs::path lock = entry.path() / kLockName;
    const int fd = ::open(lock.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
      continue;
    // Free only once the batch that holds it has ended, however it ended.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      std::error_code removing;
      fs::remove_all(entry.path(), removing);
      removed += removing ? 0 : 1;
    }
    ::close(fd);
  }
  return removed;
}

} // namespace tessaly
