// Every reader refuses, before allocating, a file too large to be data and a small file that
// describes a huge grid.
#include "core/HostileFiles.h"
#include "core/convert/GridConversions.h"
#include "core/rangesim/MapText.h"
#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/Limits.h"
#include "core/workspace/Workspace.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace tessaly;
namespace fs = std::filesystem;

namespace {

class ReadLimits : public ::testing::Test {
protected:
  fs::path Write(const std::string& name, const std::string& bytes) {
    return scratch_.Write(name, bytes);
  }
  tessaly::testsupport::ScratchFolder scratch_{"tessaly-limits"};
  fs::path folder_ = scratch_.Path();
};

} // namespace

TEST_F(ReadLimits, ASparseTenGigabyteFileIsRefusedFromItsSize) {
  const fs::path sparse = folder_ / "sparse.txt";
  { std::ofstream(sparse).put('x'); }
  // 10 GiB is 40 times the cap of 268435456 bytes. The ULL suffix matters, since 10 << 30 does not
  // fit a 32-bit int.
  fs::resize_file(sparse, 10ULL << 30); // no blocks are written: the file is all holes
  // The clock guards the order of steps: a reader that loaded the contents before checking the
  // size would be unlikely to finish within two seconds.
  const auto start = std::chrono::steady_clock::now();

  std::string bytes;
  EXPECT_EQ(ReadFileBytes(sparse, bytes), FileReadStatus::TooLarge);
  EXPECT_TRUE(bytes.empty());

  Workspace ws;
  MakeNewMatrix(ws.MainGrid);
  // A full copy, so the comparison after the refused open covers the cells as well as the size.
  const StringGrid before = ws.MainGrid;
  CollectedMessages messages;
  EXPECT_EQ(OpenDataFile(ws, sparse, messages), OpenResult::ReadError);
  EXPECT_EQ(ws.MainGrid, before);
  // OpenBatchFile takes no path argument; it reads the name from the workspace, and its message
  // starts with that name.
  ws.CurrentFileName = sparse.string();
  EXPECT_FALSE(OpenBatchFile(ws, messages));
  ConversionGrids grids;
  EXPECT_EQ(ReadConversionGrid(sparse, grids.InGrid, messages), ConversionReadResult::ReadError);
  EXPECT_EQ(messages.texts,
            (std::vector<std::string>{FileTooLargeMessage(),
                                      sparse.string() + ": " + FileTooLargeMessage(),
                                      FileTooLargeMessage()}));
  // These two readers report through their status alone, which is why they come after the message
  // list is compared.
  StringGrid map;
  EXPECT_EQ(ReadMapFile(sparse, map), MapReadStatus::TooLarge);
  StringGrid species(3, 3);
  EXPECT_EQ(ReadSpeciesFile(sparse, species), MapReadStatus::TooLarge);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST_F(ReadLimits, ASmallFileDescribingAHugeGridIsRefusedByEveryGridReader) {
  const fs::path blowUp = Write("blowup.txt", testfiles::HugeGridText());
  const auto start = std::chrono::steady_clock::now();
  CollectedMessages messages;
  ConversionGrids grids;
  // Taken before the call to show that a refused matrix leaves the input grid as it was.
  const StringGrid inBefore = grids.InGrid;
  EXPECT_EQ(OpenInputMatrix(blowUp, grids, messages), ConversionReadResult::ReadError);
  EXPECT_EQ(grids.InGrid, inBefore);
  ClearMapFile(grids.MapGrid);
  EXPECT_EQ(ReadMapFile(blowUp, grids, messages), ConversionReadResult::ReadError);
  // One text from each of the two readers that were given messages; the map overload below returns
  // TooLarge instead.
  EXPECT_EQ(messages.texts, std::vector<std::string>(2, TooLargeMessage()));
  StringGrid map;
  EXPECT_EQ(ReadMapFile(blowUp, map), MapReadStatus::TooLarge);
  // Read into a fixed grid a species file makes no cells, so it is read as usual.
  StringGrid species(3, 3);
  EXPECT_EQ(ReadSpeciesFile(blowUp, species), MapReadStatus::Read);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST_F(ReadLimits, TheCapsCountBytesAndCellsExactly) {
  // Ten bytes, two lines of three characters and a two-byte line end each, holding 2 x 2 = 4
  // cells.
  const fs::path file = Write("small.txt", "a b\r\n1 2\r\n");
  std::string bytes;
  // Both caps are inclusive: 10 bytes pass a cap of 10 and fail one of 9, and 4 cells pass a cap
  // of 4 and fail one of 3.
  EXPECT_EQ(ReadFileBytes(file, bytes, nullptr, 10), FileReadStatus::Ok);
  EXPECT_EQ(ReadFileBytes(file, bytes, nullptr, 9), FileReadStatus::TooLarge);
  EXPECT_EQ(ReadGridFileBytes(file, bytes, {}, 4), FileReadStatus::Ok);
  EXPECT_EQ(ReadGridFileBytes(file, bytes, {}, 3), FileReadStatus::TooManyCells);
  EXPECT_EQ(ReadFailureMessage(FileReadStatus::Missing, ""), "Error opening file.");
  // For an unreadable file the detail passed in becomes the whole message.
  EXPECT_EQ(ReadFailureMessage(FileReadStatus::Unreadable, "Permission denied"),
            "Permission denied");
  EXPECT_EQ(TooLargeMessage(), "Error opening file: more than 10000000 cells.");
  EXPECT_EQ(FileTooLargeMessage(), "Error opening file: more than 268435456 bytes.");
}

TEST(RunMemory, ARunBeyondTheLimitIsRefusedWithItsSize) {
  CollectedMessages messages;
  // A need equal to the limit still fits and adds no message, so the list below holds only the
  // refusal.
  EXPECT_TRUE(RunMemoryFits(kRunMemoryLimit, messages));
  // 2048 MB plus 3 GiB (3072 MB) gives the 5120 MB in the text. The 64-bit type is needed because
  // 3 << 30 overflows a 32-bit int.
  EXPECT_FALSE(RunMemoryFits(kRunMemoryLimit + (std::uint64_t{3} << 30), messages));
  EXPECT_EQ(messages.texts, (std::vector<std::string>{"This run needs about 5120 MB of memory, "
                                                      "more than the 2048 MB a run may take."}));
}
