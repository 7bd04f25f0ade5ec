/*
 * Decomposes a matrix into singular values and builds a pseudo-inverse from the parts. The input
 * is first checked for finite entries of bounded size; the decomposition then reduces it to
 * bidiagonal form with reflections, accumulates those into V and U, and sweeps with rotations
 * until the off-diagonal entries vanish. The inversion divides by the singular values, leaves out
 * the tiny ones, and multiplies the parts back together. The caller's matrix is reused throughout
 * as storage for reflections, then U, then the inverse.
 */
#include "core/stats/SvdInverse.h"

#include <cmath>

namespace tessaly {

namespace {

inline double Max(double a, double b) { return a > b ? a : b; }
// |a| with the sign of b (b >= 0 counts as positive).
inline double SignOf(double a, double b) { return b >= 0.0 ? std::fabs(a) : -std::fabs(a); }
inline double Hypot(double a, double b) { return std::sqrt(a * a + b * b); }

} // namespace

// Stops at the first entry that is infinite or not a number. Finite entries whose sum overflows
// are refused too, as an infinite total fails the comparison. At the limit of 1e150 a square is
// 1e300, still below the largest double of about 1.8e308.
bool SvdInputUsable(const DblDyneMat& a, int m, int n, Messages& messages) {
  double total = 0.0;
  bool finite = true;
  for (int i = 0; i < m && finite; ++i)
    for (int j = 0; j < n && finite; ++j) {
      finite = std::isfinite(a[i][j]);
      total += std::fabs(a[i][j]);
    }
  if (finite && total <= kLargestSvdMagnitude)
    return true;
  messages.Show(kSvdRefusedText);
  return false;
}

bool SVDCMP(DblDyneMat& a, int m, int n, DblDyneVec& w, DblDyneMat& v, Messages& messages) {
  if (!SvdInputUsable(a, m, n, messages))
    return false;
  DblDyneVec rv1(std::size_t(n > 0 ? n : 1), 0.0);
  double g = 0.0, scale = 0.0, anorm = 0.0;
  int l = 0;
  // Householder reduction to bidiagonal form.
  for (int i = 0; i < n; ++i) {
    l = i + 1;
    // g and scale still come from the row step of the previous pass, so this stores the entry
    // above the diagonal. In the first pass both are 0, which makes rv1[0] zero.
    rv1[i] = scale * g;
    g = 0.0;
    double s = 0.0;
    scale = 0.0;
    if (i < m) {
      // Dividing the column by the sum of its absolute values keeps the squares below from
      // overflowing or vanishing. A column of zeros skips the reflection and gives w[i] = 0.
      for (int k = i; k < m; ++k)
        scale += std::fabs(a[k][i]);
      if (scale != 0.0) {
        for (int k = i; k < m; ++k) {
          a[k][i] /= scale;
          s += a[k][i] * a[k][i];
        }
        double f = a[i][i];
        // g takes the sign opposite to f, so f - g adds two magnitudes and loses no digits. A
        // column (3, 4) has scale 7, f = 3/7, s = 25/49 and g = -5/7, so w[i] becomes -5. Signs
        // are put right once a value has converged.
        g = -SignOf(std::sqrt(s), f);
        const double h = f * g - s;
        a[i][i] = f - g;
        for (int j = l; j < n; ++j) {
          s = 0.0;
          for (int k = i; k < m; ++k)
            s += a[k][i] * a[k][j];
          f = s / h;
          for (int k = i; k < m; ++k)
            a[k][j] += f * a[k][i];
        }
        // The reflection vector stays in the column at its old scale, because the left-hand
        // accumulation reads it from there.
        for (int k = i; k < m; ++k)
          a[k][i] *= scale;
      }
    }
    w[i] = scale * g;
    g = 0.0;
    s = 0.0;
    scale = 0.0;
    // The same reflection for the part of row i right of the diagonal. The last column has nothing
    // to its right.
    if (i < m && i != n - 1) {
      for (int k = l; k < n; ++k)
        scale += std::fabs(a[i][k]);
      if (scale != 0.0) {
        for (int k = l; k < n; ++k) {
          a[i][k] /= scale;
          s += a[i][k] * a[i][k];
        }
        const double f = a[i][l];
        g = -SignOf(std::sqrt(s), f);
        const double h = f * g - s;
        a[i][l] = f - g;
        for (int k = l; k < n; ++k)
          rv1[k] = a[i][k] / h;
        for (int j = l; j < m; ++j) {
          s = 0.0;
          for (int k = l; k < n; ++k)
            s += a[j][k] * a[i][k];
          for (int k = l; k < n; ++k)
            a[j][k] += s * rv1[k];
        }
        for (int k = l; k < n; ++k)
          a[i][k] *= scale;
      }
    }
    // The size against which the sweeps judge whether an entry is negligible.
    anorm = Max(anorm, std::fabs(w[i]) + std::fabs(rv1[i]));
  }
  // Accumulation of the right-hand transformations.
  for (int i = n - 1; i >= 0; --i) {
    if (i < n - 1) {
      if (g != 0.0) {
        for (int j = l; j < n; ++j)
          v[j][i] = (a[i][j] / a[i][l]) / g; // double division avoids underflow
        for (int j = l; j < n; ++j) {
          double s = 0.0;
          for (int k = l; k < n; ++k)
            s += a[i][k] * v[k][j];
          for (int k = l; k < n; ++k)
            v[k][j] += s * v[k][i];
        }
      }
      for (int j = l; j < n; ++j) {
        v[i][j] = 0.0;
        v[j][i] = 0.0;
      }
    }
    v[i][i] = 1.0;
    // Handed on to the next lower i, where g is rv1[i + 1] and l is i + 1. Running the loop
    // upwards would break this.
    g = rv1[i];
    l = i;
  }
  // Accumulation of the left-hand transformations.
  for (int i = (m < n ? m : n) - 1; i >= 0; --i) {
    l = i + 1;
    g = w[i];
    for (int j = l; j < n; ++j)
      a[i][j] = 0.0;
    if (g != 0.0) {
      // Inverted once and used as a factor. A zero w[i] takes the other branch, which clears the
      // column, so that the 1 added below leaves a unit vector.
      g = 1.0 / g;
      for (int j = l; j < n; ++j) {
        double s = 0.0;
        for (int k = l; k < m; ++k)
          s += a[k][i] * a[k][j];
        const double f = (s / a[i][i]) * g;
        for (int k = i; k < m; ++k)
          a[k][j] += f * a[k][i];
      }
      for (int j = i; j < m; ++j)
        a[j][i] *= g;
    } else {
      for (int j = i; j < m; ++j)
        a[j][i] = 0.0;
    }
    a[i][i] += 1.0;
  }
  // Diagonalisation of the bidiagonal form: QR sweeps with implicit shifts.
  for (int k = n - 1; k >= 0; --k) {
    for (int its = 1; its <= 30; ++its) {
      bool flag = true;
      int nm = 0;
      // Looks upwards from k for a place to split. An entry is negligible when adding it to anorm
      // changes nothing in double precision. A negligible rv1[l] starts a separate block at l; a
      // negligible w[l - 1] leaves flag set, and rv1[l] must first be rotated away.
      for (l = k; l >= 0; --l) {
        nm = l - 1;
        // rv1[0] is always zero, so for any finite norm the test stops at l = 0 before w[-1]
        // is reached; the explicit l == 0 keeps a norm that is not a number inside too.
        if (l == 0 || std::fabs(rv1[l]) + anorm == anorm) {
          flag = false;
          break;
        }
        if (std::fabs(w[nm]) + anorm == anorm)
          break;
      }
      if (flag) {
        double c = 0.0, s = 1.0;
        for (int i = l; i <= k; ++i) {
          const double f = s * rv1[i];
          rv1[i] = c * rv1[i];
          if (std::fabs(f) + anorm == anorm)
            break;
          g = w[i];
          double h = Hypot(f, g);
          w[i] = h;
          h = 1.0 / h;
          c = g * h;
          s = -f * h;
          for (int j = 0; j < m; ++j) {
            const double y = a[j][nm];
            const double z = a[j][i];
            a[j][nm] = y * c + z * s;
            a[j][i] = z * c - y * s;
          }
        }
      }
      double z = w[k];
      // The block has shrunk to one entry, so w[k] is final. A negative value is flipped together
      // with its column of V, which leaves the product U W V^T unchanged.
      if (l == k) { // converged
        if (z < 0.0) {
          w[k] = -z;
          for (int j = 0; j < n; ++j)
            v[j][k] = -v[j][k];
        }
        break;
      }
      if (its == 30) {
        messages.Show("No convergence in 30 SVDCMP iterations");
        return false;
      }
      double x = w[l]; // shift from the bottom 2 x 2 minor
      nm = k - 1;
      double y = w[nm];
      g = rv1[nm];
      double h = rv1[k];
      double f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2.0 * h * y);
      g = Hypot(f, 1.0);
      f = ((x - z) * (x + z) + h * ((y / (f + SignOf(g, f))) - h)) / x;
      double c = 1.0, s = 1.0; // next QR transformation
      for (int j = l; j <= nm; ++j) {
        const int i = j + 1;
        g = rv1[i];
        y = w[i];
        h = s * g;
        g = c * g;
        z = Hypot(f, h);
        rv1[j] = z;
        c = f / z;
        s = h / z;
        f = x * c + g * s;
        g = g * c - x * s;
        h = y * s;
        y *= c;
        // Each rotation from the right goes into V and its partner from the left, further down,
        // into U, so the product of the three matrices is kept throughout the sweep.
        for (int jj = 0; jj < n; ++jj) {
          x = v[jj][j];
          z = v[jj][i];
          v[jj][j] = x * c + z * s;
          v[jj][i] = z * c - x * s;
        }
        z = Hypot(f, h);
        w[j] = z;
        if (z != 0.0) { // rotation can be arbitrary when z = 0
          z = 1.0 / z;
          c = f * z;
          s = h * z;
        }
        f = c * g + s * y;
        x = c * y - s * g;
        for (int jj = 0; jj < m; ++jj) {
          y = a[jj][j];
          z = a[jj][i];
          a[jj][j] = y * c + z * s;
          a[jj][i] = z * c - y * s;
        }
      }
      // The sweep's remainders are written back, so that the next iteration's split test sees the
      // updated block.
      rv1[l] = 0.0;
      rv1[k] = f;
      w[k] = x;
    }
  }
  return true;
}

SvdInversion InvertBySvd(DblDyneMat& a, int n, Messages& messages) {
  SvdInversion outcome;
  if (n <= 0)
    return outcome;
  // SVDCMP makes the same check but returns false for a refusal and for missing convergence alike.
  // Checking here first tells the two apart in the outcome.
  if (!SvdInputUsable(a, n, n, messages)) {
    outcome.refused = true;
    return outcome;
  }
  const std::size_t size = std::size_t(n);
  DblDyneMat v(size, DblDyneVec(size, 0.0));
  DblDyneMat q(size, DblDyneVec(size, 0.0));
  DblDyneMat inverse(size, DblDyneVec(size, 0.0));
  DblDyneVec w(size, 0.0);
  if (!SVDCMP(a, n, n, w, v, messages)) {
    outcome.converged = false;
    return outcome;
  }
  for (int l = 0; l < n; ++l)
    outcome.zeroedSingularValues += w[l] < 1e-6;
  // Forms V W^-1. Singular values 2, 0.5 and 1e-9 give the factors 0.5, 2 and 0; dividing by the
  // last one would swamp the result with rounding noise.
  for (int k = 0; k < n; ++k)
    for (int l = 0; l < n; ++l)
      q[k][l] = w[l] < 1e-6 ? 0.0 : v[k][l] / w[l];
  for (int k = 0; k < n; ++k)
    for (int l = 0; l < n; ++l) {
      double sum = 0.0;
      for (int j = 0; j < n; ++j)
        sum += q[k][j] * a[l][j];
      inverse[k][l] = sum;
    }
  // Copied only now, because the sums above read U from a up to the last entry.
  for (int k = 0; k < n; ++k)
    for (int l = 0; l < n; ++l)
      a[k][l] = inverse[k][l];
  return outcome;
}

} // namespace tessaly
