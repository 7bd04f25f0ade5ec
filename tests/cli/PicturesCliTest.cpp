// --png DIR of every analysis command: the results window's pictures as PNG files, under
// their fixed names, and the report unchanged.
#include "cli/CliRunner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <unistd.h>

namespace tessaly {
namespace {

namespace fs = std::filesystem;

// Runs the real program in a scratch folder and looks at what --png leaves on disk. One test
// compares a run without --png to the same run with it; another expects refusals before anything
// is drawn. The rest, built only when the picture layer's path is defined, copy the program away
// from its layer to see where it searches, and list its shared libraries. Every test gets its own
// fixture object, so a folder or file made by one is not seen by the next. scratch_ must stay
// declared above dir_, which is initialised from it.
class PicturesCli : public ::testing::Test {
protected:
  tessaly::testsupport::ScratchFolder scratch_{"tessaly-pictures-cli"};
  fs::path dir_ = scratch_.Path();
};

// The program's current folder is the scratch folder, so example inputs are named from the source
// tree's root instead of relative to the run.
std::string Example(const std::string& path) {
  return (fs::path(TESSALY_SOURCE_DIR) / "examples" / path).string();
}

TEST_F(PicturesCli, PngWritesEveryPictureOfEachAnalysisUnderItsName) {
  const struct {
    // args[0] is the command; it also names the picture folder and labels the failures.
    std::vector<std::string> args;
    // A set, because directory iteration has no fixed order.
    std::set<std::string> files;
  } cases[] = {
      {{"biogeography", "--map", Example("biogeography/areamap.txt"), "--species",
        Example("biogeography/species"), "--iterations", "20", "--replications", "5", "--seed",
        "4"},
       {"area-map.png", "observed-richness.png", "simulated-richness.png", "expected-matrix.png",
        "observed-minus-expected.png", "index-histogram.png", "index-convergence.png"}},
      {{"spatial", "--map", Example("spatial/areamap.txt"), "--range",
        Example("spatial/ranges/Clumped.txt"), "--iterations", "20", "--seed", "5"},
       {"area-map.png", "observed-range.png", "simulated-range.png", "expected-matrix.png",
        "index-histogram.png", "index-convergence.png", "variance-histogram.png",
        "variance-convergence.png"}},
      {{"regression", "--data", Example("regression/islands.txt"), "--iterations", "30", "--seed",
        "3"},
       {"observed-scatter.png", "simulated-scatter.png", "slope-histogram.png",
        "slope-convergence.png", "intercept-histogram.png", "intercept-convergence.png",
        "r-histogram.png", "r-convergence.png"}},
      {{"density", "--data", Example("density/breeding_pairs.txt"), "--x", "1", "--iterations",
        "20", "--seed", "3"},
       {"exponential-growth-histogram.png", "exponential-variance-histogram.png",
        "slope-histogram.png", "slope-2-histogram.png", "intercept-histogram.png",
        "regression-variance-histogram.png", "model-2-variance-histogram.png",
        "exponential-growth-convergence.png", "exponential-variance-convergence.png",
        "slope-convergence.png", "slope-2-convergence.png", "intercept-convergence.png",
        "regression-variance-convergence.png", "model-2-variance-convergence.png"}},
  };
  // Each command runs twice with the same seed, so that --png is the only difference between the
  // two reports.
  for (const auto& c : cases) {
    const fs::path pictures = dir_ / ("pictures-" + c.args[0]);
    std::vector<std::string> args = c.args;
    const auto plain = clitest::RunCli(args, dir_);
    // Appended only after the plain run, which must not see the option.
    args.insert(args.end(), {"--png", pictures.string()});
    const auto result = clitest::RunCli(args, dir_);
    // Stops here on failure: iterating a folder that was never made would throw and hide the
    // program's own error text.
    ASSERT_EQ(result.status, 0) << c.args[0] << ": " << result.err;
    // The pictures add files; the report stays the same bytes.
    EXPECT_EQ(result.out, plain.out) << c.args[0];
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(pictures)) {
      names.insert(entry.path().filename().string());
      std::string bytes;
      ASSERT_EQ(ReadFileBytes(entry.path(), bytes), FileReadStatus::Ok);
      // The eight signature bytes that open a PNG file. An empty or cut-off file gives a shorter
      // string and fails the comparison instead of throwing.
      EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n") << entry.path();
    }
    // Whole sets are compared, so an extra picture fails just as a missing or renamed one does.
    EXPECT_EQ(names, c.files) << c.args[0];
  }
}

// Both refusals are usage errors with status 2. The relative names given to --png resolve in dir_,
// where the program runs.
TEST_F(PicturesCli, PngRefusesABatchAndAFileForAFolder) {
  const auto batch = clitest::RunCli({"regression", "--data", Example("regression/islands.txt"),
                                      "--batch", Example("regression"), "--png", "pictures"},
                                     dir_);
  EXPECT_EQ(batch.status, 2);
  EXPECT_NE(batch.err.find("--png cannot be used with --batch"), std::string::npos);
  // The refusal must come before the picture folder is created.
  EXPECT_FALSE(fs::exists(dir_ / "pictures"));

  // A plain file already sits under the name that --png is given.
  ASSERT_TRUE(SaveLinesToFile({"not a folder"}, dir_ / "file.txt"));
  const auto file = clitest::RunCli(
      {"regression", "--data", Example("regression/islands.txt"), "--png", "file.txt"}, dir_);
  EXPECT_EQ(file.status, 2);
  EXPECT_NE(file.err.find("is not a folder"), std::string::npos);
}

#ifdef TESSALY_PICTURE_LAYER_FILE
// The picture layer lies where the program's own file says, never where the current folder
// or the environment would point; without it the plain run still works and --png says why.
TEST_F(PicturesCli, PngLoadsTheLayerFromBesideTheProgramOnly) {
  const fs::path built = TESSALY_PICTURE_LAYER_FILE;
  // The layer's place as seen from the program's folder. Applying the same relative path to the
  // copy gives the place where the copy should look: ../lib/x.so would become program/lib/x.so.
  const fs::path relative = fs::relative(built, fs::path(TESSALY_CLI).parent_path());
  const fs::path program = dir_ / "program" / "bin" / "tessaly-cli";
  // As deep as program/bin, so a relative path that climbs one level stays inside the scratch
  // folder and away from the copy's own tree.
  const fs::path work = dir_ / "work" / "bin";
  fs::create_directories(program.parent_path());
  fs::create_directories(work);
  // Only the program is copied; the layer is left out until the second half of the test.
  fs::copy_file(TESSALY_CLI, program);
  // Decoys where the current folder or LD_LIBRARY_PATH would lead.
  for (const fs::path& decoy :
       {work / relative, work / built.filename(), dir_ / "work" / built.filename()}) {
    fs::create_directories(decoy.parent_path());
    // Plain text cannot be loaded as a library, so a search that reached a decoy would fail too;
    // the path in the error message tells the two failures apart.
    ASSERT_TRUE(SaveLinesToFile({"not a library"}, decoy));
  }
  // Runs the copy from work/bin and returns its exit code, or -1 if it did not exit normally. Each
  // run overwrites err.txt, so the file holds the messages of the latest run only.
  const auto run = [&](bool png) {
    std::string command = "cd " + clitest::Quote(work.string()) +
                          " && LD_LIBRARY_PATH=" + clitest::Quote(work.string()) + " " +
                          clitest::Quote(program.string()) + " regression --data " +
                          clitest::Quote(Example("regression/islands.txt")) +
                          " --iterations 20 --seed 3" + (png ? " --png pictures" : "") +
                          " >/dev/null 2>" + clitest::Quote((dir_ / "err.txt").string());
    // std::system returns a wait status, which has to be unpacked before it can be compared with
    // an exit code.
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  };
  EXPECT_EQ(run(false), 0);
  EXPECT_EQ(run(true), 1);
  const std::string err = clitest::ReadAll(dir_ / "err.txt");
  EXPECT_NE(err.find("--png: the picture layer cannot be loaded"), std::string::npos) << err;
  // The message must name the path beside the copy. It is normalised first because the joined path
  // may still contain "..".
  EXPECT_NE(err.find((program.parent_path() / relative).lexically_normal().string()),
            std::string::npos)
      << err;
  EXPECT_FALSE(fs::exists(work / "pictures"));

  // The layer put in its place beside the copy: the copy draws with it.
  fs::create_directories((program.parent_path() / relative).parent_path());
  fs::copy_file(built, program.parent_path() / relative);
  EXPECT_EQ(run(true), 0) << clitest::ReadAll(dir_ / "err.txt");
  EXPECT_TRUE(fs::exists(work / "pictures" / "observed-scatter.png"));
}

// ldd also lists the libraries that other libraries pull in, so an indirect link to Qt is caught
// as well.
TEST_F(PicturesCli, TheProgramLinksNoQtLibrary) {
  const std::string listing = (dir_ / "ldd.txt").string();
  ASSERT_EQ(
      std::system(("ldd " + clitest::Quote(TESSALY_CLI) + " >" + clitest::Quote(listing)).c_str()),
      0);
  const std::string libraries = clitest::ReadAll(listing);
  // Shows that the listing has real content; the two searches for absent names below would also
  // pass on an empty file.
  EXPECT_NE(libraries.find("libstdc++"), std::string::npos) << libraries;
  EXPECT_EQ(libraries.find("libQt"), std::string::npos) << libraries;
  EXPECT_EQ(libraries.find("libgdal"), std::string::npos) << libraries; // a module too
}
#endif

} // namespace
} // namespace tessaly
