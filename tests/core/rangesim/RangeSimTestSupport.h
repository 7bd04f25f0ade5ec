#pragma once
// Small helpers of the range-simulation tests: scratch folders with map files and run
// controls that abort at a chosen point.
#include "core/rangesim/RangeModel.h"
#include "core/toolkit/RunControl.h"
#include "core/workspace/Workspace.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace tessaly::test {

// A folder under the system's temporary folder, removed with the object.
class ScratchFolder {
public:
  ScratchFolder() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("tessaly-rangesim-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path Write(const std::string& name, const std::string& bytes) const {
    const auto file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }

private:
  std::filesystem::path path_;
};

// Rows of blank-separated cells, each line ended by CR LF.
inline std::string MapText(const std::vector<std::string>& rows) {
  std::string text;
  for (const auto& row : rows)
    text += row + "\r\n";
  return text;
}

// Sizes the model to cols x rows and fills both its maps with `values`, row by row.
inline void FillBothMaps(RangeModel& model, int cols, int rows, const std::vector<double>& values) {
  model.Resize(cols, rows);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < cols; ++x) {
      const double v = values[static_cast<std::size_t>(y * cols + x)];
      model.SeedingMap(x, y) = v;
      model.ColonizationMap(x, y) = v;
    }
}

// Presses Abort after `steps` finished steps of phase `phase` (0 replications, 1 simulations).
class AbortingControl : public RunControl {
public:
  AbortingControl(bool& abort, int phase, int steps)
      : RunControl(abort), phase_(phase), steps_(steps) {}
  void StartProgress(const std::string& model, std::int32_t maximum,
                     const std::string& matrixText) override {
    RunControl::StartProgress(model, maximum, matrixText);
    ++started_;
    maxima.push_back(maximum);
  }
  void CloseProgress() override { ++closed; }
  int closed = 0;
  std::vector<std::int32_t> maxima;

protected:
  void ShowPosition(std::int32_t label) override {
    if (started_ - 1 == phase_ && label + 1 >= steps_)
      RequestAbort();
  }

private:
  int phase_;
  int steps_;
  int started_ = 0;
};

} // namespace tessaly::test
