#pragma once
// Small helpers of the range-simulation tests: scratch folders with map files and run
// controls that abort at a chosen point.
#include "core/rangesim/RangeModel.h"
#include "core/toolkit/RunControl.h"
#include "core/workspace/Workspace.h"
#include "support/ScratchFolder.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tessaly::test {

using testsupport::ScratchFolder;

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
