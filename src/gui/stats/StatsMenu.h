#pragma once
// The "S&tatistics" commands of the main window: the main window's matrix is copied into the
// package's data grid, then the dialog opens on what the user sees.
#include "core/toolkit/StringGrid.h"

#include <string>

namespace tessaly::gui {

enum class StatsCommand { BlockEntry, ForwardStepwise, XYPlot, SystemOptions };

void RunStatsCommand(StatsCommand command, const tessaly::StringGrid& mainGrid,
                     const std::string& fileName);

} // namespace tessaly::gui
