/*
 * Keeps the observed input of an analysis in step between the workspace's main grid, the area map
 * copy, the range grid and the species table. Opening a map fills the main grid first and the copy
 * from it; before a run the copy goes back, with cells not above 0 turned into "0". Range reading
 * and counting take their frame from the main grid, so the map has to be in place before either.
 * The batch functions do the same work for a file already loaded into the main grid.
 */
#include "core/spatial/SpatialSession.h"

#include "core/rangesim/MapText.h"
#include "core/rangesim/RangeModel.h"
#include "core/toolkit/NumberText.h"
#include "core/workspace/WorkspaceCommands.h"

#include <algorithm>

namespace tessaly {

void SpatialSession::TakeMainGrid() {
  const StringGrid& main = workspace.MainGrid;
  SizeLike(TemporarySpeciesGrid, main);
  SizeLike(SpeciesRichnessGrid, main);
  SizeLike(MapGrid, main);
  for (int r = 0; r < main.RowCount(); ++r)
    for (int c = 0; c < main.ColCount(); ++c) {
      MapGrid.SetCell(c, r, main.Cell(c, r));
      // Only empty cells are filled, so range values already present survive a change of map.
      if (SpeciesRichnessGrid.Cell(c, r).empty())
        SpeciesRichnessGrid.SetCell(c, r, "0");
    }
  AreaGeoreference = workspace.MainGridGeoreference;
  if (!TableReady) {
    SpeciesRangeInfoGrid.Resize(2, std::max(SpeciesRangeInfoGrid.RowCount(), 2));
    SpeciesRangeInfoGrid.SetCell(0, 0, "Species");
    SpeciesRangeInfoGrid.SetCell(1, 0, "CellsOccupied");
    SpeciesRangeInfoGrid.SetCell(0, 1, "species 1");
    SpeciesRangeInfoGrid.SetCell(1, 1, "0");
    SizeLike(SpeciesRichnessGrid, main);
    for (int c = 0; c < 5; ++c)
      for (int r = 0; r < 5; ++r)
        SpeciesRichnessGrid.SetCell(c, r, "0");
    TableReady = true;
  }
}

bool SpatialSession::OpenAreaMap(const std::filesystem::path& path, Messages& messages) {
  Workspace& ws = workspace;
  bool opened = false;
  // Set before opening; when nothing is opened, the name stays as passed in rather than as a full
  // path.
  ws.CurrentFileName = path.string();
  switch (OpenDataFile(ws, path, messages)) {
  case OpenResult::Opened:
    ws.CurrentFileName = FullPath(path.string());
    opened = true;
    break;
  case OpenResult::BadCounts:
    NewWorkspaceMatrix(ws);
    break;
  case OpenResult::Missing:
  case OpenResult::ReadError:
    break;
  }
  // Runs after a failed open too, so the area map still matches the main grid, for instance the
  // new matrix put there after bad counts.
  TakeMainGrid();
  return opened;
}

void SpatialSession::ClearRange() {
  const StringGrid& mainGrid = workspace.MainGrid;
  for (int c = 0; c < mainGrid.ColCount(); ++c)
    for (int r = 0; r < mainGrid.RowCount(); ++r)
      SpeciesRichnessGrid.SetCell(c, r, "0");
}

bool SpatialSession::ReadRangeFile(const std::filesystem::path& path, Messages& messages) {
  // The old range is cleared and the new name stored before anything is read, so a failed read
  // does not bring the previous range back.
  ClearRange();
  RangeFileName = FullPath(path.string());
  StringGrid read;
  std::string refusal;
  switch (ReadRangeRaster(path, workspace.MainGrid.ColCount(), workspace.MainGrid.RowCount(),
                          AreaGeoreference, read, refusal)) {
  case GisReadStatus::Refused:
    messages.ShowAbout(path.string(), refusal);
    return false;
  case GisReadStatus::Read:
    // This gives the range grid the file's size; LoadSpeciesRange then zeroes it and fills it from
    // a second read of the file.
    SpeciesRichnessGrid = std::move(read);
    LoadSpeciesRange(path);
    return true;
  case GisReadStatus::NotGis:
    break;
  }
  const MapReadStatus status = ReadMapFile(path, read);
  if (status == MapReadStatus::Missing) {
    messages.ShowAbout(path.string(), "Error opening file.");
    return false;
  }
  if (status == MapReadStatus::TooLarge) {
    // A file far beyond any map is refused before it could fill memory.
    messages.ShowAbout(path.string(), "4 < Cell limit < 241101, e.g. 301x801.");
    return false;
  }
  SpeciesRichnessGrid = std::move(read);
  LoadSpeciesRange(path);
  return true;
}

void SpatialSession::LoadSpeciesRange(const std::filesystem::path& path) {
  const StringGrid& mainGrid = workspace.MainGrid;
  for (int c = 0; c < SpeciesRichnessGrid.ColCount(); ++c)
    for (int r = 0; r < SpeciesRichnessGrid.RowCount(); ++r)
      SpeciesRichnessGrid.SetCell(c, r, "0");
  StringGrid& table = SpeciesRangeInfoGrid;
  // Shrinking to the header first drops the rows of earlier species, leaving exactly one species
  // row.
  table.Resize(2, 1);
  table.Resize(2, 2);
  // Column 0 of the species rows was set to "0" before the table was cut to its header;
  // the row that comes back shows it until a positive cell names the species.
  table.SetCell(0, 1, "0");
  // A file without positive cells leaves this text empty until UpdateCount writes a number over
  // it.
  table.SetCell(1, 1, "");

  TemporarySpeciesGrid = StringGrid(1, 1);
  std::string refusal;
  const GisReadStatus raster = ReadRangeRaster(path, mainGrid.ColCount(), mainGrid.RowCount(),
                                               AreaGeoreference, TemporarySpeciesGrid, refusal);
  // Returning here leaves a zeroed range and no count.
  if (raster == GisReadStatus::Refused ||
      (raster == GisReadStatus::NotGis &&
       ReadMapFile(path, TemporarySpeciesGrid) == MapReadStatus::Missing))
    return;
  for (int x = 0; x < mainGrid.ColCount(); ++x)
    for (int y = 0; y < mainGrid.RowCount(); ++y) {
      const std::int32_t v = ReadInteger(TemporarySpeciesGrid.Cell(x, y));
      if (v <= 0)
        continue;
      // The count is held as text in the table and grows by one per positive cell, whatever its
      // value: cells 3 and 1 make a count of 2, while the range grid keeps 3 and 1.
      table.SetCell(1, 1, std::to_string(WrappingAdd(ReadInteger(table.Cell(1, 1)), 1)));
      table.SetCell(0, 1, "species" + std::to_string(1));
      SpeciesRichnessGrid.SetCell(
          x, y, std::to_string(WrappingAdd(v, ReadInteger(SpeciesRichnessGrid.Cell(x, y)))));
    }
}

// Replaces the count from loading, using the current main grid's frame. The comparison is by
// character: "2" counts, while "0", an empty cell and "-3" do not, as '-' sorts before '0'.
void SpatialSession::UpdateCount() {
  const StringGrid& mainGrid = workspace.MainGrid;
  std::int32_t count = 0;
  for (int x = 0; x < mainGrid.ColCount(); ++x)
    for (int y = 0; y < mainGrid.RowCount(); ++y)
      if (SpeciesRichnessGrid.Cell(x, y) > std::string("0"))
        ++count;
  SpeciesRangeInfoGrid.SetCell(1, 1, std::to_string(count));
}

void SpatialSession::PrepareRun() {
  // Comes before the count because it sizes the main grid, whose frame UpdateCount walks.
  CopyMapToMain();
  UpdateCount();
  AreaFileName = workspace.CurrentFileName;
}

void SpatialSession::CopyMapToMain() const {
  StringGrid& main = workspace.MainGrid;
  workspace.MainGridGeoreference = AreaGeoreference;
  SizeLike(main, MapGrid);
  for (int r = 0; r < MapGrid.RowCount(); ++r)
    for (int c = 0; c < MapGrid.ColCount(); ++c) {
      const std::string& text = MapGrid.Cell(c, r);
      // The text itself is kept, so "2.5" stays "2.5", while "-1" becomes "0".
      main.SetCell(c, r, AreaValue(text) > 0 ? text : "0");
    }
}

// Works on the main grid in place and leaves MapGrid alone, so the dialog's map is not replaced by
// the batch file.
void SpatialSession::TakeBatchMap() {
  StringGrid& main = workspace.MainGrid;
  for (int r = 0; r < main.RowCount(); ++r)
    for (int c = 0; c < main.ColCount(); ++c)
      if (!(AreaValue(main.Cell(c, r)) > 0))
        main.SetCell(c, r, "0");
  UpdateCount();
  AreaFileName = workspace.CurrentFileName;
}

bool SpatialSession::TakeBatchRange(Messages& messages) {
  // The main grid still holds the range file here; the map must return first, since its size and
  // georeference decide how the range is read. AreaFileName is left alone and goes on naming the
  // area map.
  CopyMapToMain();
  if (!ReadRangeFile(workspace.CurrentFileName, messages))
    return false;
  UpdateCount();
  return true;
}

bool LoadInput(SpatialSession& session, const std::filesystem::path& mapFile,
               const std::filesystem::path& rangeFile, Messages& messages) {
  // Starting from a new matrix with an empty georeference keeps the previous map's place from
  // carrying over.
  MakeNewMatrix(session.workspace.MainGrid);
  session.workspace.MainGridGeoreference = MapGeoreference{};
  session.TakeMainGrid();
  if (!session.OpenAreaMap(mapFile, messages))
    return false;
  // Read after the map, because a range raster is checked against the map's grid. A failure
  // returns before PrepareRun, with the newly opened map left in the session.
  if (!rangeFile.empty() && !session.ReadRangeFile(rangeFile, messages))
    return false;
  session.PrepareRun();
  return true;
}

std::vector<std::int32_t> SpatialSession::RangeSizes() const {
  std::vector<std::int32_t> sizes;
  // Row 0 holds the captions, so a table with only that row gives an empty list.
  for (int r = 1; r < SpeciesRangeInfoGrid.RowCount(); ++r)
    sizes.push_back(ReadInteger(SpeciesRangeInfoGrid.Cell(1, r)));
  return sizes;
}

} // namespace tessaly
