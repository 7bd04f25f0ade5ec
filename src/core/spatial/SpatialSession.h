#pragma once
// The observed input of a spatial pattern run, as its options dialog edits it and keeps it
// between runs: the area map, the range grid of the one species, the species table, the
// remembered range file and the debug list; with the settings, and the operations of the
// dialog's buttons, so the command line and tests fill it without a window.
#include "core/spatial/SpatialSettings.h"
#include "core/toolkit/Messages.h"
#include "core/toolkit/StringGrid.h"
#include "core/workspace/Workspace.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tessaly {

class SpatialSession {
public:
  SpatialSettings Settings;

  // "Area": the area map, one cell per map cell.
  StringGrid MapGrid{1, 1};
  // "Species range": the observed range; 1 on the range, 0 elsewhere.
  StringGrid SpeciesRichnessGrid{1, 1};
  // "Number of occurrences": row 0 "Species" "CellsOccupied", then one row per species
  // with its name and its number of occupied cells.
  StringGrid SpeciesRangeInfoGrid{2, 1};
  // "Debug": the reading grid of the last range file, and one line per map cell that the
  // input check found with a range but without area; the tab shows while it has lines.
  StringGrid TemporarySpeciesGrid{1, 1};
  std::vector<std::string> DebugMemo;
  bool DebugTabVisible = false;
  // The full name of the last range file chosen (empty until one is).
  std::string RangeFileName;
  // The main window's file name when Run was pressed: the area map the report names, also
  // while a batch goes through range files.
  std::string AreaFileName;
  // True until the end of the first show.
  bool FirstShow = true;

  // The dialog's show: the grids sized to the main grid, the main grid copied into the map,
  // empty range cells of the map "0". The first show also sets up the species table
  // ("Species", "CellsOccupied"; "species 1", "0") and zeroes the range's first 5 x 5 cells.
  void Show(const Workspace& ws);

  // "load &Area map" once a file was chosen: the main window's Open into the main grid
  // (CurrentFileName becomes its full name; a grid of fewer than 2 rows or columns is
  // replaced by a new matrix), then the show steps again. False when nothing was opened.
  bool LoadAreaMap(Workspace& ws, const std::filesystem::path& path, Messages& messages);

  // "load &Species range ": the range cells of the map frame become "0" (also when the
  // user cancels the file choice: ClearRange), then the chosen file is remembered, read into
  // the range grid (which takes its size) and turned into the species table by
  // LoadSpeciesRange. A missing file shows "Error opening file." and returns false.
  void ClearRange(const StringGrid& mainGrid);
  bool LoadRangeFile(const std::filesystem::path& path, const StringGrid& mainGrid,
                     Messages& messages);
  // Rebuilds the range grid and the species table from the range file: one species
  // ("species1") whose size is the file's number of positive cells inside the map frame;
  // the range grid keeps those cells' values and "0" elsewhere.
  void LoadSpeciesRange(const std::filesystem::path& path, const StringGrid& mainGrid);

  // "&Update count": the range cells of the map frame whose text compares above "0" as
  // text are counted into the table's row 1.
  void UpdateCount(const StringGrid& mainGrid);

  // "&Run": WeightedColonization from the colonization group; the map copied into the main
  // grid (cells reading as a number above 0 as they are, every other cell "0"); the count
  // updated; the area file name remembered; RunRequested set. "&Cancel": RunRequested
  // cleared.
  void PressRun(Workspace& ws);
  static void PressCancel(Workspace& ws) { ws.RunRequested = false; }

  // Headless: the dialog shown, the area map and the range file loaded as their buttons load
  // them. False (the message shown) when either could not be read.
  bool LoadInput(Workspace& ws, const std::filesystem::path& mapPath,
                 const std::filesystem::path& rangePath, Messages& messages);

  // A batch goes through range files on one area map: the file the batch loop has just
  // loaded into the main grid (CurrentFileName) becomes the range, and the main grid gets
  // the area map back as Run copies it. False (the message shown) when the file could not
  // be read as a range.
  bool TakeBatchRange(Workspace& ws, Messages& messages);

  // The range sizes of the species rows 1 ... of the table, in row order.
  std::vector<std::int32_t> RangeSizes() const;

private:
  // The map into the main grid: cells reading as a number above 0 as they are, others "0".
  void CopyMapToMain(StringGrid& main) const;
};

} // namespace tessaly
