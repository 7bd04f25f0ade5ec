#pragma once
// Block-entry multiple regression: blocks of independents are added in turn and a block stays
// in the model only when the increase in R squared it brings is significant. The density
// analysis fits every model through DoRegression; the block-entry dialog runs all its blocks
// through RunBlockEntryProcedure.
#include "core/stats/MatrixFile.h"
#include "core/stats/RegressionReport.h"
#include "core/stats/StatsPackage.h"

#include <filesystem>
#include <string>

namespace tessaly {

// The report boxes of the regression dialogs.
struct ReportBoxes {
  bool crossProducts = false;     // CPChkBox
  bool covariances = false;       // CovChkBox
  bool correlations = true;       // CorrsChkBox
  bool means = true;              // MeansChkBox
  bool variances = false;         // VarChkBox
  bool standardDeviations = true; // SDChkBox
  bool saveMatrix = false;        // MatSaveChkBox
  bool predictions = false;       // PredictChkBox
};

// Reads a "--show" style list ("cp,cov,corr,means,var,sd") into the first six boxes; false
// with the unknown word in `bad`. An empty list ticks no box.
bool ParseReportBoxes(const std::string& list, ReportBoxes& boxes, std::string& bad);

// The block-entry dialog's state between fits: the lists, the entry probability text, the
// report boxes and the block tables (grid columns of each block's variables).
class BlockEntryProcedure {
public:
  std::string DepVar;
  StrDyneVec VarList;
  StrDyneVec BlockList;
  std::string InProb = ".05";
  std::string BlockNoEdit = "1";
  ReportBoxes Boxes;
  bool Precise = false; // the precise fit (PreciseFit.h) in place of the correlation matrix
  int BlockNumber = 1;
  IntDyneVec BlockSizes;
  IntDyneMat BlockColumns;
  // The regression of the last trial (all its coefficients, where LastFit keeps two).
  RegressionFit LastTrialFit;

  // Ready for one fit driven from code: block 1, default report boxes, tables sized to the
  // grid; the lists and DepVar stay as they are.
  void SetUpForLag(const StatsPackage& package);
  // "Reset" and on show: lists cleared, VarList the grid's variable names, block 1.
  void Reset(const StatsPackage& package);
  // "Next Block": the block list becomes block BlockNumber (names matched to the last grid
  // column of that name, 0 when none) and the next block starts empty.
  void NextBlock(const StatsPackage& package);
  // Sizes the tables for at least the grid's variables, keeping the blocks defined so far.
  void ResizeBlockTables(const StatsPackage& package);
};

// One fit as the density analysis drives it (the block list becomes the one block):
// appends the trial's report to package.Output (cleared first) and fills package.LastFit.
// False when a message ended it; `abortRequested` is set when no dependent variable matched.
// Throws nothing: a text that is not a number ends it with its message.
bool DoRegression(StatsPackage& package, BlockEntryProcedure& procedure, Messages& messages,
                  bool* abortRequested = nullptr);

// The block-entry dialog's "&Run": every block defined since the last reset, then the
// current block list, tried in order under the title "Block Entry Multiple Regression by
// Hollis"; then the predictions and the matrix file the boxes ask for (`matrixPath` names
// the matrix file; empty skips the save). The block tables are released at the end.
// With `matrixInput` the correlations, means, standard deviations and case count come from
// that matrix file, whose labels the package's grid then holds as its variable names (see
// LoadMatrixVariables); the cross-products, covariances and predictions are not available.
bool RunBlockEntryProcedure(StatsPackage& package, BlockEntryProcedure& procedure,
                            const std::filesystem::path& matrixPath, Messages& messages,
                            const MatrixFileContent* matrixInput = nullptr);

} // namespace tessaly
