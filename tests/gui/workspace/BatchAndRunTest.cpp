/*
 * Drives the main window's analysis commands, for a single matrix and for a batch of files, with
 * fakes in place of the options dialog and the simulation. The fixture puts both fakes into the
 * biogeography commands; triggering one asks the fake dialog, then calls the fake analysis once
 * for each file it gets to. A test steers the run through the analysis's `simulate` function,
 * which receives the run control behind the real progress window. Window, fakes and tests share
 * the workspace, whose flags request or stop a run and whose batch grid collects the rows. The
 * tests then compare the files started, the messages shown and the files written.
 */
#include "MainWindowFixture.h"

#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/RunControl.h"
#include "gui/toolkit/ProgressSims.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include <chrono>
#include <thread>

using namespace tessaly::gui;
using namespace tessaly::gui::testing;

namespace {

// An options dialog that answers at once with its Run or Cancel button.
class FakeOptions : public AnalysisOptionsDialog {
public:
  // Keeps a reference to the pointer and not to the window, so the dialog looks at whichever
  // window the pointer names when it is opened.
  FakeOptions(tessaly::Workspace& ws, TOrvane*& main) : ws_(ws), main_(main) {}
  // Notes whether the main window is visible at the moment of opening, then gives the answer
  // twice: in the workspace's RunRequested flag and as the return value.
  int ExecModal() override {
    ++modalShows;
    mainVisibleWhileOpen = main_->isVisible();
    ws_.RunRequested = pressRun;
    return pressRun ? 1 : 0;
  }
  void ShowModeless() override { ++modelessShows; }

  bool pressRun = true;
  int modalShows = 0;
  int modelessShows = 0;
  // Starts as true, so a test that expects false also proves that the dialog was opened.
  bool mainVisibleWhileOpen = true;

private:
  tessaly::Workspace& ws_;
  TOrvane*& main_;
};

// An analysis that ends as every analysis does: a summary row, and in batch mode the report
// and the batch summary written; `simulate` runs before that and may stop the run.
class FakeAnalysis : public AnalysisRunner {
public:
  explicit FakeAnalysis(tessaly::Workspace& ws) : ws_(ws) {}
  void Run(tessaly::RunControl& control) override {
    // Recorded before anything can stop the run: `files` lists the analyses started, not those
    // completed. `simulate` can also rely on it, as its size is 1 during the first file.
    files.push_back(tessaly::FileNamePart(ws_.CurrentFileName));
    // A stopped run returns before the summary calls and so adds no row to the batch grid.
    if (simulate && !simulate(control))
      return;
    tessaly::BuildBatchSummaryFirstRow(ws_);
    tessaly::BuildBatchSummaryFile(ws_, ws_.CurrentFileName, "1.00000", "0.20000", "0.80000");
    // The report and the batch summary are written in batch mode only, and not once the run has
    // been told to stop.
    if (ws_.BatchMode && ws_.KeepRunning) {
      BoxMessages messages;
      if (!tessaly::SaveBatchSummary(ws_, {"Report of " + ws_.CurrentFileName}, messages)) {
        // The progress window goes before the message comes up, and the abort flag keeps the batch
        // from going on to the next file.
        control.CloseProgress();
        messages.Show("Batch processing error.");
        ws_.AbortRequested = true;
      }
    }
  }
  std::vector<std::string> files;
  // Left empty, the analysis goes straight to its summary.
  std::function<bool(tessaly::RunControl&)> simulate; // false: the run stopped early

private:
  tessaly::Workspace& ws_;
};

// The simulation loop of every analysis: `iterations` steps, each busy for `stepTime`;
// `done` counts the steps completed.
bool Simulate(tessaly::RunControl& control, int iterations, std::chrono::microseconds stepTime,
              int* done = nullptr) {
  control.StartProgress("Biogeography", iterations, "5 rows × 5 columns");
  for (int i = 0; i < iterations; ++i) {
    // The abort is acted on here, at the start of a step, so a stopped run returns false with
    // whole steps counted in `done`.
    if (control.PollStep()) {
      control.CloseProgress();
      return false;
    }
    const auto until = std::chrono::steady_clock::now() + stepTime;
    // Polls while it is busy, so that clicks and timers are handled within a step too. An abort
    // clicked here does not cut the step short: it is finished, counted, and the next PollStep
    // ends the loop.
    while (std::chrono::steady_clock::now() < until)
      control.Poll();
    control.Advance();
    if (done)
      ++*done;
  }
  control.CloseProgress();
  return true;
}

// Replaces the dialog and the analysis of both biogeography commands with members of the fixture,
// so a test can set them up before the command and inspect them afterwards.
class AnalysisTest : public MainWindowTest {
protected:
  void SetUp() override {
    // The base comes first: the code below needs the main window and the application's windows.
    MainWindowTest::SetUp();
    // Both biogeography commands run the fakes.
    for (AnalysisCommand command :
         {AnalysisCommand::Biogeography, AnalysisCommand::BiogeographyKeepingOptions}) {
      main->Analysis(command)->options = &options;
      main->Analysis(command)->runner = &analysis;
    }
    // Counts the beeps instead of sounding them.
    app->Progress->Beep = [this] { ++beeps; };
  }
  void WriteMatrix(const QString& name,
                   const QByteArray& bytes = "c s1 s2\r\nr1 1 0\r\nr2 0 1\r\n") {
    WriteFile(folder.File(name), bytes);
  }
  QStringList MemoLines() const { return main->Memo1->toPlainText().split('\n'); }
  // The one message that ends a batch.
  QString Finished(int files) const {
    // The path is filled in last, so a percent sign and digit in the folder's name cannot be taken
    // for a marker by a later arg().
    return QString("Batch finished: %1 %2 analysed. The batch summary is in %3.")
        .arg(files)
        .arg(files == 1 ? "file" : "files")
        .arg(folder.File("BatchSummary.txt"));
  }

  FakeOptions options{ws, main};
  FakeAnalysis analysis{ws};
  int beeps = 0;
};

} // namespace

TEST_F(AnalysisTest, CancelledOptionsRunNothingAndShowTheMainWindow) {
  // A row from an earlier run. Although the dialog is cancelled, the command has cleared the grid
  // down to its heading row by the end.
  tessaly::BuildBatchSummaryFile(ws, "old.txt", "1", "2", "3");
  options.pressRun = false;
  main->Analyze1->trigger();
  EXPECT_EQ(options.modalShows, 1);
  EXPECT_FALSE(options.mainVisibleWhileOpen);
  EXPECT_TRUE(main->isVisible());
  EXPECT_TRUE(analysis.files.empty());
  EXPECT_EQ(ws.BatchGrid.RowCount(), 1);
  EXPECT_FALSE(ws.KeepRunning);
}

TEST_F(AnalysisTest, RunClearsAnEarlierAbortAndRunsTheCommandsOwnAnalysis) {
  // The settings typed in a dialog go into its session, not through the main window (the
  // core tests follow them to the run).
  ws.AbortRequested = true;
  main->Analyze1->trigger();
  EXPECT_FALSE(ws.AbortRequested);
  EXPECT_EQ(analysis.files.size(), 1u);
  EXPECT_EQ(options.modelessShows, 0);
  // The unbound biogeography command shows its options again after a single run.
  main->Launch(AnalysisCommand::BiogeographyKeepingOptions);
  EXPECT_EQ(options.modelessShows, 1);
  EXPECT_EQ(analysis.files.size(), 2u);
  // The regression command runs its own analysis.
  FakeOptions regressionOptions(ws, main);
  FakeAnalysis regression(ws);
  // Regression gets its own pair of fakes, so a command that ran the wrong analysis would show up
  // as a third entry in `analysis.files`.
  main->Analysis(AnalysisCommand::Regression)->options = &regressionOptions;
  main->Analysis(AnalysisCommand::Regression)->runner = &regression;
  main->Regression1->trigger();
  EXPECT_EQ(regression.files.size(), 1u);
  EXPECT_EQ(analysis.files.size(), 2u);
}

TEST_F(AnalysisTest, BatchModeOnListsTheFolderAndOffGivesTheZeroMatrixBack) {
  WriteMatrix("b.txt");
  WriteMatrix("A.txt");
  WriteMatrix("c.TXT");
  WriteFile(folder.File("notes.dat"), "x");
  // The key switches batch mode on here and off again further down.
  Press(Qt::Key_B);
  EXPECT_TRUE(ws.BatchMode);
  EXPECT_TRUE(main->Batch1->isChecked());
  EXPECT_EQ(Caption(), "Tessaly: Batch file processing..." + folder.Path());
  // The list is sorted without regard to case, takes the extension in either case and leaves out
  // notes.dat.
  EXPECT_EQ(MemoLines(), (QStringList{"A.txt", "b.txt", "c.TXT"}));
  EXPECT_FALSE(main->MainGrid->isVisible());
  EXPECT_TRUE(main->BatchGroupBox->isVisible());
  EXPECT_TRUE(main->BatchSummaryBox->isVisible());
  EXPECT_FALSE(main->Open1->isEnabled());
  EXPECT_FALSE(main->ResizeMatrix1->isEnabled());
  EXPECT_TRUE(main->Exit1->isEnabled());
  EXPECT_TRUE(main->File1->actions().contains(main->ChangeDirectory1));

  // Fills the batch grid first, so that its single row and the index 0 at the end show that
  // leaving batch mode resets them.
  main->Analyze1->trigger();
  Press(Qt::Key_B);
  EXPECT_FALSE(ws.BatchMode);
  EXPECT_EQ(Caption(), "Tessaly..." + folder.File("Untitled.txt"));
  EXPECT_EQ(ws.MainGrid.RowCount(), 6);
  EXPECT_EQ(ws.MainGrid.Cell(1, 1), "0");
  EXPECT_TRUE(main->MainGrid->isVisible());
  EXPECT_FALSE(main->BatchGroupBox->isVisible());
  EXPECT_TRUE(main->Open1->isEnabled());
  EXPECT_TRUE(main->ResizeMatrix1->isEnabled());
  EXPECT_EQ(ws.BatchGrid.RowCount(), 1);
  EXPECT_EQ(ws.BatchIndex, 0);
}

TEST_F(AnalysisTest, ABatchOverThreeFilesWritesTheSummaryGridAndFiles) {
  WriteMatrix("map1.txt");
  WriteMatrix("Map2.txt");
  // One row and one column holding 5: this value in the main grid at the end shows that the last
  // file is the one left loaded.
  WriteMatrix("map3.txt", "c s1\r\nr1 5\r\n");
  main->Batch1Click();
  // An analysis leaves the progress window up from one file to the next.
  TProgress* progress = app->Progress;
  bool upDuringTheBatch = true;
  analysis.simulate = [&](tessaly::RunControl& control) {
    // The analysis has already recorded the current file, so size 1 means the first one, when the
    // window need not be up yet. From the second file on it must still be up from the file before,
    // because this function starts the progress and does not close it.
    upDuringTheBatch = upDuringTheBatch && (analysis.files.size() == 1 || progress->isVisible());
    control.StartProgress("Biogeography", 1, "1 row × 1 column");
    return true;
  };
  main->Analyze1->trigger();
  EXPECT_TRUE(upDuringTheBatch);
  EXPECT_FALSE(progress->isVisible()); // the batch's end closes it
  EXPECT_EQ(analysis.files, (std::vector<std::string>{"map1.txt", "Map2.txt", "map3.txt"}));
  ASSERT_EQ(ws.BatchGrid.RowCount(), 4);
  EXPECT_EQ(ws.BatchGrid.Row(2),
            (std::vector<std::string>{"Map2.txt", "1.00000", "0.20000", "0.80000"}));
  // One line end for the heading and one for each of the three files.
  EXPECT_EQ(ReadFile(folder.File("BatchSummary.txt")).count("\r\n"), 4);
  // Beside it its CSV for R and Python (whose rows the analyses' common end adds).
  EXPECT_TRUE(QFile::exists(folder.File("BatchSummary.csv")));
  EXPECT_EQ(ReadFile(folder.File("SummaryMap2.txt")),
            "Report of " + folder.File("Map2.txt").toUtf8() + "\r\n");
  EXPECT_TRUE(QFile::exists(folder.File("Summarymap1.txt")));
  EXPECT_TRUE(QFile::exists(folder.File("Summarymap3.txt")));
  EXPECT_EQ(ws.CurrentFileName, folder.File("map3.txt").toStdString());
  EXPECT_EQ(Caption(), "Tessaly : " + folder.File("map3.txt"));
  EXPECT_EQ(ws.MainGrid.Cell(1, 1), "5");
  EXPECT_EQ(dialogs.Texts(), QStringList{Finished(3)});
  EXPECT_EQ(main->BatchGrid->model()->rowCount(), 4);
  EXPECT_TRUE(main->isVisible());

  // The next batch over the folder leaves out what this one wrote, and says so.
  main->Batch1Click();
  // The first click left batch mode; this one enters it again and lists the folder afresh.
  main->Batch1Click();
  EXPECT_EQ(MemoLines(), (QStringList{"map1.txt", "Map2.txt", "map3.txt"}));
  const QString skipped = "Skipped, written by an earlier batch: BatchSummary.txt, "
                          "Summarymap1.txt, SummaryMap2.txt, Summarymap3.txt.";
  EXPECT_EQ(main->StatusAction->text(), skipped);
  dialogs.Clear();
  analysis.files.clear();
  main->Memo1->appendPlainText("SummaryMap2.txt"); // typed in: left out all the same
  main->Analyze1->trigger();
  EXPECT_EQ(analysis.files, (std::vector<std::string>{"map1.txt", "Map2.txt", "map3.txt"}));
  EXPECT_EQ(dialogs.Texts(), QStringList{Finished(3) + "\n" + skipped});
}

TEST_F(AnalysisTest, BatchListFaultsEndTheBatchWithTheirMessages) {
  WriteMatrix("a.txt");
  WriteMatrix("b.txt");
  WriteMatrix("small.txt", "just one line\r\n");
  WriteMatrix("noend.txt", "no line ending");
  WriteMatrix("empty.txt", "");
  // A list as typed, the files that must be analysed and the messages in order. A blank line ends
  // the list, so b.txt in the first case is not reached. A file that cannot be opened or is empty
  // stops the batch, while one with wrong counts gets a message and is analysed all the same.
  struct Case {
    QString list;
    std::vector<std::string> analysed;
    QStringList messages;
  } cases[] = {
      {"a.txt\n\nb.txt", {"a.txt"}, {Finished(1)}},
      {"a.txt\nmissing.txt\nb.txt",
       {"a.txt"},
       {folder.File("missing.txt") + ": Error opening file.",
        "Batch stopped: 1 file analysed. The batch summary is in " +
            folder.File("BatchSummary.txt") + "."}},
      {"small.txt\nb.txt",
       {"small.txt", "b.txt"},
       {"small.txt: Row and Column counts incorrect.", Finished(2)}},
      // A last line without its line ending is a line: the file is analysed as small.txt is.
      {"noend.txt\nb.txt",
       {"noend.txt", "b.txt"},
       {"noend.txt: Row and Column counts incorrect.", Finished(2)}},
      {"empty.txt\nb.txt",
       {},
       {"empty.txt: Row and Column counts incorrect.",
        "Batch stopped: 0 files analysed. No batch summary was written."}},
      {"", {}, {"Batch finished: 0 files analysed. No batch summary was written."}},
  };
  main->Batch1Click();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list.toStdString());
    // Batch mode stays on from case to case, so the fakes' records are cleared for each of them.
    analysis.files.clear();
    dialogs.Clear();
    main->Memo1->setPlainText(c.list);
    main->Analyze1->trigger();
    EXPECT_EQ(analysis.files, c.analysed);
    EXPECT_EQ(dialogs.Texts(), c.messages);
    // The heading plus one row per file. The grid starts anew with each batch: the second case
    // also ends with 2 rows, not 3.
    EXPECT_EQ(ws.BatchGrid.RowCount(), static_cast<int>(c.analysed.size()) + 1);
  }
}

TEST_F(AnalysisTest, AFailedBatchSummaryStopsTheBatchAfterThatFile) {
  WriteMatrix("a.txt");
  WriteMatrix("b.txt");
  QDir(folder.Path()).mkdir("BatchSummary.txt"); // cannot be written as a file
  main->Batch1Click();
  main->Memo1->setPlainText("a.txt\nb.txt");
  main->Analyze1->trigger();
  EXPECT_EQ(analysis.files, std::vector<std::string>{"a.txt"});
  // The first two messages come from saving the summary, the third from the fake analysis and the
  // last from the end of the batch. The folder made above is listed as skipped because it bears
  // the summary's name.
  EXPECT_EQ(dialogs.Texts(),
            (QStringList{"Error writing file.", "Error saving batch summary...Aborting.",
                         "Batch processing error.",
                         "Batch stopped: 1 file analysed. No batch summary was written.\n"
                         "Skipped, written by an earlier batch: BatchSummary.txt."}));
  EXPECT_TRUE(ws.AbortRequested);
}

TEST_F(AnalysisTest, AbortFromTheProgressWindowIsSeenAtTheNextStep) {
  TProgress* progress = app->Progress;
  // -1 stands for a click that did not happen; the assertion below would then stop the test before
  // the counts are compared.
  int done = 0, doneWhenClicked = -1;
  bool visibleDuringRun = false;
  analysis.simulate = [&](tessaly::RunControl& control) {
    // The timer fires while the simulation polls. A million steps of 200 microseconds would take
    // 200 seconds, so the run cannot end by itself before the click at 150 milliseconds.
    QTimer::singleShot(150, [&] {
      visibleDuringRun = progress->isVisible();
      doneWhenClicked = done;
      progress->InterruptButton->click();
    });
    return Simulate(control, 1000000, std::chrono::microseconds(200), &done);
  };
  main->Analyze1->trigger();
  EXPECT_TRUE(visibleDuringRun);
  EXPECT_TRUE(ws.AbortRequested);
  EXPECT_FALSE(progress->isVisible());
  EXPECT_EQ(beeps, 3);
  // The click lands during a poll; at most the step under way finishes before the run stops
  // at the next step's poll.
  ASSERT_GE(doneWhenClicked, 0);
  // If the click came with 700 steps done, the count may end at 700 or 701.
  EXPECT_LE(done, doneWhenClicked + 1);
  EXPECT_EQ(ws.BatchGrid.RowCount(), 1);
  EXPECT_TRUE(main->isVisible());
}

TEST_F(AnalysisTest, AbortInBatchModeEndsTheBatchWithoutARowForTheFile) {
  WriteMatrix("a.txt");
  WriteMatrix("b.txt");
  WriteMatrix("c.txt");
  main->Batch1Click();
  analysis.simulate = [&](tessaly::RunControl& control) {
    // Only the second file is long enough to be interrupted: a million steps of 100 microseconds
    // take 100 seconds, against half a millisecond for the 5 steps of the first. The click comes
    // after 50 milliseconds.
    if (analysis.files.size() == 2)
      QTimer::singleShot(50, [&] { app->Progress->InterruptButton->click(); });
    return Simulate(control, analysis.files.size() == 2 ? 1000000 : 5,
                    std::chrono::microseconds(100));
  };
  main->Analyze1->trigger();
  EXPECT_EQ(analysis.files, (std::vector<std::string>{"a.txt", "b.txt"}));
  // The heading and a.txt; b.txt was started but left no row, and c.txt was not started.
  EXPECT_EQ(ws.BatchGrid.RowCount(), 2);
  EXPECT_EQ(ws.BatchGrid.Cell(0, 1), "a.txt");
}

TEST_F(AnalysisTest, ANormalRunFillsTheBarAndClosesSilentlyWithoutBeep) {
  TProgress* progress = app->Progress;
  // With the sound switched off, the closing window must not beep; other tests here count three
  // beeps.
  progress->SoundCheck->setChecked(false);
  QString model, matrix;
  analysis.simulate = [&](tessaly::RunControl& control) {
    // Started once here to look at the window before the first step; Simulate then starts it again
    // with the same values.
    control.StartProgress("Biogeography", 10, "5 rows × 5 columns");
    model = progress->ModelLabel->text();
    matrix = progress->MatrixLabel->text();
    EXPECT_EQ(progress->IterationsLabel->text(), "10");
    EXPECT_EQ(progress->ProgressBar1->value(), 0);
    control.SetCaption("Simulating...map.txt");
    EXPECT_EQ(progress->windowTitle(), "Simulating...map.txt");
    control.SetCaption("Orvane -- simulating...");
    return Simulate(control, 10, std::chrono::microseconds(0));
  };
  main->Analyze1->trigger();
  EXPECT_EQ(model, "Biogeography");
  EXPECT_EQ(matrix, "5 rows × 5 columns");
  EXPECT_EQ(progress->ProgressBar1->value(), 10);
  EXPECT_EQ(progress->ProgressBar1->maximum(), 10);
  // The label reads 10 before the first step and 9 after the last, while the bar goes from 0 to
  // 10.
  EXPECT_EQ(progress->IterationsLabel->text(), "9");
  EXPECT_FALSE(progress->isVisible());
  EXPECT_EQ(beeps, 0);
  EXPECT_FALSE(ws.AbortRequested);
  // The caption set last during the run stays on the window after it has closed.
  EXPECT_EQ(progress->windowTitle(), "Orvane -- simulating...");
  EXPECT_EQ(progress->InterruptButton->text(), "&Abort simulation");
}

TEST_F(AnalysisTest, ShowingTheMainWindowClosesTheProgressWindow) {
  TProgress* progress = app->Progress;
  main->hide();
  progress->show();
  main->show();
  EXPECT_FALSE(progress->isVisible());
  EXPECT_EQ(beeps, 3);
  // Closing a progress window that is not up is silent, and it never aborts by itself.
  progress->close();
  EXPECT_EQ(beeps, 3);
  EXPECT_FALSE(ws.AbortRequested);
}

TEST_F(AnalysisTest, UnboundBatchCommandsPickAndLoadFiles) {
  WriteMatrix("x.txt");
  WriteMatrix("y.txt", "c s1 s2 s3\r\nr1 1 2 3\r\n");
  // Both paths form one answer, as when several files are picked in one dialog.
  dialogs.openFilesAnswers.push_back({folder.File("x.txt"), folder.File("y.txt")});
  main->Batch1Click();
  main->SelectBatchFiles();
  EXPECT_EQ(dialogs.fileRequests.at(0).filter, "Text files (*.txt)|*.txt");
  EXPECT_EQ(MemoLines(), (QStringList{folder.File("x.txt"), folder.File("y.txt")}));
  // The index equals the number of files picked, and the list holds their full paths, unlike the
  // bare names that entering batch mode lists.
  EXPECT_EQ(ws.BatchIndex, 2);
  main->LoadBatchFiles();
  EXPECT_EQ(ws.CurrentFileName, folder.File("y.txt").toStdString());
  // Loading ends with the last file in the grid: y.txt has the row titles and three species, so 4
  // columns.
  EXPECT_EQ(ws.MainGrid.ColCount(), 4);
  EXPECT_TRUE(analysis.files.empty());
}

TEST_F(AnalysisTest, CommandsWaitWhileARunGoesOn) {
  WriteMatrix("a.txt");
  // These start as true, so the test fails if `simulate` is not called.
  bool newDuringRun = true, gridDuringRun = true, analyzeDuringRun = true;
  analysis.simulate = [&](tessaly::RunControl&) {
    // Read from inside the run, since the commands are enabled again by the time the trigger
    // returns.
    newDuringRun = main->New1->isEnabled();
    analyzeDuringRun = main->Analyze1->isEnabled();
    gridDuringRun = main->MainGrid->isEnabled();
    return true;
  };
  main->Analyze1->trigger();
  EXPECT_FALSE(newDuringRun);
  EXPECT_FALSE(analyzeDuringRun);
  EXPECT_FALSE(gridDuringRun);
  EXPECT_TRUE(main->New1->isEnabled());
  EXPECT_TRUE(main->MainGrid->isEnabled());
  // In batch mode the items batch mode disables stay disabled after the run.
  main->Batch1Click();
  main->Analyze1->trigger();
  // One single run and one batch over the only file, a.txt.
  EXPECT_EQ(analysis.files.size(), 2u);
  EXPECT_FALSE(main->Open1->isEnabled());
  EXPECT_FALSE(main->TransposeMatrix1->isEnabled());
  EXPECT_TRUE(main->Analyze1->isEnabled());
  EXPECT_TRUE(main->Batch1->isEnabled());
}
