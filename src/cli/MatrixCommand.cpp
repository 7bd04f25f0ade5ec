// tessaly-cli matrix: reads a data-matrix file as the desktop program's Open does and prints
// its name, its size and the matrix as Save would write it.
#include "CliCommand.h"

#include "core/toolkit/DataMatrixFile.h"
#include "core/workspace/Workspace.h"

namespace {

using namespace tessaly::cli;

int RunMatrix(const std::vector<std::string>& args);

const Command kMatrix{"matrix", "show a data-matrix file: its name, size and canonical text",
                      "Usage: tessaly-cli matrix --file FILE [--out FILE]\n"
                      "Reads FILE as the desktop program opens a data matrix and prints\n"
                      "  Data file: FILE\n  Data rows: R\n  Data columns: C\n"
                      "followed by the matrix as Save writes it (titles included, CR LF lines).\n",
                      RunMatrix};

TESSALY_CLI_COMMAND(kMatrix);

int RunMatrix(const std::vector<std::string>& args) {
  Options options({"file", "out"}, {});
  std::string error;
  if (!options.Parse(args, error))
    return UsageError(kMatrix, error);
  if (!options.Has("file"))
    return UsageError(kMatrix, "--file is required");
  const std::string file = options.Value("file");
  StderrMessages messages;
  tessaly::Workspace ws;
  if (tessaly::OpenDataFile(ws, file, messages) != tessaly::OpenResult::Opened)
    return kExitStopped;
  std::string text = "Data file: " + file + "\r\n";
  text += "Data rows: " + std::to_string(ws.MainGrid.RowCount() - 1) + "\r\n";
  text += "Data columns: " + std::to_string(ws.MainGrid.ColCount() - 1) + "\r\n";
  text += tessaly::GridToText(ws.MainGrid);
  return WriteReport(text, options.Value("out")) ? kExitOk : kExitStopped;
}

} // namespace
