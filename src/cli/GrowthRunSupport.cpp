#include "GrowthRunSupport.h"

#include "CliCommand.h"

#include <csignal>

namespace tessaly::cli {

namespace {

volatile std::sig_atomic_t interrupted = 0;

extern "C" void OnInterrupt(int) { interrupted = 1; }

} // namespace

void AddGrowthOptions(CLI::App& app, Dispersal& dispersal, ContiguousPattern& pattern,
                      SteppingStoneEdges& edges, std::string& poissonText) {
  AddChoice(app, "--dispersal", dispersal,
            {{"rain", Dispersal::PropaguleRain},
             {"contiguous", Dispersal::Contiguous},
             {"stepping", Dispersal::SteppingStone}},
            "dispersal algorithm");
  AddChoice(app, "--pattern", pattern,
            {{"rook", ContiguousPattern::Rook}, {"queen", ContiguousPattern::Queen}},
            "contiguous pattern");
  AddChoice(app, "--edges", edges,
            {{"lost", SteppingStoneEdges::LostColonists},
             {"paratrooper", SteppingStoneEdges::Paratrooper}},
            "stepping stone pattern");
  app.add_option("--poisson", poissonText, "Poisson input value")->type_name("TEXT");
}

void CatchInterrupt() { std::signal(SIGINT, OnInterrupt); }

bool Interrupted() { return interrupted != 0; }

} // namespace tessaly::cli
