#pragma once
// Forward stepwise multiple regression: independents enter one at a time, the best partial
// correlation first, while the entry probability allows; entered ones whose probability
// exceeds the retention probability are removed.
#include "core/stats/BlockEntry.h"
#include "core/stats/StatsPackage.h"

#include <filesystem>
#include <string>

namespace tessaly {

struct StepwiseSettings {
  std::string dependent; // DepVar
  StrDyneVec variables;  // ListBox1, in order
  std::string inProb = ".05";
  std::string probOut = ".10";
  ReportBoxes boxes;
  // MatInChkBox: the correlation matrix comes from this matrix file (its last variable the
  // dependent) instead of the grid.
  bool matrixInput = false;
  std::filesystem::path matrixInputPath;
  std::filesystem::path matrixSavePath; // used when boxes.saveMatrix is on
  bool precise = false; // the precise fit (PreciseFit.h); needs the grid, not a matrix file
};

// The dialog's "OK": the report goes to package.Output (cleared first); with matrix input the
// dependent and the variables of `settings` are replaced by the file's labels. False when a
// message ended the procedure.
bool RunStepwiseProcedure(StatsPackage& package, StepwiseSettings& settings, Messages& messages);

} // namespace tessaly
