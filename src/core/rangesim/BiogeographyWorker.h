#pragma once
// The biogeography analysed by a worker process: its settings as tessaly-cli arguments.
#include "core/rangesim/BiogeographySession.h"
#include "core/workspace/BatchWorkers.h"

#include <string>
#include <vector>

namespace tessaly {

// "biogeography" and the options that give these settings, the observed data read from the
// area map `mapFile` and the species of `species` (a folder of range files, or one species
// file with its polygon options).
std::vector<std::string> BiogeographyArguments(const BiogeographySettings& settings,
                                               const std::string& mapFile,
                                               const SpeciesInput& species);

// The worker of the session's batch: the observed data must be what its area map and its
// species folder give (the dialog's commands "load &Area map" and "create &Species richness
// map" made it, and nothing was typed or opened over it since), and the settings must be ones
// the command line takes; a refusal otherwise.
BatchWorkerCommand BiogeographyBatchWorker(const BiogeographySession& session);

} // namespace tessaly
