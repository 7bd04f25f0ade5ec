// The spatial pattern windows: the options dialog's rules, runs from the main window's menu,
// the results window's pages by statistic, Abort and a batch over range files.
#include "../workspace/MainWindowFixture.h"
#include "core/rangesim/RangeSimTestSupport.h"
#include "core/spatial/SpatialRun.h"
#include "core/toolkit/DataMatrixFile.h"
#include "core/workspace/WorkspaceCommands.h"
#include "gui/spatial/SpatialPatternMain.h"
#include "gui/spatial/SpatialPatternOptions.h"
#include "gui/toolkit/MapGridView.h"
#include "gui/toolkit/ProgressSims.h"
#include "gui/toolkit/RadioGroup.h"
#include "support/AbortingControls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

using namespace tessaly::gui;
using namespace tessaly::gui::testing;

namespace {

// Has to stay valid when the current folder changes, because the batch test moves there and then
// copies from this folder again.
const QString kExample = QString(TESSALY_SOURCE_DIR) + "/examples/spatial";

// Pages that do not apply are hidden rather than removed, so count() still includes them and each
// one has to be asked.
QStringList VisibleTabs(const QTabWidget* tabs) {
  QStringList texts;
  for (int i = 0; i < tabs->count(); ++i)
    if (tabs->isTabVisible(i))
      texts << tabs->tabText(i);
  return texts;
}

// The results window with its modal show replaced by a count.
class ScriptedSpatialPattern : public TSpatialPattern {
public:
  using TSpatialPattern::TSpatialPattern;
  // Goes up by one for each run that ends in showing its results. Aborted and failed runs must
  // leave it as it was.
  int shows = 0;

protected:
  // Returns at once, so Run comes back to the test and the pages can be read without anyone
  // closing a window.
  void ShowResultsModal() override { ++shows; }
};

// The two windows over one workspace, with the example map and a range loaded through the
// dialog's buttons.
class SpatialWindowsTest : public ::testing::Test {
protected:
  SpatialWindowsTest() {
    // The workspace starts with a new matrix, and the example map comes in only when a test
    // presses the dialog's button for it.
    tessaly::MakeNewMatrix(ws.MainGrid);
    results.SetOptions(&options);
    // Takes the place of the main window's file opening. It loads the same map each time without a
    // prompt, so no file answer has to be queued for it.
    options.OpenMainFile = [this] {
      tessaly::CollectedMessages messages;
      tessaly::OpenDataFile(ws, (kExample + "/areamap.txt").toStdString(), messages);
      ws.CurrentFileName = (kExample + "/areamap.txt").toStdString();
    };
  }
  // Map first, then range. The dialog is never shown here, so its show handler is called by hand.
  // The answer is queued between the two clicks, so only the range button can take it.
  void Load(const QString& range) {
    options.FormShow();
    options.Button2->click();
    dialogs.openAnswers.push_back(range);
    options.Button3->click();
  }
  // Does by hand what otherwise happens after the dialog closes: Run stores the fields in the
  // session, then the results window works from them. Few iterations and a fixed seed keep the
  // runs short and repeatable.
  void RunWith(int statistic, tessaly::RunControl& control) {
    options.IndexGroup->SetItemIndex(statistic);
    options.IterationsEdit->setText("20");
    options.RandomSeedEdit->setText("4");
    options.RunButton->click();
    results.Run(control);
  }

  ScratchFolder folder;
  ScriptedDialogs dialogs;
  tessaly::Workspace ws;
  tessaly::SpatialSession session{ws};
  TSpatialPatternOpts options{session};
  // Declared after the options it points to, and so destroyed before them. Both work on the
  // session above.
  ScriptedSpatialPattern results{session};
};

} // namespace

TEST_F(SpatialWindowsTest, DialogEnablesByChoiceAndResetsToDefaults) {
  EXPECT_EQ(options.windowTitle(), "Orvane -- Spatial Pattern Options");
  EXPECT_EQ(VisibleTabs(options.PageControl1),
            (QStringList{"Preferences", "Area", "Species range", "Number of occurrences"}));
  EXPECT_EQ(options.PageControl1->currentWidget(), options.NumberOfOccurrencesTab);
  EXPECT_EQ(options.PreferencesPages->tabText(options.PreferencesPages->currentIndex()),
            "Simulation options");
  EXPECT_EQ(options.IterationsEdit->text(), "1000 ");
  EXPECT_EQ(options.IndexGroup->ItemText(1), "distance to nearest map edge  ");
  // Reads the live state on every call. The order is contiguous, stepping stone, Poisson box,
  // Poisson field, clumping, and the expected lists below follow it.
  auto enabled = [&] {
    return std::vector<bool>{options.ContiguousGroup->isEnabled(),
                             options.SteppingStoneGroup->isEnabled(),
                             options.PoissonBox->isEnabled(), options.PoissonEdit->isEnabled(),
                             options.ClumpingGroup->isEnabled()};
  };
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false, false, false}));
  options.DispersalGroup->SetItemIndex(1);
  EXPECT_EQ(enabled(), (std::vector<bool>{true, false, false, false, false}));
  options.DispersalGroup->SetItemIndex(2);
  // Two independent rules meet here: dispersal 2 opens the stepping stone group and both Poisson
  // controls, and statistic 5 opens the clumping group. Contiguous closes again, as it belongs to
  // dispersal 1 only.
  options.IndexGroup->SetItemIndex(5);
  EXPECT_EQ(enabled(), (std::vector<bool>{false, true, true, true, true}));
  options.IndexGroup->SetItemIndex(2);
  EXPECT_TRUE(options.ClumpingGroup->isEnabled());
  // Moved off its default of 1 so that the reset has something to undo, like the two fields after
  // it.
  options.ClumpingGroup->SetItemIndex(0);
  options.IterationsEdit->setText("5");
  options.SaveMatrixCheckBox->setChecked(true);

  options.ResetDefaultsButton->click();
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false, false, false}));
  EXPECT_EQ(options.DispersalGroup->ItemIndex(), 0);
  EXPECT_EQ(options.ClumpingGroup->ItemIndex(), 1);
  EXPECT_EQ(options.IterationsEdit->text(), "1000 ");
  EXPECT_FALSE(options.SaveMatrixCheckBox->isChecked());
  // What Run would store.
  const tessaly::SpatialSettings s = options.Settings();
  EXPECT_EQ(s.IterationsText, "1000 ");
  EXPECT_EQ(s.Clumping, tessaly::ClumpingPattern::Queen);
  EXPECT_EQ(s.Statistic, tessaly::NearestNeighbor);
}

TEST_F(SpatialWindowsTest, EnterInTheSeedFieldRunsAndEscapeCancels) {
  QTimer::singleShot(0, &options, [&] {
    // An auto-default button takes the default role in Qt while focused. Enter in the seed field
    // must still mean Run afterwards.
    options.CancelButton->setFocus();
    options.RandomSeedEdit->setFocus();
    QTest::keyClick(options.RandomSeedEdit, Qt::Key_Return);
  });
  EXPECT_EQ(options.exec(), QDialog::Accepted);
  EXPECT_TRUE(ws.RunRequested);
  QTimer::singleShot(0, &options, [&] { QTest::keyClick(options.IterationsEdit, Qt::Key_Escape); });
  EXPECT_EQ(options.exec(), QDialog::Rejected);
}

TEST_F(SpatialWindowsTest, ResultPagesFollowTheStatistic) {
  Load(kExample + "/ranges/Clumped.txt");
  // Makes sure that the range really reached the session before the runs, as the cases below do
  // not look at the input.
  EXPECT_EQ(options.Session().SpeciesRangeInfoGrid.Cell(1, 1), "21");
  struct Case {
    int statistic;
    QStringList tabs;
  };
  // These four pages appear for each statistic tested, and only the ones after them change.
  const QStringList grids{"Area", "Observed", "Simulated", "Expected matrix"};
  const Case cases[] = {
      {0, grids + QStringList{"Spatial statistic", "Variance", "Summary"}},
      {2, grids + QStringList{"Clump size", "Clump number", "Summary"}},
      {3, grids + QStringList{"Spatial statistic", "Summary"}},
      {5, grids + QStringList{"Spatial statistic", "Summary"}},
  };
  int shows = 0;
  // One window serves all the cases, so each run must also hide what the previous one showed.
  // Going from statistic 2 to 3, for example, the two clump pages have to go and the statistic's
  // page has to return.
  for (const Case& c : cases) {
    tessaly::RunControl control(ws.AbortRequested);
    RunWith(c.statistic, control);
    ASSERT_EQ(results.LastOutcome(), tessaly::SpatialOutcome::ShowResults);
    EXPECT_EQ(results.shows, ++shows);
    EXPECT_EQ(VisibleTabs(results.PageControl1), c.tabs) << c.statistic;
    // The window must open on its first page again, whichever statistic was run before.
    EXPECT_EQ(results.PageControl1->currentWidget(), results.AreaPage);
    EXPECT_TRUE(results.Mean.memo->toPlainText().startsWith("Observed index = "));
    EXPECT_TRUE(results.Memo1->toPlainText().startsWith("Area file = " + kExample));
    EXPECT_TRUE(results.TimeMemo->toPlainText().startsWith("Start time = "));
    EXPECT_TRUE(results.TimeMemo->toPlainText().contains("\nStop time = "));
    // The clump number has a memo of its own, checked only for the statistic that shows its page.
    if (c.statistic == 2) {
      EXPECT_TRUE(results.Clumps.memo->toPlainText().startsWith("Observed avg. clump number = "));
    }
  }
  EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join("|").toStdString();
}

TEST_F(SpatialWindowsTest, AbortLeavesTheLastResultsAndShowsNothing) {
  Load(kExample + "/ranges/Scattered.txt");
  tessaly::RunControl control(ws.AbortRequested);
  RunWith(4, control);
  ASSERT_EQ(results.shows, 1);
  // Kept from a finished run so there is something to lose: an aborted run that cleared or partly
  // refilled the memo would differ from it.
  const QString report = results.Memo1->toPlainText();
  // This control raises the abort flag from inside the run, so the analysis has already begun when
  // it is told to stop.
  tessaly::testsupport::AbortAtService aborting(ws.AbortRequested);
  // A different statistic from the first run, so a report written by mistake could not pass for
  // the old one.
  RunWith(0, aborting);
  EXPECT_EQ(results.LastOutcome(), tessaly::SpatialOutcome::Aborted);
  EXPECT_EQ(results.shows, 1);
  EXPECT_EQ(results.Memo1->toPlainText(), report);
}

TEST_F(SpatialWindowsTest, InputErrorsShowTheDebugTab) {
  Load(kExample + "/ranges/Clumped.txt");
  // Changed after loading, because a load would overwrite it. The cell now has a range value of 1
  // where the map has no area, which is the contradiction named in the message below.
  options.Session().SpeciesRichnessGrid.SetCell(0, 0, "1");
  options.Session().SpeciesRichnessGrid.SetCell(8, 6, "0");
  tessaly::RunControl control(ws.AbortRequested);
  RunWith(0, control);
  EXPECT_EQ(results.LastOutcome(), tessaly::SpatialOutcome::NotStarted);
  EXPECT_EQ(dialogs.Texts(), QStringList{"Error: cell[0,0] ; Area <= 0; Range >= 1"});
  EXPECT_TRUE(options.PageControl1->isTabVisible(options.PageControl1->indexOf(options.DebugTab)));
  // The memo holds only the cell, while the message box adds the reason.
  EXPECT_EQ(options.DebugMemo->toPlainText(), "Error: cell[0,0]");
}

TEST_F(MainWindowTest, SpatialPatternRunsFromTheMenuAndSavesTheCommandLinesReport) {
  const QList<QAction*> items = main->MoreAnalyses1->actions();
  ASSERT_GE(items.size(), 2);
  EXPECT_EQ(items[0], main->SpatialPattern1);
  EXPECT_EQ(items[1], main->Regression1);
  EXPECT_EQ(main->SpatialPattern1->text(), "&Spatial pattern...");

  TSpatialPatternOpts* options = app->SpatialPatternOpts;
  TSpatialPattern* results = app->SpatialPattern;
  ASSERT_NE(options, nullptr);
  ASSERT_NE(results, nullptr);
  // Answers are used in the order they are asked for: the map for Button2, then the range for
  // Button3. The save answer waits in its own list until the results window asks.
  dialogs.openAnswers.push_back(kExample + "/areamap.txt");
  dialogs.openAnswers.push_back(kExample + "/ranges/coastal.txt");
  dialogs.saveAnswers.push_back(folder.File("summary.txt"));
  // trigger() below blocks until both windows have closed, so all the work on them has to be
  // arranged before it.
  WhenModal([&](QWidget* modal) {
    ASSERT_EQ(modal, options);
    options->Button2->click();
    options->Button3->click();
    options->IterationsEdit->setText("30");
    options->RandomSeedEdit->setText("12");
    options->DispersalGroup->SetItemIndex(2);
    options->IndexGroup->SetItemIndex(1);
    // Has to be set up before Run is clicked: the results window opens while trigger() is still
    // busy, and there is no later chance to reach it.
    WhenModal([&](QWidget* shown) {
      EXPECT_EQ(shown, results);
      results->Summary1Click();
      results->close();
    });
    options->RunButton->click();
  });
  main->SpatialPattern1->trigger();
  EXPECT_TRUE(main->isVisible());
  EXPECT_EQ(results->LastOutcome(), tessaly::SpatialOutcome::ShowResults);

  // The same analysis through the session, as the command line runs it.
  tessaly::Workspace other;
  // A separate workspace and session, so that nothing the windows left behind can help the
  // comparison along.
  tessaly::SpatialSession session(other);
  tessaly::CollectedMessages messages;
  ASSERT_TRUE(tessaly::LoadInput(session, (kExample + "/areamap.txt").toStdString(),
                                 (kExample + "/ranges/coastal.txt").toStdString(), messages));
  session.settings.IterationsText = "30";
  session.settings.RandomSeedText = "12";
  // The enum values for the dialog's items: dispersal 2 is the stepping stone, and statistic 1 the
  // distance to the nearest map edge.
  session.settings.DispersalAlgorithm = tessaly::Dispersal::SteppingStone;
  session.settings.Statistic = tessaly::NearestEdge;
  session.outputFolder = folder.Path().toStdString();
  tessaly::SpatialResults expected;
  tessaly::RunControl control(other.AbortRequested);
  tessaly::Run(session, control, messages, expected);
  // Same files, settings and seed, so the saved summary must agree byte for byte and not just in
  // its figures.
  EXPECT_EQ(ReadFile(folder.File("summary.txt")).toStdString(), tessaly::SummaryBytes(expected));
  EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join("|").toStdString();
}

// "Batch files": ranges, each on the dialog's map (the files of the folder are ranges), or
// area maps, each with the dialog's range. Either way each file's report names the map and
// the range it gave, the batch ends with its window closed and one message, and the dialog
// shows its own map and range again.
TEST_F(MainWindowTest, SpatialPatternBatchGoesThroughAFolderOfRangesOrOfMaps) {
  struct Case {
    // The item picked in the dialog's batch group: 1 goes through ranges, 0 through maps. It also
    // names the case's folder.
    int batchFiles;
    // In the order the batch must take them. Case is ignored: "coastal.txt" comes before
    // "Scattered.txt", although plain byte order would put it last.
    QStringList files;
    QString map, range; // the dialog's
  } cases[] = {
      {1, {"Clumped.txt", "coastal.txt", "Scattered.txt"}, "map.dat", ""},
      {0, {"island1995.txt", "island2020.txt"}, "map.dat", "range.dat"},
  };
  ASSERT_TRUE(QFile::copy(kExample + "/areamap.txt", folder.File("map.dat")));
  ASSERT_TRUE(QFile::copy(kExample + "/ranges/Clumped.txt", folder.File("range.dat")));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.batchFiles);
    // Each case gets its own subfolder, so the dialog's map and range, which lie one level up, are
    // not picked up as batch files.
    QDir(folder.Path()).mkdir(QString::number(c.batchFiles));
    const QString batchFolder = folder.File(QString::number(c.batchFiles));
    for (const QString& name : c.files)
      ASSERT_TRUE(QFile::copy(kExample + (c.batchFiles ? "/ranges/" : "/maps/") + name,
                              batchFolder + "/" + name));
    // Comes before the batch is switched on, since the batch takes its files from the folder that
    // is current then.
    QDir::setCurrent(batchFolder);
    main->Batch1Click();
    ASSERT_TRUE(ws.BatchMode);
    TSpatialPatternOpts* options = app->SpatialPatternOpts;
    // Drops texts and unused answers from before, so the answers queued next are first in line and
    // the final check sees only this batch's message.
    dialogs.Clear();
    dialogs.openAnswers.push_back(folder.File(c.map));
    if (!c.range.isEmpty())
      dialogs.openAnswers.push_back(folder.File(c.range));
    tessaly::StringGrid rangeBefore;
    WhenModal([&](QWidget* modal) {
      ASSERT_EQ(modal, options);
      options->Button2->click(); // moves the current folder to the map's: the batch stays put
      if (!c.range.isEmpty())
        options->Button3->click();
      options->BatchFilesGroup->SetItemIndex(c.batchFiles);
      options->IterationsEdit->setText("10");
      options->RandomSeedEdit->setText("3");
      options->RunButton->click();
      // Copied after Run is clicked but before the batch begins, as the dialog's exec() returns
      // only after this callback. It is the state the dialog must show again at the end.
      rangeBefore = options->Session().SpeciesRichnessGrid;
    });
    main->SpatialPattern1->trigger();
    // Row 0 is the heading, so three ranges make four rows and file i stands in row i + 1.
    ASSERT_EQ(ws.BatchGrid.RowCount(), c.files.size() + 1);
    for (int i = 0; i < c.files.size(); ++i) {
      EXPECT_EQ(ws.BatchGrid.Cell(0, i + 1), c.files[i].toStdString());
      const QStringList report =
          QString::fromUtf8(ReadFile(folder.File("Summary" + c.files[i]))).split("\r\n");
      ASSERT_GT(report.size(), 2);
      // For ranges this line is the same in each report and the next one changes; for maps it is
      // the other way round.
      EXPECT_EQ(report[0], "Area file = " + (c.batchFiles ? folder.File(c.map)
                                                          : batchFolder + "/" + c.files[i]));
      EXPECT_EQ(report[1], "Data file = " + (c.batchFiles ? batchFolder + "/" + c.files[i]
                                                          : folder.File(c.range)));
    }
    EXPECT_FALSE(app->SpatialPattern->isVisible());
    EXPECT_FALSE(app->Progress->isVisible());
    EXPECT_EQ(dialogs.Texts(),
              QStringList{QString("Batch finished: %1 files analysed. The batch summary is in %2.")
                              .arg(c.files.size())
                              .arg(folder.File("BatchSummary.txt"))});
    // The batch loads other maps or ranges into the session while it runs, so equality here means
    // that the dialog's own grid was put back.
    EXPECT_EQ(options->Session().SpeciesRichnessGrid, rangeBefore);
    // The command is a toggle. This click turns batch mode off, so that the one in the next pass
    // turns it on again.
    main->Batch1Click();
  }
}
