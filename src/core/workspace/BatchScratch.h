#pragma once
// The scratch folder of a batch analysed by worker processes: the workers write each file's
// outputs there and the batch moves them into place in list order. The folder is locked for
// the life of the batch and removed with this object; one left behind by a batch that was
// killed outright (SIGKILL, a power cut) is unlocked, and the next batch in the same place
// removes it.
#include <filesystem>
#include <string>

namespace tessaly {

class BatchScratch {
public:
  // Makes "<prefix><pid>-XXXXXX" in `parent` (after removing the stale ones there that this
  // user owns). Valid() is false when it could not be made.
  BatchScratch(const std::filesystem::path& parent, const std::string& prefix);
  ~BatchScratch();
  BatchScratch(const BatchScratch&) = delete;
  BatchScratch& operator=(const BatchScratch&) = delete;

  bool Valid() const { return !path_.empty(); }
  const std::filesystem::path& Path() const { return path_; }

  // Removes the folders "<prefix>..." of `parent` owned by this user whose batch has ended
  // (their lock is free). Returns how many were removed.
  static int RemoveStale(const std::filesystem::path& parent, const std::string& prefix);

private:
  std::filesystem::path path_;
  int lock_ = -1;
};

} // namespace tessaly
