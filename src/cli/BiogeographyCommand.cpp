// tessaly-cli biogeography: the "&Analyze" analysis headless. The area map is loaded as the
// options dialog loads it, the species folder read as "create &Species richness map" reads
// it, and the report is the bytes of the results window's summary save.
#include "CliCommand.h"

#include "core/rangesim/BiogeographyData.h"
#include "core/rangesim/BiogeographyRun.h"
#include "core/rangesim/BiogeographySettings.h"
#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/RunControl.h"
#include "core/workspace/Workspace.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>

namespace tessaly::cli {

namespace {

const char* const kUsage =
    "Usage: tessaly-cli biogeography --map FILE --species DIR [options]\n"
    "\n"
    "Grows random ranges of every species of DIR on the area map FILE, builds the expected\n"
    "species-richness map and tests the observed richness against simulated maps.\n"
    "\n"
    "Options (each stands for a control of the options dialog):\n"
    "  --iterations TEXT     number of iterations (default \"   10\")\n"
    "  --replications TEXT   number of replications (default \"   30\")\n"
    "  --seed TEXT           random number seed; 0 = system clock (default \"0\")\n"
    "  --seeding equiprobable|proportional        first cell (default equiprobable)\n"
    "  --colonization equiprobable|proportional   (default equiprobable)\n"
    "  --dispersal rain|contiguous|stepping       (default contiguous)\n"
    "  --pattern rook|queen  contiguous pattern (default rook)\n"
    "  --edges lost|paratrooper   stepping stone pattern (default lost)\n"
    "  --poisson TEXT        Poisson input value (default \"1.0\")\n"
    "  --domain full|occupied|latitude|longitude  (default full)\n"
    "  --save-simulated      write every simulated map to Sim<i>.txt here\n"
    "  --out FILE            write the report to FILE instead of standard output\n"
    "  --batch DIR           analyse every .txt map of DIR with the same species data;\n"
    "                        writes Summary<name> files and BatchSummary.txt here and\n"
    "                        prints BatchSummary.txt\n"
    "  --stats               print draws, candidate attempts, layer retries and time\n"
    "                        to standard error\n"
    "Exit status: 0 completed, 1 stopped on a message or Ctrl+C, 2 usage error.\n";

volatile std::sig_atomic_t interrupted = 0;

extern "C" void OnInterrupt(int) { interrupted = 1; }

// Ctrl+C is the command line's Abort button: a run whose ranges cannot be completed keeps
// drawing until it is pressed.
class InterruptibleRunControl : public RunControl {
public:
  using RunControl::RunControl;

protected:
  void Service() override {
    if (interrupted)
      RequestAbort();
  }
};

bool Choice(const Options& options, const std::string& name,
            const std::map<std::string, int>& items, int& value, std::string& error) {
  if (!options.Has(name))
    return true;
  const auto it = items.find(options.Value(name));
  if (it == items.end()) {
    error = "invalid value '" + options.Value(name) + "' for --" + name;
    return false;
  }
  value = it->second;
  return true;
}

void PrintStats(const BiogeographyRunStats& stats) {
  std::fprintf(stderr,
               "draws: %llu\ncandidate attempts: %llu\nlayer retries: %llu\nelapsed: %.3f s\n",
               static_cast<unsigned long long>(stats.draws),
               static_cast<unsigned long long>(stats.candidateAttempts),
               static_cast<unsigned long long>(stats.layerRetries), stats.seconds);
}

int RunBiogeography(const Command& command, const std::vector<std::string>& args) {
  Options options({"map", "species", "iterations", "replications", "seed", "seeding",
                   "colonization", "dispersal", "pattern", "edges", "poisson", "domain", "out",
                   "batch"},
                  {"save-simulated", "stats"});
  std::string error;
  if (!options.Parse(args, error))
    return UsageError(command, error);
  if (!options.Has("map"))
    return UsageError(command, "missing --map FILE");
  if (!options.Has("species"))
    return UsageError(command, "missing --species DIR");

  BiogeographySettings settings;
  settings.IterationsText = options.Value("iterations", settings.IterationsText);
  settings.ReplicationsText = options.Value("replications", settings.ReplicationsText);
  settings.RandomSeedText = options.Value("seed", settings.RandomSeedText);
  settings.PoissonText = options.Value("poisson", settings.PoissonText);
  settings.SaveMatrices = options.Has("save-simulated");
  const std::map<std::string, int> rules{{"equiprobable", 0}, {"proportional", 1}};
  if (!Choice(options, "seeding", rules, settings.SimulationGroup, error) ||
      !Choice(options, "colonization", rules, settings.ColonizationGroup, error) ||
      !Choice(options, "dispersal", {{"rain", 0}, {"contiguous", 1}, {"stepping", 2}},
              settings.DispersalGroup, error) ||
      !Choice(options, "pattern", {{"rook", 0}, {"queen", 1}}, settings.ContiguousGroup, error) ||
      !Choice(options, "edges", {{"lost", 0}, {"paratrooper", 1}}, settings.SteppingStoneGroup,
              error) ||
      !Choice(options, "domain", {{"full", 0}, {"occupied", 1}, {"latitude", 2}, {"longitude", 3}},
              settings.MapLimitsGroup, error))
    return UsageError(command, error);

  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path speciesFolder = options.Value("species");
  if (!fs::is_directory(speciesFolder, ec))
    return UsageError(command, "--species: no such folder '" + speciesFolder.string() + "'");
  const bool batch = options.Has("batch");
  const fs::path batchFolder = options.Value("batch");
  if (batch && !fs::is_directory(batchFolder, ec))
    return UsageError(command, "--batch: no such folder '" + batchFolder.string() + "'");

  std::signal(SIGINT, OnInterrupt);
  StderrMessages messages;
  Workspace ws;
  MakeNewMatrix(ws.MainGrid);
  ws.CurrentFileName = FullPath("Untitled.txt");

  // The dialog as the user meets it: shown, an area map loaded, the richness map built
  // from the species folder, Run pressed.
  BiogeographyData data;
  data.Show(ws);
  const std::string mapPath = options.Value("map");
  const auto load = data.LoadAreaMap(mapPath, ws, messages);
  if (load == BiogeographyData::AreaMapLoad::Missing ||
      load == BiogeographyData::AreaMapLoad::TooLarge)
    return kExitStopped;
  data.CreateSpeciesRichness(speciesFolder, ws.MainGrid, messages);
  data.PressRun(ws, settings);
  ReadRunRequest(ws, settings);
  ws.CurrentFileName = FullPath(mapPath);

  InterruptibleRunControl control(ws.AbortRequested);
  BiogeographyResults results;
  BiogeographyRunStats total;
  auto runOnce = [&] {
    BiogeographyRun run(ws, data, settings, results, messages, control, ".");
    const BiogeographyOutcome outcome = run.Run();
    total.draws += run.Stats().draws;
    total.candidateAttempts += run.Stats().candidateAttempts;
    total.layerRetries += run.Stats().layerRetries;
    total.seconds += run.Stats().seconds;
    return outcome;
  };

  if (!batch) {
    const BiogeographyOutcome outcome = runOnce();
    if (options.Has("stats"))
      PrintStats(total);
    if (outcome != BiogeographyOutcome::ShowResults)
      return kExitStopped;
    return WriteReport(SummaryBytes(results), options.Value("out")) ? kExitOk : kExitStopped;
  }

  ws.BatchMode = true;
  ClearBatchGrid(ws);
  ws.BatchIndex = 0;
  ws.AbortRequested = false;
  ws.BatchList.clear();
  for (const std::string& name : ListTxtFiles(batchFolder))
    ws.BatchList.push_back((batchFolder / name).string());
  std::size_t completed = 0;
  RunBatchLoop(ws, messages, [&] {
    if (runOnce() == BiogeographyOutcome::BatchSaved)
      ++completed;
  });
  if (options.Has("stats"))
    PrintStats(total);
  if (!WriteReport(GridToText(ws.BatchGrid), options.Value("out")))
    return kExitStopped;
  return completed == ws.BatchList.size() && !interrupted ? kExitOk : kExitStopped;
}

} // namespace

TESSALY_CLI_COMMAND(Command{"biogeography",
                            "expected species richness from random ranges on an area map", kUsage,
                            [](const std::vector<std::string>& args) {
                              return RunBiogeography(Commands().at("biogeography"), args);
                            }});

} // namespace tessaly::cli
