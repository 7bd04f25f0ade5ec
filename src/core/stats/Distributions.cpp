/*
 * Computes quantiles and tail probabilities from closed approximations. The F tail is built in
 * layers: FProbability turns the ratio into two incomplete beta arguments, BETAI scales the
 * continued fraction from betacf, and LogGamma supplies the scale factor. Messages passes down
 * that chain, so a numeric problem is shown to the user while a number still comes back.
 */
#include "core/stats/Distributions.h"

#include <cmath>

namespace tessaly {

double NormalQuantile(double p) {
  // The formula works on the smaller tail and the sign is restored at the end: p = 0.975 gives q =
  // 0.025, y about 2.716 and z about 1.96.
  const double q = p < 1.0 - p ? p : 1.0 - p;
  if (q < 1e-19 || q == 0.5)
    return 0.0;
  const double y = std::sqrt(std::log(1.0 / (q * q)));
  const double num =
      ((((-0.0000453642210148 * y - 0.0204231210245) * y - 0.342242088547) * y - 1.0) * y) -
      0.322232431088;
  const double den =
      ((((0.0038560700634 * y + 0.10353775285) * y + 0.531103462366) * y + 0.588581570495) * y) +
      0.099348462606;
  const double z = y + num / den;
  return p < 0.5 ? -z : z;
}

double StudentQuantile(double p, double df) {
  const double z = NormalQuantile(p);
  const double c = z * (8.0 * df + 3.0) / (8.0 * df + 1.0);
  return std::sqrt(df * (std::exp(c * c / df) - 1.0));
}

double LogGamma(double x) {
  static const double kCoefficients[6] = {76.18009173,  -86.50532033,  24.01409822,
                                          -1.231739516, 0.00120858003, -0.00000536382};
  double y = x - 1.0;
  double t = y + 5.5;
  t = (y + 0.5) * std::log(t) - t;
  double s = 1.0;
  for (double coefficient : kCoefficients) {
    y = y + 1.0;
    s = s + coefficient / y;
  }
  return t + std::log(2.50662827465 * s);
}

double betacf(double a, double b, double x, Messages& messages) {
  constexpr int kMaxSteps = 100;
  constexpr double kTolerance = 3e-7;
  const double qab = a + b;
  const double qap = a + 1.0;
  const double qam = a - 1.0;
  double am = 1.0, bm = 1.0, az = 1.0;
  double bz = 1.0 - qab * x / qap;
  for (int m = 1; m <= kMaxSteps; ++m) {
    const double em = m;
    const double tem = em + em;
    double d = em * (b - em) * x / ((qam + tem) * (a + tem));
    const double ap = az + d * am; // even step
    const double bp = bz + d * bm;
    d = -(a + em) * (qab + em) * x / ((a + tem) * (qap + tem));
    const double app = ap + d * az; // odd step
    const double bpp = bp + d * bz;
    const double aold = az;
    // Renormalise so that the numbers stay in range.
    am = ap / bpp;
    bm = bp / bpp;
    az = app / bpp;
    // After the division by bpp the denominator is exactly 1, so az alone is the current estimate
    // and can be compared with aold.
    bz = 1.0;
    if (std::fabs(az - aold) < kTolerance * std::fabs(az))
      return az;
  }
  messages.Show(MessageKind::Warning, "WARNING! a or b too big, or itmax too small in betacf");
  return az;
}

double BETAI(double a, double b, double x, Messages& messages) {
  if (x <= 0.0 || x >= 1.0) {
    messages.Show("ERROR! Problem in routine BETAI");
    return 0.5;
  }
  // Combined as logarithms because Gamma(200) alone would already overflow a double.
  const double bt = std::exp(LogGamma(a + b) - LogGamma(a) - LogGamma(b) + a * std::log(x) +
                             b * std::log(1.0 - x));
  // The fraction converges quickly only below this bound; above it the symmetry I_x(a, b) = 1 -
  // I_(1-x)(b, a) is used. With a = 2, b = 3 the bound is 3/7.
  if (x < (a + 1.0) / (a + b + 2.0))
    return bt * betacf(a, b, x, messages) / a;
  return 1.0 - bt * betacf(b, a, 1.0 - x, messages) / b;
}

double FProbability(double f, double df1, double df2, Messages& messages) {
  if (f <= 0.0)
    return 1.0;
  // The two arguments add up to 1: f = 4 with 2 and 10 degrees of freedom gives 10/18 here and
  // 2/4.5 below.
  const double first = BETAI(df2 / 2.0, df1 / 2.0, df2 / (df2 + df1 * f), messages);
  const double second = 1.0 - BETAI(df1 / 2.0, df2 / 2.0, df1 / (df1 + df2 / f), messages);
  return (first + second) / 2.0;
}

} // namespace tessaly
