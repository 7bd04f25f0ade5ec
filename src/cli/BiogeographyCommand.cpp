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

#ifdef TESSALY_CLI_PNG
#include "gui/rangesim/BiogeographyPictures.h"
#endif

namespace tessaly::cli {

namespace {

// --png: the results window's pictures of the run.
bool WritePictures(const std::string& folder, const BiogeographyResults& results) {
#ifdef TESSALY_CLI_PNG
  return folder.empty() ||
         WritePngPictures(folder, [&] { return gui::BiogeographyPictures(results); });
#else
  (void)results;
  return folder.empty();
#endif
}

// The session the options fill, and what the command line gives beyond the dialog.
struct BiogeographyCommandLine {
  Workspace ws;
  BiogeographySession session{ws};
  std::string map, species, out, png;
  BatchOptions batch;
  MachineReadableOutputs machine;
  bool stats = false;
};

int RunBiogeography(const CLI::App& command, BiogeographyCommandLine& line) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path speciesFolder = line.species;
  if (!fs::is_directory(speciesFolder, ec))
    return UsageError(command, "--species: no such folder '" + speciesFolder.string() + "'");
  const bool batch = !line.batch.folder.empty();
  const fs::path batchFolder = line.batch.folder;
  if (batch && !fs::is_directory(batchFolder, ec))
    return UsageError(command, "--batch: no such folder '" + batchFolder.string() + "'");
  if (const std::string error = PicturesOptionError(line.png, batch); !error.empty())
    return UsageError(command, error);
  if (const int refused = RefuseMachineReadableInBatch(command, line.machine, batch); refused >= 0)
    return refused;
  if (RunsInParallel(line.batch))
    return RunParallelBatch(line.batch, line.out);

  CatchInterrupt();
  StderrMessages messages;
  BiogeographySession& session = line.session;
  Workspace& ws = session.workspace;
  if (!LoadInput(session, line.map, speciesFolder, messages))
    return kExitStopped;

  InterruptibleRunControl control(ws.AbortRequested);
  BiogeographyResults results;
  BiogeographyRunStats total;
  auto runOnce = [&] {
    const BiogeographyOutcome outcome = Run(session, control, messages, results);
    AddRunStats(total, results.Stats);
    return outcome;
  };

  if (!batch) {
    const BiogeographyOutcome outcome = runOnce();
    if (line.stats)
      PrintRunStats(total);
    if (outcome != BiogeographyOutcome::ShowResults)
      return kExitStopped;
    const bool reported = WriteReport(SummaryBytes(results), line.out);
    const bool pictured = WritePictures(line.png, results);
    const bool machine = WriteMachineReadable(
        line.machine,
        [&] { return JsonText(BiogeographyJson(session, results, line.map, line.species)); },
        [&] { return BiogeographySimulatedCsv(results); });
    return reported && pictured && machine ? kExitOk : kExitStopped;
  }

  BeginBatchRun(ws, batchFolder);
  if (!KeepBatchTask(ws.BatchList, line.batch))
    return UsageError(command, "--batch-task: no such file in the batch");
  std::size_t completed = 0;
  const bool finished = RunBatchLoop(ws, messages, [&] {
    if (runOnce() == BiogeographyOutcome::BatchSaved)
      ++completed;
  });
  if (line.stats)
    PrintRunStats(total);
  if (!WriteBatchReport(GridToText(ws.BatchGrid), line.out, !finished || Interrupted()))
    return kExitStopped;
  return completed == ws.BatchList.size() ? kExitOk : kExitStopped;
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
  app.add_option("--seed", s.RandomSeedText, "random number seed; 0 = system clock")
      ->type_name("TEXT");
  const std::map<std::string, PlacementRule> rules{{"equiprobable", Equiprobable},
                                                   {"proportional", Proportional}};
  AddChoice(app, "--seeding", s.Seeding, rules, "first cell");
  AddChoice(app, "--colonization", s.Colonization, rules, "colonization");
  AddGrowthOptions(app, s.DispersalAlgorithm, s.Contiguous, s.SteppingStone, s.PoissonText);
  AddChoice(app, "--domain", s.Domain,
            {{"full", MapDomain::FullMap},
             {"occupied", MapDomain::OccupiedCells},
             {"latitude", MapDomain::Latitude},
             {"longitude", MapDomain::Longitude}},
            "map limits");
  app.add_flag("--save-simulated", s.SaveMatrices, "write every simulated map to Sim<i>.txt here");
  app.add_option("--out", line->out, "write the report to FILE instead of standard output")
      ->type_name("FILE");
  AddPicturesOption(app, line->png);
  AddMachineReadableOptions(app, line->machine);
  AddBatchOptions(app, line->batch,
                  "analyse every .txt map of DIR with the same species data;\nwrites "
                  "Summary<name> files and BatchSummary.txt here\nand prints BatchSummary.txt");
  app.add_flag("--stats", line->stats,
               "print draws, candidate attempts, layer retries and time\nto standard error");
  return [&app, line] { return RunBiogeography(app, *line); };
}

} // namespace

TESSALY_CLI_COMMAND(Command{"biogeography",
                            "expected species richness from random ranges on an area map",
                            DeclareBiogeography});

} // namespace tessaly::cli
