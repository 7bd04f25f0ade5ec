#pragma once
// The "S&tatistics" commands of the main window: the main window's matrix is copied into the
// package's data grid, then the dialog opens on what the user sees.
#include "core/toolkit/StringGrid.h"

#include <string>

namespace tessaly::gui {

enum class StatsCommand { BlockEntry, ForwardStepwise, XYPlot, SystemOptions };

// The predictions a dialog appended come back into `mainGrid` as new titled columns; the
// number of columns added (the caller marks the grid modified when there are any).
int RunStatsCommand(StatsCommand command, tessaly::StringGrid& mainGrid,
                    const std::string& fileName);

} // namespace tessaly::gui
