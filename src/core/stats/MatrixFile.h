#pragma once
// Matrix files (".MAT"): a correlation or other matrix with its labels, means, standard
// deviations and case count, one item per line, reals in the 23-character scientific form.
#include "core/toolkit/Matrix.h"
#include "core/toolkit/Messages.h"

#include <filesystem>
#include <string>

namespace tessaly {

// The file dialogs' filter.
constexpr const char* kMatrixFileFilter = "Merrow matrix files (*.MAT)|*.MAT|All files (*.*)|*.*";

struct MatrixFileContent {
  int rows = 0;
  int columns = 0;
  int caseCount = 0;
  StrDyneVec rowLabels;
  StrDyneVec columnLabels;
  DblDyneVec means;              // one per column
  DblDyneVec standardDeviations; // one per column
  DblDyneMat matrix;             // rows x columns
};

// The file's lines (without line ends).
std::vector<std::string> MatrixFileLines(const MatrixFileContent& content);

// Writes the file (CR LF lines) without ever leaving a half-written file; shows "Error writing
// file NAME." and returns false when it cannot.
bool WriteMatrixFile(const MatrixFileContent& content, const std::filesystem::path& path,
                     Messages& messages);

// The largest magnitude of a value read from a matrix file: its square and the products the
// regression forms from two such values stay finite.
constexpr double kLargestMatrixFileValue = 1e150;

// Reads a matrix file; shows a message naming the file and returns false when it is missing,
// unreadable, or not a matrix file (counts outside 1 .. 200, missing lines, a value that is not
// a number), or when a value exceeds kLargestMatrixFileValue (naming its line).
bool ReadMatrixFile(MatrixFileContent& content, const std::filesystem::path& path,
                    Messages& messages);
// The same on the file's bytes; `name` stands for the file in the messages.
bool ReadMatrixFileText(const std::string& bytes, const std::string& name,
                        MatrixFileContent& content, Messages& messages);

// ReadMatrixFile of a file the regression procedures take their correlations from: it must
// also be square with at least two variables ("Error reading matrix file NAME." otherwise).
bool ReadRegressionMatrixFile(MatrixFileContent& content, const std::filesystem::path& path,
                              Messages& messages);

// The correlation matrix, means, variances (the squared standard deviations) and standard
// deviations of the `count` variables at the 1-based `positions` of a square matrix file, in
// the shape CorrelationMatrix gives them for grid columns: zeroVariance is set when a
// variance is not positive, caseCount is the file's.
void MatrixFileCorrelations(const MatrixFileContent& content, int count,
                            const IntDyneVec& positions, DblDyneMat& correlations,
                            DblDyneVec& means, DblDyneVec& variances,
                            DblDyneVec& standardDeviations, bool& zeroVariance, int& caseCount);

} // namespace tessaly
