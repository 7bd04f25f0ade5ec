// Analyze as the user runs it: the real options dialog, progress window and results window
// behind the main window's command.
#include "MainWindowFixture.h"
#include "core/toolkit/DataMatrixFile.h"
#include "gui/rangesim/BiogeographyMain.h"
#include "gui/rangesim/BiogeographyOptions.h"
#include "gui/regression/RegressionMain.h"
#include "gui/regression/RegressionOptions.h"
#include "gui/toolkit/ProgressSims.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace tessaly::gui;
using namespace tessaly::gui::testing;

// The command's trigger does not return until the modal windows are done, so the dialog is driven
// from callbacks set up beforehand. The outer one fills in the options and presses Run; the inner
// one reads the results and closes their window, which lets the trigger return.
TEST_F(MainWindowTest, AnalyzeRunsTheBiogeographyFromDialogToReport) {
  const QString hand = QString(TESSALY_SOURCE_DIR) + "/tests/core/rangesim/fixtures/hand";
  TBiogeographyOpts* options = app->BiogeographyOpts;
  TBiogeography* results = app->Biogeography;
  ASSERT_NE(options, nullptr);
  ASSERT_NE(results, nullptr);
  // The species folder comes from this function and the area map from the queued answer, so no
  // file chooser waits for a user.
  options->ChooseSpeciesFolder = [&] { return hand + "/species"; };
  dialogs.openAnswers.push_back(hand + "/areamap.txt");

  std::vector<std::string> report;
  bool mainHiddenWhileOptionsShown = false;
  WhenModal([&](QWidget* modal) {
    ASSERT_EQ(modal, options);
    mainHiddenWhileOptionsShown = !main->isVisible();
    options->Button2->click();
    options->SpeciesButton->click();
    options->IterationsEdit->setText("3");
    options->RandomSeedEdit->setText("1");
    options->ExpectedReplications->setText("2");
    // The results window comes up modally once the run is done.
    WhenModal([&](QWidget* shown) {
      EXPECT_EQ(shown, results);
      // The lines are copied out before the window closes, and compared once the command has
      // returned.
      report = results->Results().SummaryLines;
      results->close();
    });
    options->RunButton->click();
  });
  main->Analyze1->trigger();

  EXPECT_TRUE(mainHiddenWhileOptionsShown);
  EXPECT_TRUE(main->isVisible());
  // What was typed reached the run through the session.
  EXPECT_EQ(results->Results().Iterations, 3);
  EXPECT_EQ(results->Results().Replications, 2);
  EXPECT_FALSE(app->Progress->isVisible());
  // The report is the hand-derived one; only its file-name line differs (the main window's
  // file name, not the fixture's).
  std::string bytes;
  ASSERT_EQ(tessaly::ReadFileBytes((hand + "/report.txt").toStdString(), bytes),
            tessaly::FileReadStatus::Ok);
  std::vector<std::string> expected;
  std::string line;
  // Splits the fixture at line feeds and drops carriage returns, so "a\r\nb\r\n" gives "a" and
  // "b". Text after the last line feed would not count as a line.
  for (char c : bytes) {
    if (c == '\n') {
      expected.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line.push_back(c);
    }
  }
  // An assertion, not an expectation: the loop below indexes the report by the fixture's line
  // count.
  ASSERT_EQ(report.size(), expected.size());
  EXPECT_EQ(report[0], "Input file = " + ws.CurrentFileName);
  for (std::size_t i = 1; i < expected.size(); ++i)
    EXPECT_EQ(report[i], expected[i]) << "line " << i;
  // A message box shown at any point of the run would have left its text here.
  EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join("|").toStdString();
}

// The data go straight into the workspace's main grid, without the Open command. Only the
// iterations and the seed are typed, so the variables are the ones the dialog offers by itself.
TEST_F(MainWindowTest, RegressionCommandRunsFromDialogToReport) {
  std::string bytes;
  ASSERT_EQ(tessaly::ReadFileBytes(
                std::string(TESSALY_SOURCE_DIR) + "/examples/regression/islands.txt", bytes),
            tessaly::FileReadStatus::Ok);
  tessaly::ReadGridText(bytes, ws.MainGrid);
  TRegressionOpts* options = app->RegressionOpts;
  TRegressionShell* results = app->RegressionShell;
  QString report;
  WhenModal([&](QWidget* modal) {
    ASSERT_EQ(modal, options);
    options->IterationsEdit->setText("50");
    options->RandomSeedEdit->setText("7");
    WhenModal([&](QWidget* shown) {
      EXPECT_EQ(shown, results);
      // Read from the window's text box, so the checks below cover what the user sees and not just
      // the stored results.
      report = results->Memo1->toPlainText();
      results->close();
    });
    options->RunButton->click();
  });
  main->Regression1->trigger();

  EXPECT_TRUE(main->isVisible());
  // The stored count shows that the typed 50 reached the run; the report lines show that it was
  // also printed.
  EXPECT_EQ(results->Results().iterations, 50);
  EXPECT_TRUE(report.contains("Iterations = 50")) << report.toStdString();
  EXPECT_TRUE(report.contains("Random seed = 7")) << report.toStdString();
  EXPECT_TRUE(report.contains("Observed slope = ")) << report.toStdString();
  EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join("|").toStdString();
}
