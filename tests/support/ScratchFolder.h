#pragma once
// A temporary folder for one test: made empty under the system's temporary folder with a name
// no other test process uses, and removed with everything in it when the test ends. Also the
// one-line file writer and reader the tests use around it.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <unistd.h>

namespace tessaly::testsupport {

// Writes `bytes` to `path` as they are (its folders made first) and returns the path.
inline std::filesystem::path WriteTestFile(const std::filesystem::path& path,
                                           const std::string& bytes) {
  std::error_code ec;
  if (path.has_parent_path())
    std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// The bytes of `path`; empty when it cannot be read.
inline std::string ReadTestFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ScratchFolder {
public:
  // `label` starts the folder's name, so that a folder left by a crashed test tells its owner.
  explicit ScratchFolder(const std::string& label = "tessaly-test") {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            (label + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path File(const std::string& name) const { return path_ / name; }
  // Writes `bytes` to the file `name` in the folder (its subfolders made first).
  std::filesystem::path Write(const std::string& name, const std::string& bytes) const {
    return WriteTestFile(path_ / name, bytes);
  }
  std::string Read(const std::string& name) const { return ReadTestFile(path_ / name); }

private:
  std::filesystem::path path_;
};

} // namespace tessaly::testsupport
