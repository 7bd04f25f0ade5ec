#include "core/density/GeneralText.h"

#include "core/toolkit/NumberText.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace tessaly {

namespace {

constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

int Fallback(double value, char* out) {
  const std::string text = FormatGeneral(value, kDataPoint);
  // The caller takes the length; the buffer holds no terminator.
  std::memcpy(out, text.data(), text.size()); // NOLINT(bugprone-not-null-terminated-result)
  return int(text.size());
}

// a * 10^k as the rounded product and its exact error: p + err is the exact product.
inline void ScaledProduct(double a, int k, double& p, double& err) {
  p = a * kPowers[k];
  err = std::fma(a, kPowers[k], -p);
}

} // namespace

int GeneralText(double value, char* out) {
  const double a = std::fabs(value);
  if (!(a >= 1e-8 && a < 1e15))
    return Fallback(value, out);
  // The decimal exponent e with 10^14 <= a * 10^(14 - e) < 10^15, the product taken exactly.
  int e = int(std::floor(std::log10(a)));
  double p = 0, err = 0;
  for (int guard = 0; guard < 4; ++guard) {
    const int k = 14 - e;
    if (k < 0 || k > 22)
      return Fallback(value, out);
    ScaledProduct(a, k, p, err);
    if (p < 1e14 || (p == 1e14 && err < 0))
      --e;
    else if (p > 1e15 || (p == 1e15 && err >= 0))
      ++e;
    else
      break;
    if (guard == 3)
      return Fallback(value, out);
  }
  // Nearest integer to p + err, ties to even as printf rounds exact decimal ties. At this
  // magnitude p's fraction is a multiple of its ulp and |err| is at most half an ulp, so the
  // sign of (fraction - 0.5) decides unless it is 0.
  const double whole = std::floor(p);
  const double d = (p - whole) - 0.5;
  std::uint64_t m = std::uint64_t(whole);
  if (d > 0 || (d == 0 && err > 0) || (d == 0 && err == 0 && (m & 1)))
    ++m;
  if (m >= 1000000000000000ull) {
    m /= 10;
    ++e;
  }
  char digits[15];
  for (int i = 14; i >= 0; --i) {
    digits[i] = char('0' + m % 10);
    m /= 10;
  }
  int used = 15; // significant digits without trailing zeros
  while (used > 1 && digits[used - 1] == '0')
    --used;
  constexpr char kSeparator = kDataPoint; // grid cells
  int n = 0;
  if (value < 0)
    out[n++] = '-';
  if (e < -4 || e >= 15) {
    out[n++] = digits[0];
    if (used > 1) {
      out[n++] = kSeparator;
      for (int i = 1; i < used; ++i)
        out[n++] = digits[i];
    }
    out[n++] = 'e';
    out[n++] = e < 0 ? '-' : '+';
    const int x = e < 0 ? -e : e;
    out[n++] = char('0' + x / 10);
    out[n++] = char('0' + x % 10);
  } else if (e >= 0) {
    for (int i = 0; i <= e; ++i)
      out[n++] = digits[i];
    if (used > e + 1) {
      out[n++] = kSeparator;
      for (int i = e + 1; i < used; ++i)
        out[n++] = digits[i];
    }
  } else {
    out[n++] = '0';
    out[n++] = kSeparator;
    for (int i = 0; i < -e - 1; ++i)
      out[n++] = '0';
    for (int i = 0; i < used; ++i)
      out[n++] = digits[i];
  }
  return n;
}

void AssignGeneralText(std::string& cell, double value) {
  char buffer[48];
  cell.assign(buffer, std::size_t(GeneralText(value, buffer)));
}

} // namespace tessaly
