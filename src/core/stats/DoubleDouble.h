#pragma once
// Double-double numbers: an unevaluated sum hi + lo of two doubles with |lo| at most half an
// ulp of hi, about 32 significant digits. The precise fit computes in them. Every operation
// is a fixed sequence of IEEE double operations (fused multiply-add included), so a result is
// the same on every machine; the files that use them are built without floating-point
// contraction.
#include <cmath>
#include <string_view>

namespace tessaly {

struct DD {
  double hi = 0.0;
  double lo = 0.0;
};

// a + b exactly as s + e.
inline DD TwoSum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// a + b exactly as s + e when |a| >= |b|.
inline DD QuickTwoSum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

// a * b exactly as p + e.
inline DD TwoProd(double a, double b) {
  const double p = a * b;
  return {p, std::fma(a, b, -p)};
}

inline DD operator-(DD a) { return {-a.hi, -a.lo}; }

inline DD operator+(DD a, DD b) {
  DD s = TwoSum(a.hi, b.hi);
  const DD t = TwoSum(a.lo, b.lo);
  s.lo += t.hi;
  s = QuickTwoSum(s.hi, s.lo);
  s.lo += t.lo;
  return QuickTwoSum(s.hi, s.lo);
}

inline DD operator-(DD a, DD b) { return a + (-b); }

inline DD operator+(DD a, double b) {
  DD s = TwoSum(a.hi, b);
  s.lo += a.lo;
  return QuickTwoSum(s.hi, s.lo);
}

inline DD operator*(DD a, DD b) {
  DD p = TwoProd(a.hi, b.hi);
  p.lo += a.hi * b.lo + a.lo * b.hi;
  return QuickTwoSum(p.hi, p.lo);
}

inline DD operator*(DD a, double b) {
  DD p = TwoProd(a.hi, b);
  p.lo += a.lo * b;
  return QuickTwoSum(p.hi, p.lo);
}

inline DD operator/(DD a, DD b) {
  const double q1 = a.hi / b.hi;
  DD r = a - b * q1;
  const double q2 = r.hi / b.hi;
  r = r - b * q2;
  const double q3 = r.hi / b.hi;
  return QuickTwoSum(q1, q2) + q3;
}

inline DD operator/(DD a, double b) { return a / DD{b, 0.0}; }

// The square root of a non-negative number (0 for anything else).
inline DD Sqrt(DD a) {
  if (!(a.hi > 0.0))
    return {};
  const double x = 1.0 / std::sqrt(a.hi);
  const double ax = a.hi * x;
  const DD difference = a - TwoProd(ax, ax);
  return TwoSum(ax, difference.hi * (x * 0.5));
}

inline DD Abs(DD a) { return a.hi < 0.0 ? -a : a; }
inline bool operator<(DD a, DD b) { return a.hi < b.hi || (a.hi == b.hi && a.lo < b.lo); }
inline double ToDouble(DD a) { return a.hi + a.lo; }

// Multiplying by a power of two is exact.
inline DD Ldexp(DD a, int exponent) {
  return {std::ldexp(a.hi, exponent), std::ldexp(a.lo, exponent)};
}

// 10^k: exact for 0 <= k <= 44, within a few units of the last place beyond.
DD PowerOfTen(int k);

// A decimal number text: an optional sign, digits with at most one decimal mark ('.' or ',')
// among them, an optional exponent (e or E, an optional sign, digits), nothing else. The
// value to about 32 significant digits (digits beyond the 45th are dropped). False for any
// other text.
bool ReadDecimal(std::string_view text, DD& value);

} // namespace tessaly
