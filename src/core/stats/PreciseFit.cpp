/*
 * Fits regressions from raw cell texts in double-double arithmetic, through one small upper
 * triangle that stands in for all the rows. ReadPreciseTriangle scales the columns and folds their
 * rows in blocks; after that the data are not read again. The matrix functions take means and
 * centered products from the triangle, and PreciseRegressionReport hands it to FitSubset for a
 * second, small QR over the chosen variables. Everything inside stays in the scaled units of the
 * columns, and Unscaled puts the exponents back when a result leaves as a double.
 */
#include "core/stats/PreciseFit.h"

#include "core/stats/Distributions.h"
#include "core/stats/GridMatrices.h"
#include "core/stats/PreciseKernels.h"
#include "core/stats/StatsFormat.h"

#include <cmath>
#include <limits>

namespace tessaly {

namespace {

// Rows folded at a time: the block of a few dozen columns stays in the second-level cache.
constexpr int kBlockRows = 512;

// A variable whose part that the constant and the variables before it do not explain is below
// this fraction of its own norm is taken as their exact combination. Rounding in reading the
// texts and in the arithmetic stays far below it at millions of rows; a real predictor,
// however close to the others, stays far above it.
const double kCollinear = std::ldexp(1.0, -80);

// The rows of a block, column by column, hi and lo parts apart for the kernels.
struct RowBlock {
  explicit RowBlock(int columns)
      : hi(std::size_t(columns) * kBlockRows), lo(std::size_t(columns) * kBlockRows) {}
  double* Hi(int c) { return hi.data() + std::size_t(c) * kBlockRows; }
  double* Lo(int c) { return lo.data() + std::size_t(c) * kBlockRows; }
  std::vector<double> hi, lo;
};

// One Householder reflection per column over the triangle's diagonal element and the block's
// column (the rest of the triangle's column is zero): afterwards r'r has gained block'block.
void FoldBlock(std::vector<DD>& r, int q, RowBlock& block, int rows,
               const PreciseKernels& kernels) {
  // Rounded up to a multiple of four, 5 rows becoming 8. The caller must have zeroed the extra
  // rows, since the kernels include them in their sums.
  const int padded = (rows + 3) & ~3;
  for (int k = 0; k < q; ++k) {
    const double* xh = block.Hi(k);
    const double* xl = block.Lo(k);
    const DD below = kernels.dot(xh, xl, xh, xl, padded);
    // The column is already zero below the diagonal. Going on could also divide by a zero rho when
    // the diagonal is zero too.
    if (below.hi == 0.0)
      continue;
    DD& diagonal = r[std::size_t(k) * q + k];
    const DD x0 = diagonal;
    const DD rho = Sqrt(x0 * x0 + below);
    // The sign opposite to x0 makes x0 - alpha a sum of magnitudes, so no digits cancel. With x0 =
    // 3 and below = 16, rho is 5, alpha -5, v0 8 and tau 1 / (5 * 8) = 0.025, which is 2 / (v'v) =
    // 2 / 80.
    const DD alpha = x0.hi < 0.0 ? rho : -rho;
    const DD v0 = x0 - alpha;
    const DD tau = DD{1.0, 0.0} / (rho * (rho + Abs(x0)));
    diagonal = alpha;
    // The reflection touches row k of the triangle and the block's later columns. Block column k
    // itself is not cleared, because it is the reflection vector here and no later k reads it.
    for (int j = k + 1; j < q; ++j) {
      DD& element = r[std::size_t(k) * q + j];
      const DD s = v0 * element + kernels.dot(xh, xl, block.Hi(j), block.Lo(j), padded);
      const DD g = s * tau;
      element = element - g * v0;
      kernels.subtractScaled(block.Hi(j), block.Lo(j), xh, xl, g, padded);
    }
  }
}

// A usable cell's text at double-double precision; the double reader's value where the text
// is not of the decimal form (so the precise fit never reads a text as another number).
DD PreciseCellValue(std::string_view text, double value) {
  while (!text.empty() && text.front() == ' ')
    text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ')
    text.remove_suffix(1);
  DD precise;
  // The two readings must agree within 4 epsilon of the double. The test is written as a negated
  // "<=" so that a NaN also falls back to the double reader's value.
  if (!ReadDecimal(text, precise) ||
      !(std::fabs(precise.hi - value) <=
        4 * std::numeric_limits<double>::epsilon() * std::fabs(value)))
    return {value, 0.0};
  return precise;
}

// Sums over the triangle in the scaled units of its columns.
DD CenteredProduct(const PreciseTriangle& t, int a, int b) {
  // Row 0 holds each variable's part along the constant, so starting at row 1 leaves products of
  // deviations from the means. Rows past min(a, b) + 1 are zero in one of the two columns. For
  // unscaled values 1, 2, 3 the full sum of squares is 14, row 0 accounts for 12, and 2 remains.
  DD s;
  const int last = std::min(a, b) + 1;
  for (int l = 1; l <= last; ++l)
    s = s + t.R(l, a + 1) * t.R(l, b + 1);
  return s;
}

// The uncentered sum of squares, row 0 included: the size against which WithoutVariance judges
// what centering leaves.
DD NormSquared(const PreciseTriangle& t, int a) {
  DD s;
  for (int l = 0; l <= a + 1; ++l)
    s = s + t.R(l, a + 1) * t.R(l, a + 1);
  return s;
}

// Both sides are squared lengths, hence the squared threshold. The negated ">" also counts a
// column of zeros, and a NaN, as without variance.
bool WithoutVariance(const PreciseTriangle& t, int a) {
  const DD centered = CenteredProduct(t, a, a);
  return !(centered.hi > kCollinear * kCollinear * NormSquared(t, a).hi);
}

// The exponent must match the quantity: e for a mean or a standard error of y's units, 2 * e for a
// variance, the sum of both exponents for a covariance.
double Unscaled(DD value, int exponent) { return std::ldexp(ToDouble(value), exponent); }

// Means, variances and standard deviations for both descriptive matrices.
void ColumnStatistics(const PreciseTriangle& t, DblDyneVec& means, DblDyneVec& variances,
                      DblDyneVec& standardDeviations, std::vector<bool>& without,
                      bool& zeroVariance) {
  const int count = t.count;
  EnsureSize(means, count);
  EnsureSize(variances, count);
  EnsureSize(standardDeviations, count);
  without.assign(std::size_t(count), false);
  zeroVariance = false;
  const double n = t.cases;
  for (int i = 0; i < count; ++i) {
    const int e = t.exponents[std::size_t(i)];
    // R(0, 0) is plus or minus the square root of n and R(0, i + 1) is that same root times the
    // mean, so their product is n times the mean whatever the sign. For 1, 2, 3 it is 6, and 6 / 3
    // gives 2.
    means[i] = Unscaled(t.R(0, 0) * t.R(0, i + 1) / n, e);
    without[std::size_t(i)] = WithoutVariance(t, i);
    if (without[std::size_t(i)]) {
      variances[i] = 0.0;
      standardDeviations[i] = 0.0;
      zeroVariance = true;
    } else {
      variances[i] = Unscaled(CenteredProduct(t, i, i) / (n - 1.0), 2 * e);
      standardDeviations[i] = std::sqrt(variances[i]);
    }
  }
}

// The least-squares fit of one variable on the constant and a list of others, from the
// triangle: a small Householder QR of the triangle's columns of the fit (their Gram matrix is
// that of the data), skipping the independents that are combinations of the ones before.
struct SubsetFit {
  std::vector<bool> collinear;  // per independent
  std::vector<DD> coefficients; // scaled; [0] the constant, then the independents
  std::vector<DD> inverse;      // (k + 1)^2, inverse of X'X in scaled units (0 where skipped)
  DD rss;                       // scaled
};

// Works on copies of the needed triangle columns, M[c] being column c: the constant first, the
// independents in the given order, the dependent last. The order matters, because a variable is
// judged against the ones kept before it.
SubsetFit FitSubset(const PreciseTriangle& t, const std::vector<int>& independents, int dependent) {
  const int k = int(independents.size());
  const int m = k + 2;
  const int q = t.count + 1;
  std::vector<int> source{0};
  for (int v : independents)
    source.push_back(v + 1);
  source.push_back(dependent + 1);
  std::vector<std::vector<DD>> M(std::size_t(m), std::vector<DD>(std::size_t(q), DD{}));
  for (int c = 0; c < m; ++c)
    for (int i = 0; i < q; ++i)
      M[c][i] = t.R(i, source[std::size_t(c)]);

  SubsetFit fit;
  fit.collinear.assign(std::size_t(k), false);
  std::vector<int> kept;
  int rank = 0;
  // rank counts the columns kept so far and is also the row where the next diagonal goes, so it
  // falls behind c once a column is skipped. Reflections preserve length, so whole is still the
  // column's own norm, while remaining is the part the kept columns do not explain.
  for (int c = 0; c < m; ++c) {
    DD whole, remaining;
    for (int i = 0; i < q; ++i) {
      const DD square = M[c][i] * M[c][i];
      whole = whole + square;
      if (i >= rank)
        remaining = remaining + square;
    }
    // The dependent is not reflected: what it has left below the kept rows is the residual sum of
    // squares.
    if (c == m - 1) {
      fit.rss = remaining;
      break;
    }
    // The constant, c = 0, is exempt from this test, so the check for a zero remainder below is
    // reached by it alone.
    if (c > 0 && !(remaining.hi > kCollinear * kCollinear * whole.hi)) {
      fit.collinear[std::size_t(c - 1)] = true;
      continue;
    }
    if (remaining.hi == 0.0)
      continue; // no cases at all: nothing to reflect
    const DD x0 = M[c][rank];
    const DD rho = Sqrt(remaining);
    const DD alpha = x0.hi < 0.0 ? rho : -rho;
    const DD tau = DD{1.0, 0.0} / (rho * (rho + Abs(x0)));
    std::vector<DD> v(M[c].begin() + rank, M[c].end());
    v[0] = x0 - alpha;
    // Applied to the dependent as well, whose first rank entries thereby become the right-hand
    // side z of the back substitution.
    for (int d = c + 1; d < m; ++d) {
      DD s;
      for (int i = 0; i < q - rank; ++i)
        s = s + v[std::size_t(i)] * M[d][std::size_t(rank + i)];
      const DD g = s * tau;
      for (int i = 0; i < q - rank; ++i)
        M[d][std::size_t(rank + i)] = M[d][std::size_t(rank + i)] - g * v[std::size_t(i)];
    }
    M[c][rank] = alpha;
    for (int i = rank + 1; i < q; ++i)
      M[c][i] = DD{};
    // Maps a row of the reduced triangle to its column. With x2 = 2 * x1 among x1, x2, x3, kept is
    // 0, 1, 3, and the solution's three entries go to coefficients 0, 1 and 3.
    kept.push_back(c);
    ++rank;
  }

  // T b = z by back substitution, and T's inverse for the covariances of b.
  const int r = rank;
  std::vector<DD> b(std::size_t(r), DD{}), inverseT(std::size_t(r) * r, DD{});
  // Element (a, j) of T is M[kept[j]][a]. Each diagonal is nonzero because columns with nothing
  // remaining were never added to kept, so the divisions are defined.
  for (int a = r - 1; a >= 0; --a) {
    DD s = M[m - 1][a];
    for (int j = a + 1; j < r; ++j)
      s = s - M[kept[std::size_t(j)]][a] * b[std::size_t(j)];
    b[std::size_t(a)] = s / M[kept[std::size_t(a)]][a];
  }
  // Solves T times its inverse = identity one column at a time, from the diagonal upwards. Entries
  // below the diagonal stay zero.
  for (int col = 0; col < r; ++col) {
    inverseT[std::size_t(col) * r + col] = DD{1.0, 0.0} / M[kept[std::size_t(col)]][col];
    for (int a = col - 1; a >= 0; --a) {
      DD s;
      for (int j = a + 1; j <= col; ++j)
        s = s + M[kept[std::size_t(j)]][a] * inverseT[std::size_t(j) * r + col];
      inverseT[std::size_t(a) * r + col] = -s / M[kept[std::size_t(a)]][a];
    }
  }
  // Sized for all independents and zeroed first, so a skipped variable keeps a coefficient of 0
  // and zero rows and columns in the inverse.
  fit.coefficients.assign(std::size_t(k + 1), DD{});
  fit.inverse.assign(std::size_t(k + 1) * (k + 1), DD{});
  for (int a = 0; a < r; ++a) {
    const int ca = kept[std::size_t(a)];
    fit.coefficients[std::size_t(ca)] = b[std::size_t(a)];
    for (int c2 = 0; c2 < r; ++c2) {
      DD s;
      // The inverse of X'X is T's inverse times its transpose. Both factors are zero left of their
      // diagonals, so the sum can start at the larger index.
      for (int l = std::max(a, c2); l < r; ++l)
        s = s + inverseT[std::size_t(a) * r + l] * inverseT[std::size_t(c2) * r + l];
      fit.inverse[std::size_t(ca) * (k + 1) + kept[std::size_t(c2)]] = s;
    }
  }
  return fit;
}

} // namespace

std::string CollinearMessage(const std::string& name) {
  return "Variable " + name +
         " is a linear combination of the constant and the variables before it: its "
         "coefficient is not estimated.";
}

PreciseTriangle ReadPreciseTriangle(const StatsPackage& package, int count,
                                    const IntDyneVec& columns) {
  const ColumnBlock block = ReadColumns(package, count, columns);
  PreciseTriangle t;
  t.count = count;
  const int q = count + 1;
  std::vector<int> rows;
  // A row enters only when it is usable in all the listed columns, so every statistic and fit
  // taken from the triangle rests on the same cases.
  for (int r = 0; r < block.rows; ++r)
    if (block.RowUsable(r))
      rows.push_back(r);
  t.cases = int(rows.size());
  // Each column divided by the power of two that brings its largest value into [0.5, 1):
  // exact, and no square of a value can overflow (a column of subnormal values stays as it is).
  t.exponents.assign(std::size_t(count), 0);
  std::vector<double> scales(std::size_t(count), 1.0);
  for (int c = 0; c < count; ++c) {
    double largest = 0.0;
    for (int r : rows)
      largest = std::max(largest, std::fabs(block.Value(c, r)));
    int exponent = 0;
    std::frexp(largest, &exponent);
    // A largest value of 12 is 0.75 * 2^4, so the exponent is 4 and the column is multiplied by
    // 1/16. The lower limit on the exponent keeps the scale itself finite; an all-zero column
    // keeps exponent 0 and scale 1.
    if (largest > 0.0 && std::isfinite(largest) && exponent > -1000) {
      t.exponents[std::size_t(c)] = exponent;
      scales[std::size_t(c)] = std::ldexp(1.0, -exponent);
    }
  }
  // Starts as the triangle of no rows. Each fold adds its block's cross products to R'R, so the
  // block size affects rounding but not what is computed.
  t.r.assign(std::size_t(q) * q, DD{});
  const PreciseKernels& kernels = ActivePreciseKernels();
  RowBlock rowBlock(q);
  for (std::size_t start = 0; start < rows.size(); start += kBlockRows) {
    // The last block may be short: 1100 rows give blocks of 512, 512 and 76.
    const int m = int(std::min<std::size_t>(kBlockRows, rows.size() - start));
    const int padded = (m + 3) & ~3;
    for (int b = 0; b < padded; ++b) {
      rowBlock.Hi(0)[b] = b < m ? 1.0 : 0.0;
      rowBlock.Lo(0)[b] = 0.0;
    }
    for (int c = 0; c < count; ++c) {
      double* hi = rowBlock.Hi(c + 1);
      double* lo = rowBlock.Lo(c + 1);
      const int column = columns[std::size_t(c)];
      const double scale = scales[std::size_t(c)];
      for (int b = 0; b < m; ++b) {
        const int r = rows[start + std::size_t(b)];
        // The block counts rows from 0 and the package from 1. The block's double decides whether
        // the text's more precise reading is accepted.
        const DD value = PreciseCellValue(DataCell(package, column, r + 1), block.Value(c, r));
        hi[b] = value.hi * scale;
        lo[b] = value.lo * scale;
      }
      // The buffer is reused, so the rows added as padding would otherwise still hold the previous
      // block's values and enter the sums.
      for (int b = m; b < padded; ++b)
        hi[b] = lo[b] = 0.0;
    }
    FoldBlock(t.r, q, rowBlock, m, kernels);
  }
  return t;
}

namespace {

// Covariances or correlations with the column statistics.
void PreciseMatrix(const PreciseTriangle& t, bool correlations, DblDyneMat& matrix,
                   DblDyneVec& means, DblDyneVec& variances, DblDyneVec& standardDeviations,
                   bool& zeroVariance, int& caseCount) {
  const int count = t.count;
  EnsureSize(matrix, count + 1);
  std::vector<bool> without;
  ColumnStatistics(t, means, variances, standardDeviations, without, zeroVariance);
  caseCount = t.cases;
  // Covariances need both columns' exponents put back. In a correlation the scales cancel, so it
  // is taken straight from the scaled products; a variable without variance gets 0 throughout, its
  // diagonal included, instead of a division by zero.
  for (int i = 0; i < count; ++i)
    for (int j = 0; j < count; ++j) {
      const DD product = CenteredProduct(t, i, j);
      if (!correlations)
        matrix[i][j] = Unscaled(product / (t.cases - 1.0),
                                t.exponents[std::size_t(i)] + t.exponents[std::size_t(j)]);
      else if (without[std::size_t(i)] || without[std::size_t(j)])
        matrix[i][j] = 0.0;
      else
        matrix[i][j] =
            ToDouble(product / Sqrt(CenteredProduct(t, i, i) * CenteredProduct(t, j, j)));
    }
  // The added row and column hold each variable's sum, mean times cases, and the corner holds the
  // case count.
  for (int i = 0; i < count; ++i) {
    matrix[count][i] = means[i] * t.cases;
    matrix[i][count] = means[i] * t.cases;
  }
  matrix[count][count] = t.cases;
}

} // namespace

void PreciseCovarianceMatrix(const PreciseTriangle& t, DblDyneMat& matrix, DblDyneVec& means,
                             DblDyneVec& variances, DblDyneVec& standardDeviations,
                             bool& zeroVariance, int& caseCount) {
  PreciseMatrix(t, false, matrix, means, variances, standardDeviations, zeroVariance, caseCount);
}

void PreciseCorrelationMatrix(const PreciseTriangle& t, DblDyneMat& matrix, DblDyneVec& means,
                              DblDyneVec& variances, DblDyneVec& standardDeviations,
                              bool& zeroVariance, int& caseCount) {
  PreciseMatrix(t, true, matrix, means, variances, standardDeviations, zeroVariance, caseCount);
}

double PreciseFProbability(double f, double df1, double df2, Messages& messages) {
  if (f <= 0.0)
    return 1.0;
  // x1 and x2 add up to 1 but are computed separately, so that whichever is tiny keeps its digits.
  // With f = 4, df1 = 1 and df2 = 12 they are 0.75 and 0.25. For a huge f, x2 rounds to 1 and the
  // first form is used alone; for a tiny f, x1 rounds to 1 and the second is.
  const double x1 = df2 / (df2 + df1 * f);
  const double x2 = df1 / (df1 + df2 / f);
  const bool first = x1 > 0.0 && x1 < 1.0;
  const bool second = x2 > 0.0 && x2 < 1.0;
  if (first && second)
    return FProbability(f, df1, df2, messages);
  if (first)
    return BETAI(df2 / 2.0, df1 / 2.0, x1, messages);
  if (second)
    return 1.0 - BETAI(df1 / 2.0, df2 / 2.0, x2, messages);
  return 0.0;
}

RegressionFit PreciseRegressionReport(StatsPackage& package, const PreciseTriangle& triangle,
                                      int caseCount, int variableCount, int& k,
                                      IntDyneVec& independents, DblDyneMat& work,
                                      const StrDyneVec& names, const DblDyneVec& variances,
                                      double removalThreshold, bool print, bool remove,
                                      Messages& messages) {
  RegressionFit result;
  OutputReport& out = package.Output;
  // Without a recording report there is nowhere to put the lines, so building them is skipped; the
  // results and LastFit are filled either way.
  print = print && out.Recording();
  const int y = variableCount - 1;
  const double N = caseCount;
  const int count = k > 0 ? k : 0;
  std::vector<int> variables;
  StrDyneVec indepNames;
  for (int i = 0; i < count; ++i) {
    // The independents are 1-based positions, while the triangle's variables and the names are
    // 0-based.
    variables.push_back(independents[i] - 1);
    indepNames.push_back(names[independents[i] - 1]);
  }
  const SubsetFit fit = FitSubset(triangle, variables, y);
  int estimated = 0;
  for (bool c : fit.collinear)
    estimated += c ? 0 : 1;
  result.collinear = count - estimated;

  const std::vector<int>& e = triangle.exponents;
  const int ey = e[std::size_t(y)];
  const DD sst = CenteredProduct(triangle, y, y);
  // A dependent without any variation counts as wholly unexplained, giving an R squared of 0
  // instead of 0 / 0.
  const DD unexplained = sst.hi > 0.0 ? fit.rss / sst : DD{1.0, 0.0};
  const double r2 = ToDouble(DD{1.0, 0.0} - unexplained);
  result.rSquared = r2;
  // The work matrix: the inverse of the independents' correlations, what PredictionsToGrid
  // and the inverse's diagonal (VIF) stand for.
  EnsureSize(work, count);
  for (int i = 0; i < count; ++i)
    for (int j = 0; j < count; ++j) {
      // With the constant in the fit, the slopes' part of the inverse is that of the centered
      // products. Multiplying by both variables' centered lengths turns it into the inverse of the
      // correlations, the scales cancelling.
      const DD scale =
          Sqrt(CenteredProduct(triangle, variables[std::size_t(i)], variables[std::size_t(i)]) *
               CenteredProduct(triangle, variables[std::size_t(j)], variables[std::size_t(j)]));
      work[i][j] = ToDouble(fit.inverse[std::size_t(i + 1) * (count + 1) + (j + 1)] * scale);
    }
  result.betas.assign(std::size_t(count), 0.0);

  // A skipped variable uses no degree of freedom: 20 cases and 3 independents, one of them
  // collinear, leave 20 - 2 - 1 = 17.
  const double dfe = N - estimated - 1.0;
  const DD scaledVariance = dfe != 0.0 ? fit.rss / dfe : DD{};
  const double A = std::ldexp(ToDouble(scaledVariance), 2 * ey);
  // Judged before unscaling: a variance below the doubles' range still has a standard error.
  if (!(scaledVariance.hi > 0.0)) {
    messages.Show("ERROR! Error in computing variance estimate.");
    result.stdErrorEstimate = 0.0;
    result.varianceError = true;
    package.LastFit.residualVariance = 0.0;
    return result;
  }
  // The root is taken in scaled units, so y's exponent is applied once and not doubled.
  const double see = Unscaled(Sqrt(scaledVariance), ey);
  result.stdErrorEstimate = see;
  package.LastFit.residualVariance = A;
  double F = 0.0;
  if (estimated > 0 && dfe > 0.0)
    F = ToDouble(((sst - fit.rss) / double(estimated)) / scaledVariance);
  const double prob = PreciseFProbability(F, estimated, dfe, messages);
  result.fStatistic = F;
  result.probability = prob;
  const double adjusted = ToDouble(DD{1.0, 0.0} - unexplained * ((N - 1.0) / dfe));

  FitRecord record;
  if (print) {
    record.cases = caseCount;
    record.r = std::sqrt(r2);
    record.rSquared = r2;
    record.adjustedRSquared = adjusted;
    record.f = F;
    record.probability = prob;
    record.df1 = estimated;
    record.df2 = dfe;
    record.stdErrorEstimate = see;
    record.precise = true;
    out.Add(StatsPrintf("%8s%10s%10s%12s%5s%5s", {"R", "R2", "F", "Prob.>F", "DF1", "DF2"}));
    out.Add(StatsPrintf("%8.3f%10.3f%10.3f%10.3f%5.0f%5.0f",
                        {std::sqrt(r2), r2, F, prob, double(estimated), dfe}));
    out.Add(StatsPrintf("Adjusted R Squared = %5.3f", {adjusted}));
    out.Add("");
    out.Add(StatsPrintf("Std. Error of Estimate = %10.3f", {see}));
    out.Add("");
    out.Add("Variable       Beta      B         Std.Error t         Prob.>t   VIF       TOL");
  }
  const double sdY = std::sqrt(variances[y]);
  IntDyneVec toRemove;
  for (int j = 0; j < count; ++j) {
    const int v = variables[std::size_t(j)];
    const bool collinear = fit.collinear[std::size_t(j)];
    // These values stand for a collinear variable. Its p of 1 exceeds a removal threshold below 1,
    // so it is then listed for removal.
    double b = 0.0, beta = 0.0, se = 0.0, t = 0.0, p = 1.0, vif = 0.0, tol = 0.0;
    if (!collinear) {
      // The scaled fit relates y / 2^ey to x / 2^ex, so a coefficient and its standard error are
      // multiplied by 2^(ey - ex). Exponents 7 and 4 give a shift of 3, a factor of 8.
      const int shift = ey - e[std::size_t(v)];
      b = Unscaled(fit.coefficients[std::size_t(j + 1)], shift);
      beta = b * std::sqrt(variances[v]) / sdY;
      const DD diagonal = fit.inverse[std::size_t(j + 1) * (count + 1) + (j + 1)];
      se = Unscaled(Sqrt(scaledVariance * diagonal), shift);
      t = b / se;
      // The square of t is an F with 1 and dfe degrees of freedom, which makes this the two-sided
      // probability.
      p = PreciseFProbability(t * t, 1.0, dfe, messages);
      vif = ToDouble(diagonal * CenteredProduct(triangle, v, v));
      tol = 1.0 / vif;
    } else if (print) {
      messages.Show(CollinearMessage(indepNames[std::size_t(j)]));
    }
    if (j < 2)
      package.LastFit.coefficients[j] = b;
    result.betas[std::size_t(j)] = beta;
    // Pushed for collinear variables too, so that position j in the result matches position j in
    // the independents.
    result.coefficients.push_back(b);
    result.standardErrors.push_back(se);
    const bool exceeds = p > removalThreshold;
    if (print) {
      FitCoefficient line{indepNames[std::size_t(j)], beta, b, se, t, p, vif, tol};
      line.collinear = collinear;
      record.coefficients.push_back(line);
      std::string text =
          collinear ? StatsPrintf("%10s", {indepNames[std::size_t(j)]}) +
                          "  not estimated: a linear combination of the constant and the "
                          "variables above"
                    : StatsPrintf("%10s%10.3f%10.3f%10.3f%10.3f%10.3f%10.3f%10.3f",
                                  {indepNames[std::size_t(j)], beta, b, se, t, p, vif, tol});
      if (exceeds)
        text += " Exceeds limit - to be removed.";
      out.Add(std::move(text));
    }
    if (exceeds)
      toRemove.push_back(independents[j]);
  }
  if (print)
    out.Add("");
  // The constant's column was not scaled, so y's exponent alone applies, both here and to its
  // standard error.
  result.constant = Unscaled(fit.coefficients[0], ey);
  package.LastFit.constant = result.constant;
  if (print) {
    out.Add(StatsPrintf("Constant = %10.3f", {result.constant}));
    record.constant = result.constant;
    record.constantStandardError = Unscaled(Sqrt(scaledVariance * fit.inverse[0]), ey);
    out.AddFit(std::move(record));
  }
  // Left until after the loop, which reads independents by position; removing entries earlier
  // would shift them against the fit's results.
  if (remove && !toRemove.empty())
    result.removed = RemoveIndependents(independents, k, toRemove);
  return result;
}

} // namespace tessaly
