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
// session's AreaFileName), and it must still hold the map the dialog shows; a batch of area
// maps also names the range file (RangeFileName), which must still give the dialog's range
// and table. A refusal when either does not (edited, or never from a file).
BatchWorkerCommand SpatialBatchWorker(const SpatialSession& session);

} // namespace tessaly
