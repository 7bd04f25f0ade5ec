/*
 * Returns the version text that the build defines as TESSALY_VERSION.
 */
#include "core/toolkit/ProgramVersion.h"

namespace tessaly {

const char* ProgramVersion() { return TESSALY_VERSION; }

} // namespace tessaly
