// The certified NIST StRD linear-regression results (Norris, Pontius, Longley) through the
// block-entry procedure, as the block-regression command runs it. The digits each data set
// recovers are printed as log relative errors.
#include "StatsTestSupport.h"
#include "core/stats/StatsJson.h"
#include "core/stats/StatsSession.h"
#include "core/toolkit/OutputFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

namespace tessaly {
namespace {

// Certified values of one data set, keyed by term name. Besides the coefficients, the estimate map
// holds the entries "constant", "residual_sd" and "r_squared" that the test looks up. The sd map
// has a key only where the file gives a standard deviation, so at() throws for a term without one.
struct Certified {
  std::map<std::string, double> estimate, sd;
};

// Groups the tab-separated rows by their first field. A file that cannot be opened is not reported
// here: the map comes back empty and the caller's at() throws, which fails the test.
std::map<std::string, Certified> LoadCertified() {
  std::ifstream in(statstest::StatsDataDir() / "nist/certified.tsv");
  std::map<std::string, Certified> all;
  std::string line;
  std::getline(in, line); // heading
  while (std::getline(in, line)) {
    std::stringstream fields(line);
    std::string set, term, estimate, sd;
    std::getline(fields, set, '\t');
    std::getline(fields, term, '\t');
    std::getline(fields, estimate, '\t');
    std::getline(fields, sd, '\t');
    // std::stod throws on an empty field, so a row without an estimate, even a blank line, ends
    // the test.
    all[set].estimate[term] = std::stod(estimate);
    // A term without a standard deviation is left out rather than stored as 0, which would pass
    // for a certified value.
    if (!sd.empty())
      all[set].sd[term] = std::stod(sd);
  }
  return all;
}

// Counts roughly how many significant digits agree: 2.0 against a certified 2.002 has a relative
// error near 0.001 and scores about 3. An exact match takes the cap of 15 directly, which also
// avoids 0/0 when the certified value is 0.
double Lre(double value, double certified) {
  const double error = std::fabs(value - certified);
  return error == 0 ? 15.0 : std::min(15.0, -std::log10(error / std::fabs(certified)));
}

struct NistCase {
  const char* name;
  std::vector<std::string> independents;
  double minimumDigits; // of the coefficients, their standard errors, R squared and SEE
};

// GoogleTest finds this overload by argument-dependent lookup and shows the data set's name for
// the parameter.
void PrintTo(const NistCase& c, std::ostream* os) { *os << c.name; }

class NistRegression : public ::testing::TestWithParam<NistCase> {};

TEST_P(NistRegression, RecoversTheCertifiedEstimates) {
  const NistCase& c = GetParam();
  const Certified cert = LoadCertified().at(c.name);
  StatsSession session;
  CollectedMessages messages;
  ASSERT_TRUE(session.LoadInput(statstest::StatsDataDir() / "nist" / (std::string(c.name) + ".txt"),
                                messages));
  session.blockEntry.dependent = "y";
  session.blockEntry.blocks = {c.independents};
  session.blockEntry.inProb = ".05";
  // Through the same procedure object the command runs, to read every coefficient.
  BlockEntryProcedure procedure;
  procedure.Reset(session.package);
  procedure.DepVar = "y";
  procedure.BlockList = c.independents;
  ASSERT_TRUE(RunBlockEntryProcedure(session.package, procedure, {}, messages));
  EXPECT_TRUE(messages.texts.empty());
  const RegressionFit& fit = procedure.LastTrialFit;
  // Must hold before the loop below, which indexes the fit's vectors by the position of each
  // independent.
  ASSERT_EQ(fit.coefficients.size(), c.independents.size());

  // The "sd " prefix keeps a standard error apart from the coefficient of the same term. Being a
  // map, it prints the terms in sorted order.
  std::map<std::string, double> digits;
  for (std::size_t j = 0; j < c.independents.size(); ++j) {
    const std::string& term = c.independents[j];
    digits[term] = Lre(fit.coefficients[j], cert.estimate.at(term));
    digits["sd " + term] = Lre(fit.standardErrors[j], cert.sd.at(term));
  }
  digits["constant"] = Lre(fit.constant, cert.estimate.at("constant"));
  digits["residual_sd"] = Lre(fit.stdErrorEstimate, cert.estimate.at("residual_sd"));
  digits["r_squared"] = Lre(fit.rSquared, cert.estimate.at("r_squared"));
  // Starts at the cap of Lre, so it ends as the smallest score of the terms other than the
  // constant.
  double least = 15;
  std::cout << c.name << " digits:";
  for (const auto& [term, lre] : digits) {
    std::cout << " " << term << "=" << std::round(lre * 10) / 10;
    if (term != "constant")
      least = std::min(least, lre);
  }
  std::cout << "\n";
  EXPECT_GE(least, c.minimumDigits);
  // The constant may fall one digit short of the others: for Norris the limits are 11.5 and 10.5.
  EXPECT_GE(digits["constant"], c.minimumDigits - 1);

  // The command's path gives the same report.
  bool abort = false;
  RunControl control(abort);
  const StatsReportResults results = RunBlockEntry(session, control, messages);
  EXPECT_TRUE(results.completed);
  EXPECT_EQ(results.lines.front(), "Block Entry Multiple Regression by Hollis");
}

// The lambda turns the data set's name into the test's suffix. GoogleTest needs such names to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    StRD, NistRegression,
    ::testing::Values(NistCase{"Norris", {"x"}, 11.5}, NistCase{"Pontius", {"x", "x2"}, 7.3},
                      NistCase{"Longley", {"x1", "x2", "x3", "x4", "x5", "x6"}, 8.3}),
    [](const auto& info) { return std::string(info.param.name); });

// A fit whose inversion sets singular values to zero is not the least-squares fit, and the
// report, its fit record and the JSON document say so (Filip's powers of x).
TEST(RankLoss, TheReportSaysHowManySingularValuesWereZeroed) {
  // The process id keeps test processes that run at the same time from sharing the file.
  const auto path = std::filesystem::temp_directory_path() /
                    ("tessaly_filip_" + std::to_string(::getpid()) + ".txt");
  WriteFileAtomically(path, statstest::FilipLikeText());
  StatsSession session;
  CollectedMessages messages;
  ASSERT_TRUE(session.LoadInput(path, messages));
  std::filesystem::remove(path);
  session.blockEntry.dependent = "y";
  session.blockEntry.blocks = {{"x"}, {"x2", "x3", "x4", "x5", "x6", "x7", "x8", "x9", "x10"}};
  bool abort = false;
  RunControl control(abort);
  const StatsReportResults results = RunBlockEntry(session, control, messages);
  ASSERT_TRUE(results.completed);
  EXPECT_TRUE(messages.texts.empty());
  ASSERT_EQ(results.fits.size(), 2u);
  EXPECT_EQ(results.fits[0].zeroedSingularValues, 0); // x alone is of full rank
  const int zeroed = results.fits[1].zeroedSingularValues;
  // More than one, so that the plural wording built below is the right one; the singular form is
  // checked by calling RankLossWarning(1).
  EXPECT_GT(zeroed, 1);
  const std::string warning = "WARNING! " + std::to_string(zeroed) +
                              " singular values below 1e-6 were set to zero: the fit is not the "
                              "least-squares solution.";
  EXPECT_EQ(RankLossWarning(zeroed), warning);
  EXPECT_EQ(RankLossWarning(1), "WARNING! 1 singular value below 1e-6 was set to zero: the fit "
                                "is not the least-squares solution.");
  // The warning opens the fit it concerns, once.
  const auto at = std::find(results.lines.begin(), results.lines.end(), warning);
  // Stops the test when the warning is absent, because the next check reads the line after it.
  ASSERT_NE(at, results.lines.end());
  EXPECT_EQ(*(at + 1), "       R        R2         F     Prob.>F  DF1  DF2");
  EXPECT_EQ(std::count(results.lines.begin(), results.lines.end(), warning), 1);
  const auto document = BlockEntryJson(session, results, "filip.txt");
  EXPECT_EQ(document["fits"][0]["zeroedSingularValues"], 0);
  EXPECT_EQ(document["fits"][1]["zeroedSingularValues"], zeroed);
}

} // namespace
} // namespace tessaly
