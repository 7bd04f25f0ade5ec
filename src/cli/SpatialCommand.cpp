// tessaly-cli spatial: the spatial pattern analysis headless. The area map is opened into the
// main grid as "load &Area map" opens it and copied as "&Run" copies it, the range file is
// read as "load &Species range " reads it, and the report is the bytes of the results
// window's summary save.
#include "CliCommand.h"
#include "ParallelBatch.h"

#include "core/spatial/SpatialJson.h"
#include "core/spatial/SpatialRun.h"
#include "core/spatial/SpatialSession.h"
#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/ResultsJson.h"
#include "core/toolkit/RunControl.h"
#include "core/workspace/Workspace.h"
#include "core/workspace/WorkspaceCommands.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>

namespace tessaly::cli {

namespace {

volatile std::sig_atomic_t interrupted = 0;

extern "C" void OnSpatialInterrupt(int) { interrupted = 1; }

// Ctrl+C is the command line's Abort button: growth that can never complete a range keeps
// drawing until it is pressed.
class SpatialRunControl : public RunControl {
public:
  using RunControl::RunControl;

protected:
  void Service() override {
    if (interrupted)
      RequestAbort();
  }
};

struct SpatialCommandLine {
  std::string map, range, out;
  BatchOptions batch;
  MachineReadableOutputs machine;
  bool stats = false;
  SpatialSettings settings;
};

int RunSpatial(const CLI::App& command, SpatialCommandLine& line) {
  namespace fs = std::filesystem;
  const bool batch = !line.batch.folder.empty();
  std::error_code ec;
  const fs::path batchFolder = line.batch.folder;
  if (batch && !fs::is_directory(batchFolder, ec))
    return UsageError(command, "--batch: no such folder '" + batchFolder.string() + "'");
  if (const int refused = RefuseMachineReadableInBatch(command, line.machine, batch); refused >= 0)
    return refused;
  if (RunsInParallel(line.batch))
    return RunParallelBatch(line.batch, line.out);
  if (!batch && line.range.empty())
    return UsageError(command, "--range is required");

  std::signal(SIGINT, OnSpatialInterrupt);
  StderrMessages messages;
  Workspace ws;
  MakeNewMatrix(ws.MainGrid);
  ws.CurrentFileName = FullPath("Untitled.txt");

  // The dialog as the user meets it: shown, the area map and the range loaded, Run pressed,
  // and the run settings taken from it as the main window takes them.
  SpatialSession session;
  session.Settings = line.settings;
  session.Show(ws);
  if (!session.LoadAreaMap(ws, line.map, messages))
    return kExitStopped;
  if (!line.range.empty() && !session.LoadRangeFile(line.range, ws.MainGrid, messages))
    return kExitStopped;
  session.PressRun(ws);
  ws.KeepRunning = true;

  SpatialRunControl control(ws.AbortRequested);
  SpatialResults results;
  SpatialRunStats total;
  auto runOnce = [&] {
    SpatialRun run(ws, session, results, messages, control, ".");
    const SpatialOutcome outcome = run.Run();
    total.draws += run.Stats().draws;
    total.candidateAttempts += run.Stats().candidateAttempts;
    total.layerRetries += run.Stats().layerRetries;
    total.seconds += run.Stats().seconds;
    return outcome;
  };
  auto printStats = [&] {
    if (line.stats)
      std::fprintf(stderr,
                   "draws: %llu\ncandidate attempts: %llu\nlayer retries: %llu\nelapsed: %.3f s\n",
                   static_cast<unsigned long long>(total.draws),
                   static_cast<unsigned long long>(total.candidateAttempts),
                   static_cast<unsigned long long>(total.layerRetries), total.seconds);
  };

  if (!batch) {
    const SpatialOutcome outcome = runOnce();
    printStats();
    if (outcome != SpatialOutcome::ShowResults)
      return kExitStopped;
    const bool reported = WriteReport(SummaryBytes(results), line.out);
    const bool machine = WriteMachineReadable(
        line.machine, [&] { return JsonText(SpatialJson(session, results, line.map, line.range)); },
        [&] { return SpatialSimulatedCsv(results); });
    return reported && machine ? kExitOk : kExitStopped;
  }

  // Every range file of the folder on the one area map.
  BeginBatchRun(ws, batchFolder);
  if (!KeepBatchTask(ws.BatchList, line.batch))
    return UsageError(command, "--batch-task: no such file in the batch");
  std::size_t completed = 0;
  const bool finished = RunBatchLoop(ws, messages, [&] {
    if (session.TakeBatchRange(ws, messages) && runOnce() == SpatialOutcome::BatchSaved)
      ++completed;
  });
  printStats();
  if (!WriteBatchReport(GridToText(ws.BatchGrid), line.out, !finished || interrupted))
    return kExitStopped;
  return completed == ws.BatchList.size() ? kExitOk : kExitStopped;
}

CommandRun DeclareSpatial(CLI::App& app) {
  auto line = std::make_shared<SpatialCommandLine>();
  SpatialSettings& s = line->settings;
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
  const std::map<std::string, int> rules{
      {"equiprobable", 0}, {"proportional", 1}, {"reciprocal", 2}};
  AddChoice(app, "--seeding", s.SimulationGroup, rules, "first cell");
  AddChoice(app, "--colonization", s.ColonizationGroup, rules, "colonization");
  AddChoice(app, "--dispersal", s.DispersalGroup, {{"rain", 0}, {"contiguous", 1}, {"stepping", 2}},
            "dispersal algorithm");
  AddChoice(app, "--pattern", s.ContiguousGroup, {{"rook", 0}, {"queen", 1}}, "contiguous pattern");
  AddChoice(app, "--edges", s.SteppingStoneGroup, {{"lost", 0}, {"paratrooper", 1}},
            "stepping stone pattern");
  app.add_option("--poisson", s.PoissonText, "Poisson input value")->type_name("TEXT");
  AddChoice(app, "--statistic", s.IndexGroup,
            {{"nearest-neighbor", 0},
             {"edge", 1},
             {"clumps", 2},
             {"variances", 3},
             {"free-edges", 4},
             {"fractal", 5}},
            "spatial statistic");
  AddChoice(app, "--clumping", s.ClumpingGroup, {{"rook", 0}, {"queen", 1}}, "clumping pattern");
  app.add_flag("--save-simulated", s.SaveMatrices,
               "write every simulated range to Sim<i>.txt here");
  app.add_option("--out", line->out, "write the report to FILE instead of standard output")
      ->type_name("FILE");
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
