// The guide's pictures are these runs: each test runs what the guide describes and checks
// what the guide says of it. With TESSALY_GUIDE_IMAGES set to a folder, each also saves the
// window as the guide shows it (scripts/make-guide-images), so a picture never drifts from
// the program.
#include "MainWindowFixture.h"

#include "core/regression/RegressionRun.h"
#include "gui/convert/WendleForm.h"
#include "gui/rangesim/BiogeographyMain.h"
#include "gui/rangesim/BiogeographyOptions.h"
#include "gui/regression/RegressionMain.h"
#include "gui/regression/RegressionOptions.h"
#include "gui/spatial/SpatialPatternOptions.h"
#include "gui/stats/BlankFrmUnit.h"
#include "gui/stats/PlotXYUnit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <filesystem>

namespace tessaly::gui::testing {
namespace {

// Replays the worked examples on a fresh copy of the example files, made before each test. Data
// enters through the main grid, a session or a dialog's own buttons, the options are set on the
// widgets, and the resulting window is checked and handed to Picture. Opening a modal window
// blocks the caller, so the work on it goes into a WhenModal callback registered beforehand,
// nested where a second window opens from the first. Answers to file dialogs are likewise queued
// before the button that asks for them.
class GuideImagesTest : public MainWindowTest {
protected:
  // Without the recursive option the example subfolders would not be copied with their contents.
  // This form of copy throws on failure, so a missing source folder stops the test here and not
  // later at some absent file.
  void SetUp() override {
    MainWindowTest::SetUp();
    // A copy of the examples, as a user runs them.
    std::filesystem::copy(std::filesystem::path(TESSALY_SOURCE_DIR) / "examples",
                          ToPath(Example("")), std::filesystem::copy_options::recursive);
  }
  // An empty name gives the root of the copy, which SetUp uses as its destination.
  QString Example(const QString& name) const { return folder.File("examples/" + name); }
  // Saves `window` under `name` in the guide's picture folder, when one was asked for.
  static void Picture(QWidget* window, const char* name) {
    // An unset variable and an empty one both read as empty, so an ordinary test run writes no
    // picture.
    const QByteArray out = qgetenv("TESSALY_GUIDE_IMAGES");
    if (out.isEmpty())
      return;
    // Lets pending layout and repaint work from a resize or tab change finish before the window is
    // grabbed.
    QCoreApplication::processEvents();
    // The folder must already exist, as save does not create it. A failed ASSERT leaves only this
    // helper: the test is marked failed but carries on.
    ASSERT_TRUE(window->grab().save(QString::fromLocal8Bit(out) + "/" + name));
  }
  // The title must match the tab's text exactly, any ampersand included. When nothing matches, the
  // current tab stays in front and no failure is reported.
  static void ShowTab(QTabWidget* tabs, const QString& title) {
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->tabText(i) == title)
        tabs->setCurrentIndex(i);
  }
};

TEST_F(GuideImagesTest, MainWindowWithTheWorkspaceExample) {
  main->OpenDataFile(Example("workspace/example.txt"));
  main->resize(722, 300);
  EXPECT_EQ(main->StatusSize->text(), "5 rows \u00d7 6 columns");
  Picture(main, "main-window.png");
}

TEST_F(GuideImagesTest, BiogeographyWorkedExample) {
  TBiogeographyOpts* options = app->BiogeographyOpts;
  TBiogeography* results = app->Biogeography;
  const QString species = Example("biogeography/species");
  // Stands in for the folder chooser. The path is captured by value because the function stays in
  // the dialog after this test's local variables are gone.
  options->ChooseSpeciesFolder = [species] { return species; };
  // Filled inside the callbacks and compared after they return. If the results window never
  // opened, both would stay empty and the checks at the end would fail.
  QString observed, bin;
  // Runs once the menu action at the end has opened the options dialog, and presses Run as its
  // last step.
  WhenModal([&](QWidget*) {
    dialogs.fileAnswers.push_back(Example("biogeography/areamap.txt"));
    options->Button2->click();
    options->SpeciesButton->click();
    options->IterationsEdit->setText("1000");
    options->RandomSeedEdit->setText("7");
    options->resize(762, 593);
    // The search also finds PageControl1 itself, so it is skipped and only the tab widgets nested
    // in its pages are switched.
    for (QTabWidget* tabs : options->findChildren<QTabWidget*>())
      if (tabs != options->PageControl1)
        ShowTab(tabs, "Simulation options");
    Picture(options, "biogeography-options.png");
    // Registered before the Run click below, which does not return until the results window is
    // closed.
    WhenModal([&](QWidget*) {
      results->resize(1200, 900);
      ShowTab(results->PageControl1, "Deviation statistic");
      observed = results->MeanMemo->toPlainText();
      // The observed marker's line is the line of its bin.
      const QStringList marker = results->ObservedMeanMemo->toPlainText().split('\n');
      // The two memos are read as parallel columns: a marker containing "..." on line i selects
      // the lower bound on line i. The loop stops at the shorter memo.
      const QStringList lows = results->MeanHistogramMemoLow->toPlainText().split('\n');
      for (int i = 0; i < marker.size() && i < lows.size(); ++i)
        if (marker[i].contains("..."))
          bin = lows[i];
      Picture(results, "biogeography-deviation-chart.png");
      results->resize(900, 640);
      Picture(results, "biogeography-results.png");
      results->resize(1170, 690);
      ShowTab(results->PageControl1, "Observed(richness)");
      Picture(results, "biogeography-richness-map.png");
      ShowTab(results->PageControl1, "Expected matrix");
      for (QTabWidget* tabs : results->findChildren<QTabWidget*>())
        if (tabs != results->PageControl1)
          ShowTab(tabs, "Observed minus expected");
      Picture(results, "biogeography-observed-minus-expected.png");
      // Closes the results so that the Run click, and with it the outer callback, can return.
      results->close1->trigger();
    });
    options->RunButton->click();
  });
  main->Analyze1->trigger();
  // The guide's worked example: the observed index in the sixth bin, 186.1 to 212.6.
  EXPECT_TRUE(observed.startsWith("Observed index = 204.89110")) << observed.toStdString();
  EXPECT_EQ(bin.trimmed(), "186.06890");
}

TEST_F(GuideImagesTest, SpatialOptionsWithTheClumpedRange) {
  TSpatialPatternOpts* options = app->SpatialPatternOpts;
  // Replaces the dialog's way of opening the map: the file is loaded into the workspace and its
  // name recorded, with no file dialog shown.
  options->OpenMainFile = [this] {
    CollectedMessages messages;
    tessaly::OpenDataFile(ws, ToPath(Example("spatial/areamap.txt")), messages);
    ws.CurrentFileName = ToLocal(Example("spatial/areamap.txt"));
  };
  // Called directly because the buttons are used before the dialog is really shown.
  options->FormShow();
  options->Button2->click();
  dialogs.openAnswers.push_back(Example("spatial/ranges/Clumped.txt"));
  options->Button3->click();
  options->resize(762, 581);
  options->show();
  ShowTab(options->PageControl1, "Species range");
  EXPECT_TRUE(dialogs.Messages().isEmpty()) << dialogs.Messages().join('|').toStdString();
  Picture(options, "spatial-range.png");
  options->hide();
}

TEST_F(GuideImagesTest, RegressionCharts) {
  CollectedMessages messages;
  // Loads the session directly, without the main grid. The column choices below depend on this
  // data, so a failure ends the test.
  ASSERT_TRUE(
      tessaly::LoadInput(sessions.regression, ToPath(Example("regression/islands.txt")), messages));
  TRegressionOpts* options = app->RegressionOpts;
  TRegressionShell* results = app->RegressionShell;
  // Proves that the inner callback ran; otherwise the test could pass without the results window
  // ever opening.
  bool shown = false;
  WhenModal([&](QWidget*) {
    options->XvariableCList->setCurrentIndex(0);
    options->YvariableCList->setCurrentIndex(1);
    options->IterationsEdit->setText("1000");
    options->RandomSeedEdit->setText("42");
    WhenModal([&](QWidget*) {
      shown = true;
      results->resize(762, 581);
      ShowTab(results->PageControl1, "Charts");
      Picture(results, "regression-charts.png");
      results->CloseButton->click();
    });
    options->RunButton->click();
  });
  main->Regression1->trigger();
  EXPECT_TRUE(shown);
}

TEST_F(GuideImagesTest, ConversionOfTheCellList) {
  TWendleForm* form = app->WendleForm;
  // The size is entered before the conversion, and the status line must report the same 6 by 8.
  form->RowNumber->setText("6");
  form->ColumnNumber->setText("8");
  dialogs.openAnswers.push_back(Example("convert/cells.txt"));
  form->OpenInputMatrixClick();
  form->TwoColumnsToGridClick();
  ShowTab(form->PageControl1, "Output Matrix");
  form->resize(562, 420);
  form->show();
  EXPECT_TRUE(form->StatusLine->FullText().startsWith("Output matrix of 6 rows \u00d7 8 columns"));
  Picture(form, "convert.png");
  form->hide();
}

TEST_F(GuideImagesTest, XYPlotOfRichnessOnArea) {
  CollectedMessages messages;
  ASSERT_EQ(OpenDataFile(ws, ToPath(Example("stats/islands.txt")), messages), OpenResult::Opened);
  ws.CurrentFileName = ToLocal(Example("stats/islands.txt"));
  WhenModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<TPlotXYFrm*>(modal);
    ASSERT_NE(dialog, nullptr);
    // Area, on row 1, is taken before richness on row 0, so richness keeps its row even if a
    // chosen variable leaves the list.
    dialog->VarList->setCurrentRow(1); // area
    dialog->XInClick();
    dialog->VarList->setCurrentRow(0); // richness
    dialog->YInClick();
    // The boxes are found by caption, so each one whose text contains any of the three words is
    // ticked.
    for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
      if (box->text().contains("Line") || box->text().contains("Means") ||
          box->text().contains("Band"))
        box->setChecked(true);
    // Must be registered before ComputeClick, whose output window has to be accepted before the
    // call can return.
    WhenModal([&](QWidget* output) { static_cast<QDialog*>(output)->accept(); });
    dialog->ComputeClick();
    dialog->accept();
  });
  main->XVersusYPlot1->trigger();
  TBlankFrm& blank = *app->BlankFrm;
  EXPECT_TRUE(blank.HasPlot());
  Picture(&blank, "xyplot.png");
  blank.hide();
}

} // namespace
} // namespace tessaly::gui::testing
