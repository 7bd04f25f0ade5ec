/*
 * Runs one menu command as a round trip: the main window's grid is loaded into the package, a
 * dialog works on it, and the columns it appended are copied back. System options skip both
 * copies, and so does a missing package.
 */
#include "gui/stats/StatsMenu.h"

#include "gui/stats/BlkMRegUnit.h"
#include "gui/stats/DictionaryUnit.h"
#include "gui/stats/MerrowMainUnit.h"
#include "gui/stats/OptionsUnit.h"
#include "gui/stats/PlotXYUnit.h"
#include "gui/stats/StepFwdMR.h"

namespace tessaly::gui {

int RunStatsCommand(const StatsWindows& w, StatsCommand command, tessaly::StringGrid& mainGrid,
                    const std::string& fileName) {
  if (!w.package)
    return 0;
  if (command == StatsCommand::SystemOptions) {
    if (w.options)
      w.options->exec();
    return 0;
  }
  w.package->LoadFromMainGrid(mainGrid, fileName);
  switch (command) {
  case StatsCommand::BlockEntry:
    if (w.blockEntry)
      w.blockEntry->exec();
    break;
  case StatsCommand::ForwardStepwise:
    if (w.stepwise)
      w.stepwise->exec();
    break;
  case StatsCommand::XYPlot:
    if (w.xyPlot)
      w.xyPlot->exec();
    break;
  case StatsCommand::Dictionary:
    if (w.dictionary)
      w.dictionary->exec();
    break;
  case StatsCommand::SystemOptions:
    break;
  }
  // exec() returns when its dialog has closed, so whatever the dialog appended is there to be
  // collected.
  return tessaly::TakeAppendedColumns(w.package->Package(), mainGrid);
}

} // namespace tessaly::gui
