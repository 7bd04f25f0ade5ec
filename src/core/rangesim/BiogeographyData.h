#pragma once
// The observed data of a biogeography run: the area map, the species list, the observed
// species-richness map and the file list, as the options dialog edits them and the session
// keeps them between runs, with the operations that build and change them. The run reads this
// object and, while it works, changes the species list and the file list, restoring them from the
// backups at its end.
#include "core/rangesim/MapText.h"
#include "core/rangesim/SpeciesFiles.h"
#include "core/toolkit/GisGrid.h"
#include "core/toolkit/Matrix.h"
#include "core/toolkit/Messages.h"
#include "core/toolkit/Random.h"
#include "core/toolkit/StringGrid.h"
#include "core/workspace/Workspace.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tessaly {

class BiogeographyData {
public:
  // Page "Area map": one cell per map cell, the area value as text.
  StringGrid MapGrid{1, 1};
  // Page "Species richness": observed number of species per map cell, as text.
  StringGrid SpeciesRichnessGrid{1, 1};
  // Page "Species file list", "Cells occupied": the species list of the run; column 0 the
  // species file name, column 1 its range size (occupied cells), one row per species.
  StringGrid SpeciesRangeInfoGrid{2, 1};
  // Page "Species file list", "Files" (Memo1): file names, one a line. During a run it
  // lists the species in the order they are grown.
  std::vector<std::string> FileList;
  // The folder the species files are read from (the folder chosen for the richness map).
  std::filesystem::path SpeciesFolder;
  // The GIS file the species come from instead (a multi-band raster or range polygons);
  // empty while they come from a folder.
  SpeciesFileSource SpeciesFile;
  // The place of the map grid when the area map came from a raster; empty for a text map.
  MapGeoreference AreaGeoreference;
  // The area map file loaded last, whatever its size (empty before one was loaded).
  std::filesystem::path LoadedMapPath;
  // The files the analysis reads: the area map and every species file listed. A save over
  // one of them asks first.
  std::vector<std::filesystem::path> InputFiles() const;

  // The observed richness as numbers and the map of the species file read last.
  Matrix SpeciesRichness;
  Matrix SpeciesMap;
  // The species files' numbers, read once for the richness map and every run's range
  // selection while the files stay as they were.
  SpeciesFiles SpeciesFileNumbers;

  // Copies of the richness grid ([x][y]) and of both species-list columns, taken when the
  // richness map is built; the run puts them back when it ends.
  std::vector<std::vector<std::string>> RichnessBackup;
  std::vector<std::array<std::string, 2>> RangeInfoBackup;

  // Set by the validation when cells with species but without area are found, with one
  // line per such cell (the dialog's hidden "Debug info" page shows them).
  bool DebugLinesFound = false;
  std::vector<std::string> DebugLines;

  // False until the data first took the main grid.
  bool TookMainGrid = false;
  // The full path of the last area map loaded with at least 2 rows and 2 columns; empty
  // before (the dialog's caption names it).
  std::string AreaMapPath;

  // What the dialog does each time it is shown: size the richness grid and the map grid to
  // the main grid, copy the main grid into the map grid (and its georeference), fill empty
  // richness cells with "0"; the first time the species list becomes 1 row by 2 columns and
  // richness cell (0, 0) "0".
  void TakeMainGrid(const Workspace& ws);

  // The main grid and the richness grid take the map grid's size; map cells reading as a
  // number > 0 are copied unchanged, every other cell becomes "0"; the main grid takes the
  // map's georeference. A run starts from this.
  void MainGridUpdate(Workspace& ws);

  // Every empty richness cell over the main grid's size becomes "0".
  void FillEmptyRichness(const StringGrid& mainGrid);

  // TooLarge: a file that would make a grid of more than kMaxMapCells cells is refused with
  // "4 < Cell limit < 241101, e.g. 301x801." and changes nothing. Refused: a raster that
  // cannot be a map (its message shown), nothing changed.
  enum class AreaMapLoad { Loaded, Missing, BadCounts, TooLarge, Refused };
  // "load &Area map" after the file was chosen: a text map or a single-band raster (the
  // raster's cells one to one, its georeference kept). A missing file shows "Error opening
  // file."
  // and changes nothing; a grid of fewer than 2 rows or columns shows "Row and Column counts
  // incorrect." (the grid as read is still used); otherwise AreaMapPath becomes the full
  // path. Then the main grid is updated, the workspace's CurrentFileName becomes the map's
  // full path, and empty richness cells get "0".
  AreaMapLoad LoadAreaMap(const std::filesystem::path& path, Workspace& ws, Messages& messages);

  // "create &Species richness map" once `folder` was chosen: sizes SpeciesRichness to the
  // map, resets the grids, lists every ".txt" entry of the folder into the file list (case-
  // insensitive name order), reads each species file (the full path + ": Error opening file."
  // stops at a missing one; an empty file stops silently), builds the species
  // list and the richness, takes the backups, and removes the list's extra last row.
  // Returns the number of species read.
  int CreateSpeciesRichness(const std::filesystem::path& folder, const StringGrid& mainGrid,
                            Messages& messages);
  // Createmaps1Click / CreatespeciesRichnessClick: the same without removing the extra last
  // row of the species list.
  int CreateSpeciesMaps(const std::filesystem::path& folder, const StringGrid& mainGrid,
                        Messages& messages);
  // The same from one GIS file (SpeciesFiles.h): a species a band or a polygon species, in
  // the file's order, named by band descriptions or the species field. A file that cannot be
  // read shows its message and leaves the species list empty.
  int CreateSpeciesRichness(const SpeciesFileSource& source, const StringGrid& mainGrid,
                            Messages& messages);

  // OpenRichnessClick / OpenRangeClick: read a chosen file into the richness grid or the
  // species list by the map text format; a missing file shows "Error opening file.".
  bool OpenRichness(const std::filesystem::path& path, Messages& messages);
  bool OpenRange(const std::filesystem::path& path, Messages& messages);

  // ClearMapClick: every map cell over the main grid's size emptied. ClearRangeClick: every
  // species-list cell emptied. ClearRichnessClick: every richness cell over the main grid's
  // size "0".
  void ClearMap(const StringGrid& mainGrid);
  void ClearRange();
  void ClearRichness(const StringGrid& mainGrid);

  // The species count the species-count dialog starts from: species-list rows - 1.
  std::int32_t SpeciesCountForDialog() const { return SpeciesRangeInfoGrid.RowCount() - 1; }
  // Speciescount1Click after the dialog: the species list gets count + 1 rows; each added
  // row is named "species" + a uniform random real with 7 decimals and has "0" in its
  // other cells.
  void SetSpeciesCount(std::int32_t count, Random& random = Rng());

  // ImportWorldMapAreaClick / LoadAreaMapClick: a file of lines "cell-number value"; each
  // of the first Cols * Rows + 2 lines whose first field is exactly the number (1 ... Cols *
  // Rows, row-major) of a map cell puts its second field into that map cell. Only files of
  // more than 1 row and 1 column are used; a missing file shows "Error opening file.".
  bool ImportWorldMapArea(const std::filesystem::path& path, Messages& messages);

  // Copy of the species list taken by the run before it changes it, for rows the backup
  // does not cover (a list typed or opened rather than built).
  std::vector<std::array<std::string, 2>> RangeInfoBeforeRun;
  // The same for the richness grid ([x][y]), for cells the backup does not cover.
  std::vector<std::vector<std::string>> RichnessBeforeRun;

private:
  int CreateFromFolder(const std::filesystem::path& folder, const StringGrid& mainGrid,
                       Messages& messages, bool removeExtraRow);
  void BeginRichness(const StringGrid& mainGrid);
  void AddSpecies(int row, const std::string& name, const StringGrid& cells, int cols, int rows);
  void AddSpeciesRow(int row, const std::string& name, int occupied);
  void FinishRichness(int cols, int rows, bool removeExtraRow);
};

// The species-count dialog's "&OK": `text` read as a whole number; 1 ... 29999 is the new
// count, anything else shows "Species count must be between 1 and 30,000" and keeps
// `current`.
std::int32_t SpeciesCountFromText(const std::string& text, std::int32_t current,
                                  Messages& messages);

} // namespace tessaly
