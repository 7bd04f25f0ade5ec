#pragma once
// A spatial pattern analysis as one object: the observed input (the area map, the range grid
// of the one species, its table, the file names the report gives) and the settings the
// options dialog edits, the workspace it runs on, and the two entry points every caller uses
// (the windows, the command line, the tests and the benchmarks): LoadInput fills the session
// from files, Run analyses it.
#include "core/spatial/SpatialSettings.h"
#include "core/toolkit/GisGrid.h"
#include "core/toolkit/Messages.h"
#include "core/toolkit/StringGrid.h"
#include "core/workspace/Workspace.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tessaly {

struct SpatialSession {
  explicit SpatialSession(Workspace& ws) : workspace(ws) {}

  // The main window's state the analysis shares: the main grid is the area map the run
  // reads, and the batch loop's flags, file list and summary grid.
  Workspace& workspace;
  SpatialSettings settings;

  // "Area": the area map, one cell per map cell, and its place when it came from a raster.
  StringGrid MapGrid{1, 1};
  MapGeoreference AreaGeoreference;
  // "Species range": the observed range; 1 on the range, 0 elsewhere.
  StringGrid SpeciesRichnessGrid{1, 1};
  // "Number of occurrences": row 0 "Species" "CellsOccupied", then one row per species
  // with its name and its number of occupied cells.
  StringGrid SpeciesRangeInfoGrid{2, 1};
  // The reading grid of the last range file, and one line per map cell that the input
  // check found with a range but without area (the dialog shows them while there are any).
  StringGrid TemporarySpeciesGrid{1, 1};
  std::vector<std::string> DebugLines;
  // The full name of the last range file chosen (empty until one is).
  std::string RangeFileName;
  // The main grid's file name when the run was prepared: the area map the report names,
  // also while a batch goes through range files.
  std::string AreaFileName;
  // False until the species table has been set up.
  bool TableReady = false;

  // Receives the "Sim" files and, in batch mode, the "Summary" files and "BatchSummary.txt"
  // (the current directory in the program).
  std::filesystem::path outputFolder = ".";
  // The time-of-day text of the start and stop lines; the local time, hh:mm:ss, when unset.
  std::function<std::string()> timeOfDay;

  // The main grid becomes the area map: the grids sized to it, the main grid copied into
  // the map, empty range cells "0". The first time also sets up the species table
  // ("Species", "CellsOccupied"; "species 1", "0") and zeroes the range's first 5 x 5 cells.
  void TakeMainGrid();

  // Opens `path` into the main grid as the main window's Open does (CurrentFileName becomes
  // its full name; a grid of fewer than 2 rows or columns is replaced by a new matrix), then
  // takes the main grid as the area map. False when nothing was opened.
  bool OpenAreaMap(const std::filesystem::path& path, Messages& messages);

  // The range cells of the map frame become "0".
  void ClearRange();
  // Clears the range, remembers the file, reads it into the range grid (which takes its
  // size) and turns it into the species table by LoadSpeciesRange. A missing file shows
  // "Error opening file." and returns false, a huge one the cell-limit message. A range
  // raster must lie on the area map's grid; its cells above 0 are the range.
  bool ReadRangeFile(const std::filesystem::path& path, Messages& messages);
  // Rebuilds the range grid and the species table from the range file: one species
  // ("species1") whose size is the file's number of positive cells inside the map frame;
  // the range grid keeps those cells' values and "0" elsewhere.
  void LoadSpeciesRange(const std::filesystem::path& path);

  // "&Update count": the range cells of the map frame whose text compares above "0" as
  // text are counted into the table's row 1.
  void UpdateCount();

  // What a run starts from: the map copied into the main grid (cells reading as a number
  // above 0 as they are, every other cell "0"), the count updated, the area file name
  // remembered.
  void PrepareRun();

  // A batch of area maps: the file the batch loop has just loaded into the main grid
  // (CurrentFileName) is the area map (cells reading as a number above 0 as they are, every
  // other cell "0"), analysed with the dialog's range; the count is taken over this map and
  // the report names it.
  void TakeBatchMap();
  // A batch of ranges (SpatialBatchFiles::Ranges) goes through range files on one area map:
  // the file the batch loop has just loaded into the main grid (CurrentFileName) becomes the
  // range, and the main grid gets the area map back. False (the message shown) when the file
  // could not be read as a range.
  bool TakeBatchRange(Messages& messages);

  // The range sizes of the species rows 1 ... of the table, in row order.
  std::vector<std::int32_t> RangeSizes() const;

private:
  // The map into the main grid: cells reading as a number above 0 as they are, others "0".
  void CopyMapToMain() const;
};

// Fills the session from files as a user fills the options dialog: a new matrix becomes the
// main grid, the area map is opened and the range file read, and the run is prepared. False
// (the message shown) when either file could not be read. An empty `rangeFile` leaves the
// range as it is (a batch names its ranges later).
bool LoadInput(SpatialSession& session, const std::filesystem::path& mapFile,
               const std::filesystem::path& rangeFile, Messages& messages);

} // namespace tessaly
