/*
 * Declares, checks and writes what growth simulations have in common on the command line. The Add
 * functions bind options to a settings object and a GrowthCommandLine owned by the caller, which
 * must outlive the parsing. After parsing, GrowthOutputsError has to pass before the run, as it
 * refuses combinations that do not fit together and loads the picture support.
 * WriteGeoreferencedOutputs comes after the run and writes the result layers into the folders that
 * were asked for.
 */
#include "GrowthRunSupport.h"

#include "CliCommand.h"
#include "NumberOptions.h"
#include "PathOptions.h"
#include "PicturesOption.h"
#include "StandardStreams.h"

#include <filesystem>

namespace tessaly::cli {

namespace {

// The files --geotiff or --asc writes into its folder, as the output rule's list of names.
std::string LayerFileList(const std::vector<std::string>& mapNames, gis::RasterFormat format) {
  // Joined by commas without blanks: two files a.tif and b.tif give "a.tif,b.tif". An empty list
  // of names gives an empty string.
  std::string list;
  for (const std::string& name : MapLayerFileNames(mapNames, format))
    list += (list.empty() ? "" : ",") + name;
  return list;
}

} // namespace

void AddAreaMapOption(CLI::App& app, std::string& map) {
  DeclarePath(AcceptStandardInput(app.add_option("--data,--map", map,
                                                 "the area map (a text map or a single-band "
                                                 "raster; - reads\nstandard input)")
                                      ->type_name("FILE")
                                      ->required()),
              PathRole::InputFile);
}

// The settings are bound by reference, but AddChoice copies its word table into the option, so the
// caller's rules and the braced tables below may be temporaries. The same rules serve both the
// first cell and the colonization.
void AddGrowthOptions(CLI::App& app, GrowthSettings& s,
                      const std::map<std::string, PlacementRule>& rules) {
  app.add_option("--seed", s.RandomSeedText, "random number seed; 0 = system clock")
      ->type_name("S")
      ->transform(WholeNumber());
  AddChoice(app, "--seeding", s.Seeding, rules, "first cell");
  AddChoice(app, "--colonization", s.Colonization, rules, "colonization");
  AddChoice(app, "--dispersal", s.DispersalAlgorithm,
            {{"rain", Dispersal::PropaguleRain},
             {"contiguous", Dispersal::Contiguous},
             {"stepping", Dispersal::SteppingStone}},
            "dispersal algorithm");
  AddChoice(app, "--pattern", s.Contiguous,
            {{"rook", ContiguousPattern::Rook}, {"queen", ContiguousPattern::Queen}},
            "contiguous pattern");
  AddChoice(app, "--edges", s.SteppingStone,
            {{"lost", SteppingStoneEdges::LostColonists},
             {"paratrooper", SteppingStoneEdges::Paratrooper}},
            "stepping stone pattern");
  // Kept as text in the settings, like the seed; the transform deals only with the form of the
  // number.
  app.add_option("--poisson", s.PoissonText, "Poisson input value")
      ->type_name("X")
      ->transform(RealNumber());
}

void AddGrowthOutputOptions(CLI::App& app, GrowthCommandLine& line, const std::string& batchHelp,
                            const std::vector<std::string>& mapNames) {
  AddReportOutOption(app, line.out);
  AddExtraStatisticsFlag(app, line.extraStatistics);
  AddPicturesOption(app, line.png);
  // The names joined for reading in the help. The list of files to check comes from the same
  // mapNames, so a map added there appears in both.
  std::string names;
  for (const std::string& name : mapNames)
    names += (names.empty() ? "" : ", ") + name;
  // The option names a folder, but what could overwrite an input are the files inside it. Their
  // names are therefore passed along, so that an input lying in DIR under one of them is refused.
  DeclarePath(app.add_option("--geotiff", line.geotiff,
                             "write the result maps (" + names +
                                 ")\nas GeoTIFFs into DIR, made when missing, on the area\nmap's "
                                 "geotransform, coordinate system and no-data value")
                  ->type_name("DIR"),
              PathRole::OutputFolder, LayerFileList(mapNames, gis::RasterFormat::GeoTiff));
  DeclarePath(app.add_option("--asc", line.asc,
                             "write the result maps as ESRI ASCII grids (.asc and .prj)\ninto "
                             "DIR, made when missing")
                  ->type_name("DIR"),
              PathRole::OutputFolder, LayerFileList(mapNames, gis::RasterFormat::AsciiGrid));
  AddMachineReadableOptions(app, line.machine);
  line.batch.maps = true; // both batches go through maps: area maps, or ranges on one map
  AddBatchOptions(app, line.batch, batchHelp);
  app.add_flag("--stats", line.stats,
               "print draws, candidate attempts, layer retries and time\nto standard error");
}

// Returns -1 when the run may go on, otherwise the exit status to end with. The first problem
// found is the one reported.
int GrowthOutputsError(const CLI::App& command, const GrowthCommandLine& line) {
  namespace fs = std::filesystem;
  const bool batch = !line.batch.folder.empty();
  if (const int refused = RefuseBatchOptionsWithoutBatch(command, line.batch); refused >= 0)
    return refused;
  std::error_code ec;
  // A missing batch folder is treated as a mistake on the command line, status 2. The error_code
  // overload keeps a folder that cannot be examined from throwing.
  if (batch && !fs::is_directory(line.batch.folder, ec))
    return UsageError(command, "--batch: no such folder '" + line.batch.folder + "'");
  if (const std::string error = PicturesOptionError(line.png, batch); !error.empty())
    return UsageError(command, error);
  // A map file of theirs that is an input was refused with the other outputs (PathOptions.h).
  for (const auto& [option, folder] :
       {std::pair{"--geotiff", line.geotiff}, std::pair{"--asc", line.asc}}) {
    if (folder.empty())
      continue;
    // The pair holds a plain character pointer, and two of those cannot be joined with +, hence
    // the string.
    const std::string name = option;
    if (batch)
      return UsageError(command, name + " cannot be used with --batch");
    // A folder that does not exist passes, because it is made when the maps are written. What is
    // refused is a name already taken by something else, such as a regular file.
    if (fs::exists(folder, ec) && !fs::is_directory(folder, ec))
      return UsageError(command, name + ": '" + folder + "' is not a folder");
  }
  // A batch task handles a single file, so it may write the machine-readable files that a whole
  // batch may not. The extra statistics below have no such exception.
  if (const int refused =
          RefuseMachineReadableInBatch(command, line.machine, batch, line.batch.task != 0);
      refused >= 0)
    return refused;
  if (const int refused = RefuseExtraStatisticsInBatch(command, line.extraStatistics, batch);
      refused >= 0)
    return refused;
  // Comes last so that the picture support is loaded only for a command line that passed every
  // check above. Its failure is a stop, status 1, and not a usage error.
  return LoadPicturesFor(line.png) ? -1 : kExitStopped;
}

bool WriteGeoreferencedOutputs(const GrowthCommandLine& line, const std::vector<MapLayer>& layers,
                               int cols, int rows, const MapGeoreference& georeference) {
  // Returning false rather than true keeps the caller from taking an interrupted run for one whose
  // maps were written.
  if (Interrupted()) // no file after Ctrl+C
    return false;
  StderrMessages messages;
  bool written = true;
  if (!line.geotiff.empty())
    written = WriteMapLayers(layers, cols, rows, georeference, gis::RasterFormat::GeoTiff,
                             line.geotiff, {}, messages) &&
              written;
  // The call stands to the left of && so that it is made even when the GeoTIFFs failed; with
  // written first, the ASCII grids would be skipped. The result is true only if each requested
  // format was written, and also when neither was requested.
  if (!line.asc.empty())
    written = WriteMapLayers(layers, cols, rows, georeference, gis::RasterFormat::AsciiGrid,
                             line.asc, {}, messages) &&
              written;
  return written;
}

} // namespace tessaly::cli
