// tessaly-cli block-regression, stepwise and xyplot, driven as a user runs them.
#include "cli/CliRunner.h"
#include "core/stats/StatsSession.h"
#include "core/stats/StatsTestSupport.h"
#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/ReportBlocks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using clitest::CliResult;
using clitest::ReadAll;

// The fixture object is built anew for each test, so the copied example and the files a test
// writes are not shared between tests. Commands go through Run, which hands dir_ to the runner, so
// the bare file names in the arguments refer to this folder. Several tests repeat the run in
// process through a StatsSession and compare the two texts.
class StatsCli : public ::testing::Test {
protected:
  // This form of copy_file throws on failure, so a missing example stops the test here and not
  // later as a puzzling error from the command.
  void SetUp() override {
    fs::copy_file(fs::path(TESSALY_SOURCE_DIR) / "examples/stats/islands.txt",
                  dir_ / "islands.txt");
  }
  CliResult Run(const std::vector<std::string>& args) { return clitest::RunCli(args, dir_); }
  void Write(const std::string& name, const std::string& text) {
    WriteFileAtomically(dir_ / name, text);
  }
  // A session loaded as the command loads it.
  StatsSession Session(const std::string& file = "islands.txt") {
    // EXPECT is needed here: ASSERT returns without a value and does not compile in a function
    // that returns a session. A failed load is recorded as a failure, and the session is returned
    // all the same.
    StatsSession session;
    CollectedMessages messages;
    EXPECT_TRUE(session.LoadInput(dir_ / file, messages));
    return session;
  }
  // Must stay declared before dir_. Members are initialised in the order of declaration, and the
  // initialiser of dir_ asks scratch_ for its path.
  tessaly::testsupport::ScratchFolder scratch_{"tessaly-stats-cli"};
  fs::path dir_ = scratch_.Path();
};

// The command prints exactly the output window's text of the same run.
TEST_F(StatsCli, BlockRegressionPrintsTheOutputWindow) {
  // Each --block adds one block in the order given, and a comma list enters its variables
  // together, so this makes two blocks: area, then elevation with rainfall.
  const CliResult r =
      Run({"block-regression", "--data", "islands.txt", "--dep", "richness", "--block", "area",
           "--block", "elevation,rainfall", "--show", "cp,cov,corr,means,var,sd"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  StatsSession session = Session();
  // These fields have to mirror the options above one for one. A change to the arguments without
  // the same change here makes the comparison of the reports fail.
  session.blockEntry.dependent = "richness";
  session.blockEntry.blocks = {{"area"}, {"elevation", "rainfall"}};
  std::string bad;
  ASSERT_TRUE(ParseReportBoxes("cp,cov,corr,means,var,sd", session.blockEntry.boxes, bad));
  bool abort = false;
  RunControl control(abort);
  CollectedMessages messages;
  // The whole of standard output is compared, line ends included, so even one extra line printed
  // by the command fails the test.
  EXPECT_EQ(r.out, JoinLinesCrLf(RunBlockEntry(session, control, messages).lines));
  // Searching backwards from position 0 can match only at position 0, which makes this a test for
  // a prefix. The literal texts from here on still catch a change that alters the command and the
  // in-process run alike.
  EXPECT_EQ(r.out.rfind("Block Entry Multiple Regression by Hollis\r\n\r\n", 0), 0u);
  EXPECT_NE(r.out.find("Cross-Products Matrix with   20 cases.\r\n"), std::string::npos);
  EXPECT_NE(r.out.find("Block 1 met entry requirements\r\n"), std::string::npos);
  // A block that is refused entry is an outcome of the analysis and not an error: the exit status
  // checked above is still 0.
  EXPECT_NE(r.out.find("Block 2 did not meet entry requirements\r\n"), std::string::npos);
}

TEST_F(StatsCli, BlockRegressionRecoversNorrisToThePrintedDigits) {
  fs::copy_file(fs::path(TESSALY_SOURCE_DIR) / "tests/core/stats/data/nist/Norris.txt",
                dir_ / "Norris.txt");
  const CliResult r =
      Run({"block-regression", "--data", "Norris.txt", "--dep", "y", "--block", "x", "--show", ""});
  // The certified figures are checked after rounding to three decimals. The sd 0.00042980 prints
  // as 0.000, but the last column still shows it: 1.0021168 / 0.00042980 is about 2331.6, hence
  // the text cut after "2331.". The first 1.000 is the standardised coefficient, with one
  // predictor the root of R squared, 0.9999969.
  ASSERT_EQ(r.status, 0) << r.err;
  // Certified: B = 1.00211681802045 (sd 0.000429796848199937), constant -0.262323073774029,
  // residual sd 0.884796396144373, R squared 0.999993745883712.
  EXPECT_NE(r.out.find("\r\n         x     1.000     1.002     0.000  2331."), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("Constant =     -0.262\r\n"), std::string::npos);
  // The certified 0.884796 rounds to 0.885, as -0.262323 rounds to -0.262 in the line before.
  EXPECT_NE(r.out.find("Std. Error of Estimate =      0.885\r\n"), std::string::npos);
  EXPECT_NE(r.out.find("   1.000     1.000"), std::string::npos);
}

TEST_F(StatsCli, StepwisePrintsTheOutputWindow) {
  // The removal probability .6 lies above the entry probability .5, the usual order in stepwise
  // regression, which keeps a variable that has just entered from being dropped at once.
  const CliResult r = Run({"stepwise", "--data", "islands.txt", "--dep", "richness", "--vars",
                           "rainfall,area,elevation", "--in-prob", ".5", "--out-prob", ".6"});
  ASSERT_EQ(r.status, 0) << r.err;
  StatsSession session = Session();
  session.stepwise.dependent = "richness";
  // Listed in the order of --vars. The probabilities below are given as the same texts as on the
  // command line, not as numbers.
  session.stepwise.variables = {"rainfall", "area", "elevation"};
  session.stepwise.inProb = ".5";
  session.stepwise.probOut = ".6";
  bool abort = false;
  RunControl control(abort);
  CollectedMessages messages;
  EXPECT_EQ(r.out, JoinLinesCrLf(RunStepwise(session, control, messages).lines));
  // Shows that the run really entered a variable, so that the comparison above cannot pass on two
  // reports that both stopped early.
  EXPECT_NE(r.out.find("Variable rainfall will be added\r\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("-------------FINAL STEP-----------\r\n"), std::string::npos);
}

TEST_F(StatsCli, MessagesGoToStandardErrorAndUsageErrorsExitTwo) {
  // The message counts neither the title row nor the label column: "oops" stands in the line of r2
  // and under x, the second variable, and is reported as row 2, column 2.
  Write("bad.txt", "obs y x\r\nr1 1 2\r\nr2 2 oops\r\nr3 3 5\r\n");
  // Here x is 1 in all three rows while y takes 2, 3 and 5. There are three valid pairs, but their
  // X values do not differ, so the plot is refused.
  Write("flat.txt", "obs x y\r\nr1 1 2\r\nr2 1 3\r\nr3 1 5\r\n");
  struct Case {
    std::vector<std::string> args;
    // 1 when the command line was accepted but the data or the selection cannot be used, 2 when
    // the command line itself is at fault, such as a missing --dep or a malformed --size.
    int status;
    std::string err; // exact for exit 1; a prefix for usage errors
  } cases[] = {
      {{"block-regression", "--data", "bad.txt", "--dep", "y", "--block", "x"},
       1,
       "Invalid number in row 2, column 2.\n"},
      {{"stepwise", "--data", "islands.txt", "--dep", "richness", "--vars", ""},
       1,
       "ERROR! No independent variables selected.\n"},
      {{"stepwise", "--data", "missing.txt", "--dep", "y", "--vars", "x"},
       1,
       "missing.txt: Error opening file.\n"},
      {{"xyplot", "--data", "flat.txt", "--x", "x", "--y", "y", "--describe"},
       1,
       "At least three valid pairs with different X and Y values are required.\n"},
      {{"block-regression", "--data", "islands.txt", "--block", "area"}, 2, "tessaly-cli: "},
      {{"stepwise", "--data", "islands.txt", "--dep", "y", "--vars", "a", "--show", "all"},
       2,
       "tessaly-cli: --show takes"},
      {{"xyplot", "--data", "islands.txt", "--x", "area", "--y", "richness", "--size", "9x9"},
       2,
       "tessaly-cli: --size"},
  };
  for (const auto& c : cases) {
    const CliResult r = Run(c.args);
    EXPECT_EQ(r.status, c.status) << c.args[0] << " " << r.err;
    // Failed commands leave standard output empty, so a script that redirects it never takes an
    // error message for a report.
    EXPECT_EQ(r.out, "");
    if (c.status == 1)
      EXPECT_EQ(r.err, c.err);
    else
      EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
  }
}

// A name that matches no variable is a usage error naming it, before anything runs; so is an
// input that is not exactly one of --data and --matrix.
TEST_F(StatsCli, NamesThatMatchNoVariableAreUsageErrors) {
  // SetUp copies just the data file, so the matrix has to be fetched for the cases that use
  // --matrix.
  fs::copy_file(fs::path(TESSALY_SOURCE_DIR) / "examples/stats/islands.MAT", dir_ / "islands.MAT");
  const std::vector<std::string> blockData{"block-regression", "--data", "islands.txt"};
  const std::vector<std::string> blockMatrix{"block-regression", "--matrix", "islands.MAT"};
  const std::vector<std::string> stepData{"stepwise", "--data", "islands.txt"};
  // Takes both lists by value: the insertion changes a copy, and the shared beginnings above stay
  // as they are for the next case.
  const auto with = [](std::vector<std::string> a, std::vector<std::string> b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // Names must agree in case and in full: 'Richness' is not richness, and 'rain' does not stand
  // for rainfall. Later entries are checked too, as "area,Area" fails on its second name. Giving
  // both inputs draws the same message as giving neither.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {with(blockData, {"--dep", "Richness", "--block", "area"}),
       "--dep: no variable of islands.txt is named 'Richness'"},
      {with(blockData, {"--dep", "richness", "--block", "area", "--block", "elevation,rain"}),
       "--block: no variable of islands.txt is named 'rain'"},
      {with(blockMatrix, {"--dep", "richness", "--block", "site"}),
       "--block: no variable of islands.MAT is named 'site'"},
      {with(stepData, {"--dep", "site", "--vars", "area"}),
       "--dep: no variable of islands.txt is named 'site'"},
      {with(stepData, {"--dep", "richness", "--vars", "area,Area"}),
       "--vars: no variable of islands.txt is named 'Area'"},
      {{"stepwise", "--matrix", "islands.MAT", "--dep", "richness"},
       "--dep and --vars are not given with --matrix"},
      {{"stepwise", "--data", "islands.txt", "--vars", "area"}, "--dep is required with --data"},
      {{"stepwise", "--dep", "richness", "--vars", "area"},
       "give either --data FILE or --matrix FILE"},
      {with(blockData, {"--matrix", "islands.MAT", "--dep", "richness", "--block", "area"}),
       "give either --data FILE or --matrix FILE"},
  };
  for (const auto& [args, error] : cases) {
    const CliResult r = Run(args);
    EXPECT_EQ(r.status, 2) << error;
    EXPECT_EQ(r.out, "");
    // Compared as a prefix, so text that follows the error is left open.
    EXPECT_EQ(r.err.rfind("tessaly-cli: " + error, 0), 0u) << r.err;
  }
}

// --matrix is the dialogs' "Get data from a matrix file": the report of the file's
// correlations, and the +-1e308 file refused with a message before any fit.
TEST_F(StatsCli, MatrixInputRunsAndRefusesValuesTooLarge) {
  fs::copy_file(fs::path(TESSALY_SOURCE_DIR) / "examples/stats/islands.MAT", dir_ / "islands.MAT");
  fs::copy_file(fs::path(TESSALY_SOURCE_DIR) /
                    "fuzz/regressions/MatrixFileFuzz/plus-minus-1e308.MAT",
                dir_ / "huge.MAT");
  // Without --dep, stepwise takes the last variable of the matrix as the dependent one. It says so
  // on standard error, and the run still counts as a success.
  const CliResult step = Run({"stepwise", "--matrix", "islands.MAT", "--json", "s.json"});
  ASSERT_EQ(step.status, 0) << step.err;
  EXPECT_EQ(step.err, "NOTICE! Last variable in matrix is the dependent variable\n");
  StatsSession session;
  // No input is loaded into this session, unlike in the tests on data: the matrix path is part of
  // the stepwise settings, and the run reads the file itself.
  session.stepwise.matrixInput = true;
  session.stepwise.matrixInputPath = dir_ / "islands.MAT";
  bool abort = false;
  RunControl control(abort);
  CollectedMessages messages;
  EXPECT_EQ(step.out, JoinLinesCrLf(RunStepwise(session, control, messages).lines));
  // The JSON document gives the path inside the scratch folder, although the command was given the
  // bare name.
  EXPECT_NE(ReadAll(dir_ / "s.json").find("\"matrix\": \"" + (dir_ / "islands.MAT").string()),
            std::string::npos);
  // With its dependent variable named by --dep, this command has nothing to point out, so standard
  // error stays empty where stepwise printed its notice.
  const CliResult block = Run({"block-regression", "--matrix", "islands.MAT", "--dep", "richness",
                               "--block", "area", "--block", "elevation,rainfall"});
  ASSERT_EQ(block.status, 0) << block.err;
  EXPECT_EQ(block.err, "");
  EXPECT_NE(block.out.find("Block 1 met entry requirements\r\n"), std::string::npos);
  // The precise fit needs the cases, which a matrix file does not hold.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"stepwise", "--matrix", "islands.MAT", "--precise"},
           {"block-regression", "--matrix", "islands.MAT", "--dep", "richness", "--block", "area",
            "--precise"}}) {
    const CliResult r = Run(args);
    // Status 1 and not 2: --precise together with --matrix is a valid command line, and the
    // refusal comes from what the input lacks.
    EXPECT_EQ(r.status, 1) << args[0];
    EXPECT_EQ(r.err, "The precise fit needs the data: a matrix file holds only their "
                     "correlations.\n")
        << args[0];
  }
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"stepwise", "--matrix", "huge.MAT"},
           {"block-regression", "--matrix", "huge.MAT", "--dep", "richness", "--block", "area"}}) {
    const CliResult r = Run(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    // The message uses the name given on the command line, and both commands must word it alike.
    EXPECT_EQ(r.err, "Error reading matrix file huge.MAT: the value on line 10 is too large to "
                     "compute with.\n");
  }
}

// A fit that lost rank completes (exit 0), says so in the report and in the same words on
// standard error, and the JSON document counts the zeroed singular values.
TEST_F(StatsCli, AFitThatLostRankSaysSoOnStandardError) {
  Write("filip.txt", statstest::FilipLikeText());
  const CliResult r = Run({"block-regression", "--data", "filip.txt", "--dep", "y", "--block",
                           "x,x2,x3,x4,x5,x6,x7,x8,x9,x10", "--show", "", "--json", "f.json"});
  ASSERT_EQ(r.status, 0) << r.err;
  // An ASSERT, because the lines below cut this text by position: on an empty string size() - 1
  // would wrap around, and substr(9) would throw.
  ASSERT_EQ(r.err.rfind("WARNING! ", 0), 0u) << r.err;
  // Drops the last character. The next check puts a line feed back, which proves that this is what
  // was dropped.
  const std::string warning = r.err.substr(0, r.err.size() - 1);
  EXPECT_EQ(r.err, warning + "\n");
  EXPECT_NE(r.out.find("\r\n" + warning + "\r\n"), std::string::npos);
  // "WARNING! " has nine characters, so the count starts at index 9. stoi stops at the first
  // character that is not a digit and throws if there is no number at all.
  const int zeroed = std::stoi(warning.substr(9));
  // Rebuilding the warning from the count just read checks its full wording without fixing the
  // number of lost singular values, which the test leaves open.
  EXPECT_EQ(warning, RankLossWarning(zeroed));
  EXPECT_NE(ReadAll(dir_ / "f.json").find("\"zeroedSingularValues\": " + std::to_string(zeroed)),
            std::string::npos);
  // A fit of full rank says nothing.
  const CliResult plain =
      Run({"block-regression", "--data", "filip.txt", "--dep", "y", "--block", "x"});
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(plain.err, "");
  EXPECT_EQ(plain.out.find("WARNING!"), std::string::npos);
}

// Names in a Latin-1 file are given and printed byte for byte; the JSON document holds them
// as their characters.
TEST_F(StatsCli, EightBitNamesRoundTripOnTheCommandLine) {
  // The second literal is split because a hex escape takes in all hex digits that follow: the c of
  // "che" would become part of \xE4. In the first literal h is no hex digit, so no split is
  // needed.
  const std::string hoehe = "H\xF6he", flaeche = "Fl\xE4"
                                                 "che";
  Write("latin1.txt", "site " + hoehe + " " + flaeche +
                          " rain\r\ns1 3 1 7\r\ns2 5 2 1\r\n"
                          "s3 4 3 9\r\ns4 8 4 2\r\ns5 9 5 6\r\ns6 7 6 3\r\n");
  const CliResult step = Run({"stepwise", "--data", "latin1.txt", "--dep", hoehe, "--vars",
                              flaeche + ",rain", "--json", "s.json"});
  ASSERT_EQ(step.status, 0) << step.err;
  // Pads by bytes, which for Latin-1 equals characters: the six bytes of flaeche get seven blanks
  // in a column of 13. A name must not be longer than the width, or the unsigned subtraction wraps
  // around.
  const auto right = [](const std::string& name, std::size_t width) {
    return std::string(width - name.size(), ' ') + name;
  };
  EXPECT_NE(step.out.find("\r\nVariables" + right(flaeche, 13) + right("rain", 13) +
                          right(hoehe, 13) + "\r\n"),
            std::string::npos)
      << step.out;
  // The single byte F6 of the file becomes the two UTF-8 bytes C3 B6 in the JSON document.
  EXPECT_NE(ReadAll(dir_ / "s.json").find("\"dependent\": \"H\xC3\xB6he\""), std::string::npos);
  const CliResult block =
      Run({"block-regression", "--data", "latin1.txt", "--dep", hoehe, "--block", flaeche});
  ASSERT_EQ(block.status, 0) << block.err;
  // With one predictor the first figure, the standardised coefficient, equals the correlation. The
  // six cases give 18 / sqrt(17.5 * 28) = 0.813.
  EXPECT_NE(block.out.find("\r\n" + right(flaeche, 10) + "     0.813"), std::string::npos)
      << block.out;
  // The same name in UTF-8 is another name.
  const CliResult utf8 =
      Run({"block-regression", "--data", "latin1.txt", "--dep", "H\xC3\xB6he", "--block", flaeche});
  // Names are compared as bytes with no change of encoding, so C3 B6 does not match the file's F6,
  // and the command stops with a usage error.
  EXPECT_EQ(utf8.status, 2);
  EXPECT_EQ(
      utf8.err.rfind("tessaly-cli: --dep: no variable of latin1.txt is named 'H\xC3\xB6he'", 0),
      0u);
}

TEST_F(StatsCli, XYPlotDescribesAndDrawsAPicture) {
  // The test does not create the folder "pictures"; finding plot.png in it below shows that the
  // command did.
  const CliResult r = Run({"xyplot", "--data", "islands.txt", "--x", "area", "--y", "richness",
                           "--describe", "--band", "--png", "pictures", "--size", "640x480"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // The check stops before the file name that follows in the report.
  EXPECT_EQ(r.out.rfind("X versus Y Plot\r\n\r\nX = area, Y = richness from file: ", 0), 0u);
  EXPECT_NE(r.out.find("\r\nNumber of good cases = 20\r\n"), std::string::npos);
  std::string png;
  // --png names a folder, as everywhere: the plot window's picture is plot.png there.
  ASSERT_EQ(ReadFileBytes(dir_ / "pictures/plot.png", png), FileReadStatus::Ok);
  // Width and height occupy bytes 16 to 23 of a PNG file, after the 8-byte signature and the
  // length and type of the first chunk. This check keeps the reads below inside the string.
  ASSERT_GT(png.size(), 24u);
  // Byte 0 of the signature is not a letter, so "PNG" starts at index 1.
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // PNG stores numbers with the highest byte first: 640 is 00 00 02 80, that is 2 * 256 + 128. The
  // casts matter where char is signed, since 80 would otherwise turn negative and set all the
  // higher bits.
  const auto be32 = [&](std::size_t at) {
    return (unsigned char)png[at] << 24 | (unsigned char)png[at + 1] << 16 |
           (unsigned char)png[at + 2] << 8 | (unsigned char)png[at + 3];
  };
  EXPECT_EQ(be32(16), 640u);
  EXPECT_EQ(be32(20), 480u);
  // Without --describe nothing is printed.
  const CliResult quiet =
      Run({"xyplot", "--data", "islands.txt", "--x", "area", "--y", "richness"});
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.out, "");
}

} // namespace
} // namespace tessaly
