#include "GrowthRunSupport.h"

#include "CliCommand.h"
#include "PicturesOption.h"

#include "core/toolkit/OutputFile.h"

#include <csignal>
#include <filesystem>
#include <tuple>

namespace tessaly::cli {

namespace {

volatile std::sig_atomic_t interrupted = 0;

extern "C" void OnInterrupt(int) { interrupted = 1; }

} // namespace

void AddGrowthOptions(CLI::App& app, GrowthSettings& s,
                      const std::map<std::string, PlacementRule>& rules) {
  app.add_option("--seed", s.RandomSeedText, "random number seed; 0 = system clock")
      ->type_name("TEXT");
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
  app.add_option("--poisson", s.PoissonText, "Poisson input value")->type_name("TEXT");
}

void AddGrowthOutputOptions(CLI::App& app, GrowthCommandLine& line, const std::string& batchHelp,
                            const std::vector<std::string>& mapNames) {
  AddReportOutOption(app, line.out);
  AddPicturesOption(app, line.png);
  std::string names;
  for (const std::string& name : mapNames)
    names += (names.empty() ? "" : ", ") + name;
  app.add_option("--geotiff", line.geotiff,
                 "write the result maps (" + names +
                     ")\nas GeoTIFFs into DIR, made when missing, on the area\nmap's "
                     "geotransform, coordinate system and no-data value")
      ->type_name("DIR");
  app.add_option("--asc", line.asc,
                 "write the result maps as ESRI ASCII grids (.asc and .prj)\ninto DIR, made "
                 "when missing")
      ->type_name("DIR");
  AddMachineReadableOptions(app, line.machine);
  AddBatchOptions(app, line.batch, batchHelp);
  line.batch.maps = true; // both batches go through maps: area maps, or ranges on one map
  app.add_flag("--stats", line.stats,
               "print draws, candidate attempts, layer retries and time\nto standard error");
}

int GrowthOutputsError(const CLI::App& command, const GrowthCommandLine& line,
                       const std::vector<std::string>& mapNames) {
  namespace fs = std::filesystem;
  const bool batch = !line.batch.folder.empty();
  std::error_code ec;
  if (batch && !fs::is_directory(line.batch.folder, ec))
    return UsageError(command, "--batch: no such folder '" + line.batch.folder + "'");
  if (const std::string error = PicturesOptionError(line.png, batch); !error.empty())
    return UsageError(command, error);
  const CLI::App* root = &command;
  while (root->get_parent())
    root = root->get_parent();
  const std::vector<fs::path> inputs = RunInputFiles(*root);
  for (const auto& [option, folder, format] :
       {std::tuple{"--geotiff", line.geotiff, gis::RasterFormat::GeoTiff},
        std::tuple{"--asc", line.asc, gis::RasterFormat::AsciiGrid}}) {
    if (folder.empty())
      continue;
    const std::string name = option;
    if (batch)
      return UsageError(command, name + " cannot be used with --batch");
    if (fs::exists(folder, ec) && !fs::is_directory(folder, ec))
      return UsageError(command, name + ": '" + folder + "' is not a folder");
    for (const std::string& file : MapLayerFileNames(mapNames, format)) {
      const fs::path path = fs::path(folder) / file;
      if (IsInputOfRun(path, inputs)) {
        std::cerr << name << ": " << path.string() << " is an input of this run\n";
        return kExitUsage;
      }
    }
  }
  if (const int refused = RefuseMachineReadableInBatch(command, line.machine, batch); refused >= 0)
    return refused;
  return LoadPicturesFor(line.png) ? -1 : kExitStopped;
}

bool WriteGeoreferencedOutputs(const GrowthCommandLine& line, const std::vector<MapLayer>& layers,
                               int cols, int rows, const MapGeoreference& georeference) {
  StderrMessages messages;
  bool written = true;
  if (!line.geotiff.empty())
    written = WriteMapLayers(layers, cols, rows, georeference, gis::RasterFormat::GeoTiff,
                             line.geotiff, {}, messages) &&
              written;
  if (!line.asc.empty())
    written = WriteMapLayers(layers, cols, rows, georeference, gis::RasterFormat::AsciiGrid,
                             line.asc, {}, messages) &&
              written;
  return written;
}

void CatchInterrupt() { std::signal(SIGINT, OnInterrupt); }

bool Interrupted() { return interrupted != 0; }

} // namespace tessaly::cli
