#pragma once
// The one rule for every file the program writes (reports, grids, Sim files, batch
// summaries, species files, settings, pictures): what an output path may replace, and which
// output paths a run must refuse because they name one of its own inputs.
#include <cstddef>
#include <filesystem>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

namespace tessaly {

// Writes `bytes` to `path` without ever leaving a user's file half-written or replacing
// something that is not a plain file:
// - a regular file, or no file yet: a temporary file in the same folder is written, flushed
//   and renamed over the target, keeping the old file's permissions;
// - a symbolic link: followed to its final target, which is then written by these rules
//   (the link itself stays a link);
// - an existing device, FIFO or socket: opened and written directly, never replaced;
// - a directory (or an empty path): not written.
// Returns false on any failure; the temporary file is then removed and the target is as it
// was (a device or FIFO may have received part of the bytes).
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Puts the finished file `from` where WriteFileAtomically(to, its bytes) would write them, by
// the same rules, and removes `from`: a regular file or no file yet is replaced by renaming
// `from` over it when both lie on one file system (the old file's permissions kept), and by
// writing the bytes otherwise. False, with `from` left where it was, on any failure.
bool MoveFileAtomically(const std::filesystem::path& from, const std::filesystem::path& to);

// The path a write to `path` lands on: symbolic links followed (a dangling link gives the
// file it would create), made absolute. Empty when the links loop.
std::filesystem::path ResolveOutputPath(const std::filesystem::path& path);

// True when `output` and one of `inputs` are the same file once links are followed (the
// same device and inode for existing files, the same resolved path otherwise). A run checks
// its output paths against its input paths before anything runs, so a report can never
// replace the data it came from.
bool IsInputOfRun(const std::filesystem::path& output,
                  const std::vector<std::filesystem::path>& inputs);

// The files a run reads, for telling whether an output is one of them as IsInputOfRun tells,
// in one look-up however many inputs there are (a batch of thousands checks each of its
// outputs against each of its files).
class RunInputs {
public:
  // Adds an input; its number is the count of inputs added before it.
  void Add(const std::filesystem::path& input);
  // The number of the input `output` is (the first added, when several are one file), or -1.
  std::ptrdiff_t Find(const std::filesystem::path& output) const;
  std::size_t Size() const { return count_; }

private:
  std::size_t count_ = 0;
  // Existing inputs by device and inode; the others by the path a write would land on.
  std::map<std::pair<unsigned long long, unsigned long long>, std::size_t> byIdentity_;
  std::map<std::filesystem::path, std::size_t> byPath_;
};

// A file-size limit must show as an ordinary write error ("Error writing file."), not kill
// the program with a temporary file left behind: both programs call this at start.
void IgnoreFileSizeLimitSignal();

} // namespace tessaly
