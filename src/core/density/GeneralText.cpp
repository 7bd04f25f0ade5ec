#include "core/density/GeneralText.h"

#include "core/toolkit/NumberText.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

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

// 5^k for k = 0 ... 23.
constexpr std::uint64_t kFives[] = {1ull,
                                    5ull,
                                    25ull,
                                    125ull,
                                    625ull,
                                    3125ull,
                                    15625ull,
                                    78125ull,
                                    390625ull,
                                    1953125ull,
                                    9765625ull,
                                    48828125ull,
                                    244140625ull,
                                    1220703125ull,
                                    6103515625ull,
                                    30517578125ull,
                                    152587890625ull,
                                    762939453125ull,
                                    3814697265625ull,
                                    19073486328125ull,
                                    95367431640625ull,
                                    476837158203125ull,
                                    2384185791015625ull,
                                    11920928955078125ull};

// The 15 significant digits of a (1e-8 <= a < 1e15) as printf rounds them, exactly: the
// whole number m (10^14 <= m < 10^15) and the decimal exponent e of its first digit, so that
// a rounds to m * 10^(e - 14). With a = f * 2^b (f a 53-bit whole number), a * 10^k is
// f * 5^k * 2^(b + k): a whole number of at most 106 bits shifted, so its integer part and
// the half-way test of the rest are exact (ties go to the even digit, as printf rounds the
// exact binary value).
bool FifteenDigits(double a, std::uint64_t& m, int& e) {
  const auto bits = std::bit_cast<std::uint64_t>(a);
  const std::uint64_t f = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int b = int((bits >> 52) & 0x7FF) - 1075;
  // log10(a) lies in [(b + 52) log10 2, (b + 53) log10 2): the first guess is low by at most
  // one.
  e = int(std::floor((b + 52) * 0.30102999566398120));
  for (int guard = 0; guard < 3; ++guard) {
    const int k = 14 - e;
    if (k < 0 || k > 23)
      return false;
    const unsigned __int128 product = static_cast<unsigned __int128>(f) * kFives[k];
    const int shift = b + k;
    unsigned __int128 whole = 0;
    bool up = false;
    if (shift >= 0) {
      if (shift > 20)
        return false;
      whole = product << shift;
    } else if (shift > -120) {
      whole = product >> -shift;
      const unsigned __int128 rest = product - (whole << -shift);
      const unsigned __int128 half = static_cast<unsigned __int128>(1) << (-shift - 1);
      up = rest > half || (rest == half && (whole & 1) != 0);
    }
    if (whole < 100000000000000ull) {
      --e;
      continue;
    }
    if (whole >= 1000000000000000ull) {
      ++e;
      continue;
    }
    m = static_cast<std::uint64_t>(whole) + (up ? 1 : 0);
    if (m == 1000000000000000ull) {
      m /= 10;
      ++e;
    }
    return true;
  }
  return false;
}

} // namespace

double RoundToGeneralDigits(double value) {
  const double a = std::fabs(value);
  std::uint64_t m = 0;
  int e = 0;
  if (a >= 1e-8 && a < 1e15 && FifteenDigits(a, m, e) && 14 - e <= 22 && 14 - e >= 0) {
    // m / 10^(14 - e) with both exact: one correctly rounded division, the value the text
    // reads as (a reader rounds the decimal correctly too).
    const double rounded = double(m) / kPowers[14 - e];
    return value < 0 ? -rounded : rounded;
  }
  if (value == 0)
    return value;
  // Far from the series' values: through the text itself.
  double read = 0;
  if (!TextToReal(FormatGeneral(value, kDataPoint), read))
    return std::numeric_limits<double>::quiet_NaN();
  return read;
}

int GeneralText(double value, char* out) {
  const double a = std::fabs(value);
  if (!(a >= 1e-8 && a < 1e15))
    return Fallback(value, out);
  std::uint64_t m = 0;
  int e = 0;
  if (!FifteenDigits(a, m, e))
    return Fallback(value, out);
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
