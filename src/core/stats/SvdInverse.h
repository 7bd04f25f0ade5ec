#pragma once
// Matrix inversion through a singular value decomposition (Golub-Reinsch), so that a
// singular correlation matrix still gives a usable pseudo-inverse.
#include "core/toolkit/Matrix.h"
#include "core/toolkit/Messages.h"

namespace tessaly {

// The largest sum of the absolute values of a matrix the decomposition takes: its rotations
// square sums of that size, which must stay finite.
constexpr double kLargestSvdMagnitude = 1e150;

// The message of a matrix the decomposition refuses.
constexpr const char* kSvdRefusedText =
    "ERROR! The matrix to invert holds a value that is infinite, not a number or too large.";

// True when every entry of the leading m x n block is finite and the sum of their absolute
// values is at most kLargestSvdMagnitude; otherwise shows kSvdRefusedText.
bool SvdInputUsable(const DblDyneMat& a, int m, int n, Messages& messages);

// A (m x n, m >= n, rows a[i]) = U W V^T: U overwrites a, w gets the n singular values
// (non-negative), v the n x n matrix V. False after showing "No convergence in 30 SVDCMP
// iterations" when a singular value needs a 30th iteration; a is then partly transformed.
// False, a unchanged, when SvdInputUsable refuses the matrix.
bool SVDCMP(DblDyneMat& a, int m, int n, DblDyneVec& w, DblDyneMat& v, Messages& messages);

// How an inversion ended.
struct SvdInversion {
  bool refused = false; // SvdInputUsable refused the matrix: a unchanged
  bool converged = true;
  int zeroedSingularValues = 0; // below 1e-6, taken as zero: a least-squares fit lost rank
};

// Replaces the leading n x n block of a by its (pseudo-)inverse V W^-1 U^T, singular values
// below 1e-6 taken as zero. Without convergence a is left as SVDCMP left it.
SvdInversion InvertBySvd(DblDyneMat& a, int n, Messages& messages);

} // namespace tessaly
