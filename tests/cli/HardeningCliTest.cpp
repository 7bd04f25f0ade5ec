// tessaly-cli against careless and hostile use: special output paths, outputs that are
// inputs, stopped batches, files made to exhaust memory, and exit statuses that must say
// when something was lost.
#include "cli/CliRunner.h"
#include "core/toolkit/DataMatrixFile.h"
#include "core/workspace/MatrixEditing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using tessaly::clitest::CliResult;
using tessaly::clitest::Quote;
using tessaly::clitest::RunCli;

namespace {

const fs::path kSource = TESSALY_SOURCE_DIR;

// AddressSanitizer reserves terabytes of address space, so a limit on it would stop the
// sanitized program before it starts; there the refusal's speed is all that is checked.
#if defined(__SANITIZE_ADDRESS__)
const char* const kMemoryLimit = "";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
const char* const kMemoryLimit = "";
#else
const char* const kMemoryLimit = "ulimit -v 1048576 && ";
#endif
#else
const char* const kMemoryLimit = "ulimit -v 1048576 && ";
#endif

std::string ReadAll(const fs::path& path) {
  std::string bytes;
  tessaly::ReadFileBytes(path, bytes);
  return bytes;
}

class HardenedCli : public ::testing::Test {
protected:
  void SetUp() override {
    fs::copy_file(kSource / "examples/regression/islands.txt", dir_ / "islands.txt");
  }

  fs::path Write(const std::string& name, const std::string& bytes) const {
    return scratch_.Write(name, bytes);
  }
  CliResult Run(const std::vector<std::string>& args, const std::string& wrapper = "") const {
    return RunCli(args, dir_, wrapper);
  }
  // A quick regression run on the example, its report to `out` ("" for standard output).
  CliResult Regression(const std::string& out) const {
    std::vector<std::string> args{"regression", "--data",       "islands.txt", "--seed",
                                  "5",          "--iterations", "20"};
    if (!out.empty())
      args.insert(args.end(), {"--out", out});
    return Run(args);
  }
  bool NoTemporaryFiles() const {
    for (const auto& entry : fs::recursive_directory_iterator(dir_))
      if (entry.path().extension() == ".tmp")
        return false;
    return true;
  }

  tessaly::testsupport::ScratchFolder scratch_{"tessaly-harden"};
  fs::path dir_ = scratch_.Path();
};

} // namespace

TEST_F(HardenedCli, SpecialOutputPathsStayWhatTheyWereAndReceiveTheReport) {
  const CliResult plain = Regression("");
  ASSERT_EQ(plain.status, 0) << plain.err;
  ASSERT_FALSE(plain.out.empty());

  // A link: the file it points to gets the report, the link stays.
  Write("reports/real.txt", "old\r\n");
  fs::create_symlink("reports/real.txt", dir_ / "link.txt");
  EXPECT_EQ(Regression("link.txt").status, 0);
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.txt"));
  EXPECT_EQ(ReadAll(dir_ / "reports/real.txt"), plain.out);

  // A FIFO: its reader gets the report, it stays a FIFO.
  ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);
  std::string piped;
  std::thread reader([&] {
    std::ifstream in(dir_ / "pipe", std::ios::binary);
    piped.assign(std::istreambuf_iterator<char>(in), {});
  });
  const CliResult toPipe = Regression("pipe");
  reader.join();
  EXPECT_EQ(toPipe.status, 0) << toPipe.err;
  EXPECT_EQ(piped, plain.out);
  EXPECT_TRUE(fs::is_fifo(dir_ / "pipe"));

  // A device node made in this folder (the null device): written into, never replaced.
  if (::mknod((dir_ / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
    EXPECT_EQ(Regression("null").status, 0);
    EXPECT_TRUE(fs::is_character_file(dir_ / "null"));
  }

  // A directory is no report file.
  fs::create_directory(dir_ / "folder.txt");
  const CliResult toFolder = Regression("folder.txt");
  EXPECT_EQ(toFolder.status, 1);
  EXPECT_EQ(toFolder.err, "folder.txt: Error writing file.\n");
  EXPECT_TRUE(fs::is_directory(dir_ / "folder.txt"));
  EXPECT_TRUE(NoTemporaryFiles());
}

TEST_F(HardenedCli, AnOutputThatIsAnInputIsRefusedBeforeAnythingRuns) {
  const std::string data = ReadAll(dir_ / "islands.txt");
  fs::create_symlink("islands.txt", dir_ / "same.txt");
  fs::create_directories(dir_ / "batch");
  fs::copy_file(dir_ / "islands.txt", dir_ / "batch/a.txt");
  fs::create_directories(dir_ / "species");
  fs::copy_file(kSource / "examples/biogeography/species/Anolis.txt", dir_ / "species/Anolis.txt");
  fs::copy_file(kSource / "examples/biogeography/areamap.txt", dir_ / "areamap.txt");
  // Each refusal names the output and the input it would replace.
  const struct {
    std::vector<std::string> args;
    std::string input;
  } cases[] = {
      {{"regression", "--data", "islands.txt", "--out", "islands.txt"}, "--data islands.txt"},
      {{"regression", "--data", "islands.txt", "--out", "same.txt"}, "--data islands.txt"},
      {{"regression", "--data", "islands.txt", "--out", (dir_ / "islands.txt").string()},
       "--data islands.txt"},
      {{"regression", "--data", "islands.txt", "--batch", "batch", "--out", "batch/a.txt"},
       "--batch batch/a.txt"},
      // The main input is named by its one word, whichever alias gave it.
      {{"matrix", "--file", "islands.txt", "--out", "same.txt"}, "--data islands.txt"},
      {{"convert", "grid-to-two", "--in", "islands.txt", "--out", "islands.txt"},
       "--data islands.txt"},
      {{"convert", "grid-to-two", "--in", "batch/a.txt", "--map", "islands.txt", "--out",
        "islands.txt"},
       "--map islands.txt"},
      {{"biogeography", "--map", "areamap.txt", "--species", "species", "--out", "areamap.txt"},
       "--data areamap.txt"},
      {{"biogeography", "--map", "areamap.txt", "--species", "species", "--out",
        "species/Anolis.txt"},
       "--species species/Anolis.txt"},
  };
  for (const auto& c : cases) {
    const CliResult result = Run(c.args);
    EXPECT_EQ(result.status, 2) << c.args[0] << " " << c.args.back();
    EXPECT_EQ(result.err,
              "--out: " + c.args.back() + " is an input of this run (" + c.input + ")\n");
    EXPECT_TRUE(result.out.empty());
  }
  EXPECT_EQ(ReadAll(dir_ / "islands.txt"), data);
  EXPECT_EQ(ReadAll(dir_ / "batch/a.txt"), data);

  // A world-map record named like the world-map file refuses the split before any file is
  // written.
  const std::string world = "Anolis\r\nx\r\n01\r\n\r\nBufo\r\nx\r\n10\r\n";
  Write("Anolis.txt", world);
  const CliResult split = Run({"convert", "world-map", "--in", "Anolis.txt"});
  EXPECT_EQ(split.status, 2);
  EXPECT_EQ(split.err, "--dir: Anolis.txt is an input of this run (--data Anolis.txt)\n");
  EXPECT_EQ(split.out, "");
  EXPECT_FALSE(fs::exists(dir_ / "Bufo.txt"));
  EXPECT_EQ(ReadAll(dir_ / "Anolis.txt"), world);
  EXPECT_TRUE(fs::is_symlink(dir_ / "same.txt"));
  EXPECT_EQ(ReadAll(dir_ / "species/Anolis.txt"),
            ReadAll(kSource / "examples/biogeography/species/Anolis.txt"));
}

TEST_F(HardenedCli, AStoppedBatchLeavesTheOutFileAsItWas) {
  fs::create_directories(dir_ / "batch");
  fs::copy_file(dir_ / "islands.txt", dir_ / "batch/a.txt");
  Write("batch/b.txt", ""); // no line at all: the batch stops here
  fs::copy_file(dir_ / "islands.txt", dir_ / "batch/c.txt");
  Write("summary.txt", "the user's own file\r\n");
  const std::vector<std::string> args{"regression", "--data",       "islands.txt", "--batch",
                                      "batch",      "--iterations", "10",          "--seed",
                                      "2",          "--out",        "summary.txt"};
  const CliResult stopped = Run(args);
  EXPECT_EQ(stopped.status, 1);
  EXPECT_EQ(ReadAll(dir_ / "summary.txt"), "the user's own file\r\n");
  EXPECT_TRUE(fs::exists(dir_ / "Summarya.txt")); // the file done keeps its summary
  EXPECT_FALSE(fs::exists(dir_ / "Summaryc.txt"));

  fs::remove(dir_ / "batch/b.txt");
  const CliResult finished = Run(args);
  EXPECT_EQ(finished.status, 0) << finished.err;
  EXPECT_EQ(ReadAll(dir_ / "summary.txt"), ReadAll(dir_ / "BatchSummary.txt"));
}

TEST_F(HardenedCli, FilesMadeToExhaustMemoryAreRefusedQuicklyInBoundedMemory) {
  // About 300 KB describing ten billion cells, and a sparse file of 10 GB.
  std::string blowUp = "t" + std::string(150000, ' ') + "\r\n";
  for (int i = 0; i < 75000; ++i)
    blowUp += "\r\n";
  Write("blowup.txt", blowUp);
  Write("sparse.txt", "x");
  fs::resize_file(dir_ / "sparse.txt", 10ULL << 30);
  // Each message names the file it is about.
  const std::string cells = "blowup.txt: " + tessaly::TooLargeMessage() + "\n";
  const std::string bytes = "sparse.txt: " + tessaly::FileTooLargeMessage() + "\n";
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"convert", "two-to-grid", "--in", "blowup.txt"}, cells},
      {{"convert", "grid-to-two", "--in", "islands.txt", "--map", "blowup.txt"}, cells},
      {{"convert", "two-to-grid", "--in", "sparse.txt"}, bytes},
      {{"convert", "world-map", "--in", "sparse.txt"}, bytes},
      {{"matrix", "--file", "blowup.txt"}, cells},
      {{"matrix", "--file", "sparse.txt"}, bytes},
      {{"regression", "--data", "sparse.txt"}, bytes},
      {{"biogeography", "--map", "sparse.txt", "--species", "."},
       "sparse.txt: 4 < Cell limit < 241101, e.g. 301x801.\n"},
  };
  for (const auto& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    // One gigabyte of address space is far more than a refusal needs.
    const CliResult result = Run(c.args, kMemoryLimit);
    EXPECT_EQ(result.status, 1) << c.args[0] << " " << c.args[2];
    EXPECT_EQ(result.err, c.err) << c.args[0] << " " << c.args[2];
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  }
}

TEST_F(HardenedCli, DrawsThatCouldNeverEndStopWithAMessage) {
  // A map of cols x rows cells, each cell's text from `cell(x, y)`.
  auto grid = [](int cols, int rows, const std::function<std::string(int, int)>& cell) {
    std::string text;
    for (int y = 0; y < rows; ++y) {
      for (int x = 0; x < cols; ++x)
        text += (x ? " " : "") + cell(x, y);
      text += "\r\n";
    }
    return text;
  };
  // Every positive area of the example map made 1e308: the weights' sum is infinite.
  tessaly::StringGrid example;
  tessaly::ReadGridText(ReadAll(kSource / "examples/biogeography/areamap.txt"), example);
  Write("big.txt", grid(example.ColCount(), example.RowCount(), [&](int x, int y) {
          return example.Cell(x, y) == "0" ? std::string("0") : std::string("1e308");
        }));
  // The largest map of 1e303: each value is finite, their sum is not.
  Write("largest.txt", grid(301, 801, [](int, int) { return "1e303"; }));
  Write("largest-range.txt", grid(301, 801, [](int x, int y) { return x + y == 0 ? "1" : "0"; }));
  Write("tiny.txt", "4e-324 1 1\r\n1 1 1\r\n1 1 1\r\n");
  Write("one.txt", "1 0 0\r\n0 0 0\r\n0 0 0\r\n");
  Write("two.txt", "1 1 0\r\n0 0 0\r\n0 0 0\r\n");
  Write("diagonal.txt", "1 0 0\r\n0 1 0\r\n0 0 1\r\n");
  Write("corner.txt", "1 0 0\r\n0 1 0\r\n0 0 0\r\n");
  const std::string species = (kSource / "examples/biogeography/species").string();
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"biogeography", "--map", "big.txt", "--species", species, "--seeding", "proportional"},
       "The proportional rule cannot draw the seeding cells: the sum of their weights is not "
       "finite.\n"},
      {{"spatial", "--map", "largest.txt", "--range", "largest-range.txt", "--colonization",
        "proportional"},
       "The proportional rule cannot draw the colonization cells: the sum of their weights is "
       "not finite.\n"},
      {{"spatial", "--map", "tiny.txt", "--range", "two.txt", "--seeding", "reciprocal"},
       "The reciprocal rule cannot draw the seeding cells: the sum of their weights is not "
       "finite.\n"},
      {{"spatial", "--map", "diagonal.txt", "--range", "corner.txt", "--dispersal", "contiguous"},
       "A range of 2 cells cannot be grown by contiguous dispersal (rook's move): the map "
       "connects at most 1 cell into one range.\n"},
      {{"spatial", "--map", "one.txt", "--range", "one.txt", "--dispersal", "stepping", "--poisson",
        "0"},
       ""}, // a range of one cell needs no step
      {{"spatial", "--map", "diagonal.txt", "--range", "corner.txt", "--dispersal", "stepping",
        "--poisson", "0"},
       "The stepping stone walker never moves with a Poisson input value of 0: no range of more "
       "than one cell can be grown.\n"},
      // Every step is far longer than the map, so every colonist is lost over an edge.
      {{"spatial", "--map", "diagonal.txt", "--range", "corner.txt", "--dispersal", "stepping",
        "--poisson", "1000"},
       "Stepping stone: the walker settled no colonist in 1000 steps per map cell; the run is "
       "stopped.\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--iterations", "20", "--seed", "3"});
    const auto start = std::chrono::steady_clock::now();
    const CliResult result = Run(args, "timeout 120 ");
    EXPECT_EQ(result.status, c.err.empty() ? 0 : 1) << c.args[2] << " " << c.args[4];
    EXPECT_EQ(result.err, c.err) << c.args[2] << " " << c.args[4];
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  }
}

TEST_F(HardenedCli, NamesWithControlCharactersKeepEveryReportLineWhole) {
  fs::create_directories(dir_ / "batch");
  fs::copy_file(dir_ / "islands.txt", dir_ / "batch" / "two\nlines.txt");
  fs::copy_file(dir_ / "islands.txt", dir_ / "batch" / "tab\there.txt");
  for (const char* jobs : {"1", "2"}) {
    const CliResult batch = Run({"regression", "--data", "islands.txt", "--batch", "batch",
                                 "--iterations", "10", "--seed", "3", "--jobs", jobs});
    EXPECT_EQ(batch.status, 0) << batch.err;
    const std::vector<std::string> rows = tessaly::TextLines(batch.out);
    ASSERT_EQ(rows.size(), 3u) << batch.out;
    EXPECT_EQ(rows[1].rfind("tab\\x09here.txt ", 0), 0u) << rows[1];
    EXPECT_EQ(rows[2].rfind("two\\x0Alines.txt ", 0), 0u) << rows[2];
    EXPECT_EQ(ReadAll(dir_ / "BatchSummary.txt"), batch.out);
    const std::string report = ReadAll(dir_ / "Summarytwo\nlines.txt");
    EXPECT_NE(report.find("Input file = " + (dir_ / "batch").string() + "/two\\x0Alines.txt\r\n"),
              std::string::npos);
  }
  // A message naming such a file shows it the same way.
  Write("list.txt", "no\tsuch.txt\n");
  const CliResult missing =
      Run({"regression", "--data", "islands.txt", "--batch-list", "list.txt"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, (dir_ / "no\\x09such.txt: Error opening file.\n").string());
}

TEST_F(HardenedCli, AReportThatShowsOverflowedValuesSaysWhichOnes) {
  Write("huge.txt", "site x y\r\na 1e308 1e308\r\nb -1e308 5e307\r\nc 1e307 -1e308\r\nd 2 3\r\n");
  const CliResult run =
      Run({"regression", "--data", "huge.txt", "--iterations", "20", "--seed", "3"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("Mean of simulated y-intercepts = INF\r\n"), std::string::npos);
  EXPECT_EQ(run.err, "Values overflowed in this report: Mean of simulated y-intercepts (INF), "
                     "Variance of simulated y-intercepts (INF), Standardized Effect Size "
                     "(NAN).\n");
  const CliResult plot =
      Run({"xyplot", "--data", "huge.txt", "--x", "x", "--y", "y", "--describe"});
  EXPECT_EQ(plot.status, 0);
  EXPECT_EQ(plot.err.rfind("Values overflowed in this report: ", 0), 0u) << plot.err;
}

TEST_F(HardenedCli, LostInputOrOutputMakesTheRunExitOneWithEachMessageOnce) {
  // Sim1.txt ... Sim5.txt cannot be written: folders of those names stand in the way.
  for (int i = 1; i <= 5; ++i)
    fs::create_directories(dir_ / ("Sim" + std::to_string(i) + ".txt"));
  const CliResult sims = Run({"regression", "--data", "islands.txt", "--iterations", "5", "--seed",
                              "1", "--save-simulated"});
  EXPECT_EQ(sims.status, 1);
  // Once, naming the first file that could not be written.
  EXPECT_EQ(sims.err, "Sim1.txt: Error writing file.\n");
  EXPECT_FALSE(sims.out.empty()); // the run itself completed and reports

  // A species file that cannot be read (a link to nothing) is skipped by the run.
  fs::create_directories(dir_ / "species");
  fs::copy_file(kSource / "examples/biogeography/species/Anolis.txt", dir_ / "species/Anolis.txt");
  fs::create_symlink("gone.txt", dir_ / "species/Zygaena.txt");
  fs::copy_file(kSource / "examples/biogeography/areamap.txt", dir_ / "areamap.txt");
  const CliResult species = Run({"biogeography", "--map", "areamap.txt", "--species", "species",
                                 "--iterations", "2", "--replications", "2", "--seed", "1"});
  EXPECT_EQ(species.status, 1);
  EXPECT_EQ(species.err, (dir_ / "species/Zygaena.txt").string() + ": Error opening file.\n");
}

TEST_F(HardenedCli, FailedStandardOutputAndFileSizeLimitsAreReported) {
  const std::string program = Quote(TESSALY_CLI);
  const std::string run =
      "cd " + Quote(dir_.string()) + " && " + program + " matrix --file islands.txt";
  for (const std::string& redirect :
       {std::string(" >&- 2>err.txt"), std::string(" >/dev/full 2>err.txt")}) {
    const int raw = std::system((run + redirect).c_str());
    EXPECT_EQ(WEXITSTATUS(raw), 1) << redirect;
    EXPECT_EQ(ReadAll(dir_ / "err.txt"), "Error writing standard output.\n") << redirect;
  }
  // Under a file-size limit the write fails like a full disk: a message, exit 1, the old
  // file untouched and no temporary file left.
  std::string big = "t";
  for (int i = 0; i < 3000; ++i)
    big += " c" + std::to_string(i);
  big += "\r\nr";
  for (int i = 0; i < 3000; ++i)
    big += " 1";
  big += "\r\n";
  Write("big.txt", big);
  Write("out.txt", "old\r\n");
  const CliResult limited =
      Run({"matrix", "--file", "big.txt", "--out", "out.txt"}, "ulimit -f 8 && ");
  EXPECT_EQ(limited.status, 1);
  EXPECT_EQ(limited.err, "out.txt: Error writing file.\n");
  EXPECT_EQ(ReadAll(dir_ / "out.txt"), "old\r\n");
  EXPECT_TRUE(NoTemporaryFiles());
}
