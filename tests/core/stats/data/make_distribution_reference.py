#!/usr/bin/env python3
"""Writes distribution_reference.tsv: exact values of the normal and Student quantiles, the
regularised incomplete beta function and the upper tail of the F distribution, computed with
mpmath at 40 significant digits. Run once; the table is kept in the repository."""
import mpmath as mp

mp.mp.dps = 40


def normal_quantile(p):
    return mp.sqrt(2) * mp.erfinv(2 * mp.mpf(p) - 1)


def student_cdf(t, df):
    x = df / (df + t * t)
    tail = mp.betainc(df / 2, mp.mpf(1) / 2, 0, x, regularized=True) / 2
    return 1 - tail if t > 0 else tail


def student_quantile(p, df):
    # Bisection on the exact distribution function: slow but sure.
    df = mp.mpf(df)
    lo, hi = mp.mpf(0), mp.mpf(1000)
    for _ in range(200):
        mid = (lo + hi) / 2
        if student_cdf(mid, df) < p:
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2


def betai(a, b, x):
    return mp.betainc(mp.mpf(a), mp.mpf(b), 0, mp.mpf(x), regularized=True)


def f_upper(f, d1, d2):
    d1, d2, f = mp.mpf(d1), mp.mpf(d2), mp.mpf(f)
    return mp.betainc(d2 / 2, d1 / 2, 0, d2 / (d2 + d1 * f), regularized=True)


rows = []
for p in ["0.000001", "0.001", "0.01", "0.025", "0.05", "0.1", "0.3", "0.45", "0.55", "0.7",
          "0.9", "0.95", "0.975", "0.99", "0.999", "0.999999"]:
    rows.append(("NormalQuantile", p, "", "", normal_quantile(mp.mpf(p))))
for df in [1, 2, 3, 5, 10, 20, 30, 60, 120]:
    for p in ["0.9", "0.95", "0.975", "0.99", "0.995"]:
        rows.append(("StudentQuantile", p, str(df), "", student_quantile(mp.mpf(p), df)))
for a, b, x in [(0.5, 0.5, 0.1), (0.5, 5, 0.2), (1, 1, 0.3), (2, 3, 0.4), (5, 2, 0.9),
                (10, 10, 0.5), (0.5, 30, 0.01), (30, 0.5, 0.99), (2.5, 7.5, 0.25),
                (50, 40, 0.55), (1, 10, 0.05), (15, 1.5, 0.95)]:
    rows.append(("BETAI", str(a), str(b), str(x), betai(a, b, x)))
for f, d1, d2 in [(0.5, 1, 10), (1, 1, 1), (1, 2, 5), (2.5, 3, 20), (4.96, 1, 10),
                  (10, 1, 48), (3.2, 2, 47), (100, 1, 5), (0.05, 4, 30), (1.5, 10, 10),
                  (7.0, 6, 9), (25, 2, 100), (0.9, 20, 40)]:
    rows.append(("FProbability", str(f), str(d1), str(d2), f_upper(f, d1, d2)))

with open("distribution_reference.tsv", "w") as out:
    out.write("# Source: mpmath %s (Python), %d significant digits; written by "
              "make_distribution_reference.py\n" % (mp.__version__, mp.mp.dps))
    out.write("# function\targ1\targ2\targ3\texact\n")
    for name, a1, a2, a3, value in rows:
        out.write("%s\t%s\t%s\t%s\t%s\n" % (name, a1, a2, a3, mp.nstr(value, 25)))
