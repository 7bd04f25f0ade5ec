/*
 * Resets the workspace to the blank matrix, decides when a save must ask for a name, and builds
 * the window's captions and the abundance check's message; apart from the two resets, nothing here
 * changes a workspace.
 */
#include "core/workspace/WorkspaceCommands.h"

#include "core/toolkit/NumberText.h"
#include "gis/FileSniff.h"

namespace tessaly {

void NewWorkspaceMatrix(Workspace& ws) {
  MakeNewMatrix(ws.MainGrid);
  ws.MainGridGeoreference = MapGeoreference{};
  ws.CurrentFileName = FullPath("Untitled.txt");
}

void CloseWorkspaceMatrix(Workspace& ws) {
  MakeNewMatrix(ws.MainGrid);
  ws.MainGridGeoreference = MapGeoreference{};
  ws.CurrentFileName = "Untitled.txt";
}

// The name is tested first, so the file is opened only when it is not "Untitled.txt"; one that
// cannot be read counts as plain text and needs no new name.
bool SaveNeedsName(const std::string& currentFileName) {
  // A grid read from a raster is never saved as text over the raster.
  return FileNamePart(currentFileName) == "Untitled.txt" ||
         !gis::IsPlainGridTextFile(currentFileName);
}

std::string NewFileCaption(const std::string& fileName) { return "Tessaly..." + fileName; }
std::string FileCaption(const std::string& fileName) { return "Tessaly : " + fileName; }
std::string BatchOnCaption(const std::string& folder) {
  return "Tessaly: Batch file processing..." + folder;
}
std::string BatchFolderCaption(const std::string& folder) {
  return "Tessaly: Batch processing..." + folder;
}

// For the lines "3", "0", "-2" the result is 3.
int FirstBadAbundanceLine(const std::vector<std::string>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (ReadInteger(lines[i]) < 0)
      return static_cast<int>(i) + 1;
  return 0;
}

std::string AbundanceLevelMessage(int line) {
  return "Abundance levels must be > 0 \nerror line: " + std::to_string(line);
}

} // namespace tessaly
