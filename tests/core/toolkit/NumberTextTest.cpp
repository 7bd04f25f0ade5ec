#include "core/toolkit/NumberText.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

using namespace tessaly;

namespace {

// Restores the point after tests that switch the separator.
struct SeparatorGuard {
  // Sets the point instead of recalling the former separator, which fits as long as tests start
  // with the point. It also runs when an ASSERT leaves the test early.
  ~SeparatorGuard() { SetDecimalSeparator('.'); }
};

} // namespace

// 1234.56789 has four digits before the point, so seven digits leave three decimals: 1234.568,
// padded to 1234.56800. Rounding in steps would go wrong: 0.9999949 to six decimals is 0.999995,
// and that to five is 1.00000 instead of 0.99999.
TEST(FormatF, RoundsOnceAtCoarserOfSeventhDigitAndFifthDecimal) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.5, "0.50000"},
      {1234.56789, "1234.56800"},
      {123.4567891, "123.45680"},
      {0.123455, "0.12345"}, // the binary value lies just below the half
      {0.000005, "0.00001"}, // ... and this one just above it
      {1234567.5, "1234568.00000"},
      {1234566.5, "1234567.00000"}, // half away from zero, not to even
      {-1234566.5, "-1234567.00000"},
      {0.0, "0.00000"},
      {-0.0, "0.00000"},
      {-0.000001, "0.00000"}, // rounds to zero: no minus sign
      {-2.5, "-2.50000"},
      {9999999.4, "9999999.00000"},
      {1.0 / 3.0, "0.33333"},
      {2.0 / 3.0, "0.66667"},
      {0.999999, "1.00000"}, // the 5th decimal is coarser than the 7th digit here
      {0.9999949, "0.99999"},
      {0.9999951, "1.00000"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatF(c.value), c.text) << c.value;
}

// The choice of form depends on the rounded value: 9999999.4 stays at seven digits and keeps the
// plain form, 9999999.6 becomes 10000000 and changes over. Zeros at the end of the mantissa are
// dropped.
TEST(FormatF, LargeValuesUseScientificFormAndFaultyValuesHaveNames) {
  EXPECT_EQ(FormatF(12345678.9), "1.234568E+7");
  EXPECT_EQ(FormatF(-12345678.9), "-1.234568E+7");
  EXPECT_EQ(FormatF(1e7), "1E+7");
  EXPECT_EQ(FormatF(9999999.6), "1E+7"); // rounding carries it past seven digits
  EXPECT_EQ(FormatF(2.5e12), "2.5E+12");
  EXPECT_EQ(FormatF(std::nan("")), "NAN");
  EXPECT_EQ(FormatF(std::numeric_limits<double>::infinity()), "INF");
  EXPECT_EQ(FormatF(-std::numeric_limits<double>::infinity()), "-INF");
}

TEST(FormatF, UsesTheReportSeparatorUnlessGivenOne) {
  SeparatorGuard guard;
  SetDecimalSeparator(',');
  EXPECT_EQ(FormatF(0.5), "0,50000");
  EXPECT_EQ(FormatGeneral(0.25), "0,25");
  EXPECT_EQ(FormatScientific23(1.5), " 1,50000000000000E+0000");
  // Grid cells and data files take the point whatever the reports print with.
  EXPECT_EQ(FormatF(0.5, kDataPoint), "0.50000");
  EXPECT_EQ(FormatFixed(0.25, 7, 7, kDataPoint), "0.2500000");
  EXPECT_EQ(FormatGeneral(0.25, kDataPoint), "0.25");
  EXPECT_EQ(FormatScientific23(1.5, kDataPoint), " 1.50000000000000E+0000");
}

// The arguments after the value are significant digits and decimals, and the coarser wins:
// 0.05528869 has seven digits, but seven decimals cut it to 0.0552887.
TEST(FormatFixed, SevenDecimalsForRandomSuffixes) {
  EXPECT_EQ(FormatFixed(0.5528869, 7, 7), "0.5528869");
  EXPECT_EQ(FormatFixed(0.05528869, 7, 7), "0.0552887");
  EXPECT_EQ(FormatFixed(1.0 / 4294967296.0, 7, 7), "0.0000000");
}

TEST(NumberText, ExactDigitsRoundAsPrintfRoundsThem) {
  // The number texts round the digits that std::to_chars gives with 40 decimals, which must
  // be the digits printf's "%.40e" gives: for any double, and for exact ties one digit
  // further (odd m times 2^-k has the digits of m times 5^k, ending in 5), which both round
  // to even.
  auto same = [](double v) {
    // std::to_chars writes no end mark, so one is put at the returned pointer; the size passed is
    // one less to leave room for it. The longest text, with sign and three exponent digits, has 48
    // characters.
    char printed[80], converted[80];
    std::snprintf(printed, sizeof printed, "%.40e", v);
    *std::to_chars(converted, converted + sizeof converted - 1, v, std::chars_format::scientific,
                   40)
         .ptr = '\0';
    return std::string(printed) == converted
               ? ::testing::AssertionSuccess()
               : ::testing::AssertionFailure() << printed << " vs " << converted;
  };
  std::mt19937_64 bits(20261215);
  int ties = 0;
  for (int i = 0; i < 20000; ++i) {
    // The mask clears the sign and the lowest exponent bit. The exponent can then never be all
    // ones, which keeps infinities and NaN out.
    const double any = std::bit_cast<double>(bits() & 0x7FEFFFFFFFFFFFFFull);
    ASSERT_TRUE(same(any));
    ASSERT_TRUE(same(static_cast<double>(bits() % 1000000) / 1024.0));
    // The shift leaves 53 bits; setting the lowest makes m odd and setting the highest puts it in
    // 2^52 to 2^53, so the conversion to double is exact.
    const std::uint64_t m = (bits() >> 11) | 1 | (std::uint64_t{1} << 52);
    // The power k runs from 33 to 37, and the value has exactly k decimals. For k = 37 it lies
    // between 32768 and 65536: 5 + 37 = 42 digits, one more than "%.40e" prints, so that last 5 is
    // a tie.
    const double tie = std::ldexp(static_cast<double>(m), -33 - static_cast<int>(i % 5));
    char exact[900];
    std::snprintf(exact, sizeof exact, "%.800e", tie);
    const std::string digits(exact);
    // In the text, index 0 is the first digit, 1 the point and 2 to 41 the forty decimals. A 5 at
    // index 42 with only zeros up to the exponent is therefore an exact tie.
    if (digits.find_first_not_of('0', 43) == digits.find('e') && digits[42] == '5')
      ++ties;
    ASSERT_TRUE(same(tie));
  }
  // Guards the test itself: without enough real ties the loop would say little about how halves
  // are rounded.
  EXPECT_GT(ties, 1000);
}

TEST(FormatFixed, RoundsTheExactValueHalfAwayFromZeroAtEveryMagnitude) {
  // The reference rounds the printed expansion (100 decimals, far past any decision) by hand.
  auto reference = [](double v, int decimals) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.100f", std::fabs(v));
    std::string text = buffer;
    const std::size_t point = text.find('.');
    std::string digits = text.substr(0, point) + text.substr(point + 1, decimals);
    // The next digit alone decides, since a half goes away from zero and the sign was removed
    // before.
    if (text[point + 1 + decimals] >= '5') {
      std::size_t i = digits.size();
      // Nines turn to zeros while the carry moves left. For 99.999996 with five decimals, 9999999
      // becomes 0000000, a 1 goes in front, and the result reads 100.00000.
      while (i > 0 && digits[i - 1] == '9')
        digits[--i] = '0';
      if (i == 0)
        digits.insert(0, "1");
      else
        ++digits[i - 1];
    }
    std::string out = digits.substr(0, digits.size() - decimals);
    while (out.size() > 1 && out[0] == '0')
      out.erase(0, 1);
    // A negative value that rounds to zero gets no minus sign.
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    return (v < 0 && !zero ? "-" : "") + out + "." + digits.substr(digits.size() - decimals);
  };
  std::mt19937_64 bits(7);
  std::uniform_real_distribution<double> exponent(-9, 7);
  const std::pair<int, int> formats[] = {{7, 5}, {7, 7}, {15, 7}};
  for (int i = 0; i < 20000; ++i) {
    const double sign = i % 3 == 0 ? -1 : 1;
    // The first value spreads over the magnitudes. Odd multiples of 1/64 have six decimals ending
    // in 5, thus exact ties at five decimals; multiples of 2^-20 add other exact binary fractions.
    const double values[] = {sign * std::pow(10.0, exponent(bits)),
                             sign * static_cast<double>(bits() % 100000000) / 64.0,
                             sign * static_cast<double>(bits() % 10000000) / 1048576.0};
    // The reference knows only decimals, so values are used only where decimals are the coarser
    // limit: below 100 for 7 digits and 5 decimals, below 1 for 7 and 7.
    for (const double v : values)
      for (const auto& [precision, decimals] : formats)
        if (std::fabs(v) < std::pow(10.0, precision - decimals)) {
          ASSERT_EQ(FormatFixed(v, precision, decimals), reference(v, decimals))
              << v << " " << precision << " " << decimals;
        }
  }
  EXPECT_EQ(FormatF(0.015625), "0.01563"); // a tie, away from zero
  EXPECT_EQ(FormatF(-0.015625), "-0.01563");
  EXPECT_EQ(FormatF(99.999996), "100.00000");
  EXPECT_EQ(FormatF(-0.000004), "0.00000");
}

// The 23 characters are the sign or a blank, one digit, the separator, 14 decimals, E, the
// exponent sign and four digits. Fifteen digits cannot hold 9.999999999999999, so it carries into
// the next power of ten.
TEST(FormatScientific23, FixedWidthWithFourExponentDigits) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {1.5, " 1.50000000000000E+0000"},       {0.0, " 0.00000000000000E+0000"},
      {-0.00123, "-1.23000000000000E-0003"},  {123456.0, " 1.23456000000000E+0005"},
      {1.0 / 3.0, " 3.33333333333333E-0001"}, {9.999999999999999, " 1.00000000000000E+0001"},
      {1e-300, " 1.00000000000000E-0300"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatScientific23(c.value), c.text) << c.value;
    EXPECT_EQ(FormatScientific23(c.value).size(), 23u);
  }
}

TEST(FormatGeneral, FifteenSignificantDigits) {
  EXPECT_EQ(FormatGeneral(0.1), "0.1");
  EXPECT_EQ(FormatGeneral(1.0 / 3.0), "0.333333333333333");
  EXPECT_EQ(FormatGeneral(1e20), "1e+20");
  EXPECT_EQ(FormatGeneral(-42), "-42");
}

// Reading never fails: it returns what it has when a character does not fit, or 0. For 2147483648
// the final 8 would overflow, so 214748364 remains. Hexadecimal digits may fill all 32 bits, which
// makes $FFFFFFFF equal to -1.
TEST(ReadInteger, LenientReadingOfTypedFields) {
  const struct {
    const char* text;
    std::int32_t value;
  } cases[] = {
      {"10", 10},
      {"   10", 10},
      {"1000 ", 1000}, // a trailing blank ends the digits
      {"12abc", 12},
      {"-12a", 12}, // another character follows: the minus sign is lost
      {"-12", -12},
      {"+5", 5},
      {"abc", 0},
      {"", 0},
      {"-", 0},
      {" x", 0},
      {"$1F", 31},
      {"x10", 16},
      {"X10", 16},
      {"0x1f", 31},
      {"-$10", -16},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", 214748364},   // overflow: the value read so far
      {"-99999999999", 999999999}, // and without its minus sign
      {"$FFFFFFFF", -1},
      {"1.5", 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReadInteger(c.text), c.value) << '"' << c.text << '"';
}

// The command line's rule: a text is a number only when the lenient reading takes all of it.
TEST(ReadWholeInteger, TakesOnlyTextsTheLenientReadingUsesWhole) {
  const struct {
    const char* text;
    bool accepted;
    std::int32_t value;
  } cases[] = {
      {"31", true, 31},
      {"$1F", true, 31},
      {"0x1F", true, 31},
      {"x1f", true, 31},
      {" 31 ", true, 31},
      {"-5 ", true, -5},
      {"+7", true, 7},
      {"-$10", true, -16},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1},
      {"$FFFFFFFF", true, -1},
      {"1e3", false, 0},
      {"1e+05", false, 0},
      {"5,000", false, 0},
      {"12abc", false, 0},
      {"3.9", false, 0},
      {"2147483648", false, 0},
      {"-99999999999", false, 0},
      {"$100000000", false, 0},
      {"", false, 0},
      {"  ", false, 0},
      {"-", false, 0},
      {"$", false, 0},
      {"1 2", false, 0},
      {"\t1", false, 0},
  };
  for (const auto& c : cases) {
    std::int32_t value = 12345;
    EXPECT_EQ(ReadWholeInteger(c.text, value), c.accepted) << '"' << c.text << '"';
    if (c.accepted) {
      EXPECT_EQ(value, c.value) << '"' << c.text << '"';
      EXPECT_EQ(value, ReadInteger(std::string(c.text).substr(
                           0, std::string(c.text).find_last_not_of(' ') + 1)))
          << "the value the run reads from the same text: " << '"' << c.text << '"';
    } else {
      EXPECT_EQ(value, 12345) << "untouched for " << '"' << c.text << '"';
    }
  }
}

TEST(TextToReal, AcceptsPlainNumbersAndReportsFailure) {
  const struct {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"1.5", true, 1.5}, {" 2 ", true, 2.0},     {"1e3", true, 1000.0}, {"-.5", true, -0.5},
      {"+3.", true, 3.0}, {"2.5E-1", true, 0.25}, {".", false, 0},       {"1e", false, 0},
      {"abc", false, 0},  {"", false, 0},         {"1,5", false, 0},     {"1.5x", false, 0},
      {"1 5", false, 0},  {"nan", false, 0},      {"1e999", false, 0},
  };
  for (const auto& c : cases) {
    double v = -7;
    EXPECT_EQ(TextToReal(c.text, v), c.ok) << c.text;
    if (c.ok)
      EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    else
      EXPECT_EQ(v, -7) << c.text;
  }
  // The reports' separator never changes how a number reads: the point, always.
  SeparatorGuard guard;
  SetDecimalSeparator(',');
  double v = 0;
  EXPECT_TRUE(TextToReal("1.5", v));
  EXPECT_DOUBLE_EQ(v, 1.5);
  EXPECT_FALSE(TextToReal("1,5", v));
  EXPECT_EQ(LeadingRealSaturating("16.9"), 16.9);
  EXPECT_EQ(LeadingRealZeroIfOutOfRange("16.9"), 16.9);
  EXPECT_EQ(LeadingRealZeroIfOutOfRange("16,9"), 16.0);
}
