// tessaly-cli biogeography: the "&Analyze" analysis headless: the session's LoadInput and Run
// around the options, and the report is the bytes of the results window's summary save.
#include "CliCommand.h"
#include "GrowthRunSupport.h"
#include "ParallelBatch.h"
#include "PicturesOption.h"

#include "core/rangesim/BiogeographyJson.h"
#include "core/rangesim/BiogeographySession.h"
#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/ResultsJson.h"
#include "core/toolkit/RunControl.h"
#include "core/workspace/Workspace.h"

#include <filesystem>
#include <map>

namespace tessaly::cli {

namespace {

// --png: the results window's pictures of the run.
bool WritePictures(const std::string& folder, const BiogeographyResults& results) {
  return folder.empty() || WritePngPictures(folder, [&](const render::PictureRenderer& r) {
           return r.biogeography(results);
         });
}

// The session the options fill, and what the command line gives beyond the dialog.
struct BiogeographyCommandLine : GrowthCommandLine {
  BiogeographySession session{ws};
  std::string species;
};

int RunBiogeography(const CLI::App& command, BiogeographyCommandLine& line) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path speciesFolder = line.species;
  if (!fs::is_directory(speciesFolder, ec))
    return UsageError(command, "--species: no such folder '" + speciesFolder.string() + "'");
  if (const int refused = GrowthOutputsError(command, line); refused >= 0)
    return refused;
  BiogeographySession& session = line.session;
  return RunGrowthCommand<BiogeographySession, BiogeographyResults>(
      command, line, session,
      [&](Messages& messages) { return LoadInput(session, line.map, speciesFolder, messages); },
      {WritePictures,
       [&](const BiogeographyResults& results) {
         return JsonText(BiogeographyJson(session, results, line.map, line.species));
       },
       BiogeographySimulatedCsv, BiogeographyExtraStatistics});
}

CommandRun DeclareBiogeography(CLI::App& app) {
  auto line = std::make_shared<BiogeographyCommandLine>();
  BiogeographySettings& s = line->session.settings;
  app.footer("Grows random ranges of every species of DIR on the area map FILE, builds the "
             "expected\nspecies-richness map and tests the observed richness against simulated "
             "maps. Each option\nstands for a control of the options dialog.\n"
             "Exit status: 0 completed, 1 stopped on a message or Ctrl+C, 2 usage error.");
  app.add_option("--map", line->map, "the area map")->type_name("FILE")->required();
  app.add_option("--species", line->species, "the folder of species range files")
      ->type_name("DIR")
      ->required();
  app.add_option("--iterations", s.IterationsText, "number of iterations")->type_name("TEXT");
  app.add_option("--replications", s.ReplicationsText, "number of replications")->type_name("TEXT");
  AddGrowthOptions(app, s, {{"equiprobable", Equiprobable}, {"proportional", Proportional}});
  AddChoice(app, "--domain", s.Domain,
            {{"full", MapDomain::FullMap},
             {"occupied", MapDomain::OccupiedCells},
             {"latitude", MapDomain::Latitude},
             {"longitude", MapDomain::Longitude}},
            "map limits");
  app.add_flag("--save-simulated", s.SaveMatrices, "write every simulated map to Sim<i>.txt here");
  AddGrowthOutputOptions(
      app, *line,
      "analyse every .txt map of DIR with the same species data;\nwrites "
      "Summary<name> files and BatchSummary.txt here\nand prints BatchSummary.txt");
  return [&app, line] { return RunBiogeography(app, *line); };
}

} // namespace

TESSALY_CLI_COMMAND(Command{"biogeography",
                            "expected species richness from random ranges on an area map",
                            DeclareBiogeography});

} // namespace tessaly::cli
