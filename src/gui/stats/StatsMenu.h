#pragma once
// The "S&tatistics" commands of the main window: the main window's matrix is copied into the
// package's data grid, then the dialog opens on what the user sees.
#include "core/toolkit/StringGrid.h"

#include <string>

namespace tessaly::gui {

class TBlkMRegFrm;
class TDictionaryFrm;
class TMerrowMainFrm;
class TOptionsFrm;
class TPlotXYFrm;
class TStepFwdFrm;

enum class StatsCommand { BlockEntry, ForwardStepwise, XYPlot, SystemOptions, Dictionary };

// The windows the commands open, and the package they share. A null window's command does
// nothing.
struct StatsWindows {
  TMerrowMainFrm* package = nullptr;
  TOptionsFrm* options = nullptr;
  TBlkMRegFrm* blockEntry = nullptr;
  TStepFwdFrm* stepwise = nullptr;
  TPlotXYFrm* xyPlot = nullptr;
  TDictionaryFrm* dictionary = nullptr; // the variables' names, labels and types
};

// The predictions a dialog appended come back into `mainGrid` as new titled columns (whatever
// shows the grid follows); the number of columns added (the caller marks the grid modified when
// there are any).
int RunStatsCommand(const StatsWindows& windows, StatsCommand command,
                    tessaly::StringGrid& mainGrid, const std::string& fileName);

} // namespace tessaly::gui
