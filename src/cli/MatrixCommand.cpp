// tessaly-cli matrix: reads a data-matrix file as the desktop program's Open does and prints
// its name, its size and the matrix as Save would write it.
#include "CliCommand.h"
#include "PathOptions.h"
#include "StandardStreams.h"

#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/ResultsJson.h"
#include "core/workspace/Workspace.h"

namespace {

using namespace tessaly::cli;

struct MatrixCommandLine {
  std::string file, out, json;
};

// A file that cannot be opened ends the command before anything is written. Otherwise both outputs
// are attempted: one that fails does not hold back the other, but still makes the exit status
// kExitStopped.
int RunMatrix(const MatrixCommandLine& line) {
  const std::string& file = line.file;
  StderrMessages messages;
  tessaly::Workspace ws;
  if (tessaly::OpenDataFile(ws, file, messages) != tessaly::OpenResult::Opened)
    return kExitStopped;
  // These lines end in CR LF like the matrix lines that follow, so the report has one kind of line
  // ending.
  std::string text = "Data file: " + file + "\r\n";
  // One row and one column of the grid are titles, so a grid of 11 rows and 4 columns is told as
  // 10 data rows and 3 data columns. The JSON sizes below subtract the same.
  text += "Data rows: " + std::to_string(ws.MainGrid.RowCount() - 1) + "\r\n";
  text += "Data columns: " + std::to_string(ws.MainGrid.ColCount() - 1) + "\r\n";
  text += tessaly::GridToText(ws.MainGrid);
  const bool written = WriteReport(text, line.out);
  // The matrix as the document of a file read: its size and its cells (numbers as numbers).
  nlohmann::ordered_json document = tessaly::ResultsDocument(
      "matrix", {{"data", tessaly::AbsolutePathText(file)}}, {{"data", file}});
  document["rows"] = ws.MainGrid.RowCount() - 1;
  document["columns"] = ws.MainGrid.ColCount() - 1;
  document["grid"] = tessaly::GridJson(ws.MainGrid);
  // Without --json there is nothing to fail, so an empty path counts as written.
  const bool json = line.json.empty() || WriteReport(tessaly::JsonText(document), line.json);
  return written && json ? kExitOk : kExitStopped;
}

CommandRun DeclareMatrix(CLI::App& app) {
  // The options keep references to these fields and fill them when the command line is parsed,
  // after this function has returned. The shared pointer captured by the returned function keeps
  // them alive until the run.
  auto line = std::make_shared<MatrixCommandLine>();
  app.footer("Reads FILE as the desktop program opens a data matrix and prints\n"
             "  Data file: FILE\n  Data rows: R\n  Data columns: C\n"
             "followed by the matrix as Save writes it (titles included, CR LF lines).");
  DeclarePath(AcceptStandardInput(app.add_option("--data,--file", line->file,
                                                 "the data matrix (- reads standard input)")
                                      ->type_name("FILE")
                                      ->required()),
              PathRole::InputFile);
  DeclarePath(app.add_option("--out", line->out, "write to FILE instead of standard output")
                  ->type_name("FILE"),
              PathRole::OutputFile);
  DeclarePath(app.add_option("--json", line->json,
                             "also write the matrix, its size and its file's SHA-256 as\nJSON to "
                             "FILE")
                  ->type_name("FILE"),
              PathRole::OutputFile);
  return [line] { return RunMatrix(*line); };
}

} // namespace

TESSALY_CLI_COMMAND(Command{"matrix", "show a data-matrix file: its name, size and canonical text",
                            DeclareMatrix, "matrix --data examples/workspace/example.txt"});
