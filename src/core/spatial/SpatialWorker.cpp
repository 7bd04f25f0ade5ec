/*
 * Turns spatial analysis settings into the arguments of a worker process and decides whether a
 * batch may run in one. The worker sees only files, so the area map, and for a batch of maps the
 * range too, is read back into a scratch session and compared with what the session holds. A
 * mismatch fills the refusal text; otherwise the batch options are appended to the arguments.
 */
#include "core/spatial/SpatialWorker.h"

#include "core/rangesim/GrowthArguments.h"
#include "core/toolkit/NumberText.h"

namespace tessaly {

std::vector<std::string> SpatialArguments(const SpatialSettings& s, const std::string& mapFile) {
  static const char* const statistics[] = {"nearest-neighbor", "edge",       "clumps",
                                           "variances",        "free-edges", "fractal"};
  const int statistic = static_cast<int>(s.Statistic);
  std::vector<std::string> args{"spatial", "--map=" + mapFile,
                                "--iterations=" + IterationsArgument(s.IterationsText),
                                "--seed=" + WholeNumberArgument(s.RandomSeedText)};
  // The precision is passed only when the iteration text asks for an automatic count.
  if (IsAutoIterations(s.IterationsText))
    args.push_back("--p-precision=" + s.PPrecisionText);
  const std::vector<std::string> growth = GrowthArguments(s);
  args.insert(args.end(), growth.begin(), growth.end());
  // The setting's number indexes the table, so the table's order must follow that numbering: 3
  // gives --statistic=variances. A number outside 0 to 5 falls back to nearest-neighbor.
  args.push_back(std::string("--statistic=") +
                 statistics[statistic >= 0 && statistic < 6 ? statistic : 0]);
  args.push_back(s.Clumping == ClumpingPattern::Rook ? "--clumping=rook" : "--clumping=queen");
  if (s.SaveMatrices)
    args.push_back("--save-simulated");
  return args;
}

BatchWorkerCommand SpatialBatchWorker(const SpatialSession& session) {
  BatchWorkerCommand command;
  Workspace ws;
  SpatialSession readBack(ws);
  SilentMessages silent;
  // The tests run left to right: an empty name is refused before any load, and the grids are
  // compared only after a load that succeeded.
  if (session.AreaFileName.empty() || !LoadInput(readBack, session.AreaFileName, "", silent) ||
      !(readBack.MapGrid == session.MapGrid) || readBack.AreaFileName != session.AreaFileName) {
    command.refusal = "the area map differs from its file " + session.AreaFileName;
    return command;
  }
  command.arguments = SpatialArguments(session.settings, session.AreaFileName);
  if (session.settings.BatchFiles == SpatialBatchFiles::Ranges) {
    command.arguments.push_back("--batch-ranges=.");
    return command;
  }
  // Every map is analysed with the dialog's range: the worker reads it from its file.
  bool sameRange =
      !session.RangeFileName.empty() && readBack.ReadRangeFile(session.RangeFileName, silent);
  if (sameRange) {
    // PrepareRun comes before the comparison, which covers both the richness grid and the range
    // table.
    readBack.PrepareRun();
    sameRange = readBack.SpeciesRichnessGrid == session.SpeciesRichnessGrid &&
                readBack.SpeciesRangeInfoGrid == session.SpeciesRangeInfoGrid;
  }
  if (!sameRange) {
    command.refusal = session.RangeFileName.empty()
                          ? std::string("the range was not read from a file")
                          : "the range differs from its file " + session.RangeFileName;
    // The arguments built so far are dropped, so a refusal carries no partial command line.
    command.arguments.clear();
    return command;
  }
  command.arguments.push_back("--range=" + session.RangeFileName);
  return command;
}

} // namespace tessaly
