#pragma once
// Helpers of the spatial pattern tests: the example map and ranges, an analysis prepared as
// the options dialog prepares it, and a run control that presses Abort after a while.
#include "core/spatial/SpatialRun.h"
#include "core/spatial/SpatialSession.h"
#include "core/toolkit/RunControl.h"
#include "core/workspace/Workspace.h"
#include "core/workspace/WorkspaceCommands.h"

#include <filesystem>
#include <functional>
#include <string>

namespace tessaly::test {

inline const std::filesystem::path kSpatialExample =
    std::filesystem::path(TESSALY_SOURCE_DIR) / "examples/spatial";

// The dialog shown, the map and the range loaded, `choose` applied to the settings, Run
// pressed and the run settings taken as the main window takes them.
struct SpatialAnalysis {
  Workspace ws;
  SpatialSession session;
  SpatialResults results;
  CollectedMessages messages;
  SpatialOutcome outcome{};
  SpatialRunStats stats;

  SpatialAnalysis(const std::filesystem::path& map, const std::filesystem::path& range,
                  const std::function<void(SpatialSettings&)>& choose = {}) {
    MakeNewMatrix(ws.MainGrid);
    session.LoadInput(ws, map, range, messages);
    if (choose)
      choose(session.Settings);
    Press();
  }
  void Press() {
    session.PressRun(ws);
    ws.KeepRunning = true;
  }
  std::string Run(const std::filesystem::path& output = ".") {
    RunControl control(ws.AbortRequested);
    return Run(control, output);
  }
  std::string Run(RunControl& control, const std::filesystem::path& output = ".") {
    SpatialRun run(ws, session, results, messages, control, output);
    run.TimeOfDay = [] { return std::string("12:00:00"); };
    outcome = run.Run();
    stats = run.Stats();
    return SummaryBytes(results);
  }
};

// Presses Abort at its `services`-th visit to the user interface (every few thousand draws
// and before every iteration).
class AbortAfterServices : public RunControl {
public:
  AbortAfterServices(bool& abort, int services) : RunControl(abort), left_(services) {}
  void CloseProgress() override { ++closed; }
  int closed = 0;

protected:
  void Service() override {
    if (--left_ <= 0)
      RequestAbort();
  }

private:
  int left_;
};

} // namespace tessaly::test
