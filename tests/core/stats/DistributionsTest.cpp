/*
 * Checks the distribution functions against a table of reference values, then at their edges and
 * for the messages they give. The table test sends each row to the function it names, keeps the
 * largest error per function and compares that with a bound. Functions that can fail report
 * through a message collector, so the tests also require it to stay empty on good input.
 */
#include "core/stats/Distributions.h"

#include "StatsTestSupport.h"
#include "core/toolkit/DataMatrixFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace tessaly {
namespace {

// a, b and c are the arguments in call order; those a function does not take stay 0.
struct ReferenceRow {
  std::string function;
  double a = 0, b = 0, c = 0;
  double exact = 0;
};

std::vector<ReferenceRow> LoadReference() {
  // A file that cannot be opened gives no rows, which the caller's check on the row count catches.
  std::ifstream in(statstest::StatsDataDir() / "distribution_reference.tsv");
  std::vector<ReferenceRow> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#')
      continue;
    std::stringstream fields(line);
    std::string f[5];
    // When a row has fewer fields, the reads past its end leave empty strings, which num turns
    // into 0.
    for (auto& field : f)
      std::getline(fields, field, '\t');
    auto num = [](const std::string& t) { return t.empty() ? 0.0 : std::stod(t); };
    rows.push_back({f[0], num(f[1]), num(f[2]), num(f[3]), num(f[4])});
  }
  return rows;
}

// The approximations the reports rest on, checked against values computed once with mpmath
// (see data/make_distribution_reference.py). The bounds sit just above the largest error
// seen, so a change to any formula shows.
TEST(Distributions, MatchIndependentValuesWithinTheirApproximations) {
  const auto rows = LoadReference();
  ASSERT_GT(rows.size(), 80u);
  CollectedMessages messages;
  std::map<std::string, double> largest;
  for (const auto& row : rows) {
    double value = 0, error = 0;
    if (row.function == "NormalQuantile") {
      value = NormalQuantile(row.a);
      error = std::fabs(value - row.exact);
    } else if (row.function == "StudentQuantile") {
      value = StudentQuantile(row.a, row.b);
      // Relative, because the quantile grows large at few degrees of freedom: for 0.995 it is
      // about 63.7 at one degree and about 2.6 at many.
      error = std::fabs(value - row.exact) / row.exact;
      // The correction of the normal quantile is poor at very few degrees of freedom.
      if (row.b < 5) {
        largest["StudentQuantile df<5"] = std::max(largest["StudentQuantile df<5"], error);
        // Skips the shared update below, which would otherwise put these errors under the much
        // tighter bound of the other rows.
        continue;
      }
    } else if (row.function == "BETAI") {
      value = BETAI(row.a, row.b, row.c, messages);
      error = std::fabs(value - row.exact);
    } else if (row.function == "FProbability") {
      value = FProbability(row.a, row.b, row.c, messages);
      error = std::fabs(value - row.exact);
    }
    largest[row.function] = std::max(largest[row.function], error);
  }
  for (const auto& [name, error] : largest)
    std::cout << "largest error " << name << ": " << error << "\n";
  EXPECT_LT(largest["NormalQuantile"], 2e-8);      // absolute
  EXPECT_LT(largest["StudentQuantile"], 1e-2);     // relative, df >= 5
  EXPECT_LT(largest["StudentQuantile df<5"], 1.3); // relative (df 1 at 0.995)
  EXPECT_LT(largest["BETAI"], 2e-8);               // absolute
  EXPECT_LT(largest["FProbability"], 1e-8);        // absolute
  EXPECT_TRUE(messages.texts.empty());
}

TEST(Distributions, EdgeValues) {
  CollectedMessages messages;
  // An F of zero or less has the whole distribution above it, so the result is exactly 1.
  EXPECT_EQ(FProbability(0, 1, 10, messages), 1.0);
  EXPECT_EQ(FProbability(-3, 1, 10, messages), 1.0);
  EXPECT_NEAR(NormalQuantile(0.975), 1.96, 1e-3);
  EXPECT_NEAR(NormalQuantile(0.025), -1.96, 1e-3);
  EXPECT_EQ(NormalQuantile(0.5), 0.0);
  // A tail this small gives 0, the same result as the median, and not a large negative quantile.
  EXPECT_EQ(NormalQuantile(1e-20), 0.0);
  // Gamma(5) is 4! = 24, and Gamma(0.5) is the square root of pi.
  EXPECT_NEAR(LogGamma(5.0), std::log(24.0), 1e-9);
  EXPECT_NEAR(LogGamma(0.5), std::log(std::sqrt(M_PI)), 1e-9);
  EXPECT_TRUE(messages.texts.empty());
}

TEST(Distributions, FProbabilityLiesInUnitIntervalAndFallsAsFGrows) {
  CollectedMessages messages;
  double previous = 1.0;
  // Takes 15 values from 0.1 to about 168. Since previous starts at 1, even the first probability
  // must lie strictly below 1.
  for (double f = 0.1; f < 200; f *= 1.7) {
    const double p = FProbability(f, 3, 17, messages);
    EXPECT_GE(p, 0.0);
    EXPECT_LE(p, 1.0);
    EXPECT_LT(p, previous) << f;
    previous = p;
  }
  EXPECT_TRUE(messages.texts.empty());
}

TEST(Distributions, BetaiOutsideTheOpenIntervalShowsItsMessage) {
  // The end points 0 and 1 count as outside, like -0.5 and 2. The result is then a fixed 0.5, so
  // the message is what tells a caller of the failure.
  for (double x : {0.0, 1.0, -0.5, 2.0}) {
    CollectedMessages messages;
    EXPECT_EQ(BETAI(2, 3, x, messages), 0.5);
    EXPECT_EQ(messages.texts, std::vector<std::string>{"ERROR! Problem in routine BETAI"});
  }
}

TEST(Distributions, BetacfWarnsWhenTheFractionDoesNotSettle) {
  CollectedMessages messages;
  // The returned value is ignored; the test is about the warning.
  betacf(1e5, 1e5, 0.5, messages);
  EXPECT_EQ(messages.texts,
            std::vector<std::string>{"WARNING! a or b too big, or itmax too small in betacf"});
}

} // namespace
} // namespace tessaly
