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

void PrintStats(const BiogeographyRunStats& stats) {
  std::fprintf(stderr,
               "draws: %llu\ncandidate attempts: %llu\nlayer retries: %llu\nelapsed: %.3f s\n",
               static_cast<unsigned long long>(stats.draws),
               static_cast<unsigned long long>(stats.candidateAttempts),
               static_cast<unsigned long long>(stats.layerRetries), stats.seconds);
}

// What the command line gives beyond the dialog's settings.
struct BiogeographyCommandLine {
  std::string map, species, out, batch;
  bool stats = false;
  BiogeographySettings settings;
};

int RunBiogeography(const CLI::App& command, BiogeographyCommandLine& line) {
  BiogeographySettings& settings = line.settings;
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path speciesFolder = line.species;
  if (!fs::is_directory(speciesFolder, ec))
    return UsageError(command, "--species: no such folder '" + speciesFolder.string() + "'");
  const bool batch = !line.batch.empty();
  const fs::path batchFolder = line.batch;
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
  const std::string mapPath = line.map;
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
    if (line.stats)
      PrintStats(total);
    if (outcome != BiogeographyOutcome::ShowResults)
      return kExitStopped;
    return WriteReport(SummaryBytes(results), line.out) ? kExitOk : kExitStopped;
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
  if (line.stats)
    PrintStats(total);
  if (!WriteReport(GridToText(ws.BatchGrid), line.out))
    return kExitStopped;
  return completed == ws.BatchList.size() && !interrupted ? kExitOk : kExitStopped;
}

CommandRun DeclareBiogeography(CLI::App& app) {
  auto line = std::make_shared<BiogeographyCommandLine>();
  BiogeographySettings& s = line->settings;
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
  app.add_option("--seed", s.RandomSeedText, "random number seed; 0 = system clock")
      ->type_name("TEXT");
  const std::map<std::string, int> rules{{"equiprobable", 0}, {"proportional", 1}};
  AddChoice(app, "--seeding", s.SimulationGroup, rules, "first cell");
  AddChoice(app, "--colonization", s.ColonizationGroup, rules, "colonization");
  AddChoice(app, "--dispersal", s.DispersalGroup, {{"rain", 0}, {"contiguous", 1}, {"stepping", 2}},
            "dispersal algorithm");
  AddChoice(app, "--pattern", s.ContiguousGroup, {{"rook", 0}, {"queen", 1}}, "contiguous pattern");
  AddChoice(app, "--edges", s.SteppingStoneGroup, {{"lost", 0}, {"paratrooper", 1}},
            "stepping stone pattern");
  app.add_option("--poisson", s.PoissonText, "Poisson input value")->type_name("TEXT");
  AddChoice(app, "--domain", s.MapLimitsGroup,
            {{"full", 0}, {"occupied", 1}, {"latitude", 2}, {"longitude", 3}}, "map limits");
  app.add_flag("--save-simulated", s.SaveMatrices, "write every simulated map to Sim<i>.txt here");
  app.add_option("--out", line->out, "write the report to FILE instead of standard output")
      ->type_name("FILE");
  app.add_option("--batch", line->batch,
                 "analyse every .txt map of DIR with the same species data;\nwrites "
                 "Summary<name> files and BatchSummary.txt here\nand prints BatchSummary.txt")
      ->type_name("DIR");
  app.add_flag("--stats", line->stats,
               "print draws, candidate attempts, layer retries and time\nto standard error");
  return [&app, line] { return RunBiogeography(app, *line); };
}

} // namespace

TESSALY_CLI_COMMAND(Command{"biogeography",
                            "expected species richness from random ranges on an area map",
                            DeclareBiogeography});

} // namespace tessaly::cli
