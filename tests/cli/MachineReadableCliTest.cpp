// --json and --simulated-values of every analysis command: the documents parse, agree with
// the printed report of the same seeded run, and the CSV holds each iteration's values in
// the order simulated (its statistics recomputed give the document's figures exactly).
#include "cli/CliRunner.h"
#include "core/stats/StatsFormat.h"
#include "core/toolkit/NumberText.h"
#include "core/toolkit/ReportBlocks.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using clitest::CliResult;
using json = nlohmann::ordered_json; // keeps the documents' order

// Root of the inputs that the tests read, taken from a build macro so that finding them does not
// depend on where the commands run. Objects of one source file are initialised in order of
// definition, so it stays above everything that builds paths from it.
const fs::path kExamples = fs::path(TESSALY_SOURCE_DIR) / "examples";

// A statistic the report prints, with the words of its lines there.
struct PrintedStatistic {
  // Member name under the document's "statistics". The report test indexes a const document with
  // it, so the key has to exist there and its block must not be null.
  std::string key;
  // Singular and plural wording passed to StatisticLines. Regression's slope and r use the same
  // word for both.
  StatisticWords words;
};

// One command line and what its outputs must show. The printed list drives only the comparison
// with the report; the CSV and extra statistics checks walk the document's own statistics instead.
struct AnalysisCase {
  // Serves three purposes: the document's "analysis" value, the label in failure messages and the
  // suffix of the test name. It therefore has to be unique and made of characters GoogleTest
  // accepts in a name.
  std::string name;
  // Starts with the subcommand and contains no output options. Each test appends its own to a
  // copy, so the same analysis can run with different outputs.
  std::vector<std::string> args;
  std::vector<PrintedStatistic> printed; // in report order
  std::string inputKey;                  // an input path the document names absolutely
  std::string inputPath;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// AnalysisCase. Without it a failing case would be shown as a dump of raw bytes.
void PrintTo(const AnalysisCase& c, std::ostream* os) { *os << c.name; }

std::string Example(const std::string& path) { return (kExamples / path).string(); }

std::vector<AnalysisCase> Cases() {
  // Every case fixes its seed, because the extra statistics test compares separate runs byte for
  // byte. The iteration counts are small but differ between cases, and each printed list follows
  // the order of the report, since the search through it only moves forward.
  return {
      {"biogeography",
       {"biogeography", "--map", Example("biogeography/areamap.txt"), "--species",
        Example("biogeography/species"), "--seed", "7", "--iterations", "25", "--replications",
        "5"},
       {{"index", {"index", "indices"}}},
       "map",
       Example("biogeography/areamap.txt")},
      {"spatial",
       {"spatial", "--map", Example("spatial/areamap.txt"), "--range",
        Example("spatial/ranges/Clumped.txt"), "--seed", "5", "--iterations", "40"},
       {{"index", {"index", "indices"}}, {"variance", {"variance", "variances"}}},
       "range",
       Example("spatial/ranges/Clumped.txt")},
      {"regression",
       {"regression", "--data", Example("regression/islands.txt"), "--x", "3", "--y", "2", "--seed",
        "2024", "--iterations", "60"},
       {{"intercept", {"y-intercept", "y-intercepts"}},
        {"slope", {"slope", "slope"}},
        {"r", {"r", "r"}}},
       "data",
       Example("regression/islands.txt")},
      {"density",
       {"density", "--data", Example("density/breeding_pairs.txt"), "--x", "1", "--seed", "11",
        "--iterations", "30", "--null", "exponential", "--alternative", "no-lag"},
       {{"growthRate", {"growth parameter", "growth parameters"}},
        {"intercept", {"y-intercept", "y-intercepts"}}},
       "data",
       Example("density/breeding_pairs.txt")},
  };
}

std::vector<std::string> CsvLines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream stream(text);
  // getline yields no empty last entry when the text ends in a newline. The check for iterations +
  // 1 lines relies on that: 25 iterations must give 26 entries, the header included.
  std::string line;
  while (std::getline(stream, line))
    lines.push_back(line);
  return lines;
}

// Splits at every comma and knows nothing of quoting, which is enough for plain keys and numbers.
// An empty field at the end of a line is dropped, so "1,2," gives two fields, and reading a third
// with at() would throw.
std::vector<std::string> CsvFields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream stream(line);
  std::string field;
  while (std::getline(stream, field, ','))
    fields.push_back(field);
  return fields;
}

class MachineReadableCli : public ::testing::TestWithParam<AnalysisCase> {
protected:
  // Members are initialised in order of declaration and dir_ takes its value from scratch_, so
  // scratch_ has to come first. GoogleTest builds a new fixture for each test.
  tessaly::testsupport::ScratchFolder scratch_{"tessaly-json-cli"};
  fs::path dir_ = scratch_.Path();
};

// Every printed statistic line of the document's blocks stands in the report, block after
// block; the histogram lines too.
TEST_P(MachineReadableCli, DocumentAgreesWithThePrintedReport) {
  const AnalysisCase& c = GetParam();
  std::vector<std::string> args = c.args;
  // The relative output names land in dir_, the folder the command is run in, which is where they
  // are read back below.
  args.insert(args.end(), {"--out", "report.txt", "--json", "results.json", "--simulated-values",
                           "simulated.csv"});
  const CliResult run = clitest::RunCli(args, dir_);
  // Fatal, because everything after it reads files that only a successful run has written.
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string report = clitest::ReadAll(dir_ / "report.txt");
  const json document = json::parse(clitest::ReadAll(dir_ / "results.json"));

  EXPECT_EQ(document["format"], 1);
  EXPECT_EQ(document["analysis"], c.name);
  const json& inputs = document["inputs"];
  EXPECT_EQ(inputs[c.inputKey], fs::absolute(c.inputPath).lexically_normal().string());
  const std::int32_t iterations = inputs["iterations"];
  // The line ending is part of the search text, so a report with 250 iterations cannot satisfy a
  // search for 25.
  EXPECT_NE(report.find("Iterations = " + std::to_string(iterations) + "\r\n"), std::string::npos);
  EXPECT_NE(report.find("Random seed = " + std::to_string(inputs["seed"].get<int>()) + "\r\n"),
            std::string::npos);

  // Lower bound for finding the next statistic's first line. It grows with each block, which is
  // what makes the order of the blocks count.
  std::size_t from = 0;
  for (const PrintedStatistic& printed : c.printed) {
    SCOPED_TRACE(printed.key);
    const json& block = document["statistics"][printed.key];
    // The summary is rebuilt from the document's numbers alone, then formatted by StatisticLines.
    // A figure that differs between document and report by enough to change the printed digits
    // therefore shows up as a missing line.
    StatisticSummary s;
    s.observed = block["observed"];
    s.mean = block["mean"];
    s.variance = block["variance"];
    s.tails.observedLess = block["observedLess"];
    s.tails.observedEqual = block["observedEqual"];
    s.tails.observedGreater = block["observedGreater"];
    s.tails.pLower = block["pLower"];
    s.tails.pUpper = block["pUpper"];
    s.ses = block["ses"];
    const auto lines = StatisticLines(printed.words, s);
    // The first line fixes where the block begins. The remaining lines and the histogram are each
    // searched from this point, so they must come after it, but their order among themselves is
    // not checked.
    const std::size_t start = report.find(lines[0] + "\r\n", from);
    ASSERT_NE(start, std::string::npos) << lines[0];
    for (const std::string& line : lines)
      EXPECT_NE(report.find(line + "\r\n", start), std::string::npos) << line;
    std::int32_t total = 0;
    for (const json& bin : block["histogram"]) {
      const std::string line = FormatF(bin["lower"]) + " " + FormatF(bin["upper"]) + "  " +
                               std::to_string(bin["count"].get<int>());
      EXPECT_NE(report.find(line + "\r\n", start), std::string::npos) << line;
      total += bin["count"].get<std::int32_t>();
    }
    // Each simulated value must fall in exactly one bin, so the counts add up to the number of
    // iterations, for example 40 for the spatial case.
    EXPECT_EQ(total, iterations);
    from = start + 1;
  }

  // The CSV: a header of the document's statistics, exactly Iterations rows, and values in
  // run order at full precision: their mean, variance and counts are the document's, exactly.
  const auto csv = CsvLines(clitest::ReadAll(dir_ / "simulated.csv"));
  // Fatal, since the header and rows are indexed below. It also guarantees that each column holds
  // exactly as many values as iterations, which the quantile indexing needs.
  ASSERT_EQ(csv.size(), static_cast<std::size_t>(iterations) + 1);
  const auto names = CsvFields(csv[0]);
  std::vector<std::string> keys;
  for (const auto& [key, value] : document["statistics"].items())
    if (!value.is_null()) // a statistic the run does not compute has no column
      keys.push_back(key);
  // Compares order as well as content. This needs the ordered json type: the default one sorts its
  // keys, which would put r before slope.
  EXPECT_EQ(names, keys);
  for (std::size_t column = 0; column < names.size(); ++column) {
    std::vector<double> values;
    for (std::size_t row = 1; row < csv.size(); ++row)
      values.push_back(std::stod(CsvFields(csv[row]).at(column)));
    const json& block = document["statistics"][names[column]];
    // Must run before the values are sorted. Floating-point sums depend on the order of addition,
    // and mean and variance are compared below without tolerance, so the values have to be added
    // in the order simulated.
    const StatisticSummary s = Summarize(values, iterations, block["observed"]);
    EXPECT_EQ(s.mean, block["mean"].get<double>()) << names[column];
    EXPECT_EQ(s.variance, block["variance"].get<double>()) << names[column];
    EXPECT_EQ(s.tails.observedLess, block["observedLess"].get<int>()) << names[column];

    // The figures beside the tail probabilities, from the same values: the quantiles by
    // their definition (order statistics j = floor(p (N - 1)) and j + 1, interpolated), the
    // estimates from the counts.
    std::sort(values.begin(), values.end());
    const json& quantiles = block["quantiles"];
    ASSERT_EQ(quantiles.size(), 5u);
    const std::pair<const char*, double> probabilities[] = {
        {"2.5", 0.025}, {"5", 0.05}, {"50", 0.5}, {"95", 0.95}, {"97.5", 0.975}};
    for (const auto& [name, p] : probabilities) {
      // With 25 iterations, p = 0.025 gives h = 0.6 and j = 0, so the quantile lies 60% of the way
      // from the smallest value to the second smallest. For p = 0.5, h is 12 and the result is the
      // middle value itself.
      const double h = p * (iterations - 1);
      const auto j = static_cast<std::size_t>(h);
      // With a single iteration j is 0 and there is no following value; the value then stands in
      // for its own neighbour and the interpolation adds nothing.
      const double next = j + 1 < values.size() ? values[j + 1] : values[j];
      const double expected = values[j] + (h - static_cast<double>(j)) * (next - values[j]);
      EXPECT_NEAR(quantiles[name].get<double>(), expected,
                  1e-12 * std::max(1.0, std::fabs(expected)))
          << names[column] << " " << name;
    }
    // Adding one to both count and total keeps the estimate above zero. With 25 iterations and
    // counts of 20 less, 2 equal and 3 greater, lower is 6/26, about 0.231, and upper is 23/26,
    // about 0.885. Ties count in both tails.
    const double lower =
        (block["observedGreater"].get<double>() + block["observedEqual"].get<double>() + 1) /
        (iterations + 1);
    const double upper =
        (block["observedLess"].get<double>() + block["observedEqual"].get<double>() + 1) /
        (iterations + 1);
    EXPECT_DOUBLE_EQ(block["pLowerPlusOne"].get<double>(), lower);
    EXPECT_DOUBLE_EQ(block["pUpperPlusOne"].get<double>(), upper);
    // The cap is needed because ties enter both tails. Counts of 10 less, 5 equal and 10 greater
    // give 16/26 on each side, and twice that is about 1.23. In the example with 6/26 the result
    // is about 0.462.
    EXPECT_DOUBLE_EQ(block["pTwoSided"].get<double>(), std::min(1.0, 2 * std::min(lower, upper)));
    // Binomial standard error of the estimate, divided by the iterations rather than iterations +
    // 1. For lower = 6/26 and 25 iterations it is about 0.084.
    EXPECT_DOUBLE_EQ(block["pLowerError"].get<double>(),
                     std::sqrt(lower * (1 - lower) / iterations));
    EXPECT_DOUBLE_EQ(block["pUpperError"].get<double>(),
                     std::sqrt(upper * (1 - upper) / iterations));
  }
  // Beside the inputs, before the statistics: the run's elapsed time.
  ASSERT_TRUE(document.contains("elapsedSeconds"));
  EXPECT_GE(document["elapsedSeconds"].get<double>(), 0);
  std::vector<std::string> members;
  for (const auto& [key, value] : document.items())
    members.push_back(key);
  // Fixes the order of the first eight members only; further members may follow the statistics.
  EXPECT_EQ(std::vector<std::string>(members.begin(), members.begin() + 8),
            (std::vector<std::string>{"format", "analysis", "version", "date", "inputs", "sha256",
                                      "elapsedSeconds", "statistics"}));
}

// --extra-statistics: the report's bytes as they are without it, then the block; with --out in
// the same file, without it on standard output. The block's figures are the document's.
TEST_P(MachineReadableCli, ExtraStatisticsFollowTheUnchangedReport) {
  const AnalysisCase& c = GetParam();
  std::vector<std::string> plain = c.args;
  plain.insert(plain.end(), {"--out", "plain.txt"});
  ASSERT_EQ(clitest::RunCli(plain, dir_).status, 0);
  std::vector<std::string> extra = c.args;
  extra.insert(extra.end(), {"--extra-statistics", "--out", "extra.txt", "--json", "r.json"});
  const CliResult run = clitest::RunCli(extra, dir_);
  ASSERT_EQ(run.status, 0) << run.err;
  // With --out the block goes to the file too, so nothing may reach standard output.
  EXPECT_EQ(run.out, "");
  const std::string report = clitest::ReadAll(dir_ / "plain.txt");
  const std::string withBlock = clitest::ReadAll(dir_ / "extra.txt");
  ASSERT_GT(withBlock.size(), report.size());
  EXPECT_EQ(withBlock.substr(0, report.size()), report);
  const std::string block = withBlock.substr(report.size());
  // Calling rfind with position 0 tests only the start of the text, so this is a "starts with"
  // check. The elapsed time itself is left out of the comparison because it varies from run to
  // run.
  ASSERT_EQ(block.rfind("______________________________________________\r\n\r\nEXTRA "
                        "STATISTICS\r\nElapsed time (seconds) = ",
                        0),
            0u)
      << block;

  const json document = json::parse(clitest::ReadAll(dir_ / "r.json"));
  // Search position within the block, carried across statistics so that their lines must appear in
  // the document's order.
  std::size_t at = 0;
  for (const auto& [key, statistic] : document["statistics"].items()) {
    SCOPED_TRACE(key);
    if (statistic.is_null())
      continue;
    const std::vector<std::string> lines{
        "Quantile 2.5% = " + FormatF(statistic["quantiles"]["2.5"]),
        "Quantile 97.5% = " + FormatF(statistic["quantiles"]["97.5"]),
        "p(observed <= expected) as (k+1)/(N+1) = " + FormatF(statistic["pLowerPlusOne"]),
        "p(observed >= expected) as (k+1)/(N+1) = " + FormatF(statistic["pUpperPlusOne"]),
        "Two-sided p as (k+1)/(N+1) = " + FormatF(statistic["pTwoSided"]),
        "Monte Carlo error of p(observed <= expected) = " + FormatF(statistic["pLowerError"]),
        "Monte Carlo error of p(observed >= expected) = " + FormatF(statistic["pUpperError"])};
    for (const std::string& line : lines) {
      const std::size_t found = block.find("\r\n" + line + "\r\n", at);
      ASSERT_NE(found, std::string::npos) << line;
      // Advances by one character, not past the whole match. The line break that ends this line is
      // also the one that must precede the next, and skipping it would make adjacent lines
      // impossible to find.
      at = found + 1;
    }
  }

  // Standard output: the same report, then the block.
  std::vector<std::string> toStdout = c.args;
  toStdout.push_back("--extra-statistics");
  const CliResult printed = clitest::RunCli(toStdout, dir_);
  ASSERT_EQ(printed.status, 0) << printed.err;
  EXPECT_EQ(printed.out.substr(0, report.size()), report);
  // Searching from the end of the report shows that the heading follows it. Only the heading is
  // checked here, as this is another run with its own elapsed time.
  EXPECT_NE(printed.out.find("\r\nEXTRA STATISTICS\r\n", report.size()), std::string::npos);
}

// The lambda names each instance after its case, so a failure reads as density or spatial instead
// of a bare index.
INSTANTIATE_TEST_SUITE_P(EveryAnalysis, MachineReadableCli, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

// The statistics package's fits: each fit of the document prints its table, its adjusted
// R squared, standard error of estimate, coefficient lines and constant, in report order.
TEST(MachineReadableStatsCli, FitsAgreeWithThePrintedReport) {
  const tessaly::testsupport::ScratchFolder scratch{"tessaly-tessaly-json-stats"};
  const fs::path& dir = scratch.Path();
  const std::string data = Example("stats/islands.txt");
  // Both commands must produce several fits. The first names two blocks, and the second uses
  // generous probability limits so that variables enter readily, with the limit for entry kept
  // below the one for removal.
  const std::vector<std::vector<std::string>> commands{
      {"block-regression", "--data", data, "--dep", "richness", "--block", "area", "--block",
       "elevation,rainfall"},
      {"stepwise", "--data", data, "--dep", "richness", "--vars", "area,elevation,rainfall",
       "--in-prob", ".5", "--out-prob", ".6"}};
  // Copied by value because the list is const and each command gets its own output option. Both
  // write the same fits.json, which is parsed before the next command replaces it.
  for (auto args : commands) {
    SCOPED_TRACE(args[0]);
    args.insert(args.end(), {"--json", "fits.json"});
    const CliResult run = clitest::RunCli(args, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    const json document = json::parse(clitest::ReadAll(dir / "fits.json"));
    EXPECT_EQ(document["analysis"], args[0]);
    EXPECT_EQ(document["inputs"]["dependent"], "richness");
    ASSERT_GE(document["fits"].size(), 2u);
    std::size_t at = 0;
    // Finds the text at or after the last match and then moves past it, so the report must show
    // the items in the order of the calls. After a miss the position stays put, and one missing
    // line does not make all later ones fail.
    auto expectNext = [&](const std::string& text) {
      const std::size_t found = run.out.find(text, at);
      EXPECT_NE(found, std::string::npos) << text;
      if (found != std::string::npos)
        at = found + text.size();
    };
    for (const json& fit : document["fits"]) {
      // The degrees of freedom are read as doubles because the format prints them with %5.0f.
      // Column widths are part of the text, so alignment is checked along with the values.
      expectNext(StatsPrintf("%8.3f%10.3f%10.3f%10.3f%5.0f%5.0f",
                             {fit["R"].get<double>(), fit["RSquared"].get<double>(),
                              fit["F"].get<double>(), fit["probabilityF"].get<double>(),
                              fit["df1"].get<double>(), fit["df2"].get<double>()}));
      expectNext(
          StatsPrintf("Adjusted R Squared = %5.3f", {fit["adjustedRSquared"].get<double>()}));
      expectNext(StatsPrintf("Std. Error of Estimate = %10.3f",
                             {fit["stdErrorOfEstimate"].get<double>()}));
      for (const json& c : fit["coefficients"])
        expectNext(StatsPrintf("%10s%10.3f%10.3f%10.3f%10.3f%10.3f%10.3f%10.3f",
                               {c["variable"].get<std::string>(), c["beta"].get<double>(),
                                c["B"].get<double>(), c["standardError"].get<double>(),
                                c["t"].get<double>(), c["p"].get<double>(), c["VIF"].get<double>(),
                                c["tolerance"].get<double>()}));
      expectNext(StatsPrintf("Constant = %10.3f", {fit["constant"].get<double>()}));
    }
  }
  fs::remove_all(dir);
}

// Refusals before anything runs: one document per run does not fit a batch, and neither
// output may replace an input or another output of the run.
TEST(MachineReadableStatsCli, RefusesBatchesAndOutputsOnInputs) {
  const tessaly::testsupport::ScratchFolder scratch{"tessaly-tessaly-json-refusals"};
  const fs::path& dir = scratch.Path();
  const std::string data = Example("regression/islands.txt");
  // Each entry pairs a command line with a text that its error output must contain; other output
  // around that text is allowed.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
      {{"regression", "--data", data, "--batch", Example("regression"), "--json", "a.json"},
       "--json describes one run and cannot be used with --batch"},
      {{"spatial", "--map", Example("spatial/areamap.txt"), "--batch", Example("spatial/ranges"),
        "--simulated-values", "a.csv"},
       "--simulated-values describes one run and cannot be used with --batch"},
      {{"regression", "--data", data, "--batch", Example("regression"), "--extra-statistics"},
       "--extra-statistics describes one run and cannot be used with --batch"},
      {{"biogeography", "--map", Example("biogeography/areamap.txt"), "--species",
        Example("biogeography/species"), "--batch", Example("biogeography/surveys"),
        "--extra-statistics"},
       "--extra-statistics describes one run and cannot be used with --batch"},
      {{"regression", "--data", data, "--simulated-values", data},
       "--simulated-values: " + data + " is an input of this run"},
      {{"regression", "--data", data, "--out", "same.txt", "--json", "same.txt"},
       "--json: same.txt is also written by --out"},
  };
  for (const auto& [args, message] : cases) {
    const CliResult run = clitest::RunCli(args, dir);
    // A refusal is told apart from success by exit status 2, and the message then shows that it
    // was refused for the expected reason.
    EXPECT_EQ(run.status, 2) << message;
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
  }
  // The refusal has to come before any output is opened. That includes same.txt, which --out alone
  // could have written: the conflict with --json must stop the report as well.
  EXPECT_FALSE(fs::exists(dir / "a.json"));
  EXPECT_FALSE(fs::exists(dir / "same.txt"));
  fs::remove_all(dir);
}

} // namespace
} // namespace tessaly
