/*
 * Runs the regression options dialog and results window as a user would and checks what they
 * store, show and save. The fixture holds a small workspace and a session over it; the dialog
 * writes the picks into the session's settings, and the results window then runs the analysis from
 * those same settings. Prompts go to scripted dialogs, so answers must be queued before the click
 * that asks for them. Reports are compared with a run of the core code or of the command-line
 * program on the same seed, which makes exact equality possible.
 */
#include "core/toolkit/DataMatrixFile.h"
#include "core/workspace/Workspace.h"
#include "gui/ScriptedDialogs.h"
#include "gui/regression/RegressionMain.h"
#include "gui/regression/RegressionOptions.h"
#include "gui/toolkit/ConvergenceChart.h"
#include "gui/toolkit/ExtraStatisticsTable.h"
#include "gui/toolkit/NullDistributionChart.h"
#include "gui/toolkit/UserDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace tessaly::gui {
namespace {

// A path in the temporary folder that no other test process uses.
std::filesystem::path TempPath(const std::string& name) {
  // Process 812 asking for "a.txt" gets "812_a.txt". The prefix separates processes only, so tests
  // that share a process need different names or must remove what they leave behind.
  return std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "_" + name);
}

// The results window with its modal show counted instead of blocking.
class TestShell : public TRegressionShell {
public:
  using TRegressionShell::TRegressionShell;
  // Stays at 0 when a run is refused or belongs to a batch, which is how the tests tell that the
  // window was not offered to the user.
  int modalShows = 0;

protected:
  // A real modal show would wait for a user to close the window, and the test would never get past
  // Run.
  void ShowResultsModally() override { ++modalShows; }
};

// Row 0 of the grid holds the titles and column 0 the row labels, so the variables start at grid
// column 1. The dialog's indexes count from the first variable: 0 is "area", 1 "species" and 2
// "depth".
class RegressionGui : public ::testing::Test {
protected:
  void SetUp() override {
    // Must come before a dialog can ask anything, because from here on prompts are answered from
    // the script.
    SetDialogs(&dialogs);
    SetGrid({{"plot", "area", "species", "depth"},
             {"p1", "4", "8", "1"},
             {"p2", "1", "2", "5"},
             {"p3", "3", "5", "2"},
             {"p4", "2", "4", "9"}});
    // No such file is read here. The path only feeds the dialog's file field, the report's first
    // line and the name of a batch summary.
    ws.CurrentFileName = "/data/plots.txt";
  }
  // The scripted dialogs are a member and die with the fixture, so the global pointer to them is
  // withdrawn first.
  void TearDown() override { SetDialogs(nullptr); }

  void SetGrid(const std::vector<std::vector<std::string>>& rows) {
    // Columns come first, then rows. The width is taken from the first row, so there must be at
    // least one row and the others should be as long as it.
    ws.MainGrid = StringGrid(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r)
      ws.MainGrid.SetRow(static_cast<int>(r), rows[r]);
  }

  // Opens the dialog and presses `button` once it is up.
  int ExecPressing(TRegressionOpts& opts, QPushButton* button) {
    // exec() blocks, so the click is queued beforehand. A zero timer fires only once an event loop
    // runs, here the dialog's own, when its opening code has already filled the lists.
    QTimer::singleShot(0, button, &QPushButton::click);
    return opts.exec();
  }

  // Opens the dialog, picks the columns, the seed and the iterations and presses Run.
  int ExecRun(TRegressionOpts& opts, int x, int y, const QString& seed = "0") {
    // x and y are 0-based positions in the two lists. They and the seed are copied into the
    // lambda, while the iterations are read from the fixture when it runs, so a test can change
    // them up to the call.
    QTimer::singleShot(0, &opts, [this, &opts, x, y, seed] {
      opts.XvariableCList->setCurrentIndex(x);
      opts.YvariableCList->setCurrentIndex(y);
      opts.RandomSeedEdit->setText(seed);
      opts.IterationsEdit->setText(iterations);
      // Comes last, because Run takes over what the fields hold at that moment and closes the
      // dialog.
      opts.RunButton->click();
    });
    return opts.exec();
  }

  Workspace ws;
  // Declared after the workspace it works on, so it is built later and destroyed earlier. The
  // dialog and the results window of a test share it, which is how the picks reach the run.
  RegressionSession session{ws};
  QString iterations = "40";
  testing::ScriptedDialogs dialogs;
};

// Reads the list in display order and keeps duplicates, so two columns with the same title show up
// as two entries.
QStringList Items(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i)
    items.append(box->itemText(i));
  return items;
}

TEST_F(RegressionGui, DialogListsTheColumnTitlesAndRemembersThePicks) {
  TRegressionOpts opts(session);
  EXPECT_EQ(opts.windowTitle(), "Orvane -- Regression Options");
  EXPECT_EQ(opts.PageControl1->tabText(0), "Preferences");
  // The trailing space belongs to the default text and is carried into the settings unchanged, as
  // the reset test also expects.
  EXPECT_EQ(opts.IterationsEdit->text(), "1000 ");
  EXPECT_EQ(opts.RandomSeedEdit->text(), "0");

  // Run is pressed without touching the lists, so the indexes checked below are the defaults: the
  // first variable as X and the second as Y.
  ASSERT_EQ(ExecPressing(opts, opts.RunButton), QDialog::Accepted);
  EXPECT_TRUE(ws.RunRequested);
  EXPECT_EQ(Items(opts.XvariableCList), (QStringList{"area", "species", "depth"}));
  EXPECT_EQ(Items(opts.YvariableCList), (QStringList{"area", "species", "depth"}));
  EXPECT_EQ(session.settings.xIndex, 0);
  EXPECT_EQ(session.settings.yIndex, 1);
  EXPECT_EQ(opts.FileEdit->text(), "/data/plots.txt");

  // Picks survive closing; Cancel clears the request.
  QTimer::singleShot(0, &opts, [&] {
    opts.XvariableCList->setCurrentIndex(2);
    opts.YvariableCList->setCurrentIndex(0);
    opts.CancelButton->click();
  });
  EXPECT_EQ(opts.exec(), QDialog::Rejected);
  EXPECT_FALSE(ws.RunRequested);
  // Nothing is picked this time. Getting 2 and 0 shows that the lists kept the choice made before
  // Cancel.
  ASSERT_EQ(ExecPressing(opts, opts.RunButton), QDialog::Accepted);
  EXPECT_EQ(session.settings.xIndex, 2);
  EXPECT_EQ(session.settings.yIndex, 0);
  EXPECT_EQ(session.settings.xTitle, "depth");

  // A newly loaded matrix with fewer columns puts the boxes back on its first two.
  SetGrid({{"", "cover", "cover"}, {"a", "1", "2"}});
  // The old X index 2 does not exist in a matrix with two variables, whose indexes are 0 and 1. As
  // both are titled "cover", only the indexes can tell X from Y here.
  ASSERT_EQ(ExecPressing(opts, opts.RunButton), QDialog::Accepted);
  EXPECT_EQ(Items(opts.XvariableCList), (QStringList{"cover", "cover"}));
  EXPECT_EQ(session.settings.xIndex, 0);
  EXPECT_EQ(session.settings.yIndex, 1);
  EXPECT_TRUE(dialogs.Messages().isEmpty());
}

TEST_F(RegressionGui, EnterInTheSeedFieldRunsAndEscapeCancels) {
  TRegressionOpts opts(session);
  // Even after another button had the focus, Enter means Run.
  QTimer::singleShot(0, &opts, [&] {
    // In Qt an auto-default button becomes the dialog's default while it has the focus. Passing
    // through Cancel checks that the role goes back to Run once a text field is focused.
    opts.CancelButton->setFocus();
    opts.RandomSeedEdit->setFocus();
    opts.RandomSeedEdit->setText("1234");
    QTest::keyClick(opts.RandomSeedEdit, Qt::Key_Return);
  });
  EXPECT_EQ(opts.exec(), QDialog::Accepted);
  EXPECT_TRUE(ws.RunRequested);
  EXPECT_EQ(opts.RandomSeedEdit->text(), "1234");
  // The same dialog object is opened a second time, so this also covers reuse after an accepted
  // run.
  QTimer::singleShot(0, &opts, [&] { QTest::keyClick(opts.IterationsEdit, Qt::Key_Escape); });
  EXPECT_EQ(opts.exec(), QDialog::Rejected);
}

TEST_F(RegressionGui, DialogRefusesAMatrixWithOneDataColumn) {
  SetGrid({{"plot", "area"}, {"p1", "4"}});
  TRegressionOpts opts(session);
  // Set to true on purpose: the check for false below then proves that the refusal cleared a
  // request left from earlier.
  ws.RunRequested = true;
  // No click is queued, so exec() has to return by itself. If the dialog opened after all, the
  // test would hang here.
  EXPECT_EQ(opts.exec(), QDialog::Rejected);
  EXPECT_FALSE(ws.RunRequested);
  EXPECT_EQ(dialogs.Messages(), QStringList{"At least two columns required."});
  EXPECT_FALSE(opts.isVisible());
}

TEST_F(RegressionGui, ResetDefaultsRestoresTheStartValues) {
  TRegressionOpts opts(session);
  QTimer::singleShot(0, &opts, [&] {
    opts.XvariableCList->setCurrentIndex(2);
    opts.YvariableCList->setCurrentIndex(0);
    opts.IterationsEdit->setText("25");
    opts.RandomSeedEdit->setText("77");
    opts.SaveMatrixCheckBox->setChecked(true);
    // Button2 is the reset button of this dialog. Each field changed above differs from its
    // default, so a field that the reset missed would show.
    opts.Button2->click();
    // The settings are filled on Run, so the reset values can be checked in the session only after
    // this click.
    opts.RunButton->click();
  });
  ASSERT_EQ(opts.exec(), QDialog::Accepted);
  EXPECT_EQ(session.settings.iterationsText, "1000 ");
  EXPECT_EQ(session.settings.randomSeedText, "0");
  EXPECT_FALSE(session.settings.saveSimulated);
  EXPECT_EQ(session.settings.xIndex, 0);
  EXPECT_EQ(session.settings.yIndex, 1);
}

TEST_F(RegressionGui, RunFillsThePagesChartsAndSavedSummary) {
  TRegressionOpts opts(session);
  TestShell shell(session);
  ASSERT_EQ(ExecRun(opts, 0, 1, "321"), QDialog::Accepted);
  RunControl control(ws.AbortRequested);
  shell.Run(control);
  EXPECT_EQ(shell.modalShows, 1);
  EXPECT_TRUE(dialogs.Messages().isEmpty());
  EXPECT_EQ(shell.PageControl1->currentWidget(), shell.InputSheet);
  const QStringList times = shell.TimeMemo->toPlainText().split('\n');
  // One line for the start and one for the stop. The times have their own memo, apart from the
  // report, which has to be equal between two runs.
  ASSERT_EQ(times.size(), 2);
  EXPECT_TRUE(times[0].startsWith("Start time = "));
  EXPECT_TRUE(times[1].startsWith("Stop time = "));

  // The same run in core gives the report the window shows.
  const RegressionResults& r = shell.Results();
  RegressionSession core(ws);
  // Rebuilds the dialog's picks in a separate session: variables 0 and 1 with seed 321. The
  // iterations are then set to the fixture's 40, as a different number would give another report.
  core.settings = ColumnSettings(ws.MainGrid, 0, 1, "321");
  core.settings.iterationsText = "40";
  RegressionResults expected;
  CollectedMessages messages;
  RunControl quiet(ws.AbortRequested);
  ASSERT_EQ(tessaly::Run(core, quiet, messages, expected), RegressionOutcome::Completed);
  // Exact equality works because the same data, seed and iterations lead to the same shuffles.
  // Text that varies from run to run, such as a time, would break this if it entered the summary.
  EXPECT_EQ(r.summary, expected.summary);
  EXPECT_TRUE(shell.Memo1->toPlainText().startsWith(
      "Input file = /data/plots.txt\nXVariable = area\nYVariable = species\n"
      "Iterations = 40\nRandom seed = 321\n"));
  EXPECT_EQ(shell.SlopeMemo->toPlainText().split('\n').first(), "Observed slope = 1.90000");
  EXPECT_TRUE(shell.ObservedSlopeMemo->toPlainText().endsWith("1.90000.........>"));
  EXPECT_EQ(shell.SlopeHistogramMemo->toPlainText().toStdString(), r.slope.ranges);
  EXPECT_EQ(shell.InterceptHistogramMemo2->toPlainText().toStdString(), r.intercept.counts);
  EXPECT_TRUE(shell.RMemo->toPlainText().startsWith("Observed r = "));

  // Charts: the observed pairs, the line through (0, a), the means and the largest X; the
  // simulated chart holds the last shuffle (X stays in row order).
  const auto byX = [](std::vector<ChartPoint> points) {
    // The X values 1 to 4 are all different, so sorting by X gives a single possible order and the
    // checks do not depend on the order of the grid's rows.
    std::sort(points.begin(), points.end(),
              [](const ChartPoint& a, const ChartPoint& b) { return a.x < b.x; });
    return points;
  };
  const std::vector<ChartPoint> observed{{1, 2}, {2, 4}, {3, 5}, {4, 8}};
  ASSERT_NE(shell.Chart3->Source().data, nullptr);
  EXPECT_EQ(byX(shell.Chart3->Source().data->points), observed);
  // Worked by hand from the grid: the products of the deviations sum to 9.5 and the squared X
  // deviations to 5, so the slope is 1.9. The intercept is 4.75 - 1.9 * 2.5 = 0, and at the
  // largest X, 4, the line reaches 7.6.
  const double slope = 1.9, meanX = 2.5, meanY = 4.75, a = meanY - slope * meanX;
  EXPECT_EQ(render::LineInOrder(*shell.Chart3->Source().data),
            (std::vector<ChartPoint>{{0, a}, {meanX, meanY}, {4, slope * 4 + a}}));
  const std::vector<ChartPoint> simulated = byX(shell.Chart4->Source().data->points);
  ASSERT_EQ(simulated.size(), 4u);
  // A shuffle moves the Y values between rows and leaves X alone, so the four X values must still
  // be 1, 2, 3 and 4. Which Y each one received is left open.
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(simulated[std::size_t(k)].x, k + 1);
  EXPECT_EQ(shell.Chart4->Source().data->line.size(), 3u);
  // No legend; the axes are titled with the variables' names.
  const render::ChartFrame frame = render::ScatterChartFrame(shell.Chart3->Source());
  EXPECT_TRUE(frame.legend.empty());
  EXPECT_EQ(frame.x.title, "area");
  EXPECT_EQ(render::ScatterChartFrame(shell.Chart4->Source()).y.title, "species");
  // The chart on screen is the render: a point's circle is blue where the frame puts it.
  shell.Chart3->resize(720, 480);
  const QImage shown = shell.Chart3->grab().toImage();
  // The layout is computed from the same frame, rectangle and font as the widget's, so it gives
  // the pixel positions that were painted. A change of size or font between the grab and this call
  // would move them.
  const render::ChartGeometry g =
      render::LayoutChart(frame, QRectF(shell.Chart3->rect()), shell.Chart3->font());
  // (3, 5) is row p3. Its centre is tested with wide colour limits, so smoothing at the circle's
  // edge does not matter.
  const QColor point = shown.pixelColor(QPointF(g.X(3), g.Y(5)).toPoint());
  EXPECT_TRUE(point.blue() > 200 && point.red() < 60) << point.name().toStdString();
  // Each statistic's tab shows its null distribution.
  EXPECT_EQ(shell.SlopeChart->Data().summary.observed, r.slope.summary.observed);
  EXPECT_EQ(shell.RChart->Data().histogram.Counts(), r.r.histogram.Counts());
  // Beside it, the run's figures beyond the report in the words of --extra-statistics, and
  // under it the running figures, ending on the report's SES after the 40 iterations.
  const auto* table = shell.InterceptSheet->findChild<ExtraStatisticsTable*>();
  ASSERT_NE(table, nullptr);
  const auto rows = ExtraStatisticRows(r.intercept.extra);
  // The extra row is the elapsed time at the top, so statistic k stands in table row k + 1.
  ASSERT_EQ(table->rowCount(), int(rows.size()) + 1);
  EXPECT_EQ(table->item(0, 0)->text(), "Elapsed time (seconds)");
  EXPECT_EQ(table->Value(0).toStdString(), ElapsedTimeRow(r.elapsedSeconds).value);
  for (std::size_t k = 0; k < rows.size(); ++k) {
    EXPECT_EQ(table->item(int(k) + 1, 0)->text().toStdString(), rows[k].name);
    EXPECT_EQ(table->Value(int(k) + 1).toStdString(), rows[k].value);
  }
  const auto* convergence = shell.InterceptSheet->findChild<ConvergenceChart*>();
  ASSERT_NE(convergence, nullptr);
  ASSERT_TRUE(convergence->Data().filled);
  EXPECT_EQ(convergence->Data().statistic, "Y-intercept");
  // One point per iteration. The last one covers the whole run and must therefore equal the final
  // SES exactly, not just nearly.
  EXPECT_EQ(convergence->Data().points.size(), 40u);
  EXPECT_EQ(convergence->Data().points.back().ses, r.intercept.summary.ses);
  EXPECT_EQ(convergence->Data().final.pUpper, r.intercept.extra.p.pUpper);

  // The picture button writes the scatter charts and the null distributions.
  const auto pictures = TempPath("tessaly_regression_pictures");
  std::filesystem::create_directories(pictures);
  // The single answer serves all eight pictures, as the folder is asked for once.
  dialogs.directoryAnswers = {QString::fromStdString(pictures.string())};
  shell.SavePngButton->click();
  for (const char* name :
       {"observed-scatter", "simulated-scatter", "slope-histogram", "slope-convergence",
        "intercept-histogram", "intercept-convergence", "r-histogram", "r-convergence"})
    EXPECT_FALSE(
        QImage(QString::fromStdString((pictures / (std::string(name) + ".png")).string())).isNull())
        << name;
  ASSERT_EQ(dialogs.Messages().size(), 1);
  EXPECT_TRUE(dialogs.Messages()[0].contains("slope-histogram.png"));
  dialogs.ClearTexts();
  std::filesystem::remove_all(pictures);

  // Save summary writes exactly the report's bytes, and later the user's edits.
  const auto path = TempPath("tessaly_regression_summary.txt");
  // Two saves to the same file: the report, then the user's edited text.
  dialogs.saveAnswers = {QString::fromStdString(path.string()),
                         QString::fromStdString(path.string())};
  shell.SaveSummaryButton->click();
  ASSERT_EQ(dialogs.fileRequests.size(), 1u);
  EXPECT_EQ(dialogs.fileRequests[0].title, "Select a file name.");
  EXPECT_EQ(dialogs.fileRequests[0].proposedName, "summary.txt");
  std::string bytes;
  ASSERT_EQ(ReadFileBytes(path, bytes), FileReadStatus::Ok);
  // The memo separates its lines with a bare \n, but the file must have \r\n, as the core's own
  // join produces.
  EXPECT_EQ(bytes, JoinLinesCrLf(expected.summary));

  shell.Memo1->setPlainText("Island survey\n" + shell.Memo1->toPlainText());
  shell.SaveSummaryButton->click();
  ASSERT_EQ(ReadFileBytes(path, bytes), FileReadStatus::Ok);
  // The edited text goes through the same conversion: the line typed at the top also ends in \r\n,
  // and the rest is unchanged.
  EXPECT_EQ(bytes, "Island survey\r\n" + JoinLinesCrLf(expected.summary));
  std::filesystem::remove(path);

  // A cancelled save dialog writes nothing.
  ASSERT_TRUE(dialogs.saveAnswers.empty());
  shell.SaveSummaryButton->click();
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(RegressionGui, RefusedOrBatchRunsAreNotShown) {
  TRegressionOpts opts(session);
  TestShell shell(session);
  // The dialog accepts the same column for X and Y. It is the run that refuses the pair, so the
  // messages appear only after Run.
  ASSERT_EQ(ExecRun(opts, 0, 0), QDialog::Accepted);
  RunControl control(ws.AbortRequested);
  shell.Run(control);
  EXPECT_EQ(dialogs.Messages(),
            (QStringList{"XVariable cannot equal YVariable.", "Initialization failed."}));
  // The refusal raises the shared abort flag, which has to be lowered again before the next run
  // below.
  EXPECT_TRUE(ws.AbortRequested);
  EXPECT_EQ(shell.modalShows, 0);
  EXPECT_TRUE(shell.Memo1->toPlainText().isEmpty());

  // In batch mode the report goes to files in the current directory and the window stays
  // hidden.
  const auto folder = TempPath("tessaly_regression_gui_batch");
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const auto previous = std::filesystem::current_path();
  // The current directory belongs to the whole process. It is restored straight after the run,
  // before the folder is removed and before other tests could depend on it.
  std::filesystem::current_path(folder);
  ASSERT_EQ(ExecRun(opts, 0, 1), QDialog::Accepted);
  ws.AbortRequested = false;
  ws.BatchMode = true;
  ws.KeepRunning = true;
  dialogs.ClearTexts();
  shell.Run(control);
  std::filesystem::current_path(previous);
  EXPECT_TRUE(dialogs.Messages().isEmpty());
  EXPECT_EQ(shell.modalShows, 0);
  std::string bytes;
  // The name is "Summary" followed by the data file's own name, so "/data/plots.txt" gives
  // "Summaryplots.txt".
  ASSERT_EQ(ReadFileBytes(folder / "Summaryplots.txt", bytes), FileReadStatus::Ok);
  EXPECT_EQ(bytes, JoinLinesCrLf(shell.Results().summary));
  EXPECT_TRUE(std::filesystem::exists(folder / "BatchSummary.txt"));
  std::filesystem::remove_all(folder);
}

// Titles of a Latin-1 file show as their characters and reach the report, and the summary
// the user saves, byte for byte; an annotated line is saved as typed.
TEST_F(RegressionGui, EightBitTitlesReachTheSavedSummaryByteForByte) {
  // The literal is split because a hex escape takes in all hex digits after it: "\xE4che" would
  // read the c as part of the number. "H\xF6he" needs no split, as h is not a hex digit.
  SetGrid({{"plot",
            "Fl\xE4"
            "che",
            "H\xF6he", "depth"},
           {"p1", "4", "8", "1"},
           {"p2", "1", "2", "5"},
           {"p3", "3", "5", "2"},
           {"p4", "2", "4", "9"}});
  TRegressionOpts opts(session);
  TestShell shell(session);
  ASSERT_EQ(ExecRun(opts, 0, 1, "7"), QDialog::Accepted);
  // On screen the title is proper Unicode, written here as UTF-8, while the settings below keep
  // the original single byte E4.
  EXPECT_EQ(opts.XvariableCList->itemText(0), QString::fromUtf8("Fl\xC3\xA4"
                                                                "che"));
  EXPECT_EQ(opts.YvariableCList->itemText(1), QString::fromUtf8("H\xC3\xB6he"));
  EXPECT_EQ(session.settings.xTitle, "Fl\xE4"
                                     "che");
  EXPECT_EQ(session.settings.yTitle, "H\xF6he");
  RunControl control(ws.AbortRequested);
  shell.Run(control);
  ASSERT_EQ(shell.modalShows, 1);
  const auto& summary = shell.Results().summary;
  ASSERT_GT(summary.size(), 2u);
  EXPECT_EQ(summary[1], "XVariable = Fl\xE4"
                        "che");
  EXPECT_EQ(summary[2], "YVariable = H\xF6he");
  const auto path = TempPath("tessaly_regression_latin1.txt");
  dialogs.saveAnswers = {QString::fromStdString(path.string())};
  shell.SaveSummaryButton->click();
  std::string saved;
  ASSERT_EQ(ReadFileBytes(path, saved), FileReadStatus::Ok);
  EXPECT_EQ(saved, JoinLinesCrLf(summary));
  QPlainTextEdit* memo = shell.Memo1;
  memo->setPlainText(
      memo->toPlainText().replace("Iterations = 40", QString::fromUtf8("N\xC3\xB6te")));
  dialogs.saveAnswers = {QString::fromStdString(path.string())};
  shell.SaveSummaryButton->click();
  ASSERT_EQ(ReadFileBytes(path, saved), FileReadStatus::Ok);
  std::vector<std::string> edited = summary;
  edited[3] = "N\xC3\xB6te";
  EXPECT_EQ(saved, JoinLinesCrLf(edited));
  std::filesystem::remove(path);
}

TEST_F(RegressionGui, SavedSummaryIsTheCommandLineReport) {
  // The command-line program beside this test in the build tree.
  const QString cli = QCoreApplication::applicationDirPath() + "/../src/cli/tessaly-cli";
  if (!QFileInfo(cli).isExecutable())
    GTEST_SKIP() << "tessaly-cli not built";
  const std::string data = std::string(TESSALY_SOURCE_DIR) + "/examples/regression/islands.txt";
  CollectedMessages messages;
  ASSERT_EQ(OpenDataFile(ws, data, messages), OpenResult::Opened);
  // The report's first line names the input file, so the window needs the path in the same form as
  // the command-line program or the byte comparison fails.
  ws.CurrentFileName = FullPath(data);
  // Read by ExecRun in place of the default 40, and it has to match the number passed to the
  // program below.
  iterations = "300";
  TRegressionOpts opts(session);
  TestShell shell(session);
  ASSERT_EQ(ExecRun(opts, 2, 1, "555"), QDialog::Accepted);
  RunControl control(ws.AbortRequested);
  shell.Run(control);
  ASSERT_EQ(shell.modalShows, 1);

  const auto folder = TempPath("tessaly_regression_gui_cli");
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  dialogs.saveAnswers = {QString::fromStdString((folder / "summary.txt").string())};
  shell.SaveSummaryButton->click();

  QProcess process;
  // The command line counts variables from 1 and the dialog's lists from 0, so picks 2 and 1 above
  // become "3" and "2" here.
  process.start(cli, {"regression", "--data", QString::fromStdString(data), "--x", "3", "--y", "2",
                      "--iterations", "300", "--seed", "555", "--out",
                      QString::fromStdString((folder / "cli.txt").string())});
  // Also false when the program could not be started, so the exit code is looked at only after a
  // real finish.
  ASSERT_TRUE(process.waitForFinished(30000));
  ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  std::string gui, command;
  ASSERT_EQ(ReadFileBytes(folder / "summary.txt", gui), FileReadStatus::Ok);
  ASSERT_EQ(ReadFileBytes(folder / "cli.txt", command), FileReadStatus::Ok);
  EXPECT_EQ(gui, command);
  // Equal files could still both use the wrong columns, so the titles are checked too: the third
  // variable is X and the second Y.
  EXPECT_NE(gui.find("XVariable = elevation_m\r\nYVariable = species\r\n"), std::string::npos);
  std::filesystem::remove_all(folder);
}

} // namespace
} // namespace tessaly::gui
