/*
 * Builds the command line that lets a worker process repeat a session's analysis, or a refusal
 * when that command line could not give the same run. The settings are tested first, then the
 * observed data are loaded again from their recorded paths into a scratch session and compared
 * with the live ones. Arguments are built only after both tests pass, so a worker that reads the
 * same files starts from the same data.
 */
#include "core/rangesim/BiogeographyWorker.h"

#include "core/rangesim/GrowthArguments.h"
#include "core/toolkit/NumberText.h"

namespace tessaly {

namespace {

// What a run reads of the observed data besides the batch file, which becomes the main grid
// (the area map page is not read in a batch).
bool SameObservedData(const BiogeographyData& a, const BiogeographyData& b) {
  return a.SpeciesRichnessGrid == b.SpeciesRichnessGrid &&
         a.SpeciesRangeInfoGrid == b.SpeciesRangeInfoGrid && a.FileList == b.FileList &&
         a.SpeciesRichness == b.SpeciesRichness && a.RichnessBackup == b.RichnessBackup &&
         a.RangeInfoBackup == b.RangeInfoBackup && a.SpeciesFolder == b.SpeciesFolder &&
         a.SpeciesFile == b.SpeciesFile;
}

} // namespace

std::vector<std::string> BiogeographyArguments(const BiogeographySettings& s,
                                               const std::string& mapFile,
                                               const SpeciesInput& species) {
  // In the order of MapDomain's values, which serve as the index: Latitude is 2 and gives
  // "latitude".
  static const char* const domains[] = {"full", "occupied", "latitude", "longitude"};
  const int domain = static_cast<int>(s.Domain);
  std::vector<std::string> args{"biogeography",
                                "--map=" + mapFile,
                                "--species=" + species.path.string(),
                                "--iterations=" + IterationsArgument(s.IterationsText),
                                "--replications=" + WholeNumberArgument(s.ReplicationsText),
                                "--seed=" + WholeNumberArgument(s.RandomSeedText)};
  // The precision is passed only when the iterations text asks for an automatic count.
  if (IsAutoIterations(s.IterationsText))
    args.push_back("--p-precision=" + s.PPrecisionText);
  const std::vector<std::string> growth = GrowthArguments(s);
  args.insert(args.end(), growth.begin(), growth.end());
  // A value outside 0 to 3 falls back to "full" instead of reading past the table.
  args.push_back(std::string("--domain=") + domains[domain >= 0 && domain < 4 ? domain : 0]);
  if (!species.layer.empty())
    args.push_back("--species-layer=" + species.layer);
  if (!species.field.empty())
    args.push_back("--species-field=" + species.field);
  if (species.allTouched)
    args.push_back("--all-touched");
  if (s.SaveMatrices)
    args.push_back("--save-simulated");
  return args;
}

BatchWorkerCommand BiogeographyBatchWorker(const BiogeographySession& session) {
  const BiogeographySettings& s = session.settings;
  const BiogeographyData& data = session.data;
  BatchWorkerCommand command;
  // BiogeographyArguments writes no option for the quantile, so a worker would grow the whole data
  // set instead of the chosen block.
  if (s.Quantile != RangeQuantile::FullDataSet) {
    command.refusal = "tessaly-cli grows every range, not a range quantile";
    return command;
  }
  if (s.Seeding == Reciprocal || s.Colonization == Reciprocal) {
    command.refusal = "tessaly-cli has no reciprocal rule for the biogeography";
    return command;
  }
  // LoadInput replaces the main grid of the workspace it is given, so the files are read into a
  // local one and the caller's session stays untouched.
  Workspace ws;
  BiogeographySession readBack(ws);
  SilentMessages silent;
  const SpeciesInput species = SpeciesInputOf(data);
  // The order matters: empty paths are refused before any loading, and the comparison runs only on
  // data that loaded.
  if (data.AreaMapPath.empty() || species.path.empty() ||
      !LoadInput(readBack, data.AreaMapPath, species, silent) ||
      !SameObservedData(readBack.data, data)) {
    command.refusal = "the observed data differ from what the area map and the species "
                      "folder give";
    return command;
  }
  command.arguments = BiogeographyArguments(s, data.AreaMapPath, species);
  return command;
}

} // namespace tessaly
