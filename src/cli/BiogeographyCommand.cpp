// tessaly-cli biogeography: the "&Analyze" analysis headless: the session's LoadInput and Run
// around the options, and the report is the bytes of the results window's summary save.
#include "AutoIterationsOption.h"
#include "CliCommand.h"
#include "GrowthRunSupport.h"
#include "NumberOptions.h"
#include "ParallelBatch.h"
#include "PathOptions.h"
#include "PicturesOption.h"

#include "core/rangesim/BiogeographyJson.h"
#include "core/rangesim/BiogeographyMaps.h"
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
  // An empty folder counts as success, so a run without pictures is not failed by this step. The
  // short circuit also means WritePngPictures is not called at all then.
  return folder.empty() || WritePngPictures(folder, [&](const render::PictureRenderer& r) {
           return r.biogeography(results);
         });
}

// The session the options fill, and what the command line gives beyond the dialog.
struct BiogeographyCommandLine : GrowthCommandLine {
  // `ws` comes from the base class, which is constructed before this member, so it is ready when
  // the session takes it.
  BiogeographySession session{ws};
  // --species (a folder, or one file of ranges) with the polygon options.
  SpeciesInput species;
};

// Makes the checks that need only the command line and the file system first, so a usage error is
// told before any input is loaded. The run itself is left to the shared growth runner, which gets
// this analysis' loader and writers as callbacks.
int RunBiogeography(const CLI::App& command, BiogeographyCommandLine& line) {
  namespace fs = std::filesystem;
  // With an error code the file system calls do not throw. A path that cannot be examined is then
  // neither folder nor file, and ends in the usage error below.
  std::error_code ec;
  const SpeciesInput& species = line.species;
  const bool folder = fs::is_directory(species.path, ec);
  if (!folder && !fs::is_regular_file(species.path, ec))
    return UsageError(command, "--species: no such folder or file '" + species.path.string() + "'");
  // Only a folder is refused here. For a single file, nothing at this point looks at whether it
  // holds a raster or polygons.
  if (folder && (!species.layer.empty() || !species.field.empty() || species.allTouched))
    return UsageError(command, "--species-layer, --species-field and --all-touched take range "
                               "polygons: --species must name a vector file");
  // A check answers with an exit status, or with a negative number when nothing is wrong. The test
  // is therefore >= 0, not a plain truth test, which would take -1 for a refusal.
  if (const int refused = GrowthOutputsError(command, line); refused >= 0)
    return refused;
  BiogeographySession& session = line.session;
  if (const int refused = RefusePPrecision(command, session.settings.IterationsText,
                                           session.settings.PPrecisionText);
      refused >= 0)
    return refused;
  // The lambdas capture by reference, which holds because `line` and its session outlive this
  // call. The JSON names `batchFile` as its area map when there is one, else the map given on the
  // command line.
  return RunGrowthCommand<BiogeographySession, BiogeographyResults>(
      command, line, session,
      [&](Messages& messages) { return LoadInput(session, line.map, species, messages); },
      {WritePictures,
       [&](const BiogeographyResults& results, const std::string& batchFile) {
         // A batch's files are area maps.
         return JsonText(BiogeographyJson(
             session, results, batchFile.empty() ? line.map : batchFile, species.path.string()));
       },
       BiogeographySimulatedCsv, BiogeographyMapLayers, BiogeographyExtraStatistics});
}

CommandRun DeclareBiogeography(CLI::App& app) {
  auto line = std::make_shared<BiogeographyCommandLine>();
  // The options below write straight into the session's settings, so the parse leaves them ready
  // for the run with no copying step.
  BiogeographySettings& s = line->session.settings;
  app.footer("Grows random ranges of every species of DIR on the area map FILE, builds the "
             "expected\nspecies-richness map and tests the observed richness against simulated "
             "maps. Each option\nstands for a control of the options dialog. The area map may "
             "be a text map or a raster\n(GeoTIFF, ESRI ASCII grid, ...); the species a folder "
             "of range files (text maps or\nrasters on the map's grid), one multi-band raster "
             "(a band a species) or range\npolygons (GeoPackage, shapefile, ...), rasterized "
             "onto the map: a cell is in a range\nwhen its centre lies inside a polygon (with "
             "--all-touched, when a polygon touches it).\n"
             "Exit status: 0 completed, 1 stopped on a message or Ctrl+C, 2 usage error.");
  AddAreaMapOption(app, line->map);
  // The declared role is a folder although one file is accepted as well; RunBiogeography tells the
  // two apart once the path is known.
  DeclarePath(app.add_option("--species", line->species.path,
                             "the folder of species range files, or one multi-band\nraster or "
                             "file of range polygons")
                  ->type_name("DIR|FILE")
                  ->required(),
              PathRole::InputFolder);
  // This option and the next two are only stored here. Whether they fit depends on what --species
  // names, which is known after parsing, whatever the order of the options.
  app.add_option("--species-layer", line->species.layer,
                 "the layer of the range polygons (default: the file's only\none)")
      ->type_name("NAME");
  app.add_option("--species-field", line->species.field,
                 "the field naming each polygon's species (default: one\nspecies per feature)")
      ->type_name("NAME");
  app.add_flag("--all-touched", line->species.allTouched,
               "a cell is in a range when a polygon touches it at all,\nnot only when its centre "
               "lies inside");
  // The setting stays text because it may be the word auto, which RefusePPrecision looks for
  // later. --replications below is given no such word.
  app.add_option("--iterations", s.IterationsText, IterationsHelp("number of iterations"))
      ->type_name("TEXT")
      ->transform(WholeNumber({"auto"}));
  // Must stay declared on this command: RefusePPrecision asks for the count of --p-precision by
  // name, and CLI11 throws for a name it does not know.
  AddPPrecisionOption(app, s.PPrecisionText);
  app.add_option("--replications", s.ReplicationsText, "number of replications")
      ->type_name("N")
      ->transform(WholeNumber());
  AddGrowthOptions(app, s, {{"equiprobable", Equiprobable}, {"proportional", Proportional}});
  // Each word is stored as the value beside it: `--domain latitude` sets s.Domain to
  // MapDomain::Latitude.
  AddChoice(app, "--domain", s.Domain,
            {{"full", MapDomain::FullMap},
             {"occupied", MapDomain::OccupiedCells},
             {"latitude", MapDomain::Latitude},
             {"longitude", MapDomain::Longitude}},
            "map limits");
  // Declared apart from AddSaveSimulatedFlag, whose help names Sim1.txt first and which passes 1
  // where this flag passes 0.
  DeclareSimFiles(app.add_flag("--save-simulated", s.SaveMatrices,
                               "write every simulated map to Sim<i>.txt here"),
                  0);
  AddGrowthOutputOptions(
      app, *line,
      "analyse every .txt map and raster of DIR with the same\nspecies data; writes "
      "Summary<name> files and\nBatchSummary.txt here and prints BatchSummary.txt",
      BiogeographyMapNames());
  // `app` is held by reference for the usage errors, so it must outlive the command;
  // ParsedCommandLine keeps the whole parser alive beside the run. `line` is shared and lives as
  // long as the lambda.
  return [&app, line] { return RunBiogeography(app, *line); };
}

} // namespace

// The name is both the word the user types and the key by which ParseCommandLine finds the run
// after parsing.
TESSALY_CLI_COMMAND(Command{"biogeography",
                            "expected species richness from random ranges on an area map",
                            DeclareBiogeography,
                            "biogeography --data examples/biogeography/areamap.txt --species "
                            "examples/biogeography/species --seed 7 --out summary.txt"});

} // namespace tessaly::cli
