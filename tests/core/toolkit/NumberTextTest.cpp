#include "core/toolkit/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tessaly;

namespace {

// Restores the point after tests that switch the separator.
struct SeparatorGuard {
  ~SeparatorGuard() { SetDecimalSeparator('.'); }
};

} // namespace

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

TEST(FormatF, UsesTheProcessDecimalSeparator) {
  SeparatorGuard guard;
  SetDecimalSeparator(',');
  EXPECT_EQ(FormatF(0.5), "0,50000");
  EXPECT_EQ(FormatGeneral(0.25), "0,25");
  EXPECT_EQ(FormatScientific23(1.5), " 1,50000000000000E+0000");
}

TEST(FormatFixed, SevenDecimalsForRandomSuffixes) {
  EXPECT_EQ(FormatFixed(0.5528869, 7, 7), "0.5528869");
  EXPECT_EQ(FormatFixed(0.05528869, 7, 7), "0.0552887");
  EXPECT_EQ(FormatFixed(1.0 / 4294967296.0, 7, 7), "0.0000000");
}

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
  SeparatorGuard guard;
  SetDecimalSeparator(',');
  double v = 0;
  EXPECT_TRUE(TextToReal("1,5", v));
  EXPECT_DOUBLE_EQ(v, 1.5);
  EXPECT_FALSE(TextToReal("1.5", v));
}
