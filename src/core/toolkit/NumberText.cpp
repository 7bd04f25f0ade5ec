#include "core/toolkit/NumberText.h"

#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace tessaly {

namespace {

std::atomic<char> gSeparator{'.'};

// The index past the leading blanks and an optional sign; `negative` tells which sign.
std::size_t PastBlanksAndSign(std::string_view text, bool& negative) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ')
    ++i;
  negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  return i;
}

// Decimal digits of |value|: value = 0.d0 d1 d2 ... x 10^(exponent + 1), i.e. d0 stands at
// the power `exponent`. The binary value's exact expansion correctly rounded (ties to even,
// as printf's "%.40e" rounds it, at a fraction of its cost: a results grid formats tens of
// thousands of cells), and 40 digits are far more than any decision below needs.
struct Digits {
  std::string digits;
  int exponent = 0;
};

Digits DecimalDigits(double magnitude) {
  char buffer[80];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer - 1, magnitude,
                                 std::chars_format::scientific, 40)
                       .ptr;
  *end = '\0';
  Digits d;
  const char* p = buffer;
  d.digits.push_back(*p++);
  if (*p == '.')
    ++p;
  while (*p >= '0' && *p <= '9')
    d.digits.push_back(*p++);
  if (*p == 'e')
    d.exponent = std::atoi(p + 1);
  return d;
}

// Rounds half away from zero so that the last kept digit stands at the power `position`.
// Returns the kept digits (empty when the value rounds to zero) and the power of the first.
Digits RoundAt(const Digits& d, int position) {
  const int keep = d.exponent - position + 1;
  Digits r;
  r.exponent = d.exponent;
  if (keep < 0)
    return Digits{"", position};
  r.digits = d.digits.substr(0, static_cast<std::size_t>(keep));
  while (static_cast<int>(r.digits.size()) < keep)
    r.digits.push_back('0');
  const bool up = keep < static_cast<int>(d.digits.size()) && d.digits[keep] >= '5';
  if (up) {
    int i = keep - 1;
    while (i >= 0 && r.digits[i] == '9') {
      r.digits[i] = '0';
      --i;
    }
    if (i >= 0) {
      ++r.digits[i];
    } else {
      r.digits.insert(r.digits.begin(), '1');
      ++r.exponent;
    }
  }
  if (keep == 0 && !up)
    return Digits{"", position};
  if (keep == 0)
    r.exponent = position; // "1" at the rounding position
  if (r.digits.find_first_not_of('0') == std::string::npos)
    return Digits{"", position};
  return r;
}

// 10^0 ... 10^18.
constexpr auto kPowers = [] {
  std::array<std::uint64_t, 19> powers{};
  powers[0] = 1;
  for (std::size_t i = 1; i < powers.size(); ++i)
    powers[i] = powers[i - 1] * 10;
  return powers;
}();

// The whole number nearest |value| * 10^decimals, halves away from zero, worked out on the
// binary value itself (a results grid formats tens of thousands of cells): value = m * 2^e
// exactly, so the product is m * 10^decimals * 2^e, exact in 128 bits for decimals <= 18.
// It rounds as the 40 decimal digits round at the last decimal: a double that is not a tie
// lies farther from one than those digits could blur.
std::uint64_t WholeOfScaled(double magnitude, int decimals) {
  int e = 0;
  const double f = std::frexp(magnitude, &e);
  const auto m = static_cast<std::uint64_t>(std::ldexp(f, 53));
  e -= 53;
  const unsigned __int128 scaled =
      static_cast<unsigned __int128>(m) * kPowers[static_cast<std::size_t>(decimals)];
  if (e >= 0)
    return static_cast<std::uint64_t>(scaled << e);
  if (e <= -120) // scaled is below 2^113: far below one half
    return 0;
  const int shift = -e;
  const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
  const unsigned __int128 below = scaled & ((half << 1) - 1);
  return static_cast<std::uint64_t>(scaled >> shift) + (below >= half ? 1 : 0);
}

const char* NonFinite(double value) {
  if (std::isnan(value))
    return "NAN";
  if (std::isinf(value))
    return value < 0 ? "-INF" : "INF";
  return nullptr;
}

} // namespace

char DecimalSeparator() { return gSeparator.load(std::memory_order_relaxed); }

void SetDecimalSeparator(char separator) { gSeparator.store(separator, std::memory_order_relaxed); }

namespace {

// The lenient reading of a whole number, with how far it went: `clean` when it read up to the
// end of the text, stopping neither at another character nor at the edge of the 32-bit range;
// `digits` how many digits it took.
struct WholeReading {
  std::int32_t value = 0;
  bool clean = true;
  std::size_t digits = 0;
};

WholeReading ReadWhole(std::string_view text) {
  const std::size_t n = text.size();
  bool negative = false;
  std::size_t i = PastBlanksAndSign(text, negative);
  unsigned base = 10;
  if (i < n && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  const std::uint64_t limit =
      base == 16 ? 0xFFFFFFFFull : (negative ? 2147483648ull : 2147483647ull);
  std::uint64_t value = 0;
  WholeReading reading;
  for (; i < n; ++i) {
    const char c = text[i];
    unsigned digit;
    if (c >= '0' && c <= '9')
      digit = static_cast<unsigned>(c - '0');
    else if (base == 16 && c >= 'a' && c <= 'f')
      digit = static_cast<unsigned>(c - 'a' + 10);
    else if (base == 16 && c >= 'A' && c <= 'F')
      digit = static_cast<unsigned>(c - 'A' + 10);
    else {
      reading.clean = false;
      break;
    }
    const std::uint64_t next = value * base + digit;
    if (next > limit) {
      reading.clean = false;
      break;
    }
    value = next;
    ++reading.digits;
  }
  if (!reading.clean) {
    reading.value = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    return reading;
  }
  const std::int64_t signedValue =
      negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
  reading.value = static_cast<std::int32_t>(static_cast<std::uint32_t>(signedValue));
  return reading;
}

} // namespace

std::int32_t ReadInteger(std::string_view text) { return ReadWhole(text).value; }

std::string WholeNumberArgument(std::string_view text) { return std::to_string(ReadInteger(text)); }

bool ReadWholeInteger(std::string_view text, std::int32_t& value) {
  while (!text.empty() && text.back() == ' ')
    text.remove_suffix(1);
  const WholeReading reading = ReadWhole(text);
  if (!reading.clean || reading.digits == 0)
    return false;
  value = reading.value;
  return true;
}

bool TextToReal(std::string_view text, double& value) {
  constexpr char kSeparator = kDataPoint;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ')
    ++i;
  std::string plain;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-')
      plain.push_back('-');
    ++i;
  }
  int mantissaDigits = 0;
  while (i < n && text[i] >= '0' && text[i] <= '9') {
    plain.push_back(text[i++]);
    ++mantissaDigits;
  }
  if (i < n && text[i] == kSeparator) {
    plain.push_back('.');
    ++i;
    while (i < n && text[i] >= '0' && text[i] <= '9') {
      plain.push_back(text[i++]);
      ++mantissaDigits;
    }
  }
  if (mantissaDigits == 0)
    return false;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    plain.push_back('e');
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-'))
      plain.push_back(text[i++]);
    int exponentDigits = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9') {
      plain.push_back(text[i++]);
      ++exponentDigits;
    }
    if (exponentDigits == 0)
      return false;
  }
  while (i < n && text[i] == ' ')
    ++i;
  if (i != n)
    return false;
  double parsed = 0;
  const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), parsed);
  if (result.ec == std::errc::result_out_of_range) {
    // Keep the platform's behaviour for out-of-range texts: overflow is an error,
    // underflow reads as zero.
    const bool tiny = plain.find("e-") != std::string::npos;
    if (!tiny)
      return false;
    parsed = 0;
  } else if (result.ec != std::errc()) {
    return false;
  }
  value = parsed;
  return true;
}

std::string FormatFixed(double value, int precision, int decimals) {
  return FormatFixed(value, precision, decimals, DecimalSeparator());
}

std::string FormatFixed(double value, int precision, int decimals, char sep) {
  if (const char* text = NonFinite(value))
    return text;
  // Below 10^(precision - decimals) the last decimal is the last digit kept, and whole
  // numbers give the digits.
  if (decimals >= 1 && precision >= decimals && precision <= 18 &&
      std::fabs(value) <
          static_cast<double>(kPowers[static_cast<std::size_t>(precision - decimals)])) {
    const std::uint64_t whole = value != 0 ? WholeOfScaled(std::fabs(value), decimals) : 0;
    std::string digits = std::to_string(whole);
    if (digits.size() <= static_cast<std::size_t>(decimals))
      digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
    std::string out;
    if (value < 0 && whole != 0)
      out.push_back('-');
    out.append(digits, 0, digits.size() - static_cast<std::size_t>(decimals));
    if (decimals > 0) {
      out.push_back(sep);
      out.append(digits, digits.size() - static_cast<std::size_t>(decimals), std::string::npos);
    }
    return out;
  }
  const Digits exact = DecimalDigits(std::fabs(value));
  Digits r;
  if (value != 0) {
    const int position = std::max(exact.exponent - (precision - 1), -decimals);
    r = RoundAt(exact, position);
  }
  std::string out;
  if (r.digits.empty()) {
    out = "0";
    if (decimals > 0) {
      out.push_back(sep);
      out.append(static_cast<std::size_t>(decimals), '0');
    }
    return out;
  }
  if (value < 0)
    out.push_back('-');
  if (r.exponent >= precision) {
    // Too many digits before the point for a fixed text: scientific form instead.
    Digits s = RoundAt(exact, exact.exponent - (precision - 1));
    std::string mantissa = s.digits;
    while (mantissa.size() > 1 && mantissa.back() == '0')
      mantissa.pop_back();
    out.push_back(mantissa[0]);
    if (mantissa.size() > 1) {
      out.push_back(sep);
      out.append(mantissa, 1, std::string::npos);
    }
    out += s.exponent < 0 ? "E-" : "E+";
    out += std::to_string(std::abs(s.exponent));
    return out;
  }
  // Place the kept digits: digit k stands at the power r.exponent - k.
  auto digitAt = [&](int power) -> char {
    const int k = r.exponent - power;
    if (k < 0 || k >= static_cast<int>(r.digits.size()))
      return '0';
    return r.digits[static_cast<std::size_t>(k)];
  };
  if (r.exponent < 0) {
    out.push_back('0');
  } else {
    for (int power = r.exponent; power >= 0; --power)
      out.push_back(digitAt(power));
  }
  if (decimals > 0) {
    out.push_back(sep);
    for (int power = -1; power >= -decimals; --power)
      out.push_back(digitAt(power));
  }
  return out;
}

std::string FormatF(double value) { return FormatFixed(value, 7, 5, DecimalSeparator()); }

std::string FormatF(double value, char separator) { return FormatFixed(value, 7, 5, separator); }

std::string FormatScientific23(double value) {
  return FormatScientific23(value, DecimalSeparator());
}

std::string FormatScientific23(double value, char separator) {
  if (const char* text = NonFinite(value))
    return text;
  std::string out;
  out.push_back(value < 0 ? '-' : ' ');
  std::string digits(15, '0');
  int exponent = 0;
  if (value != 0) {
    const Digits exact = DecimalDigits(std::fabs(value));
    const Digits r = RoundAt(exact, exact.exponent - 14);
    digits = r.digits.substr(0, 15);
    exponent = r.exponent;
  }
  out.push_back(digits[0]);
  out.push_back(separator);
  out.append(digits, 1, 14);
  out.push_back('E');
  out.push_back(exponent < 0 ? '-' : '+');
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d", std::abs(exponent));
  out += buffer;
  return out;
}

std::string FormatGeneral(double value) { return FormatGeneral(value, DecimalSeparator()); }

std::string FormatGeneral(double value, char separator) {
  if (const char* text = NonFinite(value))
    return text;
  // std::to_chars writes "%.15g" as printf does in the "C" locale, whatever locale the
  // process runs in (printf would write the user's decimal comma).
  char buffer[40];
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15).ptr;
  std::string out(buffer, end);
  if (separator != '.')
    for (char& c : out)
      if (c == '.')
        c = separator;
  return out;
}

double LeadingRealSaturating(std::string_view text) {
  constexpr char kSeparator = kDataPoint;
  const std::size_t n = text.size();
  bool negative = false;
  std::size_t i = PastBlanksAndSign(text, negative);
  std::string plain;
  int digits = 0;
  while (i < n && text[i] >= '0' && text[i] <= '9') {
    plain.push_back(text[i++]);
    ++digits;
  }
  if (i < n && text[i] == kSeparator) {
    ++i;
    plain.push_back('.');
    while (i < n && text[i] >= '0' && text[i] <= '9') {
      plain.push_back(text[i++]);
      ++digits;
    }
  }
  if (digits == 0)
    return 0.0;
  bool negativeExponent = false;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    std::string exponent = "e";
    if (j < n && (text[j] == '+' || text[j] == '-')) {
      negativeExponent = text[j] == '-';
      exponent.push_back(text[j++]);
    }
    const std::size_t firstDigit = j;
    while (j < n && text[j] >= '0' && text[j] <= '9')
      exponent.push_back(text[j++]);
    if (j > firstDigit)
      plain += exponent;
    else
      negativeExponent = false;
  }
  double value = 0.0;
  const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  (void)end;
  if (error == std::errc::result_out_of_range)
    value = negativeExponent ? 0.0 : HUGE_VAL;
  return negative ? -value : value;
}

double LeadingRealZeroIfOutOfRange(std::string_view text) {
  // Find the longest prefix shaped like a number, then let the strict reader convert it.
  constexpr char kSeparator = kDataPoint;
  std::size_t i = 0;
  const std::size_t n = text.size();
  auto digits = [&] {
    const std::size_t start = i;
    while (i < n && text[i] >= '0' && text[i] <= '9')
      ++i;
    return i - start;
  };
  while (i < n && text[i] == ' ')
    ++i;
  if (i < n && (text[i] == '+' || text[i] == '-'))
    ++i;
  std::size_t mantissa = digits();
  if (i < n && text[i] == kSeparator) {
    ++i;
    const std::size_t fraction = digits();
    if (fraction == 0 && mantissa > 0)
      --i; // "12." keeps "12"
    mantissa += fraction;
  }
  if (mantissa == 0)
    return 0.0;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    const std::size_t mark = i++;
    if (i < n && (text[i] == '+' || text[i] == '-'))
      ++i;
    if (digits() == 0)
      i = mark; // "3e" or "3e+" keeps "3"
  }
  double value = 0;
  if (!TextToReal(text.substr(0, i), value))
    return 0.0; // out of range
  return value;
}

} // namespace tessaly
