#include "core/stats/StatsSession.h"

#include "core/workspace/Workspace.h"

namespace tessaly {

bool StatsSession::LoadInput(const std::filesystem::path& dataFile, Messages& messages) {
  Workspace ws;
  if (OpenDataFile(ws, dataFile, messages) != OpenResult::Opened)
    return false;
  LoadPackageGrid(package, ws.MainGrid, dataFile.string());
  return true;
}

StatsReportResults RunBlockEntry(StatsSession& session, RunControl& control, Messages& messages) {
  StatsReportResults results;
  if (control.PollStep())
    return results;
  const BlockEntrySettings& s = session.blockEntry;
  BlockEntryProcedure procedure;
  procedure.Reset(session.package);
  procedure.DepVar = s.dependent;
  procedure.InProb = s.inProb;
  procedure.Boxes = s.boxes;
  for (std::size_t b = 0; b + 1 < s.blocks.size(); ++b) {
    procedure.BlockList = s.blocks[b];
    procedure.NextBlock(session.package);
  }
  if (!s.blocks.empty())
    procedure.BlockList = s.blocks.back();
  results.completed =
      RunBlockEntryProcedure(session.package, procedure, s.matrixSavePath, messages);
  results.lines = session.package.Output.Lines();
  results.fits = session.package.Output.Fits();
  return results;
}

StatsReportResults RunStepwise(StatsSession& session, RunControl& control, Messages& messages) {
  StatsReportResults results;
  if (control.PollStep())
    return results;
  results.completed = RunStepwiseProcedure(session.package, session.stepwise, messages);
  results.lines = session.package.Output.Lines();
  results.fits = session.package.Output.Fits();
  return results;
}

XYPlotResults RunXYPlot(StatsSession& session, RunControl& control, Messages& messages) {
  XYPlotResults results;
  if (control.PollStep())
    return results;
  StatsPackage& package = session.package;
  results.completed = ComputeXYPlot(package, session.xyPlot, results.data, messages);
  if (results.completed && session.xyPlot.describe)
    for (auto& line : DescribeXYPlot(results.data, session.xyPlot, package.FileNameEdit))
      package.Output.Add(std::move(line));
  results.lines = package.Output.Lines();
  results.caption = XYPlotCaption(package.FileNameEdit);
  return results;
}

} // namespace tessaly
