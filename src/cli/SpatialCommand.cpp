// tessaly-cli spatial: the spatial pattern analysis headless: the session's LoadInput and Run
// around the options (the area map opened as "load &Area map" opens it, the range read as
// "load &Species range " reads it), and the report is the bytes of the results window's
// summary save.
#include "CliCommand.h"
#include "GrowthRunSupport.h"
#include "ParallelBatch.h"
#include "PicturesOption.h"

#include "core/spatial/SpatialJson.h"
#include "core/spatial/SpatialRun.h"
#include "core/spatial/SpatialSession.h"
#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/ResultsJson.h"
#include "core/toolkit/RunControl.h"
#include "core/workspace/Workspace.h"

#include <filesystem>
#include <map>

#ifdef TESSALY_CLI_PNG
#include "gui/spatial/SpatialPictures.h"
#endif

namespace tessaly::cli {

namespace {

// --png: the results window's pictures of the run.
bool WritePictures(const std::string& folder, const SpatialResults& results) {
#ifdef TESSALY_CLI_PNG
  return folder.empty() || WritePngPictures(folder, [&] { return gui::SpatialPictures(results); });
#else
  (void)results;
  return folder.empty();
#endif
}

// The session the options fill, and what the command line gives beyond the dialog.
struct SpatialCommandLine {
  Workspace ws;
  SpatialSession session{ws};
  std::string map, range, out, png;
  BatchOptions batch;
  MachineReadableOutputs machine;
  bool stats = false;
};

int RunSpatial(const CLI::App& command, SpatialCommandLine& line) {
  namespace fs = std::filesystem;
  const bool batch = !line.batch.folder.empty();
  std::error_code ec;
  const fs::path batchFolder = line.batch.folder;
  if (batch && !fs::is_directory(batchFolder, ec))
    return UsageError(command, "--batch: no such folder '" + batchFolder.string() + "'");
  if (const std::string error = PicturesOptionError(line.png, batch); !error.empty())
    return UsageError(command, error);
  if (const int refused = RefuseMachineReadableInBatch(command, line.machine, batch); refused >= 0)
    return refused;
  if (RunsInParallel(line.batch))
    return RunParallelBatch(line.batch, line.out);
  if (!batch && line.range.empty())
    return UsageError(command, "--range is required");

  CatchInterrupt();
  StderrMessages messages;
  SpatialSession& session = line.session;
  Workspace& ws = session.workspace;
  if (!LoadInput(session, line.map, line.range, messages))
    return kExitStopped;

  InterruptibleRunControl control(ws.AbortRequested);
  SpatialResults results;
  SpatialRunStats total;
  auto runOnce = [&] {
    const SpatialOutcome outcome = Run(session, control, messages, results);
    AddRunStats(total, results.Stats);
    return outcome;
  };

  if (!batch) {
    const SpatialOutcome outcome = runOnce();
    if (line.stats)
      PrintRunStats(total);
    if (outcome != SpatialOutcome::ShowResults)
      return kExitStopped;
    const bool reported = WriteReport(SummaryBytes(results), line.out);
    const bool pictured = WritePictures(line.png, results);
    const bool machine = WriteMachineReadable(
        line.machine, [&] { return JsonText(SpatialJson(session, results, line.map, line.range)); },
        [&] { return SpatialSimulatedCsv(results); });
    return reported && pictured && machine ? kExitOk : kExitStopped;
  }

  // Every range file of the folder on the one area map.
  BeginBatchRun(ws, batchFolder);
  if (!KeepBatchTask(ws.BatchList, line.batch))
    return UsageError(command, "--batch-task: no such file in the batch");
  std::size_t completed = 0;
  const bool finished = RunBatchLoop(ws, messages, [&] {
    if (session.TakeBatchRange(messages) && runOnce() == SpatialOutcome::BatchSaved)
      ++completed;
  });
  if (line.stats)
    PrintRunStats(total);
  if (!WriteBatchReport(GridToText(ws.BatchGrid), line.out, !finished || Interrupted()))
    return kExitStopped;
  return completed == ws.BatchList.size() ? kExitOk : kExitStopped;
}

CommandRun DeclareSpatial(CLI::App& app) {
  auto line = std::make_shared<SpatialCommandLine>();
  SpatialSettings& s = line->session.settings;
  app.footer("Measures the range of one species in FILE on the area map with a spatial "
             "statistic and\ncompares it with ranges of the same size grown at random on the "
             "map. Each option\nstands for a control of the options dialog.\n"
             "Exit status: 0 completed, 1 stopped on a message or Ctrl+C, 2 usage error.");
  app.add_option("--map", line->map, "the area map")->type_name("FILE")->required();
  app.add_option("--range", line->range, "the species range file (not with --batch)")
      ->type_name("FILE");
  app.add_option("--iterations", s.IterationsText, "number of iterations")->type_name("TEXT");
  app.add_option("--seed", s.RandomSeedText, "random number seed; 0 = system clock")
      ->type_name("TEXT");
  const std::map<std::string, PlacementRule> rules{
      {"equiprobable", Equiprobable}, {"proportional", Proportional}, {"reciprocal", Reciprocal}};
  AddChoice(app, "--seeding", s.Seeding, rules, "first cell");
  AddChoice(app, "--colonization", s.Colonization, rules, "colonization");
  AddGrowthOptions(app, s.DispersalAlgorithm, s.Contiguous, s.SteppingStone, s.PoissonText);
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
  app.add_flag("--save-simulated", s.SaveMatrices,
               "write every simulated range to Sim<i>.txt here");
  app.add_option("--out", line->out, "write the report to FILE instead of standard output")
      ->type_name("FILE");
  AddPicturesOption(app, line->png);
  AddMachineReadableOptions(app, line->machine);
  AddBatchOptions(app, line->batch,
                  "analyse every .txt range file of DIR on the map;\nwrites Summary<name> files "
                  "and BatchSummary.txt here\nand prints BatchSummary.txt");
  app.add_flag("--stats", line->stats,
               "print draws, candidate attempts, layer retries and time\nto standard error");
  return [&app, line] { return RunSpatial(app, *line); };
}

} // namespace

TESSALY_CLI_COMMAND(Command{"spatial",
                            "one species' range against ranges grown at random on the same map",
                            DeclareSpatial});

} // namespace tessaly::cli
