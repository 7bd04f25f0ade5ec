/*
 * Holds the area map, the species richness and the species list beside the workspace's main grid,
 * and builds richness from species range data. TakeMainGrid copies the main grid in, and
 * MainGridUpdate writes the map back out along with its georeference. Building from a folder and
 * from a single source follow one path: BeginRichness resets the grids, the species read add their
 * cells and a list row, and FinishRichness turns the sums into text and takes backups. Richness
 * exists both as numbers in SpeciesRichness and as text in SpeciesRichnessGrid; the open and clear
 * methods change the text alone.
 */
#include "core/rangesim/BiogeographyData.h"

#include "core/rangesim/MapText.h"
#include "core/rangesim/RangeModel.h"
#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/NumberText.h"

#include <algorithm>

namespace tessaly {

namespace {

// The cell number text of the world-map import: 1 ... count, written without leading zeros.
int CellNumber(const std::string& text, long long count) {
  // Ten digits at most keep the sum below far inside long long. A leading zero is refused, so "0"
  // and "007" both give 0, the result that means "no cell".
  if (text.empty() || text.size() > 10 || text[0] == '0')
    return 0;
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9')
      return 0;
    // With count 100, "12" goes 1, then 12, and is returned; "101" exceeds the count and gives 0.
    value = value * 10 + (c - '0');
  }
  return value <= count ? static_cast<int>(value) : 0;
}

// A file that could not be read into a grid: "Error opening file." when it is missing, the
// cell-limit message when it would make a grid far beyond any map. False in both cases.
bool ShowReadFailure(MapReadStatus status, const std::filesystem::path& path, Messages& messages,
                     const std::string& refusal = {}) {
  // Any status not named here passes as read, NoLine included, so an empty file is no failure at
  // this point.
  if (status == MapReadStatus::Refused)
    messages.ShowAbout(path.string(), refusal);
  else if (status == MapReadStatus::Missing)
    messages.ShowAbout(path.string(), "Error opening file.");
  else if (status == MapReadStatus::TooLarge)
    messages.ShowAbout(path.string(), "4 < Cell limit < 241101, e.g. 301x801.");
  else
    return true;
  return false;
}

} // namespace

// Makes the main grid the area map. The richness text is resized with it, and its empty cells
// become "0".
void BiogeographyData::TakeMainGrid(const Workspace& ws) {
  const StringGrid& main = ws.MainGrid;
  SizeLike(SpeciesRichnessGrid, main);
  SizeLike(MapGrid, main);
  for (int r = 0; r < main.RowCount(); ++r)
    for (int c = 0; c < main.ColCount(); ++c)
      MapGrid.SetCell(c, r, main.Cell(c, r));
  AreaGeoreference = ws.MainGridGeoreference;
  FillEmptyRichness(main);
  // Only the first call resets the species list; later calls leave the list as it stands.
  if (!TookMainGrid) {
    SpeciesRangeInfoGrid.Resize(2, 1);
    SizeLike(SpeciesRichnessGrid, main);
    SpeciesRichnessGrid.SetCell(0, 0, "0");
  }
  TookMainGrid = true;
}

// The opposite direction to TakeMainGrid: the main grid takes the map's size and georeference.
void BiogeographyData::MainGridUpdate(Workspace& ws) {
  StringGrid& main = ws.MainGrid;
  SizeLike(main, MapGrid);
  SizeLike(SpeciesRichnessGrid, MapGrid);
  for (int r = 0; r < MapGrid.RowCount(); ++r)
    for (int c = 0; c < MapGrid.ColCount(); ++c) {
      const std::string& text = MapGrid.Cell(c, r);
      // Text without a positive area value becomes "0" in the main grid only; MapGrid keeps the
      // original text.
      main.SetCell(c, r, AreaValue(text) > 0 ? text : "0");
    }
  ws.MainGridGeoreference = AreaGeoreference;
}

// Runs over mainGrid's extent, so SpeciesRichnessGrid must already be sized to it, as both callers
// see to first.
void BiogeographyData::FillEmptyRichness(const StringGrid& mainGrid) {
  for (int r = 0; r < mainGrid.RowCount(); ++r)
    for (int c = 0; c < mainGrid.ColCount(); ++c)
      if (SpeciesRichnessGrid.Cell(c, r).empty())
        SpeciesRichnessGrid.SetCell(c, r, "0");
}

BiogeographyData::AreaMapLoad BiogeographyData::LoadAreaMap(const std::filesystem::path& path,
                                                            Workspace& ws, Messages& messages) {
  // Reading goes into locals, so a failed read leaves the present map, georeference and paths
  // untouched.
  StringGrid read;
  MapGeoreference georeference;
  std::string refusal;
  const MapReadStatus status = ReadMapOrRaster(path, read, georeference, refusal);
  if (!ShowReadFailure(status, path, messages, refusal))
    return status == MapReadStatus::TooLarge  ? AreaMapLoad::TooLarge
           : status == MapReadStatus::Refused ? AreaMapLoad::Refused
                                              : AreaMapLoad::Missing;
  MapGrid = std::move(read);
  AreaGeoreference = std::move(georeference);
  LoadedMapPath = FullPath(path.string()); // file dialogs move the current folder later
  AreaMapLoad result = AreaMapLoad::Loaded;
  // A map with fewer than two rows or columns is reported but still taken over: it reaches the
  // main grid below, and only AreaMapPath keeps its earlier value.
  if (MapGrid.RowCount() < 2 || MapGrid.ColCount() < 2) {
    messages.ShowAbout(path.string(), "Row and Column counts incorrect.");
    result = AreaMapLoad::BadCounts;
  } else {
    AreaMapPath = FullPath(path.string());
  }
  MainGridUpdate(ws);
  // The main grid now holds this map: name it, so that a report names what was analysed
  // and Save can never write the map over the data file that was open before.
  ws.CurrentFileName = LoadedMapPath;
  FillEmptyRichness(ws.MainGrid);
  return result;
}

std::vector<std::filesystem::path> BiogeographyData::InputFiles() const {
  std::vector<std::filesystem::path> files;
  if (!LoadedMapPath.empty())
    files.push_back(LoadedMapPath);
  // A species source goes first because FileList then holds species names rather than file names;
  // only after a folder run can its entries be joined to SpeciesFolder.
  if (!SpeciesFile.Empty()) {
    for (const std::filesystem::path& file : SpeciesSourceFiles(SpeciesFile))
      files.push_back(file);
  } else if (!SpeciesFolder.empty()) {
    for (const std::string& name : FileList)
      if (IsPlainFileName(name))
        files.push_back(SpeciesFolder / name);
  }
  return files;
}

int BiogeographyData::CreateSpeciesRichness(const std::filesystem::path& folder,
                                            const StringGrid& mainGrid, Messages& messages) {
  return CreateFromFolder(folder, mainGrid, messages, true);
}

int BiogeographyData::CreateSpeciesMaps(const std::filesystem::path& folder,
                                        const StringGrid& mainGrid, Messages& messages) {
  return CreateFromFolder(folder, mainGrid, messages, false);
}

// Must run before any species is added: it sizes the number matrices to the main grid and leaves
// the species list with one row.
void BiogeographyData::BeginRichness(const StringGrid& mainGrid) {
  const int cols = mainGrid.ColCount();
  const int rows = mainGrid.RowCount();
  SpeciesRichness.Resize(cols, rows);
  // The richness is written over the whole map even if the grid was not sized to it yet.
  if (SpeciesRichnessGrid.ColCount() < cols || SpeciesRichnessGrid.RowCount() < rows)
    SpeciesRichnessGrid.Resize(std::max(cols, SpeciesRichnessGrid.ColCount()),
                               std::max(rows, SpeciesRichnessGrid.RowCount()));

  // Covers the grid's full size, which may exceed the map, since FinishRichness rewrites only the
  // map's own cells.
  for (int r = 0; r < SpeciesRichnessGrid.RowCount(); ++r)
    for (int c = 0; c < SpeciesRichnessGrid.ColCount(); ++c)
      SpeciesRichnessGrid.SetCell(c, r, "0");
  if (SpeciesRangeInfoGrid.ColCount() < 2)
    SpeciesRangeInfoGrid.SetColCount(2);
  for (int r = 0; r < SpeciesRangeInfoGrid.RowCount(); ++r)
    SpeciesRangeInfoGrid.SetCell(1, r, "0");
  SpeciesRangeInfoGrid.SetRowCount(1);
  SpeciesMap.Resize(cols, rows);
}

void BiogeographyData::AddSpecies(int row, const std::string& name, const StringGrid& cells,
                                  int cols, int rows) {
  int occupied = 0;
  for (int x = 0; x < cols; ++x)
    for (int y = 0; y < rows; ++y) {
      // The cell's value is added, not 1. Values 0, 1, 3 and -2 count as two occupied cells and
      // add 1 and 3 to the richness. SpeciesMap is overwritten in full, so it ends up holding the
      // last species added.
      const std::int32_t value = ReadInteger(cells.Cell(x, y));
      SpeciesMap(x, y) = value;
      if (value > 0) {
        ++occupied;
        SpeciesRichness(x, y) = WrappingAdd(SpeciesRichness(x, y), value);
      }
    }
  AddSpeciesRow(row, name, occupied);
}

void BiogeographyData::AddSpeciesRow(int row, const std::string& name, int occupied) {
  // The list starts with one row and grows before row is filled, so a spare row always trails the
  // names. After three species there are four rows: 0 to 2 are filled and row 3 is spare.
  SpeciesRangeInfoGrid.SetRowCount(SpeciesRangeInfoGrid.RowCount() + 1);
  // A species without any occupied cell still gets its name and the count "0": it is
  // grown like any other row, so the list must say which file it is.
  SpeciesRangeInfoGrid.SetCell(0, row, name);
  SpeciesRangeInfoGrid.SetCell(1, row, std::to_string(occupied));
}

void BiogeographyData::FinishRichness(int cols, int rows, bool removeExtraRow) {
  auto writeRichness = [&] {
    for (int x = 0; x < cols; ++x)
      for (int y = 0; y < rows; ++y)
        SpeciesRichnessGrid.SetCell(x, y, std::to_string(SpeciesRichness(x, y)));
  };
  writeRichness();
  // The backup is indexed by column, then row.
  RichnessBackup.assign(static_cast<std::size_t>(SpeciesRichnessGrid.ColCount()), {});
  for (int x = 0; x < SpeciesRichnessGrid.ColCount(); ++x) {
    auto& column = RichnessBackup[static_cast<std::size_t>(x)];
    for (int y = 0; y < SpeciesRichnessGrid.RowCount(); ++y)
      column.push_back(SpeciesRichnessGrid.Cell(x, y));
  }
  // Taken before the spare row is cut, so this backup includes that row.
  RangeInfoBackup.clear();
  for (int r = 0; r < SpeciesRangeInfoGrid.RowCount(); ++r)
    RangeInfoBackup.push_back({SpeciesRangeInfoGrid.Cell(0, r), SpeciesRangeInfoGrid.Cell(1, r)});

  if (removeExtraRow) {
    // Drops the spare last row: four rows for three species become three. With no species the
    // single row stays.
    SpeciesRangeInfoGrid.SetRowCount(std::max(1, SpeciesRangeInfoGrid.RowCount() - 1));
    writeRichness();
  }
}

int BiogeographyData::CreateFromFolder(const std::filesystem::path& folder,
                                       const StringGrid& mainGrid, Messages& messages,
                                       bool removeExtraRow) {
  const int cols = mainGrid.ColCount();
  const int rows = mainGrid.RowCount();
  SpeciesFolder = folder;
  // InputFiles looks at SpeciesFile first, so an old source left here would hide the folder's
  // files.
  SpeciesFile = {};
  BeginRichness(mainGrid);
  // Range rasters lie beside the text range files; both are read as species.
  FileList = ListMapFiles(folder);

  // Range rasters must lie on the area map's grid when the map came from a raster.
  const MapGeoreference map =
      AreaGeoreference.Fits(mainGrid) ? AreaGeoreference : MapGeoreference{};
  std::vector<std::int32_t> mapped; // the cells of the species map set by the file read last
  int species = 0;
  // The first empty name or unusable file ends the loop instead of being skipped, so i always
  // equals the number of species added and list rows have no gaps. Species read before the stop
  // are kept, and FinishRichness still runs for them.
  for (std::size_t i = 0; i < FileList.size() && !FileList[i].empty(); ++i) {
    const std::string& name = FileList[i];
    const std::filesystem::path path = folder / name;
    const SpeciesFiles::Values& read = SpeciesFileNumbers.Read(path, cols, rows, map);
    if (read.status == MapReadStatus::Refused) {
      messages.Show(read.refusal);
      break;
    }
    if (read.status == MapReadStatus::Missing || read.status == MapReadStatus::TooLarge) {
      messages.Show(MessageKind::LostData, FullPath(path.string()) + ": Error opening file.");
      break;
    }
    if (read.status == MapReadStatus::NoLine) // an empty file ends the list
      break;
    AddSpeciesRow(static_cast<int>(i), name,
                  TakeSpeciesFile(read, SpeciesMap, SpeciesRichness, mapped));
    ++species;
  }
  FinishRichness(cols, rows, removeExtraRow);
  return species;
}

int BiogeographyData::CreateSpeciesRichness(const SpeciesFileSource& source,
                                            const StringGrid& mainGrid, Messages& messages) {
  const int cols = mainGrid.ColCount();
  const int rows = mainGrid.RowCount();
  SpeciesFolder.clear();
  SpeciesFile = source;
  BeginRichness(mainGrid);
  FileList.clear();
  std::string message;
  const bool read = ForEachSpeciesOfFile(
      source, cols, rows, AreaGeoreference.Fits(mainGrid) ? AreaGeoreference : MapGeoreference{},
      [&](const std::string& name, const StringGrid& cells) {
        // FileList's size is the row of the new species, so the name may be appended only
        // afterwards; the first species gets row 0.
        AddSpecies(static_cast<int>(FileList.size()), name, cells, cols, rows);
        FileList.push_back(name);
        return true;
      },
      message);
  // A failed read is reported, but species already handed over stay in the totals and are counted
  // in the result.
  if (!read)
    messages.Show(message);
  FinishRichness(cols, rows, true);
  return static_cast<int>(FileList.size());
}

namespace {

bool OpenGrid(const std::filesystem::path& path, StringGrid& grid, Messages& messages) {
  // The target grid is replaced only after a successful read.
  StringGrid read;
  if (!ShowReadFailure(ReadMapFile(path, read), path, messages))
    return false;
  grid = std::move(read);
  return true;
}

} // namespace

bool BiogeographyData::OpenRichness(const std::filesystem::path& path, Messages& messages) {
  return OpenGrid(path, SpeciesRichnessGrid, messages);
}

bool BiogeographyData::OpenRange(const std::filesystem::path& path, Messages& messages) {
  return OpenGrid(path, SpeciesRangeInfoGrid, messages);
}

// Empties the map text over mainGrid's extent; the main grid itself does not change until
// MainGridUpdate runs.
void BiogeographyData::ClearMap(const StringGrid& mainGrid) {
  for (int r = 0; r < mainGrid.RowCount(); ++r)
    for (int c = 0; c < mainGrid.ColCount(); ++c)
      MapGrid.SetCell(c, r, "");
}

void BiogeographyData::ClearRange() { SpeciesRangeInfoGrid.ClearCells(); }

void BiogeographyData::ClearRichness(const StringGrid& mainGrid) {
  for (int r = 0; r < mainGrid.RowCount(); ++r)
    for (int c = 0; c < mainGrid.ColCount(); ++c)
      SpeciesRichnessGrid.SetCell(c, r, "0");
}

// Sets the list to count + 1 rows. Existing rows keep their contents, and one random number is
// drawn per new row: from 4 rows, a count of 5 gives 6 rows and two draws. Shrinking draws none,
// so the generator's state depends on the earlier row count.
void BiogeographyData::SetSpeciesCount(std::int32_t count, Random& random) {
  const int before = SpeciesRangeInfoGrid.RowCount();
  const int after = count + 1;
  SpeciesRangeInfoGrid.SetRowCount(after);
  for (int r = before; r < after; ++r) {
    SpeciesRangeInfoGrid.SetCell(0, r,
                                 "species" + FormatFixed(random.NextReal(), 15, 7, kDataPoint));
    for (int c = 1; c < SpeciesRangeInfoGrid.ColCount(); ++c)
      SpeciesRangeInfoGrid.SetCell(c, r, "0");
  }
}

bool BiogeographyData::ImportWorldMapArea(const std::filesystem::path& path, Messages& messages) {
  StringGrid lines;
  if (!ShowReadFailure(ReadMapFile(path, lines), path, messages))
    return false;
  // A file with a single row or column holds no number and value pairs, so the map stays unchanged
  // and the call still succeeds.
  if (lines.RowCount() <= 1 || lines.ColCount() <= 1)
    return true;
  const int cols = MapGrid.ColCount();
  // Widened before multiplying so that the product cannot overflow int.
  const long long cells = static_cast<long long>(cols) * MapGrid.RowCount();
  const long long used = std::min<long long>(lines.RowCount(), cells + 2);
  for (long long line = 0; line < used; ++line) {
    const int row = static_cast<int>(line);
    // Rows whose first text is no valid cell number, such as a heading, are skipped. If a number
    // is repeated, the later row wins, and cells not listed keep their text. An empty map makes
    // cells 0, so no number is valid and the division by cols is never reached.
    const int number = CellNumber(lines.Cell(0, row), cells);
    // Numbers start at 1 and run along the rows: with 10 columns, 23 goes to column 22 % 10 = 2
    // and row 22 / 10 = 2, both counted from 0.
    if (number > 0)
      MapGrid.SetCell((number - 1) % cols, (number - 1) / cols, lines.Cell(1, row));
  }
  return true;
}

std::int32_t SpeciesCountFromText(const std::string& text, std::int32_t current,
                                  Messages& messages) {
  const std::int32_t count = ReadInteger(text);
  // 29999 is the largest count accepted; for 30000 or 0 the message is shown and the caller gets
  // current back.
  if (count >= 1 && count <= 29999)
    return count;
  messages.Show("Species count must be between 1 and 30,000");
  return current;
}

} // namespace tessaly
