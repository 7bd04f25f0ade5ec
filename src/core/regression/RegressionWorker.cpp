/*
 * Turns a regression session's settings into the command line of a tessaly-cli worker. The chosen
 * columns travel as a small matrix that is written to the scratch folder, read back through
 * LoadInput and SelectColumns, and accepted only when both titles return unchanged. A command that
 * is returned early carries a refusal and no arguments.
 */
#include "core/regression/RegressionWorker.h"

#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/NumberText.h"

#include <algorithm>

namespace tessaly {

std::vector<std::string> RegressionArguments(const RegressionSettings& settings,
                                             const std::string& columnsFile) {
  // "--name=value": typed texts pass as typed, also when empty or starting with a minus.
  std::vector<std::string> args{"regression",
                                "--data=" + columnsFile,
                                "--x=" + std::to_string(settings.xIndex + 1),
                                "--y=" + std::to_string(settings.yIndex + 1),
                                "--iterations=" + IterationsArgument(settings.iterationsText),
                                "--seed=" + WholeNumberArgument(settings.randomSeedText)};
  // Only an automatic count aims at a precision, so a typed count goes without the option.
  if (IsAutoIterations(settings.iterationsText))
    args.push_back("--p-precision=" + settings.pPrecisionText);
  if (settings.saveSimulated)
    args.push_back("--save-simulated");
  return args;
}

BatchWorkerCommand RegressionBatchWorker(const RegressionSession& session,
                                         const std::filesystem::path& scratchFolder) {
  const RegressionSettings& s = session.settings;
  BatchWorkerCommand command;
  const char* const refusal = "the chosen columns cannot be handed to tessaly-cli";
  if (s.xIndex < 0 || s.yIndex < 0) {
    command.refusal = refusal;
    return command;
  }
  // A matrix of one row whose titles are the dialog's: the worker selects its columns by
  // number and names them by these titles, as the dialog does.
  const int columns = std::max(s.xIndex, s.yIndex) + 2;
  // Column 0 holds the row titles, hence the + 2: indexes 0 and 3 give 5 columns, with the titles
  // in columns 1 and 4.
  StringGrid grid(columns, 2);
  grid.SetCell(0, 0, "columns");
  grid.SetCell(0, 1, "row");
  for (int c = 1; c < columns; ++c) {
    grid.SetCell(c, 0, "column" + std::to_string(c));
    grid.SetCell(c, 1, "0");
  }
  // These overwrite the numbered titles. With equal indexes the Y title is written last, so
  // differing titles fail the comparison below.
  grid.SetCell(s.xIndex + 1, 0, s.xTitle);
  grid.SetCell(s.yIndex + 1, 0, s.yTitle);
  const std::filesystem::path file = scratchFolder / "columns.txt";
  SilentMessages silent;
  if (!SaveGridToFile(grid, file, silent)) {
    command.refusal = "its scratch folder cannot be written";
    return command;
  }
  // What the worker will read.
  Workspace ws;
  RegressionSession readBack(ws);
  if (!LoadInput(readBack, file, silent) || readBack.workspace.MainGrid.ColCount() != columns) {
    command.refusal = refusal;
    return command;
  }
  // LoadInput has selected the first two columns, so the session's own choice is set before the
  // titles are compared.
  SelectColumns(readBack.settings, readBack.workspace.MainGrid, s.xIndex, s.yIndex);
  if (readBack.settings.xTitle != s.xTitle || readBack.settings.yTitle != s.yTitle) {
    command.refusal = refusal;
    return command;
  }
  command.arguments = RegressionArguments(s, file.string());
  return command;
}

} // namespace tessaly
