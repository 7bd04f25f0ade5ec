/*
 * Drives the biogeography results window from the options dialog to the saved files, largely on a
 * tiny analysis whose report was worked out by hand. Prepare loads an area map and a species
 * folder through the options dialog, PressRun passes the typed settings on, and Run computes and
 * fills the results window. That window is usually ScriptedBiogeography, which calls whileShown
 * where the program would wait for the user. Both windows share `ws` and `dialogs`, so file
 * answers are queued before the click that needs them, and AbortRequested is cleared before a run
 * that follows a stopped one.
 */
#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/NumberText.h"
#include "core/toolkit/SimulationWriters.h"
#include "gui/rangesim/BiogeoGuiTestSupport.h"
#include "gui/toolkit/ConvergenceChart.h"
#include "gui/toolkit/ExtraStatisticsTable.h"
#include "gui/toolkit/MapPicture.h"
#include "gui/toolkit/NullDistributionChart.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace tessaly::gui::biogeo_test {
namespace {

// Empty parts are kept, so a text ending in a line break gives one more, empty, entry: four ended
// lines make five.
QStringList MemoLines(const QPlainTextEdit* memo) { return memo->toPlainText().split('\n'); }

// Adds the hand-checked analysis and shortcuts for running and saving to the shared window
// fixture.
class BiogeographyMainTest : public BiogeoWindowsTest {
protected:
  // The hand-checked analysis: 2 x 2 map, two species, R = 2, N = 3, seed 1.
  void PrepareHandRun() {
    // The map and species come first: the run needs both, and they are loaded through the same
    // buttons a user would press.
    Prepare(kHand / "areamap.txt", kHand / "species");
    Type(options.IterationsEdit, "3");
    Type(options.RandomSeedEdit, "1");
    Type(options.ExpectedReplications, "2");
    PressRun();
    // No main window takes part here, so the test sets the file name itself. It comes back as the
    // first cell of the batch summary row.
    ws.CurrentFileName = "areamap.txt";
  }
  void Run() {
    // The control works on the workspace's own abort flag, so a refusal or abort can be read from
    // `ws` after the run.
    RunControl control(ws.AbortRequested);
    results.Run(control);
  }
  // Answers the next save dialog with `name` in the scratch folder.
  std::filesystem::path SaveAs(const std::string& name) {
    auto path = scratch.Path() / name;
    // This only queues the answer; the file is written when the caller triggers a save. Answers
    // are used up in order, so each SaveAs belongs directly before its save.
    dialogs.fileAnswers.push_back(Q(path));
    return path;
  }
};

// Checks the saved files, the save dialogs, the tabs, the grids, the charts and the text pages of
// one run against the hand-worked values.
TEST_F(BiogeographyMainTest, RunShowsEveryPageAndSavesTheHandReport) {
  PrepareHandRun();
  std::filesystem::path summary, richness, expected;
  // Set before Run, because the window's show, and with it this callback, happens inside Run.
  results.whileShown = [&] {
    summary = SaveAs("summary.txt");
    results.Summary1->trigger();
    richness = SaveAs("richness.txt");
    results.Observedspeciesrichness1->trigger();
    expected = SaveAs("expected.txt");
    results.Expectedmatrix1->trigger();
  };
  Run();

  ASSERT_EQ(results.LastOutcome(), BiogeographyOutcome::ShowResults);
  EXPECT_EQ(results.shows, 1);
  EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join("|").toStdString();

  // The report saved from the summary page is the one worked out by hand, byte for byte.
  EXPECT_EQ(ReadAll(summary), ReadAll(kHand / "report.txt"));
  // Compared with the hand-written file and with the core's own bytes, so a failure tells whether
  // the window or the calculation has drifted.
  EXPECT_EQ(ReadAll(summary), SummaryBytes(results.Results()));
  EXPECT_EQ(ReadAll(richness), GridToText(results.Results().SpeciesRichnessGrid));
  // The total of 3 is the two species' ranges added up, 1 for a.txt and 2 for b.txt.
  EXPECT_EQ(ReadAll(richness), "2 1\r\n0 0\r\n");
  EXPECT_EQ(ReadAll(expected), GridToText(results.Results().ExpectedGrid));
  ASSERT_EQ(dialogs.fileRequests.size(), 4u); // the area map while preparing, three saves
  const char* const names[] = {"summary.txt", "species richness.txt", "expected matrix.txt"};
  for (int i = 0; i < 3; ++i) {
    // Request 0 is the area map opened by Prepare, so the three saves are requests 1 to 3.
    EXPECT_EQ(dialogs.fileRequests[1 + i].title, "Select a file name.");
    EXPECT_EQ(dialogs.fileRequests[1 + i].proposedName, names[i]);
    EXPECT_EQ(dialogs.fileRequests[1 + i].filter, "Text files(*.txt)|*.txt|All files(*.*)|*.*");
    // Beside the analysed map, never in the species folder the richness map was read from.
    EXPECT_EQ(dialogs.fileRequests[1 + i].directory, Q(kHand));
  }

  EXPECT_EQ(results.windowTitle(), "Biogeography Results");
  EXPECT_EQ(TabTexts(results.PageControl1, true),
            (QStringList{"Area", "Observed(richness)", "Simulation (richness)",
                         "Observed (species)", "Simulation (species)", "Expected matrix",
                         "Deviation statistic", "Regression", "Summary"}));
  // These pages stay in the tab widget but hidden, so tab indexes still count them.
  EXPECT_EQ(TabTexts(results.PageControl1, false), (QStringList{"Pairwise", "Diagnostics"}));
  EXPECT_EQ(results.PageControl1->tabText(results.PageControl1->currentIndex()), "Summary");

  EXPECT_EQ(Shown(results.InputGrid), (Grid{{"1", "2"}, {"3", "4"}}));
  EXPECT_EQ(Shown(results.SpeciesRichnessGrid), (Grid{{"2", "1"}, {"0", "0"}}));
  // Depends on seed 1. Its cells add up to 3 like the observed richness: 1 + 0 + 1 + 1 against 2 +
  // 1 + 0 + 0.
  EXPECT_EQ(Shown(results.SimulationGrid), (Grid{{"1", "0"}, {"1", "1"}}));
  EXPECT_EQ(Shown(results.ObservedSpeciesGrid)[0], (std::vector<std::string>{"1", "1"}));
  EXPECT_EQ(Shown(results.SimulationSpeciesGrid)[1], (std::vector<std::string>{"1", "1"}));
  const Grid expectedShown = Shown(results.ExpectedGrid);
  ASSERT_EQ(expectedShown.size(), 2u);
  EXPECT_EQ(expectedShown[1], results.Results().ExpectedGrid.Row(1));
  // Minimum widths: a larger font may widen a column, so the check is "at least" and not "equal".
  const int widths[] = {22, 14, 14, 14, 14, 47};
  const MapGridView* grids[] = {
      results.InputGrid,           results.SpeciesRichnessGrid,   results.SimulationGrid,
      results.ObservedSpeciesGrid, results.SimulationSpeciesGrid, results.ExpectedGrid};
  for (int i = 0; i < 6; ++i)
    EXPECT_GE(grids[i]->horizontalHeader()->defaultSectionSize(), widths[i]);
  // The expected matrix's numbers fit their column instead of being cut short.
  EXPECT_GT(results.ExpectedGrid->horizontalHeader()->defaultSectionSize(),
            results.ExpectedGrid->fontMetrics().horizontalAdvance("10.00000"));

  // The pictures beside the grids read the results' own grids; the chart shows the index.
  ASSERT_EQ(results.MapPanes.size(), 5u);
  // Compares addresses, not contents: the pictures point into the window's results and hold no
  // copy, so those grids must live as long as the pictures do.
  EXPECT_EQ(results.MapPanes[1]->Picture()->Source().values,
            &results.Results().SpeciesRichnessGrid);
  // The last picture also points at the expected matrix, as the grid to be subtracted.
  EXPECT_EQ(results.MapPanes[4]->Picture()->Source().minus, &results.Results().ExpectedGrid);
  EXPECT_TRUE(results.IndexChart->Data().filled);
  EXPECT_EQ(results.IndexChart->Data().summary.observed, results.Results().ObservedIndex);
  // Under the numbers the figures beyond the report, beside them the running figures.
  const tessaly::StatisticBlock& index = results.Results().Index;
  // Row 0 is the elapsed time, which varies from run to run, so it is formatted from the recorded
  // seconds and not compared with a fixed text.
  EXPECT_EQ(results.Deviation.table->Value(0).toStdString(),
            ElapsedTimeRow(results.Results().Stats.seconds).value);
  EXPECT_EQ(results.Deviation.table->Value(8).toStdString(),
            FormatF(index.extra.p.pTwoSided)); // after the time, five quantiles and both p
  EXPECT_TRUE(results.Deviation.convergence->Data().filled);
  EXPECT_EQ(results.Deviation.convergence->Data().iterations, results.Results().Iterations);

  EXPECT_EQ(results.ObservedMeanMemo->toPlainText(), "0.50000.................>");
  const QStringList mean = MemoLines(results.MeanMemo);
  // Checked before mean[6] is read, since a shorter list would make that index invalid.
  ASSERT_EQ(mean.size(), 7);
  EXPECT_EQ(mean[6], "p(observed >= expected) = 1.00000");
  EXPECT_FALSE(results.MeanHistogramMemoLow->toPlainText().isEmpty());
  EXPECT_FALSE(results.MeanHistogramMemo2->toPlainText().isEmpty());
  const QStringList regression = MemoLines(results.Memo3);
  ASSERT_EQ(regression.size(), 5); // four lines, each ended by a line break
  EXPECT_TRUE(regression[0].startsWith("Slope = "));
  EXPECT_TRUE(regression[3].startsWith("R squared = "));
  const QStringList times = MemoLines(results.TimeMemo);
  // Two entries for two lines: unlike the regression memo, this text does not end in a line break.
  ASSERT_EQ(times.size(), 2);
  EXPECT_TRUE(times[0].startsWith("Start time = "));
  EXPECT_TRUE(times[1].startsWith("Stop time = "));

  // The options dialog shows its data as it was before the run.
  EXPECT_EQ(options.Memo1->toPlainText(), "a.txt\nb.txt");
  EXPECT_EQ(Shown(options.SpeciesRangeInfoGrid), (Grid{{"a.txt", "1"}, {"b.txt", "2"}}));
  // The run's row of the batch summary.
  EXPECT_EQ(ws.BatchGrid.Row(1),
            (std::vector<std::string>{"areamap.txt", "-1.13389", "0.00000", "1.00000"}));
}

// Goes through the real modal exec() instead of Prepare and PressRun, then opens the dialog again
// to see what it kept.
TEST_F(BiogeographyMainTest, AnalyzeThroughTheModalDialogKeepsItsDataForTheNextTime) {
  // As Analyze does it: the dialog modal, the user working in it, then the run.
  dialogs.fileAnswers.push_back(Q(kHand / "areamap.txt"));
  // Both answers are queued before exec(), in separate queues for files and folders, and used up
  // by the two load buttons.
  dialogs.directoryAnswers.push_back(Q(kHand / "species"));
  // Fires when exec() has its event loop running. The clicks follow the user's order, and Run at
  // the end closes the dialog.
  QTimer::singleShot(0, &options, [&] {
    options.Button2->click();
    options.SpeciesButton->click();
    Type(options.IterationsEdit, "3");
    Type(options.RandomSeedEdit, "1");
    Type(options.ExpectedReplications, "2");
    options.RunButton->click();
  });
  // Cleared first, so that finding it true afterwards proves this dialog's Run button set it.
  ws.RunRequested = false;
  EXPECT_EQ(options.exec(), QDialog::Accepted);
  ASSERT_TRUE(ws.RunRequested);
  ws.KeepRunning = true; // as the main window does after Run
  ws.CurrentFileName = "areamap.txt";
  std::string report;
  results.whileShown = [&] {
    const auto path = SaveAs("summary.txt");
    results.Summary1->trigger();
    report = ReadAll(path);
  };
  Run();
  EXPECT_EQ(results.shows, 1);
  EXPECT_EQ(report, ReadAll(kHand / "report.txt"));

  // The next Analyze finds the map, the species and the settings as they were; Cancel.
  ws.RunRequested = false;
  // The second visit changes nothing and cancels; the checks below read what the first visit and
  // the run left behind.
  QTimer::singleShot(0, &options, [&] { options.CancelButton->click(); });
  EXPECT_EQ(options.exec(), QDialog::Rejected);
  EXPECT_FALSE(ws.RunRequested);
  EXPECT_EQ(options.FileEdit->text(), "areamap.txt");
  EXPECT_EQ(Shown(options.MapGrid), (Grid{{"1", "2"}, {"3", "4"}}));
  EXPECT_EQ(Shown(options.SpeciesRangeInfoGrid), (Grid{{"a.txt", "1"}, {"b.txt", "2"}}));
  EXPECT_EQ(options.IterationsEdit->text(), "3");
  EXPECT_EQ(results.shows, 1);
}

// Fixes the menu texts with their shortcut letters and order, and that Help reaches its callback.
TEST_F(BiogeographyMainTest, MenuHasItsCommands) {
  QStringList top;
  for (QAction* action : results.MainMenu1->actions())
    top << action->text();
  EXPECT_EQ(top, (QStringList{"&Save", "&Close", "&Help"}));
  QStringList save;
  for (QAction* action : results.Save1->actions())
    save << action->text();
  // The empty entries are separators, whose actions have no text.
  EXPECT_EQ(save, (QStringList{"Su&mmary", "&Observed species richness", "&Expected matrix", "",
                               "Maps as &GeoTIFF...", "Maps as ESRI &ASCII grid...", "",
                               "&Pictures as PNG...", "Pictures as S&VG..."}));
  int helps = 0;
  // Help is a callback for the window's owner to fill in; here it just counts.
  results.Help = [&] { ++helps; };
  results.Help1->trigger();
  EXPECT_EQ(helps, 1);
}

// The summary is saved from the text in the memo, not from the results, which is why the user's
// own lines reach the file.
TEST_F(BiogeographyMainTest, SummarySaveKeepsTheUsersNotesAndNeverHalfWrites) {
  PrepareHandRun();
  Run();
  // insertPlainText writes at the cursor, so the note lands after the report only once the cursor
  // is at the end.
  results.Memo1->moveCursor(QTextCursor::End);
  results.Memo1->insertPlainText("checked by hand\n");
  const auto path = SaveAs("annotated.txt");
  results.Summary1Click();
  // The note's single line feed is written as CR LF, like the rest of the report.
  EXPECT_EQ(ReadAll(path), ReadAll(kHand / "report.txt") + "checked by hand\r\n");

  // A cancelled save writes nothing; a save into a missing folder is told.
  results.Summary1Click();
  dialogs.fileAnswers.push_back(Q(scratch.Path() / "no such folder" / "summary.txt"));
  results.Summary1Click();
  // One message for two saves: the cancelled one said nothing, the one into the missing folder
  // reported its error.
  EXPECT_EQ(dialogs.Texts(), QStringList{"Error writing file."});
}

// Uses TBiogeography itself instead of the scripted subclass, so the window really opens modally.
TEST_F(BiogeographyMainTest, CompletedRunShowsTheWindowModallyUntilClosed) {
  PrepareHandRun();
  // Made before the options dialog, as at program start, and told it afterwards.
  TBiogeography window(session);
  // Without an options dialog the run has no map or species to work on; it returns as NotStarted
  // and shows nothing.
  RunControl idle(ws.AbortRequested);
  window.Run(idle);
  EXPECT_EQ(window.LastOutcome(), BiogeographyOutcome::NotStarted);
  window.SetOptions(&options);
  bool shownModally = false;
  // Runs inside the modal loop. It notes the window's state while open, then closes it through its
  // menu so that Run can return.
  QTimer::singleShot(0, &window, [&] {
    shownModally = window.isVisible() && window.isModal();
    window.close1->trigger();
  });
  RunControl control(ws.AbortRequested);
  window.Run(control);
  EXPECT_TRUE(shownModally);
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.LastOutcome(), BiogeographyOutcome::ShowResults);
}

// Tries each bad count twice, first through the dialog's Run button and then with the settings put
// straight into the session.
TEST_F(BiogeographyMainTest, RefusedRunsShowTheirMessageAndNoResults) {
  struct Case {
    const char* iterations;
    const char* replications;
    const char* message;
  };
  // Blank text is refused with the same message as a typed 0.
  const Case cases[] = {
      {"0", "2", "Iterations must be > 0."},
      {"50001", "2", "Iterations must be < 50000."},
      {"   ", "2", "Iterations must be > 0."},
      {"3", "0", "Replications must be > 0."},
  };
  Prepare(kHand / "areamap.txt", kHand / "species");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    dialogs.ClearTexts();
    // The previous case ended with this flag set, so it is cleared to let the check at the end of
    // this case prove something.
    ws.AbortRequested = false;
    Type(options.IterationsEdit, c.iterations);
    Type(options.ExpectedReplications, c.replications);
    // The dialog refuses the count where it was typed...
    ws.RunRequested = false;
    options.RunButton->click();
    EXPECT_EQ(dialogs.Texts(), QStringList{c.message});
    EXPECT_FALSE(ws.RunRequested);
    // ...and the run keeps its own check, for the command line and batches.
    dialogs.ClearTexts();
    // Written directly into the session, because the dialog has just refused to pass these values
    // on.
    session.settings.IterationsText = c.iterations;
    session.settings.ReplicationsText = c.replications;
    // PressRun would normally set this, but here the dialog never got as far as a run.
    ws.KeepRunning = true;
    Run();
    EXPECT_EQ(results.LastOutcome(), BiogeographyOutcome::NotStarted);
    EXPECT_EQ(dialogs.Texts(), QStringList{c.message});
    // A refused run also raises the abort flag, the same flag a batch stops on.
    EXPECT_TRUE(ws.AbortRequested);
    EXPECT_EQ(results.shows, 0);
  }
}

// Both files load without complaint; the mismatch between them is found when the run validates the
// data.
TEST_F(BiogeographyMainTest, ValidationFailureShowsTheDebugPage) {
  // The species lives in a cell without area.
  const auto map = scratch.Write("map.txt", tessaly::test::MapText({"1 0", "3 4"}));
  // The 1 in this species map sits on the cell whose area is 0: second column, first row. The
  // message gives it as cell[1,0], column before row, counted from 0.
  scratch.Write("species/a.txt", tessaly::test::MapText({"0 1", "0 0"}));
  Prepare(map, scratch.Path() / "species");
  PressRun();
  Run();
  EXPECT_EQ(results.LastOutcome(), BiogeographyOutcome::NotStarted);
  EXPECT_EQ(dialogs.Texts(), QStringList{"Error: cell[1,0] ; Area < 1; Range > 1"});
  EXPECT_TRUE(ws.AbortRequested);
  EXPECT_EQ(results.shows, 0);
  // The page that explains the failure appears in the options dialog, not in the results window,
  // which was never shown.
  EXPECT_TRUE(TabTexts(options.PageControl1, true).contains("Debug info"));
  EXPECT_EQ(options.DebugMemo->toPlainText(), "Error: cell[1,0]");
}

// The run works on the options dialog's data, so stopping it midway must put the grids and the
// file list back. Otherwise the next run would start from leftovers.
TEST_F(BiogeographyMainTest, AbortInEitherPhaseRestoresTheOptionsGrids) {
  Prepare(kIsland / "areamap.txt", kIsland / "species");
  // Snapshots taken before the first run; both aborted runs are compared with the same ones.
  const Grid rangeInfo = Shown(options.SpeciesRangeInfoGrid);
  const Grid richness = Shown(options.SpeciesRichnessGrid);
  const QString files = options.Memo1->toPlainText();
  // Makes sure the example is large enough for an unrestored grid to show.
  ASSERT_GT(rangeInfo.size(), 10u);

  for (int phase : {0, 1}) {
    SCOPED_TRACE(phase);
    ws.AbortRequested = false;
    PressRun();
    // Stops the run in the given phase, so both parts of the calculation are interrupted once.
    tessaly::test::AbortingControl control(ws.AbortRequested, phase, 2);
    results.Run(control);
    EXPECT_EQ(results.LastOutcome(), BiogeographyOutcome::Aborted);
    EXPECT_EQ(results.shows, 0);
    // One maximum is recorded per phase begun: 1 when stopped in phase 0, 2 when stopped in phase
    // 1.
    EXPECT_EQ(control.maxima.size(), static_cast<std::size_t>(phase + 1));
    EXPECT_EQ(Shown(options.SpeciesRangeInfoGrid), rangeInfo);
    EXPECT_EQ(Shown(options.SpeciesRichnessGrid), richness);
    EXPECT_EQ(options.Memo1->toPlainText(), files);
  }
  EXPECT_TRUE(dialogs.Texts().isEmpty());

  // The next run after an abort completes.
  ws.AbortRequested = false;
  // No Prepare this time: the restored data alone has to be enough for a full run.
  PressRun();
  Run();
  EXPECT_EQ(results.LastOutcome(), BiogeographyOutcome::ShowResults);
  EXPECT_EQ(results.shows, 1);
}

TEST_F(BiogeographyMainTest, SavedSimulatedMatricesGoBesideTheAreaMap) {
  // Never into the species folder, where the next richness map would read them as species.
  const auto map = scratch.Write("areamap.txt", ReadAll(kHand / "areamap.txt"));
  Prepare(map, kHand / "species");
  options.IterationsEdit->setText("3");
  options.SaveMatrixCheckBox->setChecked(true);
  PressRun();
  Run();
  ASSERT_EQ(results.LastOutcome(), BiogeographyOutcome::ShowResults);
  EXPECT_TRUE(session.settings.SaveMatrices);
  for (int i = 0; i < 3; ++i) {
    // SimFileName takes the iteration counted from 0, so 0 to 2 cover the three iterations.
    EXPECT_TRUE(std::filesystem::exists(scratch.Path() / SimFileName(i))) << i;
    EXPECT_FALSE(std::filesystem::exists(kHand / "species" / SimFileName(i))) << i;
  }
}

// Runs three maps with the same species and settings; no results window opens and the reports go
// to files.
TEST_F(BiogeographyMainTest, BatchRunsEveryMapAndWritesTheBatchFiles) {
  // Supplies the species, the counts and the seed; the batch then exchanges just the area map.
  PrepareHandRun();
  const char* const maps[][2] = {{"m1.txt", "1 2"}, {"m2.txt", "2 2"}, {"m3.txt", "5 1"}};
  for (const auto& m : maps)
    scratch.Write(m[0], tessaly::test::MapText({m[1], "3 4"}));
  // The batch list holds bare names, so the maps are looked up in the current directory. The
  // fixture's destructor restores it.
  QDir::setCurrent(Q(scratch.Path()));
  ws.BatchMode = true;
  ws.BatchList = {"m1.txt", "m2.txt", "m3.txt"};
  ws.BatchIndex = 0;
  // Starts the batch summary afresh, so the row count checked below comes from this batch alone.
  ClearBatchGrid(ws);

  tessaly::CollectedMessages loopMessages;
  RunBatchLoop(ws, loopMessages, [&] {
    RunControl control(ws.AbortRequested);
    results.Run(control);
    EXPECT_EQ(results.LastOutcome(), BiogeographyOutcome::BatchSaved);
  });

  EXPECT_EQ(results.shows, 0);
  EXPECT_TRUE(loopMessages.texts.empty());
  EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join("|").toStdString();
  // A heading row and one row per map: 1 + 3 = 4.
  EXPECT_EQ(ws.BatchGrid.RowCount(), 4);
  for (int i = 0; i < 3; ++i) {
    // The report's name is "Summary" put before the map's own name: m1.txt gives Summarym1.txt.
    const auto report = scratch.Path() / ("Summary" + std::string(maps[i][0]));
    ASSERT_TRUE(std::filesystem::exists(report)) << report;
    // rfind with position 0 can match only at the start, so 0 means the report begins with this
    // line.
    EXPECT_EQ(ReadAll(report).rfind("Input file = " + (scratch.Path() / maps[i][0]).string(), 0),
              0u);
    EXPECT_EQ(ws.BatchGrid.Cell(0, i + 1), maps[i][0]);
  }
  EXPECT_EQ(ReadAll(scratch.Path() / "BatchSummary.txt"), GridToText(ws.BatchGrid));
  // The first map is the hand-checked one: the same report after its file name line.
  const std::string hand = ReadAll(kHand / "report.txt");
  const std::string first = ReadAll(scratch.Path() / "Summarym1.txt");
  // Cutting at the first CR LF drops the input file line, the one part that has to differ, since
  // the paths are not the same.
  EXPECT_EQ(first.substr(first.find("\r\n")), hand.substr(hand.find("\r\n")));
}

// Covers saves from both windows, because either could overwrite the data the analysis was read
// from.
TEST_F(BiogeographyMainTest, SavingOverTheAnalysedMapOrASpeciesFileAsksFirst) {
  const auto map = scratch.Path() / "areamap.txt";
  // Works on copies, so a failing check cannot damage the fixtures.
  std::filesystem::copy_file(kHand / "areamap.txt", map);
  std::filesystem::copy(kHand / "species", scratch.Path() / "species");
  const std::string mapBytes = ReadAll(map);
  Prepare(map, scratch.Path() / "species");
  Type(options.IterationsEdit, "3");
  Type(options.RandomSeedEdit, "1");
  Type(options.ExpectedReplications, "2");
  PressRun();
  Run();
  ASSERT_EQ(results.LastOutcome(), BiogeographyOutcome::ShowResults);
  const auto species = scratch.Path() / "species" / options.Data().FileList.front();
  const std::string speciesBytes = ReadAll(species);
  dialogs.ClearTexts();
  // The question is declined: nothing is written.
  dialogs.fileAnswers.push_back(Q(map));
  results.Summary1Click();
  dialogs.fileAnswers.push_back(Q(species));
  results.Expectedmatrix1Click();
  dialogs.fileAnswers.push_back(Q(map));
  // The options dialog's own save asks the same question as the results window.
  options.SaveMapClick();
  EXPECT_EQ(dialogs.Texts(), (QStringList{Q(map) + " is an input of this analysis. Replace it?",
                                          Q(species) + " is an input of this analysis. Replace it?",
                                          Q(map) + " is an input of this analysis. Replace it?"}));
  // Compared with the bytes read before the saves, so even a file emptied or rewritten in part
  // would be noticed.
  EXPECT_EQ(ReadAll(map), mapBytes);
  EXPECT_EQ(ReadAll(species), speciesBytes);
  // Any other file is saved without a question.
  dialogs.fileAnswers.push_back(Q(scratch.Path() / "summary.txt"));
  results.Summary1Click();
  // Still the three earlier questions: a new file name adds none.
  EXPECT_EQ(dialogs.Texts().size(), 3);
  EXPECT_TRUE(std::filesystem::exists(scratch.Path() / "summary.txt"));
}

} // namespace
} // namespace tessaly::gui::biogeo_test
