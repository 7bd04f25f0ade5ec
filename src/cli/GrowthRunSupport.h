#pragma once
// What the commands that grow random ranges (biogeography, spatial) share: the growth
// options, Ctrl+C as the Abort button, and the --stats figures of their runs.
#include "core/rangesim/RangeGrowth.h"
#include "core/toolkit/RunControl.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

namespace tessaly::cli {

// --dispersal, --pattern, --edges and --poisson: the growth controls of both options dialogs.
void AddGrowthOptions(CLI::App& app, Dispersal& dispersal, ContiguousPattern& pattern,
                      SteppingStoneEdges& edges, std::string& poissonText);

// Makes Ctrl+C ask every InterruptibleRunControl to abort, from now on.
void CatchInterrupt();
// True once Ctrl+C was pressed.
bool Interrupted();

// Ctrl+C is the command line's Abort button: growth that can never complete a range keeps
// drawing until it is pressed.
class InterruptibleRunControl : public RunControl {
public:
  using RunControl::RunControl;

protected:
  void Service() override {
    if (Interrupted())
      RequestAbort();
  }
};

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

} // namespace tessaly::cli
