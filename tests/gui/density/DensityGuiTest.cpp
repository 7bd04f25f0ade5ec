// The density-dependence windows as the user reaches them: the options dialog, a run from the
// "&More analyses" menu, the tabs it fills, the saved summary and batch mode's refusal.
#include "../workspace/MainWindowFixture.h"
#include "core/density/DensityRun.h"
#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/NumberText.h"
#include "core/toolkit/ReportBlocks.h"
#include "gui/density/DensityDependenceMain.h"
#include "gui/density/DensityOptions.h"
#include "gui/toolkit/ConvergenceChart.h"
#include "gui/toolkit/ExtraStatisticsTable.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tessaly::gui;
using namespace tessaly::gui::testing;

namespace {

// Taken from the source tree, so the tests find the example whatever directory they run in. They
// rely on its contents: two data columns, the second headed plotB_pairs and yielding 30 observed
// logs.
const std::string kExample =
    std::string(TESSALY_SOURCE_DIR) + "/examples/density/breeding_pairs.txt";

// The example goes straight into the density session through the core loader, without a file
// dialog. What `dialogs` records in these tests therefore comes from the windows under test, not
// from the loading.
class DensityWindowsTest : public MainWindowTest {
protected:
  void LoadExample() {
    tessaly::CollectedMessages messages;
    // A failed ASSERT leaves this helper but not the test that called it; the test's own checks
    // then run on an empty session.
    ASSERT_TRUE(tessaly::LoadInput(sessions.density, kExample, messages));
  }
};

// Opens the same dialog object twice. The first round changes the choices and cancels, the second
// finds them again, resets them and runs.
TEST_F(DensityWindowsTest, OptionsDialogListsColumnsAndRemembersTheChoice) {
  LoadExample();
  TDensityOpts* options = app->DensityOpts;
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->windowTitle(), "Orvane -- Density Dependence Options");
  // Arranged before exec(), which does not return until the dialog is closed; the callback has to
  // end by closing it.
  WhenModal([&](QWidget*) {
    EXPECT_EQ(options->XvariableCList->count(), 2);
    EXPECT_EQ(options->XvariableCList->itemText(1), "plotB_pairs");
    EXPECT_EQ(options->XvariableCList->currentIndex(), 0);
    EXPECT_EQ(options->FileEdit->text().toStdString(), ws.CurrentFileName);
    // The default text has a trailing blank, and the comparison is exact.
    EXPECT_EQ(options->IterationsEdit->text(), "1000 ");
    options->XvariableCList->setCurrentIndex(1);
    // The ids of the two groups do not line up: DependenceNoLag is id 2 among the null models but
    // id 1 among the alternatives. The checks on Settings() below pin both mappings.
    options->NullButtons->button(2)->click();
    options->AlternativeButtons->button(1)->click();
    options->RandomSeedEdit->setText("77");
    options->CancelButton->click();
  });
  options->exec();
  // Cancel must not ask for a run, yet the choices made before it are kept, as Settings() shows
  // next.
  EXPECT_FALSE(ws.RunRequested);
  const tessaly::DensitySettings s = options->Settings();
  EXPECT_EQ(s.xIndex, 1);
  EXPECT_EQ(s.nullModel, tessaly::DensityNullModel::DependenceNoLag);
  EXPECT_EQ(s.alternativeModel, tessaly::DensityAlternativeModel::DependenceNoLag);
  EXPECT_EQ(s.randomSeedText, "77");

  WhenModal([&](QWidget*) {
    EXPECT_EQ(options->XvariableCList->currentIndex(), 1); // remembered
    // Moves the fields away from their defaults so that the reset by Button2 can be seen. The
    // column (1) and the seed (77) still differ from the first round.
    options->IterationsEdit->setText("5");
    options->SaveMatrixCheckBox->setChecked(true);
    options->Button2->click();
    EXPECT_EQ(options->XvariableCList->currentIndex(), 0);
    EXPECT_EQ(options->IterationsEdit->text(), "1000 ");
    EXPECT_EQ(options->RandomSeedEdit->text(), "0");
    EXPECT_FALSE(options->SaveMatrixCheckBox->isChecked());
    EXPECT_EQ(options->NullButtons->checkedId(), 2); // the models are not defaults
    options->RunButton->click();
  });
  options->exec();
  EXPECT_TRUE(ws.RunRequested);
}

// Covers the two keys that end the dialog without a button being clicked, each with its exec()
// result.
TEST_F(DensityWindowsTest, EnterInTheSeedFieldRunsAndEscapeCancels) {
  LoadExample();
  TDensityOpts* options = app->DensityOpts;
  // A zero timer fires once exec() has started its event loop, so the keys arrive while the dialog
  // is open.
  QTimer::singleShot(0, options, [&] {
    // Cancel gets the focus first because a focused button can become a dialog's default. After
    // the focus moves on to the seed field, Return still has to mean Run.
    options->CancelButton->setFocus();
    options->RandomSeedEdit->setFocus();
    QTest::keyClick(options->RandomSeedEdit, Qt::Key_Return);
  });
  EXPECT_EQ(options->exec(), QDialog::Accepted);
  EXPECT_TRUE(ws.RunRequested);
  // A line edit does not use Escape itself, so the key travels up to the dialog, which rejects.
  QTimer::singleShot(0, options, [&] { QTest::keyClick(options->IterationsEdit, Qt::Key_Escape); });
  EXPECT_EQ(options->exec(), QDialog::Rejected);
}

// Follows one analysis through the nested modal windows, then repeats it in the core without
// windows and compares the two summaries.
TEST_F(DensityWindowsTest, MenuRunFillsTheTabsAndSavesTheSummary) {
  LoadExample();
  QAction* item = main->DensityDependence1;
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text(), "&Density dependence...");
  bool underMoreAnalyses = false;
  // Looks for the action inside the named top-level menu, since a DensityDependence1 that exists
  // but was never added to a menu would be out of the user's reach.
  for (QAction* menu : main->menuBar()->actions())
    if (menu->text() == "&More analyses" && menu->menu())
      underMoreAnalyses = menu->menu()->actions().contains(item);
  EXPECT_TRUE(underMoreAnalyses);

  TDensityOpts* options = app->DensityOpts;
  TDensityDep* results = app->DensityDep;
  const QString saved = folder.File("summary.txt");
  // Queued in advance, because the save dialog is asked for while trigger() is still running.
  dialogs.saveAnswers.push_back(saved);
  // Filled from the pages while the results window is open and compared after trigger() has
  // returned.
  QString currentTab, growthObserved, growthLines, slopeLines, slope2Quantile;
  std::size_t interceptConvergence = 0;
  int observedLogs = 0, simulatedLogs = 0, eVariance = 0;
  std::string simulatedCell;
  WhenModal([&](QWidget* modal) {
    ASSERT_EQ(modal, options);
    options->XvariableCList->setCurrentIndex(1);
    options->NullButtons->button(1)->click();
    options->AlternativeButtons->button(2)->click();
    options->IterationsEdit->setText("60");
    options->RandomSeedEdit->setText("31");
    // Arranged before Run is clicked, so that it is waiting when the results window opens within
    // the same trigger() call.
    WhenModal([&](QWidget* shown) {
      EXPECT_EQ(shown, results);
      currentTab = results->PageControl1->tabText(results->PageControl1->currentIndex());
      growthObserved = results->StatisticPages[tessaly::kGrowthRate].observed->toPlainText();
      growthLines = results->StatisticPages[tessaly::kGrowthRate].lines->toPlainText();
      slopeLines = results->StatisticPages[tessaly::kSlope].lines->toPlainText();
      // The table's first row is the elapsed time, so row 3 holds quantiles[2].
      slope2Quantile = results->StatisticPages[tessaly::kSlope2].table->Value(3);
      interceptConvergence =
          results->StatisticPages[tessaly::kIntercept].convergence->Data().points.size();
      observedLogs = results->ObservedLogList->count();
      simulatedLogs = results->SimulatedLogList->count();
      eVariance = results->EVarianceList->count();
      simulatedCell = results->Results().simulationGrid.Cell(1, 30);
      results->SaveSummaryButton->click();
      // Closing the results window lets trigger() return; the summary has to be saved before that.
      results->CloseButton->click();
    });
    options->RunButton->click();
  });
  main->DensityDependence1->trigger();

  EXPECT_TRUE(main->isVisible());
  EXPECT_EQ(results->Results().iterations, 60);
  EXPECT_EQ(currentTab, "Exponential Growth");
  EXPECT_TRUE(growthObserved.endsWith(".........>")) << growthObserved.toStdString();
  EXPECT_TRUE(growthLines.startsWith("Observed exponential growth = "));
  EXPECT_TRUE(slopeLines.contains("Mean of simulated slopes = "));
  // Each statistic's table and running figures (the median: time, 2.5% and 5% before it).
  EXPECT_EQ(slope2Quantile.toStdString(),
            tessaly::FormatF(results->Results().statistics[tessaly::kSlope2].extra.quantiles[2]));
  // One convergence point for each of the 60 iterations typed in the dialog.
  EXPECT_EQ(interceptConvergence, 60u);
  EXPECT_EQ(observedLogs, 30);
  EXPECT_EQ(simulatedLogs, 30);
  EXPECT_EQ(eVariance, 1);
  EXPECT_FALSE(simulatedCell.empty());
  EXPECT_TRUE(results->TimeMemo->toPlainText().contains("Stop time = "));
  // Neither the run nor the save put up a message; the save dialog itself is recorded in
  // fileRequests.
  EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join("|").toStdString();
  ASSERT_EQ(dialogs.fileRequests.size(), 1u);
  EXPECT_EQ(dialogs.fileRequests[0].title, "Select a file name.");
  EXPECT_EQ(dialogs.fileRequests[0].proposedName, "summary.txt");

  // The saved summary is byte for byte the core's report for the same choices, which is what
  // tessaly-cli density prints.
  tessaly::Workspace headless;
  // A second session over its own workspace, so nothing the windows left behind in `ws` can
  // influence the comparison.
  tessaly::DensitySession session(headless);
  tessaly::CollectedMessages messages;
  ASSERT_TRUE(tessaly::LoadInput(session, kExample, messages));
  // Given the same name as in the window run, so the reports cannot differ over it.
  headless.CurrentFileName = ws.CurrentFileName;
  session.settings.iterationsText = "60";
  session.settings.xIndex = 1;
  // The counterparts of the buttons clicked above: id 1 among the null models is
  // ExponentialGrowth, id 2 among the alternatives is DependenceOneLag.
  session.settings.nullModel = tessaly::DensityNullModel::ExponentialGrowth;
  session.settings.alternativeModel = tessaly::DensityAlternativeModel::DependenceOneLag;
  // The same seed gives both runs the same random numbers; without it the summaries could not
  // match byte for byte.
  session.settings.randomSeedText = "31";
  tessaly::DensityResults core;
  tessaly::RunControl control(headless.AbortRequested);
  ASSERT_EQ(tessaly::Run(session, control, messages, core), tessaly::DensityOutcome::Completed);
  EXPECT_EQ(ReadFile(saved).toStdString(), tessaly::JoinLinesCrLf(core.summary));
}

// Loading accepts a zero; it is refused after Run is pressed, with one message and no results
// window.
TEST_F(DensityWindowsTest, ZeroInTheColumnStopsBeforeAnyResults) {
  WriteFile(folder.File("zero.txt"), "t N\r\na 5\r\nb 0\r\n");
  tessaly::CollectedMessages messages;
  ASSERT_TRUE(
      tessaly::LoadInput(sessions.density, folder.File("zero.txt").toStdString(), messages));
  WhenModal([&](QWidget*) { app->DensityOpts->RunButton->click(); });
  main->DensityDependence1->trigger();
  EXPECT_EQ(dialogs.Texts(), QStringList{"Zero or missing value in column!"});
  EXPECT_FALSE(app->DensityDep->isVisible());
}

TEST_F(DensityWindowsTest, BatchModeIsRefused) {
  QByteArray bytes;
  {
    QFile example(QString::fromStdString(kExample));
    ASSERT_TRUE(example.open(QIODevice::ReadOnly));
    bytes = example.readAll();
  }
  WriteFile(folder.File("a.txt"), bytes);
  // A second file shows that the batch ends at the first refusal: b.txt gets no message of its
  // own.
  WriteFile(folder.File("b.txt"), bytes);
  main->Batch1Click();
  // The batch list holds one file name per line, without a folder.
  main->Memo1->setPlainText("a.txt\nb.txt");
  WhenModal([&](QWidget*) {
    app->DensityOpts->IterationsEdit->setText("5");
    app->DensityOpts->RunButton->click();
  });
  main->DensityDependence1->trigger();
  // The refusal names the file, then the batch reports that it stopped with 0 files analysed.
  EXPECT_EQ(dialogs.Texts(),
            (QStringList{"a.txt: Batch processing error.",
                         "Batch stopped: 0 files analysed. No batch summary was written."}));
  EXPECT_TRUE(ws.AbortRequested);
  EXPECT_FALSE(app->DensityDep->isVisible());
}

// The "Sim" files go to the analysed file's folder, wherever the program was started.
TEST_F(DensityWindowsTest, SavedSimulatedSeriesGoBesideTheDataFile) {
  QFile example(QString::fromStdString(kExample));
  ASSERT_TRUE(example.open(QIODevice::ReadOnly));
  // Works on a copy in the test's folder, so the Sim files do not land in the source tree beside
  // the example.
  WriteFile(folder.File("pairs.txt"), example.readAll());
  tessaly::CollectedMessages messages;
  ASSERT_TRUE(
      tessaly::LoadInput(sessions.density, folder.File("pairs.txt").toStdString(), messages));
  WhenModal([&](QWidget*) {
    TDensityOpts* options = app->DensityOpts;
    options->IterationsEdit->setText("2");
    options->RandomSeedEdit->setText("5");
    options->SaveMatrixCheckBox->setChecked(true);
    // The run completes here, so the results window has to be closed as well before trigger() can
    // return.
    WhenModal([&](QWidget*) { app->DensityDep->CloseButton->click(); });
    options->RunButton->click();
  });
  main->DensityDependence1->trigger();
  EXPECT_EQ(app->DensityDep->Results().iterations, 2);
  EXPECT_TRUE(QFile::exists(folder.File("Sim1.txt")));
  EXPECT_TRUE(QFile::exists(folder.File("Sim2.txt")));
  // Numbering starts at 1 with one file per iteration: 2 iterations give Sim1 and Sim2, and no
  // third.
  EXPECT_FALSE(QFile::exists(folder.File("Sim3.txt")));
}

} // namespace
