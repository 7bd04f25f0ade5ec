#include "core/rangesim/BiogeographySession.h"

namespace tessaly {

bool LoadInput(BiogeographySession& session, const std::filesystem::path& areaMap,
               const std::filesystem::path& speciesFolder, Messages& messages) {
  return LoadInput(session, areaMap, SpeciesInput{speciesFolder, {}, {}, false}, messages);
}

SpeciesInput SpeciesInputOf(const BiogeographyData& data) {
  if (!data.SpeciesFile.Empty())
    return {data.SpeciesFile.path, data.SpeciesFile.layer, data.SpeciesFile.field,
            data.SpeciesFile.allTouched};
  return {data.SpeciesFolder, {}, {}, false};
}

bool LoadInput(BiogeographySession& session, const std::filesystem::path& areaMap,
               const SpeciesInput& species, Messages& messages) {
  Workspace& ws = session.workspace;
  BiogeographyData& data = session.data;
  MakeNewMatrix(ws.MainGrid);
  ws.MainGridGeoreference = MapGeoreference{};
  data.TakeMainGrid(ws);
  const auto load = data.LoadAreaMap(areaMap, ws, messages);
  if (load == BiogeographyData::AreaMapLoad::Missing ||
      load == BiogeographyData::AreaMapLoad::TooLarge ||
      load == BiogeographyData::AreaMapLoad::Refused)
    return false;
  std::error_code ec;
  if (std::filesystem::is_directory(species.path, ec)) {
    data.CreateSpeciesRichness(species.path, ws.MainGrid, messages);
  } else {
    CollectedMessages told;
    data.CreateSpeciesRichness(
        SpeciesFileSource{species.path, species.layer, species.field, species.allTouched},
        ws.MainGrid, told);
    for (const std::string& text : told.texts)
      messages.Show(text);
    if (!told.texts.empty())
      return false;
  }
  data.MainGridUpdate(ws);
  ws.CurrentFileName = FullPath(areaMap.string());
  return true;
}

namespace {

// What a run changes of the observed data while it works (the species list, the file list,
// the richness map as text and as numbers).
struct ObservedData {
  explicit ObservedData(const BiogeographyData& data)
      : richnessGrid(data.SpeciesRichnessGrid), rangeInfo(data.SpeciesRangeInfoGrid),
        fileList(data.FileList), richness(data.SpeciesRichness), speciesMap(data.SpeciesMap) {}
  void PutBack(BiogeographyData& data) const {
    data.SpeciesRichnessGrid = richnessGrid;
    data.SpeciesRangeInfoGrid = rangeInfo;
    data.FileList = fileList;
    data.SpeciesRichness = richness;
    data.SpeciesMap = speciesMap;
  }
  StringGrid richnessGrid, rangeInfo;
  std::vector<std::string> fileList;
  Matrix richness, speciesMap;
};

} // namespace

BiogeographyOutcome Run(BiogeographySession& session, RunControl& control, Messages& messages,
                        BiogeographyResults& results) {
  BatchFileMessages named(session.workspace, messages);
  const ObservedData before(session.data);
  BiogeographyRun run(session, results, named, control);
  const BiogeographyOutcome outcome = run.Run();
  // A run that stops leaves the observed data as they were, and every file of a batch is
  // analysed on the same observed data: no file (a map of another size, one the checks
  // refuse) changes what the next one is compared with.
  if (session.workspace.BatchMode || outcome == BiogeographyOutcome::NotStarted ||
      outcome == BiogeographyOutcome::Aborted)
    before.PutBack(session.data);
  return outcome;
}

} // namespace tessaly
