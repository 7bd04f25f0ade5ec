#include "core/density/GeneralText.h"

#include "core/stats/StatsPackage.h"
#include "core/toolkit/NumberText.h"
#include "core/toolkit/Random.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace tessaly {
namespace {

// The returned length marks the end of the text, so the buffer needs no terminating zero.
std::string Fast(double value) {
  char buffer[48];
  return std::string(buffer, std::size_t(GeneralText(value, buffer)));
}

// Values whose 15-digit rounding is hard: exact decimal ties, neighbours of powers of ten,
// the edges of the fast range, and the kinds of numbers the fits write.
std::vector<double> HardValues() {
  std::vector<double> values{0.0,
                             -0.0,
                             1.0,
                             0.1,
                             1e-8,
                             9.99999999e-9,
                             1e-5,
                             1e-4,
                             0.000123,
                             1e14,
                             1e15,
                             999999999999999.5,
                             1e15 - 1,
                             123456789012345.0,
                             1234567890123456.0,
                             0.693147180559945,
                             std::log(2.0),
                             std::log(80.0) - std::log(40.0),
                             1e300,
                             -1e-300,
                             NAN,
                             HUGE_VAL,
                             -HUGE_VAL};
  for (int j = 1; j < 200; j += 2) // 1 + j / 2^15 has 16 significant digits ending in 5
    values.push_back(1.0 + j / 32768.0);
  for (int e = -9; e <= 16; ++e) {
    const double p = std::pow(10.0, e);
    values.insert(values.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, 1e300), -p});
  }
  return values;
}

TEST(GeneralText, EqualsTheGeneralFormatEverywhere) {
  std::vector<double> values = HardValues();
  Random rng;
  rng.SetState(2024);
  for (int i = 0; i < 100000; ++i) {
    const double mantissa = rng.NextReal() * 10.0;
    const int exponent = int(rng.NextInt(30)) - 12;
    const double value = mantissa * std::pow(10.0, exponent);
    values.push_back(i % 2 ? -value : value);
    values.push_back(std::log(1.0 + rng.NextInt(100000)) - std::log(1.0 + rng.NextInt(100000)));
    values.push_back(double(rng.NextInt(2000000)) / 8.0);
  }
  // The data grid's cells hold the point whatever the reports print with.
  for (char separator : {'.', ','}) {
    SetDecimalSeparator(separator);
    for (double value : values)
      if (Fast(value) != FormatGeneral(value, kDataPoint)) {
        SetDecimalSeparator('.');
        FAIL() << value;
      }
  }
  SetDecimalSeparator('.');
}

// The rounding worked out without the text is, bit for bit, the number the statistics
// package reads from the text: on hard values and random doubles of every magnitude (also far
// outside what a series can hold), whatever separator the reports print with; no number where
// the text is none.
TEST(GeneralText, RoundingEqualsTheTextReadBack) {
  std::vector<double> values = HardValues();
  Random rng;
  rng.SetState(77);
  for (int i = 0; i < 200000; ++i) {
    // Any bit pattern of a finite double, and values of the series' own kind.
    const std::uint64_t bits = (std::uint64_t(rng.State()) << 32) | rng.NextInt(2147483647);
    rng.Step();
    const double any = std::bit_cast<double>(bits ^ (std::uint64_t(rng.State()) << 1));
    if (std::isfinite(any))
      values.push_back(any);
    values.push_back(std::ldexp(1.0 + rng.NextReal(), int(rng.NextInt(120)) - 60));
    values.push_back((rng.NextReal() - 0.5) * std::pow(10.0, int(rng.NextInt(40)) - 20));
    // Exact ties at the sixteenth digit: n + 1/2 with n of 14 digits, n / 2^k.
    values.push_back(double(10000000000000ll + rng.NextInt(2000000000)) * 7 + 0.5);
    values.push_back(double(100000000000000ll + rng.NextInt(2000000000)) / 1024.0);
  }
  values.insert(values.end(),
                {1.7976931348623157e308, -1.7976931348623157e308, 2.2250738585072014e-308,
                 4.9406564584124654e-324, 1e-320, 9.999999999999994e-9});
  StatsPackage package;
  package.DataGrid.Resize(2, 2);
  for (char separator : {'.', ','}) {
    SetDecimalSeparator(separator);
    for (double value : values) {
      package.DataGrid.SetCell(1, 1, FormatGeneral(value, kDataPoint));
      const double rounded = RoundToGeneralDigits(value);
      double read = 0;
      try {
        read = CellValue(package, 1, 1);
      } catch (const InvalidNumberError&) {
        ASSERT_TRUE(std::isnan(rounded)) << value;
        continue;
      }
      ASSERT_EQ(std::bit_cast<std::uint64_t>(rounded), std::bit_cast<std::uint64_t>(read))
          << value << " " << FormatGeneral(value, kDataPoint);
    }
  }
  SetDecimalSeparator('.');
}

TEST(GeneralText, AssignsIntoAnExistingCell) {
  std::string cell = "old text that is longer";
  AssignGeneralText(cell, -2.5);
  EXPECT_EQ(cell, "-2.5");
  AssignGeneralText(cell, 1.0 / 3.0);
  EXPECT_EQ(cell, "0.333333333333333");
}

} // namespace
} // namespace tessaly
