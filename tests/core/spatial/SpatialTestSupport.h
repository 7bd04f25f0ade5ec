#pragma once
// Helpers of the spatial pattern tests: the example map and ranges, a session loaded from
// files with chosen settings.
#include "core/spatial/SpatialRun.h"
#include "core/spatial/SpatialSession.h"
#include "core/toolkit/RunControl.h"
#include "core/workspace/Workspace.h"

#include <filesystem>
#include <functional>
#include <string>

namespace tessaly::test {

inline const std::filesystem::path kSpatialExample =
    std::filesystem::path(TESSALY_SOURCE_DIR) / "examples/spatial";

// The map and the range loaded and `choose` applied to the settings; Run runs the session
// with a fixed time of day.
struct SpatialAnalysis {
  Workspace ws;
  SpatialSession session{ws};
  SpatialResults results;
  CollectedMessages messages;
  SpatialOutcome outcome{};
  SpatialRunStats stats;

  SpatialAnalysis(const std::filesystem::path& map, const std::filesystem::path& range,
                  const std::function<void(SpatialSettings&)>& choose = {}) {
    LoadInput(session, map, range, messages);
    session.timeOfDay = [] { return std::string("12:00:00"); };
    if (choose)
      choose(session.settings);
  }
  std::string Run(const std::filesystem::path& output = ".") {
    RunControl control(ws.AbortRequested);
    return Run(control, output);
  }
  std::string Run(RunControl& control, const std::filesystem::path& output = ".") {
    session.outputFolder = output;
    outcome = tessaly::Run(session, control, messages, results);
    stats = results.Stats;
    return SummaryBytes(results);
  }
};

} // namespace tessaly::test
