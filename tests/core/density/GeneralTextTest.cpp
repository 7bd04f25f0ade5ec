#include "core/density/GeneralText.h"

#include "core/toolkit/NumberText.h"
#include "core/toolkit/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tessaly {
namespace {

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

TEST(GeneralText, AssignsIntoAnExistingCell) {
  std::string cell = "old text that is longer";
  AssignGeneralText(cell, -2.5);
  EXPECT_EQ(cell, "-2.5");
  AssignGeneralText(cell, 1.0 / 3.0);
  EXPECT_EQ(cell, "0.333333333333333");
}

} // namespace
} // namespace tessaly
