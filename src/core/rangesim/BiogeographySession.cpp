/*
 * Fills a session from files and hands a session to a fresh engine object for one analysis; both
 * work on the session's own workspace and data, so what the load leaves there is what the run
 * reads.
 */
#include "core/rangesim/BiogeographySession.h"

namespace tessaly {

bool LoadInput(BiogeographySession& session, const std::filesystem::path& areaMap,
               const std::filesystem::path& speciesFolder, Messages& messages) {
  Workspace& ws = session.workspace;
  BiogeographyData& data = session.data;
  MakeNewMatrix(ws.MainGrid);
  data.TakeMainGrid(ws);
  const auto load = data.LoadAreaMap(areaMap, ws, messages);
  // The main grid has already been replaced at this point, so a false return does not bring the
  // caller's former grid back.
  if (load == BiogeographyData::AreaMapLoad::Missing ||
      load == BiogeographyData::AreaMapLoad::TooLarge)
    return false;
  data.CreateSpeciesRichness(speciesFolder, ws.MainGrid, messages);
  data.MainGridUpdate(ws);
  ws.CurrentFileName = FullPath(areaMap.string());
  return true;
}

BiogeographyOutcome Run(BiogeographySession& session, RunControl& control, Messages& messages,
                        BiogeographyResults& results) {
  BiogeographyRun run(session, results, messages, control);
  return run.Run();
}

} // namespace tessaly
