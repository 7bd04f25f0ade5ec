#include "core/stats/DoubleDouble.h"

#include <array>
#include <cstdint>

namespace tessaly {

namespace {

constexpr int kExactPowers = 45;

// 10^0 .. 10^44: up to 10^22 a double, beyond it the exact product of two of them.
const std::array<DD, kExactPowers>& ExactPowers() {
  static const std::array<DD, kExactPowers> powers = [] {
    std::array<DD, kExactPowers> p{};
    double power = 1.0;
    for (int k = 0; k <= 22; ++k, power *= 10.0)
      p[std::size_t(k)] = {power, 0.0};
    for (int k = 23; k < kExactPowers; ++k)
      p[std::size_t(k)] = TwoProd(p[22].hi, p[std::size_t(k - 22)].hi);
    return p;
  }();
  return powers;
}

// a / 10^k for an integer a below 2^53 and 0 <= k <= 22: the quotient q, the remainder
// a - q * 10^k exactly (the product split by Dekker's method, both factors being small), and
// the remainder's quotient as the low part.
DD DivideExact(double a, int k) {
  static constexpr double kPowers[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const double d = kPowers[k];
  const double q = a / d;
  constexpr double kSplit = 134217729.0; // 2^27 + 1
  const double qc = kSplit * q, dc = kSplit * d;
  const double qh = qc - (qc - q), ql = q - qh;
  const double dh = dc - (dc - d), dl = d - dh;
  const double p = q * d;
  const double pe = ((qh * dh - p) + qh * dl + ql * dh) + ql * dl;
  const double remainder = (a - p) - pe;
  return QuickTwoSum(q, remainder / d);
}

} // namespace

DD PowerOfTen(int k) {
  if (k < 0)
    return DD{1.0, 0.0} / PowerOfTen(-k);
  if (k < kExactPowers)
    return ExactPowers()[std::size_t(k)];
  if (k > 330)
    return {HUGE_VAL, 0.0};
  return ExactPowers()[kExactPowers - 1] * PowerOfTen(k - (kExactPowers - 1));
}

bool ReadDecimal(std::string_view text, DD& value) {
  const char* p = text.data();
  const char* end = p + text.size();
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-'))
    negative = *p++ == '-';
  // The significant digits in chunks of up to 15, each exact in a double.
  DD mantissa{};
  double chunk = 0.0;
  int chunkDigits = 0, kept = 0, digits = 0, fraction = 0;
  long long shift = 0; // dropped digits of the integer part, each one power of ten
  bool mark = false;
  auto flush = [&] {
    if (chunkDigits > 0)
      mantissa =
          mantissa.hi == 0.0 ? DD{chunk, 0.0} : mantissa * PowerOfTen(chunkDigits).hi + chunk;
    chunk = 0.0;
    chunkDigits = 0;
  };
  for (; p < end; ++p) {
    const char c = *p;
    if (c >= '0' && c <= '9') {
      ++digits;
      if (kept == 45) { // a digit beyond the kept ones: only its place counts
        if (!mark)
          ++shift;
        continue;
      }
      if (mark)
        ++fraction;
      if (kept == 0 && c == '0')
        continue; // leading zeros carry no value
      chunk = chunk * 10.0 + double(c - '0');
      ++kept;
      if (++chunkDigits == 15)
        flush();
    } else if ((c == '.' || c == ',') && !mark) {
      mark = true;
    } else {
      break;
    }
  }
  if (digits == 0)
    return false;
  flush();
  long long exponent = 0;
  if (p < end && (*p == 'e' || *p == 'E')) {
    ++p;
    bool negativeExponent = false;
    if (p < end && (*p == '+' || *p == '-'))
      negativeExponent = *p++ == '-';
    int exponentDigits = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p, ++exponentDigits)
      if (exponent < 100000)
        exponent = exponent * 10 + (*p - '0');
    if (exponentDigits == 0)
      return false;
    if (negativeExponent)
      exponent = -exponent;
  }
  if (p != end)
    return false;
  long long scale = exponent + shift - fraction;
  if (kept <= 15 && scale >= -22 && scale <= 0) {
    // Most cells: a mantissa and a power of ten that are both exact doubles.
    value = DivideExact(negative ? -mantissa.hi : mantissa.hi, int(-scale));
    return true;
  }
  if (mantissa.hi == 0.0 || scale < -400) {
    value = {negative ? -0.0 : 0.0, 0.0};
    return true;
  }
  if (scale > 0) {
    mantissa = mantissa * PowerOfTen(int(std::min<long long>(scale, 400)));
  } else {
    // Dividing in steps keeps every power of ten finite down to the smallest subnormals.
    for (; scale < -300; scale += 300)
      mantissa = mantissa / PowerOfTen(300);
    if (scale < 0)
      mantissa = mantissa / PowerOfTen(int(-scale));
  }
  value = negative ? -mantissa : mantissa;
  return true;
}

} // namespace tessaly
