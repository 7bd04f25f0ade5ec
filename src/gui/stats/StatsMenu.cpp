#include "gui/stats/StatsMenu.h"

#include "gui/stats/BlkMRegUnit.h"
#include "gui/stats/MerrowMainUnit.h"
#include "gui/stats/OptionsUnit.h"
#include "gui/stats/PlotXYUnit.h"
#include "gui/stats/StepFwdMR.h"
#include "gui/workspace/AppWindows.h"

namespace tessaly::gui {

int RunStatsCommand(StatsCommand command, tessaly::StringGrid& mainGrid,
                    const std::string& fileName) {
  AppWindows& w = Windows();
  if (!w.MerrowMainFrm)
    return 0;
  if (command == StatsCommand::SystemOptions) {
    if (w.OptionsFrm)
      w.OptionsFrm->exec();
    return 0;
  }
  w.MerrowMainFrm->LoadFromMainGrid(mainGrid, fileName);
  switch (command) {
  case StatsCommand::BlockEntry:
    if (w.BlkMRegFrm)
      w.BlkMRegFrm->exec();
    break;
  case StatsCommand::ForwardStepwise:
    if (w.StepFwdFrm)
      w.StepFwdFrm->exec();
    break;
  case StatsCommand::XYPlot:
    if (w.PlotXYFrm)
      w.PlotXYFrm->exec();
    break;
  case StatsCommand::SystemOptions:
    break;
  }
  return tessaly::TakeAppendedColumns(w.MerrowMainFrm->Package(), mainGrid);
}

} // namespace tessaly::gui
