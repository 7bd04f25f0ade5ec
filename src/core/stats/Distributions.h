#pragma once
// The distribution functions of the statistics package: the normal and Student quantiles,
// the log gamma function, the regularised incomplete beta function and the upper tail of the
// F distribution, each by the approximation the package's reports are built on.
#include "core/toolkit/Messages.h"

namespace tessaly {

// z with P(Z <= z) = p by the rational approximation of Odeh and Evans (AS 70); 0 when
// min(p, 1 - p) is below 1e-19 or p is one half.
double NormalQuantile(double p);

// An approximate t quantile from the normal quantile (always the positive root).
double StudentQuantile(double p, double df);

// ln Gamma(x) for x > 0 (Lanczos-type series with six coefficients).
double LogGamma(double x);

// The continued fraction of the incomplete beta function; after 100 steps without meeting
// the tolerance shows "WARNING! a or b too big, or itmax too small in betacf".
double betacf(double a, double b, double x, Messages& messages);

// I_x(a, b). Outside 0 < x < 1 shows "ERROR! Problem in routine BETAI" and gives 0.5.
double BETAI(double a, double b, double x, Messages& messages);

// P(F(df1, df2) > f), 1 when f <= 0: the mean of the two beta forms of the same tail.
double FProbability(double f, double df1, double df2, Messages& messages);

} // namespace tessaly
