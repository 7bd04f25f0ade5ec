#pragma once
// A biogeography analysis as one object: the observed data and the settings the options
// dialog edits, the workspace it runs on, and the two entry points every caller uses
// (the windows, the command line, the tests and the benchmarks): LoadInput fills the session
// from files, Run analyses it.
#include "core/rangesim/BiogeographyData.h"
#include "core/rangesim/BiogeographyRun.h"
#include "core/rangesim/BiogeographySettings.h"
#include "core/toolkit/Messages.h"
#include "core/toolkit/RunControl.h"
#include "core/workspace/Workspace.h"

#include <filesystem>
#include <functional>
#include <string>

namespace tessaly {

struct BiogeographySession {
  explicit BiogeographySession(Workspace& ws) : workspace(ws) {}

  // The main window's state the analysis shares: the main grid is the area map, the current
  // file name the report's input file, and the batch loop's flags and summary grid.
  Workspace& workspace;
  BiogeographyData data;
  BiogeographySettings settings;
  // Receives the "Sim" files and, in batch mode, the "Summary" files and "BatchSummary.txt"
  // (the current directory in the program).
  std::filesystem::path outputFolder = ".";
  // The time-of-day text of the start and stop lines; the local time, hh:mm:ss, when unset.
  std::function<std::string()> timeOfDay;
};

// Where LoadInput takes the species from: a folder of range files (text maps or range
// rasters), or one GIS file (a multi-band raster, or range polygons with their layer, species
// field and rule; SpeciesFiles.h).
struct SpeciesInput {
  std::filesystem::path path;
  std::string layer;
  std::string field;
  bool allTouched = false;
};

// Fills the session from files as a user fills the options dialog: a new matrix becomes the
// main grid, the area map (a text map or a raster) is loaded, the richness map is built from
// every range file of the species folder (or from the species file), and the main grid becomes
// the area map the run reads, named by the map's full path. False, with the message shown,
// when the map is missing, beyond the cell limit or a refused raster, or when a species file
// cannot be read; the other messages (counts, species files of a folder) are shown and the
// session is still usable, as in the dialog.
bool LoadInput(BiogeographySession& session, const std::filesystem::path& areaMap,
               const SpeciesInput& species, Messages& messages);
bool LoadInput(BiogeographySession& session, const std::filesystem::path& areaMap,
               const std::filesystem::path& speciesFolder, Messages& messages);

// The species input the session's data were made from (its folder or its file).
SpeciesInput SpeciesInputOf(const BiogeographyData& data);

// One analysis of the session's main grid with its data and settings. `results` receives
// what the run wrote (a run that stops early leaves the rest as it was). In batch mode a
// completed run writes the report and the batch summary into the output folder, and the
// messages name the file. A run that stops, and every run of a batch, leaves the observed
// data (species list, file list, richness map) as they were before it.
BiogeographyOutcome Run(BiogeographySession& session, RunControl& control, Messages& messages,
                        BiogeographyResults& results);

} // namespace tessaly
