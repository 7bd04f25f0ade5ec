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

// Reads a matrix file; shows a message naming the file and returns false when it is missing,
// unreadable, or not a matrix file (counts outside 1 .. 200, missing lines, a value that is not
// a number).
bool ReadMatrixFile(MatrixFileContent& content, const std::filesystem::path& path,
                    Messages& messages);

} // namespace tessaly
