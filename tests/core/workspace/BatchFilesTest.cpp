// Which files a batch analyses, how its messages name them and how it says it ended.
#include "core/workspace/BatchFiles.h"

#include "core/rangesim/RangeSimTestSupport.h"
#include "core/workspace/BatchCsv.h"
#include "core/workspace/Workspace.h"

#include <gtest/gtest.h>

#include <limits>
#include <unistd.h>

using namespace tessaly;
using tessaly::test::ScratchFolder;

TEST(BatchFiles, TheOutputsOfABatchAreKnownByTheirNames) {
  const struct {
    const char* name;
    bool output;
  } cases[] = {
      {"BatchSummary.txt", true},
      {"/data/BatchSummary.txt", true},
      {"Summarymap1.txt", true},
      {"SummarySummarymap1.txt", true},
      {"Sim1.txt", true},
      {"Sim120_3.txt", true},
      {"map1.txt", false},
      {"Summary.txt", false}, // names no analysed file
      {"summarymap1.txt", false},
      {"batchsummary.txt", false},
      {"Simpson.txt", false},
      {"Sim.txt", false},
      {"Sim1_.txt", false},
      {"Sim_2.txt", false},
      {"Sim1.dat", false},
      {"Summer.txt", false},
      {"/data/Sim/map.txt", false},
      {"", false},
      // The report on a raster carries ".txt" after the raster's name; a raster is no report.
      {"Summaryisland.tif.txt", true},
      {"Summary2020.tif", false},
      {"Summarymap.ASC", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsBatchOutputName(c.name), c.output) << c.name;
}

TEST(BatchFiles, ListingsLeaveOutAnEarlierBatchsOutputsAndNameThem) {
  ScratchFolder folder;
  for (const char* name : {"b.txt", "A.txt", "BatchSummary.txt", "Summaryb.txt", "Sim3.txt",
                           "notes.dat", "Sim3_1.txt"})
    folder.Write(name, "x\r\n");
  const BatchListing listing = ListBatchFolder(folder.Path());
  EXPECT_EQ(listing.files, (std::vector<std::string>{"A.txt", "b.txt"}));
  EXPECT_EQ(listing.skipped, (std::vector<std::string>{"BatchSummary.txt", "Sim3.txt", "Sim3_1.txt",
                                                       "Summaryb.txt"}));
  EXPECT_EQ(SkippedFilesText(listing.skipped),
            "Skipped, written by an earlier batch: BatchSummary.txt, Sim3.txt, Sim3_1.txt, "
            "Summaryb.txt.");
  EXPECT_EQ(SkippedFilesText({}), "");

  // A list the user typed: the empty line stays where it is, paths are judged by their name.
  const BatchListing typed = DropBatchOutputs({"a.txt", "/x/Summarya.txt", "", "b.txt"});
  EXPECT_EQ(typed.files, (std::vector<std::string>{"a.txt", "", "b.txt"}));
  EXPECT_EQ(typed.skipped, std::vector<std::string>{"/x/Summarya.txt"});
  EXPECT_EQ(SkippedFilesText(typed.skipped), "Skipped, written by an earlier batch: Summarya.txt.");

  Workspace ws;
  SetUpBatch(ws, folder.Path());
  EXPECT_EQ(ws.BatchList, listing.files);
  EXPECT_EQ(ws.BatchSkipped, listing.skipped);
  KeepBatchFiles(ws, {"A.txt", "Sim9.txt", "Sim3.txt"});
  EXPECT_EQ(ws.BatchList, std::vector<std::string>{"A.txt"});
  EXPECT_EQ(ws.BatchSkipped.back(), "Sim9.txt");
  EXPECT_EQ(std::count(ws.BatchSkipped.begin(), ws.BatchSkipped.end(), "Sim3.txt"), 1);

  // A batch of maps lists the rasters too, with the same rule for an earlier batch's outputs.
  for (const char* name : {"c.tif", "Summary2020.tif", "Summaryc.tif.txt", "d.ASC"})
    folder.Write(name, "x\r\n");
  const BatchListing maps = ListBatchFolder(folder.Path(), true);
  EXPECT_EQ(maps.files,
            (std::vector<std::string>{"A.txt", "b.txt", "c.tif", "d.ASC", "Summary2020.tif"}));
  EXPECT_EQ(maps.skipped, (std::vector<std::string>{"BatchSummary.txt", "Sim3.txt", "Sim3_1.txt",
                                                    "Summaryb.txt", "Summaryc.tif.txt"}));
  EXPECT_EQ(ListBatchFolder(folder.Path()).files, listing.files);
}

TEST(BatchFiles, NamesAreTakenInTheBatchFolderWhereverTheCurrentOneIs) {
  Workspace ws;
  EXPECT_EQ(BatchFilePath(ws, "a.txt"), FullPath("a.txt"));
  ws.WorkDirectory = "/data/maps";
  EXPECT_EQ(BatchFilePath(ws, "a.txt"), "/data/maps/a.txt");
  EXPECT_EQ(BatchFilePath(ws, "../b.txt"), "/data/b.txt");
  EXPECT_EQ(BatchFilePath(ws, "/elsewhere/c.txt"), "/elsewhere/c.txt");
}

TEST(BatchFiles, BatchMessagesNameTheirFile) {
  Workspace ws;
  ws.CurrentFileName = "/data/map1.txt";
  CollectedMessages shown;
  BatchFileMessages messages(ws, shown);
  messages.Show("Iterations must be > 0."); // outside batch mode: as it is
  ws.BatchMode = true;
  messages.Show("Iterations must be > 0.");
  messages.Show("/data/map1.txt: Error opening file.");        // names it already
  messages.Show("map1.txt: Row and Column counts incorrect."); // so does this one
  EXPECT_EQ(shown.texts, (std::vector<std::string>{"Iterations must be > 0.",
                                                   "map1.txt: Iterations must be > 0.",
                                                   "/data/map1.txt: Error opening file.",
                                                   "map1.txt: Row and Column counts incorrect."}));
}

// The batch's name leads the text a box shows; the kind and the file another message is about
// go through unchanged, so the command line can still decide and name from them.
TEST(BatchFiles, BatchMessagesKeepTheirKindAndTheFileTheyAreAbout) {
  Workspace ws;
  ws.CurrentFileName = "/data/map1.txt";
  ws.BatchMode = true;
  CollectedMessages shown;
  BatchFileMessages messages(ws, shown);
  messages.ShowAbout("Sim3.txt", "Error writing file.", MessageKind::LostData);
  messages.ShowAbout("/data/map1.txt", "Row and Column counts incorrect.");
  messages.Show(MessageKind::Warning, "map1.txt: a note");
  ASSERT_EQ(shown.messages.size(), 3u);
  EXPECT_EQ(shown.texts[0], "map1.txt: Error writing file.");
  EXPECT_EQ(shown.messages[0].kind, MessageKind::LostData);
  EXPECT_EQ(shown.messages[0].file, "Sim3.txt");
  EXPECT_EQ(shown.messages[0].batchFile, "map1.txt");
  EXPECT_EQ(shown.texts[1], "map1.txt: Row and Column counts incorrect.");
  EXPECT_EQ(shown.messages[1].file, ""); // the batch's name says it
  EXPECT_EQ(shown.texts[2], "map1.txt: a note");
  EXPECT_EQ(shown.messages[2].kind, MessageKind::Warning);
}

// The CSV of a batch quotes names as RFC 4180 does and keeps the numbers whole; the desktop's
// batch writes it beside "BatchSummary.txt" each time it writes that.
TEST(BatchFiles, TheCsvSummaryQuotesNamesAndStandsBesideTheSummary) {
  EXPECT_EQ(CsvQuoted("a b,c \"d\".txt"), "\"a b,c \"\"d\"\".txt\"");
  EXPECT_EQ(CsvNumber(0.1), "0.1");
  EXPECT_EQ(CsvNumber(std::numeric_limits<double>::quiet_NaN()), "NaN");
  EXPECT_EQ(CsvNumber(-std::numeric_limits<double>::infinity()), "-Inf");
  const auto folder =
      std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "_batch_csv_test");
  std::filesystem::create_directories(folder);
  Workspace ws;
  ClearBatchGrid(ws);
  ws.BatchMode = true;
  ws.BatchCsvBeside = true;
  ws.CurrentFileName = (folder / "map 1.txt").string();
  StatisticSummary main;
  main.observed = 3;
  main.ses = 1.25;
  main.tails.pLower = 0.5;
  main.tails.pUpper = 0.75;
  AddBatchCsvRow(ws, ws.CurrentFileName, main, {{"index", 3}});
  CollectedMessages messages;
  ASSERT_TRUE(SaveBatchSummary(ws, {"report"}, messages, folder));
  std::string csv;
  ReadFileBytes(folder / "BatchSummary.csv", csv);
  EXPECT_EQ(csv, "file,ses,pLower,pUpper,observed_index\r\n\"map 1.txt\",1.25,0.5,0.75,3\r\n");
  ClearBatchGrid(ws);
  EXPECT_EQ(BatchCsvText(ws), "file,ses,pLower,pUpper\r\n");
  std::filesystem::remove_all(folder);
}

TEST(BatchFiles, TheEndOfABatchSaysHowManyFilesAndWhereTheSummaryIs) {
  Workspace ws;
  ClearBatchGrid(ws);
  EXPECT_EQ(BatchEndText(ws, true), "Batch finished: 0 files analysed. No batch summary was "
                                    "written.");
  BuildBatchSummaryFile(ws, "/d/a.txt", "1.00000", "0.20000", "0.80000");
  ws.BatchSummaryFile = "/d/BatchSummary.txt";
  EXPECT_EQ(BatchEndText(ws, false),
            "Batch stopped: 1 file analysed. The batch summary is in /d/BatchSummary.txt.");
  BuildBatchSummaryFile(ws, "/d/b.txt", "1.00000", "0.20000", "0.80000");
  ws.BatchSkipped = {"BatchSummary.txt"};
  EXPECT_EQ(BatchEndText(ws, true),
            "Batch finished: 2 files analysed. The batch summary is in /d/BatchSummary.txt.\n"
            "Skipped, written by an earlier batch: BatchSummary.txt.");
  ClearBatchGrid(ws); // a new batch forgets where the last one wrote
  EXPECT_EQ(ws.BatchSummaryFile, "");
}
