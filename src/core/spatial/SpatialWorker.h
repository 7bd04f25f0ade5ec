#pragma once
// The spatial pattern analysis run by a worker process: its settings as tessaly-cli arguments.
#include "core/spatial/SpatialSession.h"
#include "core/workspace/BatchWorkers.h"

#include <string>
#include <vector>

namespace tessaly {

// "spatial" and the options that give these settings on the area map `mapFile`.
std::vector<std::string> SpatialArguments(const SpatialSettings& settings,
                                          const std::string& mapFile);

// The worker of the session's batch: the area map is the file the report names (the
// session's AreaFileName), and it must still hold the map the dialog shows; a refusal when
// it does not (the map was edited, or never came from a file).
BatchWorkerCommand SpatialBatchWorker(const SpatialSession& session);

} // namespace tessaly
