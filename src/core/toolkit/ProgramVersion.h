#pragma once
// The package's version, which both programs print with --version. The build defines it once
// (the project's version in CMakeLists.txt); the Debian package carries the same number.

namespace tessaly {

const char* ProgramVersion();

} // namespace tessaly
