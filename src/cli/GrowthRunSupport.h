#pragma once
// What the commands that grow random ranges (biogeography, spatial) share: the growth
// options and the output options, Ctrl+C as the Abort button, the --stats figures of their
// runs, and the single run or batch once the input is loaded.
#include "AutoIterationsOption.h"
#include "CliCommand.h"
#include "Interrupt.h"
#include "ParallelBatch.h"

#include "core/rangesim/GrowthRun.h"
#include "core/rangesim/GrowthSettings.h"
#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/ExtraStatistics.h"
#include "core/toolkit/GeoreferencedMaps.h"
#include "core/toolkit/ReportBlocks.h"
#include "core/toolkit/RunControl.h"
#include "core/workspace/Workspace.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tessaly::cli {

// What both commands take beyond their dialog's settings.
struct GrowthCommandLine {
  Workspace ws;
  std::string map, out, png;
  // --geotiff DIR and --asc DIR: the result maps as georeferenced rasters.
  std::string geotiff, asc;
  BatchOptions batch;
  MachineReadableOutputs machine;
  bool stats = false;
  bool extraStatistics = false;
};

// --data FILE (alias --map): the area map, the main input of both commands.
void AddAreaMapOption(CLI::App& app, std::string& map);

// --seed, --seeding and --colonization (the words of `rules`), --dispersal, --pattern, --edges
// and --poisson: the growth controls of both options dialogs.
void AddGrowthOptions(CLI::App& app, GrowthSettings& settings,
                      const std::map<std::string, PlacementRule>& rules);
// --out, --extra-statistics, --png, --geotiff, --asc, --json and --simulated-values, the batch
// options (--batch described by `batchHelp`) and --stats. `mapNames` are the result maps
// --geotiff and --asc write (each NAME.tif, or NAME.asc and NAME.prj).
void AddGrowthOutputOptions(CLI::App& app, GrowthCommandLine& line, const std::string& batchHelp,
                            const std::vector<std::string>& mapNames);
// The usage errors of the output options: --jobs or --batch-task without a batch, --batch
// naming no folder, --png, --geotiff and --asc in batch mode or naming something that is not a
// folder, the machine-readable outputs and --extra-statistics in batch mode. -1 when there is
// none, else the exit status.
int GrowthOutputsError(const CLI::App& command, const GrowthCommandLine& line);

// Writes the result maps of --geotiff and --asc; false (the message told) when a file was
// not written.
bool WriteGeoreferencedOutputs(const GrowthCommandLine& line, const std::vector<MapLayer>& layers,
                               int cols, int rows, const MapGeoreference& georeference);

// The figures of the runs of one command, summed over a batch (`Stats` is a run's stats
// struct: draws, candidateAttempts, layerRetries, seconds).
template <class Stats> void AddRunStats(Stats& total, const Stats& run) {
  total.draws += run.draws;
  total.candidateAttempts += run.candidateAttempts;
  total.layerRetries += run.layerRetries;
  total.seconds += run.seconds;
}

// --stats: the figures on standard error.
template <class Stats> void PrintRunStats(const Stats& stats) {
  std::fprintf(stderr,
               "draws: %llu\ncandidate attempts: %llu\nlayer retries: %llu\nelapsed: %.3f s\n",
               static_cast<unsigned long long>(stats.draws),
               static_cast<unsigned long long>(stats.candidateAttempts),
               static_cast<unsigned long long>(stats.layerRetries), stats.seconds);
}

// What a single run writes beside its report: --png (`pictures` writes them into the folder),
// the machine-readable texts of --json and --simulated-values, the maps of --geotiff and
// --asc, and the statistics of the --extra-statistics block.
template <class Results> struct GrowthOutputs {
  std::function<bool(const std::string& folder, const Results&)> pictures;
  // The document of a run; `batchFile` the file a batch task analysed (empty for one run).
  std::function<std::string(const Results&, const std::string& batchFile)> json;
  std::function<std::string(const Results&)> simulatedValues;
  std::function<std::vector<MapLayer>(const Results&)> maps;
  std::function<std::vector<NamedExtraStatistics>(const Results&)> extraStatistics;
};

// Once the options are checked: the session loaded by `load` (false, its message told: exit
// 1), then one run, its report and `outputs`, or the batch of --batch and its summary, over
// worker processes with --jobs (RunBatch). Returns the exit status.
template <class Session, class Results>
int RunGrowthCommand(const CLI::App& command, GrowthCommandLine& line, Session& session,
                     const std::function<bool(Messages&)>& load,
                     const GrowthOutputs<Results>& outputs) {
  NoteSkippedBatchFiles(line.batch);
  CatchInterrupt();
  StderrMessages messages;
  if (!load(messages))
    return kExitStopped;
  Workspace& ws = session.workspace;
  InterruptibleRunControl control(ws.AbortRequested);
  Results results;
  decltype(results.Stats) total{};
  auto runOnce = [&] {
    const GrowthOutcome outcome = Run(session, control, messages, results);
    AddRunStats(total, results.Stats);
    return outcome;
  };

  if (line.batch.folder.empty()) {
    const GrowthOutcome outcome = runOnce();
    if (line.stats)
      PrintRunStats(total);
    if (outcome != GrowthOutcome::ShowResults)
      return kExitStopped;
    NoteAutoIterations(results.AutoIterations);
    std::string report = SummaryBytes(results);
    if (line.extraStatistics)
      report += JoinLinesCrLf(
          ExtraStatisticsBlock(results.Stats.seconds, outputs.extraStatistics(results)));
    const bool reported = WriteReport(report, line.out);
    const bool pictured = outputs.pictures(line.png, results);
    const bool machine = WriteMachineReadable(
        line.machine, [&] { return outputs.json(results, ""); },
        [&] { return outputs.simulatedValues(results); });
    const bool mapped =
        (line.geotiff.empty() && line.asc.empty()) ||
        WriteGeoreferencedOutputs(line, outputs.maps(results), results.InputGrid.ColCount(),
                                  results.InputGrid.RowCount(), results.Georeference);
    return reported && pictured && machine && mapped ? kExitOk : kExitStopped;
  }

  BeginBatchRun(ws, line.batch.folder, line.batch.maps);
  if (!KeepBatchTask(ws.BatchList, line.batch))
    return UsageError(command, "--batch-task: no such file in the batch");
  return RunBatch(ws, line.batch, line.out,
                  [&](const std::filesystem::path& folder, const std::string& out, bool& wentOn) {
                    session.outputFolder = folder;
                    total = {};
                    std::size_t completed = 0;
                    const bool finished = RunBatchLoop(ws, messages, [&] {
                      if (runOnce() == GrowthOutcome::BatchSaved)
                        ++completed;
                    });
                    if (line.stats)
                      PrintRunStats(total);
                    wentOn = finished && !Interrupted();
                    if (!WriteBatchReport(GridToText(ws.BatchGrid), out, !wentOn))
                      return kExitStopped;
                    // A batch task's one file has its document, as a single run on it would.
                    if (line.batch.task != 0 && completed == 1 &&
                        !WriteMachineReadable(
                            line.machine, [&] { return outputs.json(results, ws.CurrentFileName); },
                            [&] { return outputs.simulatedValues(results); }))
                      return kExitStopped;
                    return completed == ws.BatchList.size() ? kExitOk : kExitStopped;
                  });
}

} // namespace tessaly::cli
