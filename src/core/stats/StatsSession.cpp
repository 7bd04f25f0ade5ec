#include "core/stats/StatsSession.h"

#include "core/stats/PackageFile.h"

namespace tessaly {

bool StatsSession::LoadInput(const std::filesystem::path& dataFile, Messages& messages) {
  return LoadPackageFile(package, dataFile, messages);
}

namespace {

// A report procedure's results: whether it completed, the output window's lines and the
// fits it printed.
StatsReportResults ReportResults(const StatsPackage& package, bool completed) {
  StatsReportResults results;
  results.completed = completed;
  results.lines = package.Output.Lines();
  results.fits = package.Output.Fits();
  return results;
}

} // namespace

StatsReportResults RunBlockEntry(StatsSession& session, RunControl& control, Messages& messages) {
  if (control.PollStep())
    return {};
  const BlockEntrySettings& s = session.blockEntry;
  BlockEntryProcedure procedure;
  procedure.Reset(session.package);
  procedure.DepVar = s.dependent;
  procedure.InProb = s.inProb;
  procedure.Boxes = s.boxes;
  procedure.Precise = s.precise;
  for (std::size_t b = 0; b + 1 < s.blocks.size(); ++b) {
    procedure.BlockList = s.blocks[b];
    procedure.NextBlock(session.package);
  }
  if (!s.blocks.empty())
    procedure.BlockList = s.blocks.back();
  const bool completed =
      RunBlockEntryProcedure(session.package, procedure, s.matrixSavePath, messages);
  return ReportResults(session.package, completed);
}

StatsReportResults RunStepwise(StatsSession& session, RunControl& control, Messages& messages) {
  if (control.PollStep())
    return {};
  const bool completed = RunStepwiseProcedure(session.package, session.stepwise, messages);
  return ReportResults(session.package, completed);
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
