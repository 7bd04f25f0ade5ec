#pragma once
// Matrix inversion through a singular value decomposition (Golub-Reinsch), so that a
// singular correlation matrix still gives a usable pseudo-inverse.
#include "core/toolkit/Matrix.h"
#include "core/toolkit/Messages.h"

namespace tessaly {

// A (m x n, m >= n, rows a[i]) = U W V^T: U overwrites a, w gets the n singular values
// (non-negative), v the n x n matrix V. False after showing "No convergence in 30 SVDCMP
// iterations" when a singular value needs a 30th iteration; a is then partly transformed.
bool SVDCMP(DblDyneMat& a, int m, int n, DblDyneVec& w, DblDyneMat& v, Messages& messages);

// Replaces the leading n x n block of a by its (pseudo-)inverse V W^-1 U^T, singular values
// below 1e-6 taken as zero. Without convergence a is left as SVDCMP left it.
void InvertBySvd(DblDyneMat& a, int n, Messages& messages);

} // namespace tessaly
