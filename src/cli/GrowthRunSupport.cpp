#include "GrowthRunSupport.h"

#include "CliCommand.h"
#include "PicturesOption.h"

#include <filesystem>

namespace tessaly::cli {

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
  AddPicturesOption(app, line.png);
  AddMachineReadableOptions(app, line.machine);
  AddBatchOptions(app, line.batch, batchHelp);
  app.add_flag("--stats", line.stats,
               "print draws, candidate attempts, layer retries and time\nto standard error");
}

int GrowthOutputsError(const CLI::App& command, const GrowthCommandLine& line) {
  const bool batch = !line.batch.folder.empty();
  if (const int refused = RefuseBatchOptionsWithoutBatch(command, line.batch); refused >= 0)
    return refused;
  std::error_code ec;
  if (batch && !std::filesystem::is_directory(line.batch.folder, ec))
    return UsageError(command, "--batch: no such folder '" + line.batch.folder + "'");
  if (const std::string error = PicturesOptionError(line.png, batch); !error.empty())
    return UsageError(command, error);
  return RefuseMachineReadableInBatch(command, line.machine, batch);
}

} // namespace tessaly::cli
