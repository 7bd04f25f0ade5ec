// tessaly-cli spatial: the spatial pattern analysis headless: the session's LoadInput and Run
// around the options (the area map opened as "load &Area map" opens it, the range read as
// "load &Species range " reads it), and the report is the bytes of the results window's
// summary save.
#include "AutoIterationsOption.h"
#include "CliCommand.h"
#include "GrowthRunSupport.h"
#include "NumberOptions.h"
#include "ParallelBatch.h"
#include "PathOptions.h"
#include "PicturesOption.h"

#include "core/spatial/SpatialJson.h"
#include "core/spatial/SpatialMaps.h"
#include "core/spatial/SpatialRun.h"
#include "core/spatial/SpatialSession.h"
#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/ResultsJson.h"
#include "core/toolkit/RunControl.h"
#include "core/workspace/Workspace.h"

#include <filesystem>
#include <map>

namespace tessaly::cli {

namespace {

// --png: the results window's pictures of the run.
bool WritePictures(const std::string& folder, const SpatialResults& results) {
  return folder.empty() || WritePngPictures(folder, [&](const render::PictureRenderer& r) {
           return r.spatial(results);
         });
}

// The session the options fill, and what the command line gives beyond the dialog.
struct SpatialCommandLine : GrowthCommandLine {
  SpatialSession session{ws};
  std::string range;
};

int RunSpatial(const CLI::App& command, SpatialCommandLine& line) {
  const bool ranges = line.session.settings.BatchFiles == SpatialBatchFiles::Ranges;
  if (const int refused = GrowthOutputsError(command, line); refused >= 0)
    return refused;
  if (const int refused = RefusePPrecision(command, line.session.settings.IterationsText,
                                           line.session.settings.PPrecisionText);
      refused >= 0)
    return refused;
  // A batch of area maps analyses the one range on each; a batch of ranges needs none.
  if (ranges && !line.range.empty())
    return UsageError(command, "--range: not with --batch-ranges, whose files are the ranges");
  if (!ranges && line.range.empty())
    return UsageError(command, line.batch.folder.empty()
                                   ? "--range is required"
                                   : "--range is required: --batch analyses it on every area "
                                     "map of the folder (--batch-ranges DIR analyses range files)");
  SpatialSession& session = line.session;
  return RunGrowthCommand<SpatialSession, SpatialResults>(
      command, line, session,
      [&](Messages& messages) { return LoadInput(session, line.map, line.range, messages); },
      {WritePictures,
       [&](const SpatialResults& results, const std::string& batchFile) {
         // A batch's files are area maps, or ranges with --batch-ranges.
         const bool isRange = ranges && !batchFile.empty();
         const bool isMap = !ranges && !batchFile.empty();
         return JsonText(SpatialJson(session, results, isMap ? batchFile : line.map,
                                     isRange ? batchFile : line.range));
       },
       SpatialSimulatedCsv, SpatialMapLayers, SpatialExtraStatistics});
}

CommandRun DeclareSpatial(CLI::App& app) {
  auto line = std::make_shared<SpatialCommandLine>();
  SpatialSettings& s = line->session.settings;
  app.footer("Measures the range of one species in FILE on the area map with a spatial "
             "statistic and\ncompares it with ranges of the same size grown at random on the "
             "map. Each option\nstands for a control of the options dialog.\n"
             "Exit status: 0 completed, 1 stopped on a message or Ctrl+C, 2 usage error.");
  AddAreaMapOption(app, line->map);
  DeclarePath(app.add_option("--range", line->range,
                             "the species range file, a text map or a raster on the\nmap's grid "
                             "(with --batch: the range analysed on every map)")
                  ->type_name("FILE"),
              PathRole::InputFile);
  app.add_option("--iterations", s.IterationsText, IterationsHelp("number of iterations"))
      ->type_name("TEXT")
      ->transform(WholeNumber({"auto"}));
  AddPPrecisionOption(app, s.PPrecisionText);
  AddGrowthOptions(
      app, s,
      {{"equiprobable", Equiprobable}, {"proportional", Proportional}, {"reciprocal", Reciprocal}});
  AddChoice(app, "--statistic", s.Statistic,
            {{"nearest-neighbor", NearestNeighbor},
             {"edge", NearestEdge},
             {"clumps", DistinctClumps},
             {"variances", SumOfVariances},
             {"free-edges", FreeEdges},
             {"fractal", FractalDimension}},
            "spatial statistic");
  AddChoice(app, "--clumping", s.Clumping,
            {{"rook", ClumpingPattern::Rook}, {"queen", ClumpingPattern::Queen}},
            "clumping pattern");
  DeclareSimFiles(app.add_flag("--save-simulated", s.SaveMatrices,
                               "write every simulated range to Sim<i>.txt here"),
                  0);
  AddGrowthOutputOptions(app, *line,
                         "analyse the --range on every area map of DIR (.txt maps\nand "
                         "rasters); writes Summary<name> files and\nBatchSummary.txt here and "
                         "prints BatchSummary.txt",
                         SpatialMapNames());
  // The second form of batch: the files are ranges, each analysed on the --map. With
  // --batch-list the listed files are ranges.
  DeclarePath(app.add_option_function<std::string>(
                     "--batch-ranges",
                     [line](const std::string& folder) {
                       if (line->batch.list.empty())
                         line->batch.folder = folder;
                       line->session.settings.BatchFiles = SpatialBatchFiles::Ranges;
                     },
                     "analyse every .txt range file and range raster of DIR on\nthe --map (no "
                     "--range); the outputs as with --batch")
                  ->type_name("DIR")
                  ->check(CLI::ExistingDirectory)
                  ->excludes(app.get_option("--batch")),
              PathRole::BatchFolder, kMapBatch);
  return [&app, line] { return RunSpatial(app, *line); };
}

} // namespace

TESSALY_CLI_COMMAND(Command{
    "spatial", "one species' range against ranges grown at random on the same map", DeclareSpatial,
    "spatial --data examples/spatial/areamap.txt --range "
    "examples/spatial/ranges/Clumped.txt --statistic clumps --seed 5"});

} // namespace tessaly::cli
