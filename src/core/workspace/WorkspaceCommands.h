#pragma once
// The main window's plain-data steps: New and Close, when Save must ask for a name, the
// window captions, and the check of the abundance levels dialog.
#include "core/workspace/Workspace.h"

#include <string>
#include <vector>

namespace tessaly {

// New: the 5 x 5 zero matrix named by the full path of "Untitled.txt" in the current
// directory.
void NewWorkspaceMatrix(Workspace& ws);
// Close: the same matrix named by the bare "Untitled.txt".
void CloseWorkspaceMatrix(Workspace& ws);
// Save asks for a name while the file-name part is exactly "Untitled.txt" (case matters), and
// for a file that is not a plain grid text (a raster the grid was read from, which a text save
// would destroy).
bool SaveNeedsName(const std::string& currentFileName);

// Captions of the main window.
std::string NewFileCaption(const std::string& fileName);   // start-up, New, leaving batch mode
std::string FileCaption(const std::string& fileName);      // Close, Open, batch load, Save
std::string BatchOnCaption(const std::string& folder);     // switching batch mode on
std::string BatchFolderCaption(const std::string& folder); // Change Directory

// The abundance levels: the 1-based number of the first line whose value is negative, or 0
// when every line is acceptable (zero included).
int FirstBadAbundanceLine(const std::vector<std::string>& lines);
// The message for a bad line.
std::string AbundanceLevelMessage(int line);

} // namespace tessaly
