#include "GrowthRunSupport.h"

#include "CliCommand.h"
#include "PicturesOption.h"

#include <csignal>
#include <filesystem>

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

void AddGrowthOutputOptions(CLI::App& app, GrowthCommandLine& line, const std::string& batchHelp) {
  AddReportOutOption(app, line.out);
  AddExtraStatisticsFlag(app, line.extraStatistics);
  AddPicturesOption(app, line.png);
  AddMachineReadableOptions(app, line.machine);
  AddBatchOptions(app, line.batch, batchHelp);
  app.add_flag("--stats", line.stats,
               "print draws, candidate attempts, layer retries and time\nto standard error");
}

int GrowthOutputsError(const CLI::App& command, const GrowthCommandLine& line) {
  const bool batch = !line.batch.folder.empty();
  std::error_code ec;
  if (batch && !std::filesystem::is_directory(line.batch.folder, ec))
    return UsageError(command, "--batch: no such folder '" + line.batch.folder + "'");
  if (const std::string error = PicturesOptionError(line.png, batch); !error.empty())
    return UsageError(command, error);
  if (const int refused = RefuseMachineReadableInBatch(command, line.machine, batch); refused >= 0)
    return refused;
  if (const int refused = RefuseExtraStatisticsInBatch(command, line.extraStatistics, batch);
      refused >= 0)
    return refused;
  return LoadPicturesFor(line.png) ? -1 : kExitStopped;
}

void CatchInterrupt() { std::signal(SIGINT, OnInterrupt); }

bool Interrupted() { return interrupted != 0; }

} // namespace tessaly::cli
