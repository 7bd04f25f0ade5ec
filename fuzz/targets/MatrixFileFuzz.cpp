// Matrix files (".MAT") as the stepwise dialog's "Get data from a matrix file" and
// block-regression --matrix read them: the reader, what the writer makes of a file it
// accepted, and both regression procedures on its correlations (where a file of +-1e308
// values once corrupted the heap in the SVD).
#include "core/stats/MatrixFile.h"
#include "core/stats/StatsSession.h"
#include "core/stats/Stepwise.h"
#include "core/toolkit/ReportBlocks.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace tessaly;

namespace {

// The procedures read the file by its name: one scratch file per fuzzing process.
const std::filesystem::path& ScratchFile() {
  static const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("tessaly_matrix_fuzz_" + std::to_string(::getpid()) + ".MAT");
  return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  SilentMessages quiet;
  MatrixFileContent content;
  if (!ReadMatrixFileText(bytes, "fuzz.MAT", content, quiet))
    return 0;
  // What the writer makes of an accepted file reads back with the same shape and labels.
  MatrixFileContent again;
  if (!ReadMatrixFileText(JoinLinesCrLf(MatrixFileLines(content)), "again.MAT", again, quiet) ||
      again.rows != content.rows || again.columns != content.columns ||
      again.caseCount != content.caseCount || again.rowLabels != content.rowLabels ||
      again.columnLabels != content.columnLabels)
    std::abort();
  if (content.rows != content.columns || content.rows < 2)
    return 0;
  {
    std::ofstream out(ScratchFile(), std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  StatsPackage package;
  StepwiseSettings stepwise;
  stepwise.matrixInput = true;
  stepwise.matrixInputPath = ScratchFile();
  RunStepwiseProcedure(package, stepwise, quiet);

  StatsSession session;
  if (session.LoadMatrixInput(ScratchFile(), quiet)) {
    session.blockEntry.dependent = content.columnLabels.back();
    session.blockEntry.blocks = {
        {content.columnLabels.front()},
        StrDyneVec(content.columnLabels.begin() + 1, content.columnLabels.end() - 1)};
    bool abort = false;
    RunControl control(abort);
    RunBlockEntry(session, control, quiet);
  }
  return 0;
}
