#!/usr/bin/env python3
"""Writes the data sets of the precise-fit tests with their exact least-squares results.

- Wampler1 to Wampler5: the NIST StRD polynomial sets, defined by formulas (x = 0 .. 20,
  y a fifth-degree polynomial in x, Wampler3-5 with a perturbation orthogonal to the powers
  of x), as data matrices with the power columns x2 .. x5. Every value is an integer or a
  short decimal, so the texts are the exact data.
- PolyTen: a problem as ill-conditioned as NIST's Filip (82 cases, y on x .. x10 with x in
  [-8.78, -3.13]), built exactly: y = P(x) + e with P of known coefficients and e a residual
  made exactly orthogonal to the columns, so the certified coefficients are P's. Two files:
  PolyTen-double.txt holds every value rounded to the nearest double (its shortest text),
  PolyTen-34.txt every value rounded to 34 significant digits.

certified.tsv gets, for every set, the exact estimates and standard deviations of the
coefficients, the residual standard deviation and R squared (the NIST layout), and
limits.tsv the digits that the exact solution of each file's data, as written, has against
the certified values (the most any fit of that file can reach).

Run once with Python 3 and mpmath; the outputs are kept in the repository.
"""
from decimal import Decimal, localcontext
from fractions import Fraction as F
import math
import os
import random

import mpmath as mp

mp.mp.dps = 60
HERE = os.path.dirname(os.path.abspath(__file__))


def solve(X, y):
    """Exact least squares: coefficients, diagonal of the inverse Gram matrix, RSS, SST."""
    n, p = len(X), len(X[0])
    A = [[sum(X[r][i] * X[r][j] for r in range(n)) for j in range(p)] for i in range(p)]
    b = [sum(X[r][i] * y[r] for r in range(n)) for i in range(p)]
    M = [A[i][:] + [F(int(i == j)) for j in range(p)] for i in range(p)]
    for c in range(p):
        pivot = next(r for r in range(c, p) if M[r][c] != 0)
        M[c], M[pivot] = M[pivot], M[c]
        scale = M[c][c]
        M[c] = [v / scale for v in M[c]]
        for r in range(p):
            if r != c and M[r][c] != 0:
                f = M[r][c]
                M[r] = [a - f * e for a, e in zip(M[r], M[c])]
    inverse = [row[p:] for row in M]
    beta = [sum(inverse[i][j] * b[j] for j in range(p)) for i in range(p)]
    residuals = [y[r] - sum(X[r][j] * beta[j] for j in range(p)) for r in range(n)]
    rss = sum(e * e for e in residuals)
    mean = sum(y) / n
    sst = sum((v - mean) ** 2 for v in y)
    return beta, [inverse[i][i] for i in range(p)], rss, sst


def mpf(q):
    return mp.mpf(q.numerator) / q.denominator


def results(X, y):
    """Estimates, standard deviations, residual sd and R squared as mpmath numbers."""
    beta, diagonal, rss, sst = solve(X, y)
    dfe = len(X) - len(X[0])
    s2 = mpf(rss / dfe)
    sds = [mp.sqrt(s2 * mpf(d)) for d in diagonal]
    return [mpf(b) for b in beta], sds, mp.sqrt(s2), mpf(1 - rss / sst)


def lre(value, certified):
    error = abs(value - certified)
    if error == 0:
        return 15.0
    return float(-mp.log10(error / abs(certified) if certified != 0 else error))


def text_double(q):
    return repr(float(q)) if q.denominator != 1 or abs(q) >= 2**53 else str(q.numerator)


def text_34(q):
    with localcontext() as context:
        context.prec = 34
        d = Decimal(q.numerator) / Decimal(q.denominator)
    if q.denominator == 1:
        return str(q.numerator)
    return format(d, "f") if -30 < d.adjusted() < 30 else format(d, "E")


def write_set(name, x_columns, y, text):
    """A data matrix: obs, y, then the columns x, x2, ...; every value through `text`."""
    names = ["x"] + ["x%d" % j for j in range(2, len(x_columns) + 1)]
    lines = ["obs y " + " ".join(names)]
    for r in range(len(y)):
        lines.append(" ".join(["r%d" % (r + 1), text(y[r])] + [text(c[r]) for c in x_columns]))
    with open(os.path.join(HERE, name + ".txt"), "w", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")


def as_read(values, text):
    return [F(Decimal(text(v))) for v in values]


def certified_rows(name, estimates, sds, s, r2):
    terms = ["constant", "x"] + ["x%d" % j for j in range(2, len(estimates))]
    rows = [(name, t, mp.nstr(e, 17), mp.nstr(d, 17)) for t, e, d in zip(terms, estimates, sds)]
    rows.append((name, "residual_sd", mp.nstr(s, 17), ""))
    rows.append((name, "r_squared", mp.nstr(r2, 17), ""))
    return rows


def least_digits(exact, certified):
    (e1, d1, s1, _), (e2, d2, s2, _) = exact, certified
    return min([lre(a, b) for a, b in zip(e1, e2)] + [lre(a, b) for a, b in zip(d1, d2)] +
               [lre(s1, s2)])


def wampler():
    xs = [F(x) for x in range(21)]
    e3 = [759, -2048, 2048, -2048, 2523, -2048, 2048, -2048, 1838, -2048, 2048, -2048, 1838,
          -2048, 2048, -2048, 2523, -2048, 2048, -2048, 759]
    w1 = [sum(x**j for j in range(6)) for x in xs]
    w2 = [sum(F(1, 10**j) * x**j for j in range(6)) for x in xs]
    return {
        "Wampler1": w1,
        "Wampler2": w2,
        "Wampler3": [a + e for a, e in zip(w1, e3)],
        "Wampler4": [a + 100 * e for a, e in zip(w1, e3)],
        "Wampler5": [a + 10000 * e for a, e in zip(w1, e3)],
    }, xs, 5


def poly_ten():
    # 82 cases, x spread over Filip's range with nine decimals, in the order drawn.
    draw = random.Random(2024)
    xs = [F(-8780000000 + draw.randrange(5650000001), 10**9) for _ in range(82)]
    coefficients = [F(c) for c in ("-1467.49", "-2772.18", "-2316.37", "-1127.97", "-354.478",
                                   "-75.1242", "-10.8753", "-1.06221", "-0.0670191",
                                   "-0.00246781", "-0.0000402963")]
    X = [[x**j for j in range(11)] for x in xs]
    # A residual of Filip's size, made exactly orthogonal to the eleven columns.
    v = [F(draw.randrange(12001) - 6000, 10**6) for _ in range(82)]
    fit, _, _, _ = solve(X, v)
    e = [v[r] - sum(X[r][j] * fit[j] for j in range(11)) for r in range(82)]
    y = [sum(c * X[r][j] for j, c in enumerate(coefficients)) + e[r] for r in range(82)]
    return X, xs, y


def main():
    certified, limits = [], []
    sets, xs, degree = wampler()
    X = [[x**j for j in range(degree + 1)] for x in xs]
    for name, y in sets.items():
        write_set(name, [[x**j for x in xs] for j in range(1, degree + 1)], y, text_34)
        exact = results(X, y)
        certified += certified_rows(name, *exact)
        limits.append((name, "texts", "%.1f" % least_digits(exact, exact)))

    X, xs, y = poly_ten()
    columns = [[row[j] for row in X] for j in range(1, 11)]
    exact = results(X, y)
    certified += certified_rows("PolyTen", *exact)
    for suffix, text in (("double", text_double), ("34", text_34)):
        write_set("PolyTen-" + suffix, columns, y, text)
        read_y = as_read(y, text)
        read_columns = [as_read(c, text) for c in columns]
        read_X = [[F(1)] + [c[r] for c in read_columns] for r in range(len(y))]
        limits.append(("PolyTen-" + suffix, "texts",
                       "%.1f" % least_digits(results(read_X, read_y), exact)))

    with open(os.path.join(HERE, "certified.tsv"), "w", newline="") as f:
        f.write("dataset\tterm\tcertified_estimate\tcertified_sd\n")
        for row in certified:
            f.write("\t".join(row) + "\n")
    with open(os.path.join(HERE, "limits.tsv"), "w", newline="") as f:
        f.write("file\tread_as\tleast_digits_of_exact_solution\n")
        for row in limits:
            f.write("\t".join(row) + "\n")


if __name__ == "__main__":
    main()
