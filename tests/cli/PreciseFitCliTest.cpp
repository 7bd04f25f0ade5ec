// The digits of the certified values that block-regression recovers, read from the numbers
// it writes to --json: NIST's Norris, Pontius and Longley, the Wampler1-5 polynomials and
// PolyTen, an exactly built problem as ill-conditioned as NIST's Filip, from a file of the
// values' shortest double texts and from one of 34 significant digits. The precise fit must
// reach what the data as written allow; the correlation-matrix method's digits are printed
// beside its.
#include "CliRunner.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace tessaly {
namespace {

using clitest::RunCli;

const std::filesystem::path kData =
    std::filesystem::path(TESSALY_SOURCE_DIR) / "tests/core/stats/data";

struct Certified {
  std::map<std::string, double> estimate, sd;
};

// Both certified tables: NIST's and the one make_sets.py computed exactly.
std::map<std::string, Certified> LoadCertified() {
  std::map<std::string, Certified> all;
  for (const char* table : {"nist/certified.tsv", "precise/certified.tsv"}) {
    std::ifstream in(kData / table);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
      std::stringstream fields(line);
      std::string set, term, estimate, sd;
      std::getline(fields, set, '\t');
      std::getline(fields, term, '\t');
      std::getline(fields, estimate, '\t');
      std::getline(fields, sd, '\t');
      all[set].estimate[term] = std::stod(estimate);
      if (!sd.empty())
        all[set].sd[term] = std::stod(sd);
    }
  }
  return all;
}

// Correct significant digits (log relative error); against a certified 0, the digits of the
// absolute error. At most 15.
double Digits(double value, double certified) {
  const double error = std::fabs(value - certified);
  if (error == 0)
    return 15.0;
  return std::min(15.0, -std::log10(certified == 0 ? error : error / std::fabs(certified)));
}

struct SetCase {
  const char* file;      // below tests/core/stats/data
  const char* certified; // its name in the certified tables
  double preciseDigits;  // the fewest the precise fit must reach
};

// The fewest digits over the coefficients, their standard errors (the constant's where the
// fit gives it) and the residual standard deviation; `line` gets the figures.
double LeastDigits(const nlohmann::json& fit, const Certified& c, std::string& line) {
  double least = 15.0, coefficients = 15.0;
  auto take = [&](double digits, bool coefficient) {
    least = std::min(least, digits);
    if (coefficient)
      coefficients = std::min(coefficients, digits);
  };
  for (const auto& term : fit["coefficients"]) {
    const std::string name = term["variable"];
    take(Digits(term["B"], c.estimate.at(name)), true);
    take(Digits(term["standardError"], c.sd.at(name)), false);
  }
  take(Digits(fit["constant"], c.estimate.at("constant")), true);
  if (fit.contains("constantStandardError"))
    take(Digits(fit["constantStandardError"], c.sd.at("constant")), false);
  take(Digits(fit["stdErrorOfEstimate"], c.estimate.at("residual_sd")), false);
  std::ostringstream text;
  text.precision(1);
  text << std::fixed << least << " (coefficients " << coefficients << ", R2 "
       << Digits(fit["RSquared"], c.estimate.at("r_squared")) << ")";
  line = text.str();
  return least;
}

TEST(PreciseFitCli, RecoversTheCertifiedValuesFromTheJsonDocument) {
  const SetCase cases[] = {
      {"nist/Norris.txt", "Norris", 12},
      {"nist/Pontius.txt", "Pontius", 12},
      {"nist/Longley.txt", "Longley", 12},
      {"precise/Wampler1.txt", "Wampler1", 12},
      {"precise/Wampler2.txt", "Wampler2", 12},
      {"precise/Wampler3.txt", "Wampler3", 12},
      {"precise/Wampler4.txt", "Wampler4", 12},
      {"precise/Wampler5.txt", "Wampler5", 12},
      {"precise/PolyTen-double.txt", "PolyTen", 7.5},
      {"precise/PolyTen-34.txt", "PolyTen", 12},
  };
  const tessaly::testsupport::ScratchFolder scratch{"tessaly-precise"};
  const std::filesystem::path& folder = scratch.Path();
  const auto certified = LoadCertified();
  for (const SetCase& c : cases) {
    std::ifstream data(kData / c.file);
    std::string heading;
    std::getline(data, heading);
    std::stringstream names(heading);
    std::string name, block;
    names >> name >> name; // the row labels' title and the dependent y
    while (names >> name)
      block += (block.empty() ? "" : ",") + name;
    std::string figures = c.file;
    for (const bool precise : {false, true}) {
      std::vector<std::string> args{"block-regression",
                                    "--data",
                                    (kData / c.file).string(),
                                    "--dep",
                                    "y",
                                    "--block",
                                    block,
                                    "--show",
                                    "",
                                    "--json",
                                    "fit.json"};
      if (precise)
        args.push_back("--precise");
      const auto result = RunCli(args, folder);
      ASSERT_EQ(result.status, 0) << c.file << result.err;
      const auto document = nlohmann::json::parse(clitest::ReadAll(folder / "fit.json"));
      EXPECT_EQ(document["inputs"].contains("method"), precise);
      std::string line;
      const double least = LeastDigits(document["fits"][0], certified.at(c.certified), line);
      figures += (precise ? "  precise " : "  correlation matrix ") + line;
      if (precise) {
        EXPECT_EQ(document["inputs"]["method"], "precise-qr");
        EXPECT_GE(least, c.preciseDigits) << c.file;
        EXPECT_TRUE(result.err.empty()) << result.err;
      }
    }
    std::cout << figures << "\n";
  }
}

TEST(PreciseFitCli, ThePreciseReportAddsOneLine) {
  const tessaly::testsupport::ScratchFolder scratch{"tessaly-precise"};
  const std::filesystem::path& folder = scratch.Path();
  const std::vector<std::string> args{
      "stepwise", "--data",           (kData / "nist/Longley.txt").string(), "--dep", "y",
      "--vars",   "x1,x2,x3,x4,x5,x6"};
  const auto byDefault = RunCli(args, folder);
  std::vector<std::string> preciseArgs = args;
  preciseArgs.push_back("--precise");
  const auto precise = RunCli(preciseArgs, folder);
  ASSERT_EQ(precise.status, 0);
  const std::string title = "Stepwise Multiple Regression by Hollis\r\n";
  EXPECT_EQ(precise.out, title +
                             "Method: precise fit (Householder QR of the raw data in "
                             "double-double precision)\r\n" +
                             byDefault.out.substr(title.size()));
}

} // namespace
} // namespace tessaly
