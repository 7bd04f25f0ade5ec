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

BiogeographyOutcome Run(BiogeographySession& session, RunControl& control, Messages& messages,
                        BiogeographyResults& results) {
  BiogeographyRun run(session, results, messages, control);
  return run.Run();
}

} // namespace tessaly
