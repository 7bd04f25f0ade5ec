// "Parallel runs:" of batch mode: the files analysed by tessaly-cli workers leave exactly what
// the sequential in-process batch leaves: the report files, "BatchSummary.txt", the summary
// grid and the messages, in list order.
#include "MainWindowFixture.h"

#include "core/toolkit/DataMatrixFile.h"
#include "gui/rangesim/BiogeographyOptions.h"
#include "gui/regression/RegressionOptions.h"
#include "gui/spatial/SpatialPatternOptions.h"
#include "gui/toolkit/ParallelProgress.h"
#include "gui/toolkit/ProgressSims.h"
#include "gui/toolkit/RadioGroup.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>

using namespace tessaly::gui;
using namespace tessaly::gui::testing;

namespace {

// Examples are read from the source tree. The tests copy or derive their data files into the
// fixture's folder, because the batches write their reports beside the files they analyse.
const QString kSource = TESSALY_SOURCE_DIR;

// A test builds its data files, puts their paths into Memo1 one per line, and hands RunBatch a
// command that opens an analysis and presses Run. RunBatch takes the output away after each run,
// so the same command can be run with one run and then with two, and the two Outcomes compared.
// Seeds are fixed in these comparisons, since different random numbers would make the reports
// differ.
class ParallelBatchTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // Tests of a failing or absent worker replace this path after SetUp.
    main->Launcher->WorkerProgram = TESSALY_CLI;
    app->Progress->Beep = [] {};
    main->Launcher->ParallelProgress->Beep = [] {};
    // The machine may have a single processor; the tests ask for two workers anyway.
    main->ParallelRunsEdit->setMaximum(4);
    ASSERT_TRUE(QDir().mkpath(folder.File("data")));
  }
  void TearDown() override {
    // The other tests' batches run in this process.
    if (main)
      main->ParallelRunsEdit->setValue(1);
    // The spin box's value is kept in the settings under this key, so without the removal a later
    // test could start with the number of runs chosen here.
    QSettings().remove("ParallelRuns");
    MainWindowTest::TearDown();
  }

  // Data files made from the islands example: file k leaves out data row k, so rows differ.
  QStringList MakeRegressionFiles(int count, int copies = 1) {
    const QList<QByteArray> lines =
        ReadFile(kSource + "/examples/regression/islands.txt").split('\n');
    QStringList files;
    for (int k = 1; k <= count; ++k) {
      QByteArray bytes;
      for (int copy = 0; copy < copies; ++copy)
        for (int i = copy == 0 ? 0 : 1; i < lines.size(); ++i)
          if (i != k && !lines[i].isEmpty())
            bytes += lines[i] + "\n";
      files << folder.File(QString("data/site%1.txt").arg(k));
      WriteFile(files.back(), bytes);
    }
    return files;
  }

  // The example table goes into the main grid before batch mode is switched on, so the regression
  // has columns to work with although the listed files have not been read yet.
  void StartBatchWithRegressionColumns() {
    std::string bytes;
    tessaly::ReadFileBytes((kSource + "/examples/regression/islands.txt").toStdString(), bytes);
    tessaly::ReadGridText(bytes, ws.MainGrid);
    main->Batch1Click();
    ASSERT_TRUE(ws.BatchMode);
  }

  // The handler must be registered before the menu action is triggered, because it acts on the
  // modal options window which that action opens. It captures by value, as it runs later. The
  // fixed seed makes repeated runs comparable.
  void RunRegression(const QString& iterations) {
    TRegressionOpts* options = app->RegressionOpts;
    WhenModal([=](QWidget* modal) {
      ASSERT_EQ(modal, options);
      options->IterationsEdit->setText(iterations);
      options->RandomSeedEdit->setText("5");
      options->RunButton->click();
    });
    main->Regression1->trigger();
  }

  // The defaulted comparison covers each field, so a field added here joins every whole-Outcome
  // check.
  struct Outcome {
    std::map<QString, QByteArray> files; // what the batch wrote, here and beside its files
    std::vector<std::vector<std::string>> rows;
    QStringList messages; // the files' messages
    QString end;          // the batch's last message: how it ended
    bool operator==(const Outcome&) const = default;
  };
  // Runs `command` with `runs` parallel runs and takes away what it left.
  Outcome RunBatch(int runs, const std::function<void()>& command) {
    main->ParallelRunsEdit->setValue(runs);
    // Texts left from an earlier run would otherwise be counted among this run's messages.
    dialogs.ClearTexts();
    command();
    Outcome outcome;
    // The closing message is split off only if it is the last one and starts with "Batch ";
    // otherwise `end` stays empty and the text remains among the files' messages.
    outcome.messages = dialogs.Texts();
    if (!outcome.messages.isEmpty() && outcome.messages.back().startsWith("Batch "))
      outcome.end = outcome.messages.takeLast();
    for (int r = 0; r < ws.BatchGrid.RowCount(); ++r)
      outcome.rows.push_back(ws.BatchGrid.Row(r));
    // The empty place is the fixture's folder itself. Keys keep the place, so
    // "data/BatchSummary.txt" and "BatchSummary.txt" are different entries and a report written to
    // the wrong folder shows up as a difference.
    for (const QString& place : {QString(), QString("data/")})
      for (const QString& name :
           QDir(folder.File(place))
               .entryList({"Summary*", "BatchSummary.txt", "BatchSummary.csv", "Sim*"},
                          QDir::Files)) {
        outcome.files[place + name] = ReadFile(folder.File(place + name));
        // Removing each file once it is read keeps the next run from passing on reports the
        // previous one left.
        QFile::remove(folder.File(place + name));
      }
    return outcome;
  }
};

TEST_F(ParallelBatchTest, RegressionWorkersLeaveWhatTheSequentialBatchLeaves) {
  const QStringList files = MakeRegressionFiles(4);
  WriteFile(folder.File("data/one line.txt"), "island area\n"); // counts refused
  StartBatchWithRegressionColumns();
  struct Case {
    const char* name;
    QStringList list;
    int rows; // the summary rows the batch ends with, titles included
    bool messages;
  };
  // Row counts include the titles. Four good files give 1 + 4 = 5. The file with bad counts still
  // takes a row, so that case also gives 5. In the last case only files[2] comes before the
  // missing file, giving 1 + 1 = 2: files[0] must leave no row, even with a second worker
  // available.
  const Case cases[] = {
      {"complete", files, 5, false},
      {"a file with bad counts",
       {files[0], files[1], folder.File("data/one line.txt"), files[3]},
       5,
       true},
      {"ended by a missing file", {files[2], folder.File("data/none.txt"), files[0]}, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    main->Memo1->setPlainText(c.list.join('\n'));
    const Outcome sequential = RunBatch(1, [&] { RunRegression("200"); });
    // Only the sequential run is held to the expected count; the parallel run is then held to the
    // sequential one. This stops two equally empty grids from passing.
    ASSERT_EQ(sequential.rows.size(), static_cast<std::size_t>(c.rows));
    const Outcome parallel = RunBatch(2, [&] { RunRegression("200"); });
    EXPECT_EQ(parallel.files, sequential.files);
    EXPECT_EQ(parallel.rows, sequential.rows);
    EXPECT_EQ(parallel.messages, sequential.messages);
    EXPECT_EQ(parallel.end, sequential.end);
    EXPECT_TRUE(sequential.end.startsWith("Batch ")) << sequential.end.toStdString();
    EXPECT_EQ(sequential.messages.isEmpty(), !c.messages)
        << sequential.messages.join("|").toStdString();
    // The regression writes beside the analysed files.
    EXPECT_EQ(sequential.files.count("data/BatchSummary.txt"), 1u);
    // And its CSV for R and Python beside it, the same from the workers.
    ASSERT_EQ(sequential.files.count("data/BatchSummary.csv"), 1u);
    // Equal counts of line ends mean that the CSV has as many lines as the text summary.
    EXPECT_EQ(sequential.files.at("data/BatchSummary.csv").count("\r\n"),
              sequential.files.at("data/BatchSummary.txt").count("\r\n"));
    // After the batch the progress window must be gone and the file list open for editing again,
    // whether the batch was completed or ended early.
    EXPECT_FALSE(main->Launcher->ParallelProgress->isVisible());
    EXPECT_TRUE(main->Memo1->isEnabled());
  }
}

TEST_F(ParallelBatchTest, SpatialWorkersLeaveWhatTheSequentialBatchLeaves) {
  QStringList ranges;
  for (const char* name : {"Clumped.txt", "coastal.txt", "Scattered.txt"}) {
    ranges << folder.File(QString("data/") + name);
    ASSERT_TRUE(QFile::copy(kSource + "/examples/spatial/ranges/" + name, ranges.back()));
  }
  main->Batch1Click();
  // The map is copied beside the ranges because choosing it makes its folder the current one.
  // Choosing the original would send the simulation files into the source tree, where RunBatch
  // does not look.
  ASSERT_TRUE(QFile::copy(kSource + "/examples/spatial/areamap.txt", folder.File("data/map.dat")));
  TSpatialPatternOpts* options = app->SpatialPatternOpts;
  // The map is loaded again for the second batch: the report names the file the main window
  // held when Run was pressed, and the first batch left its last range file there.
  const auto run = [&] {
    // Each run needs its own answer, which the click on Button2 uses when it asks for the map
    // file.
    dialogs.openAnswers.push_back(folder.File("data/map.dat"));
    WhenModal([=](QWidget* modal) {
      ASSERT_EQ(modal, options);
      options->Button2->click();
      options->BatchFilesGroup->SetItemIndex(1); // the files are ranges on the map
      options->IterationsEdit->setText("40");
      options->RandomSeedEdit->setText("3");
      // The options window is the same one in both runs, so an unconditional click would switch
      // the box off again the second time.
      if (!options->SaveMatrixCheckBox->isChecked())
        options->SaveMatrixCheckBox->click();
      options->RunButton->click();
    });
    main->SpatialPattern1->trigger();
  };
  main->Memo1->setPlainText(ranges.join('\n'));
  const Outcome sequential = RunBatch(1, run);
  // The titles and one row for each of the three ranges.
  ASSERT_EQ(sequential.rows.size(), 4u);
  // Choosing the map made its folder the current one, where the spatial pattern writes.
  EXPECT_EQ(sequential.files.count("data/Sim39.txt"), 1u);
  EXPECT_EQ(sequential.files.count("data/SummaryClumped.txt"), 1u);
  const Outcome parallel = RunBatch(2, run);
  // The whole Outcome is compared here, including the closing message and the contents of the
  // saved simulation files.
  EXPECT_EQ(parallel, sequential);
  EXPECT_TRUE(parallel.messages.isEmpty()) << parallel.messages.join("|").toStdString();
}

TEST_F(ParallelBatchTest, BiogeographyWorkersLeaveWhatTheSequentialBatchLeaves) {
  const QString example = kSource + "/examples/biogeography";
  // The species ranges fit this map only: the batch analyses copies of it.
  QStringList maps;
  // The copies differ in name only, which is enough to give each its own row and its own report,
  // such as Summarymap2.txt.
  for (int k = 1; k <= 3; ++k) {
    maps << folder.File(QString("data/map%1.txt").arg(k));
    ASSERT_TRUE(QFile::copy(example + "/areamap.txt", maps.back()));
  }
  main->Batch1Click();
  TBiogeographyOpts* options = app->BiogeographyOpts;
  // Replaces the question for a folder, so that the click on SpeciesButton gets the example's
  // species without a dialog.
  options->ChooseSpeciesFolder = [&] { return example + "/species"; };
  const auto run = [&] {
    dialogs.openAnswers.push_back(example + "/areamap.txt");
    WhenModal([=](QWidget* modal) {
      ASSERT_EQ(modal, options);
      options->Button2->click();
      options->SpeciesButton->click();
      options->IterationsEdit->setText("4");
      options->RandomSeedEdit->setText("11");
      options->ExpectedReplications->setText("3");
      options->RunButton->click();
    });
    main->Analyze1->trigger();
  };
  main->Memo1->setPlainText(maps.join('\n'));
  const Outcome sequential = RunBatch(1, run);
  ASSERT_EQ(sequential.rows.size(), 4u);
  EXPECT_EQ(sequential.files.count("data/Summarymap2.txt"), 1u);
  const Outcome parallel = RunBatch(2, run);
  EXPECT_EQ(parallel, sequential);
  EXPECT_TRUE(parallel.messages.isEmpty()) << parallel.messages.join("|").toStdString();
}

TEST_F(ParallelBatchTest, AWorkerThatFailsSaysSoAndEndsTheBatch) {
  const QStringList files = MakeRegressionFiles(3);
  StartBatchWithRegressionColumns();
  main->Memo1->setPlainText(files.join('\n'));
  struct Case {
    const char* script;
    const char* message;
  };
  // The first script kills itself with a signal, so it ends without an exit code. The second
  // writes two lines to the error output and exits with 2; the message must carry the first of
  // them.
  const Case cases[] = {
      {"#!/bin/sh\nkill -SEGV $$\n", "tessaly-cli ended abnormally while analysing "},
      {"#!/bin/sh\necho 'tessaly-cli: error: --nonsense' >&2\necho usage >&2\nexit 2\n",
       "tessaly-cli refused the batch: tessaly-cli: error: --nonsense"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    main->Launcher->WorkerProgram = folder.File("fake-cli");
    WriteFile(main->Launcher->WorkerProgram, c.script);
    // The script needs the execute permission to be started as a program. It also loses write
    // permission, which is why it is removed at the end of each turn and not simply overwritten.
    QFile::setPermissions(main->Launcher->WorkerProgram, QFile::ReadOwner | QFile::ExeOwner);
    const Outcome outcome = RunBatch(2, [&] { RunRegression("50"); });
    // Two runs are allowed, and each worker started would fail the same way, yet the user must see
    // a single message.
    ASSERT_EQ(outcome.messages.size(), 1);
    EXPECT_TRUE(outcome.messages[0].startsWith(c.message)) << outcome.messages[0].toStdString();
    // Only the titles are left: a file whose worker failed gets no row.
    EXPECT_EQ(outcome.rows.size(), 1u);
    QFile::remove(main->Launcher->WorkerProgram);
  }
}

// A message box lets events through while it is up, as a modal box does.
class SlowBoxes : public ScriptedDialogs {
public:
  void Message(QWidget* parent, const QString& text) override {
    // qWait keeps the event loop running, so a worker that ends during these 400 ms is noticed
    // while the message is still up. The text is recorded only afterwards.
    QTest::qWait(400);
    ScriptedDialogs::Message(parent, text);
  }
};

TEST_F(ParallelBatchTest, WorkersEndingWhileAMessageIsUpWaitForTheirTurn) {
  const QStringList files = MakeRegressionFiles(4);
  WriteFile(folder.File("data/one line.txt"), "island area\n");
  StartBatchWithRegressionColumns();
  // The refused file comes first, so its message is up while later files are still being analysed.
  const QString list = (QStringList{folder.File("data/one line.txt")} + files).join('\n');
  Outcome outcomes[2];
  {
    SlowBoxes boxes;
    // RunBatch is not used because it reads the texts of `dialogs`, while here they arrive in
    // `boxes`. `files` and `end` therefore stay empty in both outcomes, and the closing message is
    // compared as part of `messages`. Index 0 is the sequential run, index 1 the one with two
    // workers.
    for (int runs : {1, 2}) {
      main->Memo1->setPlainText(list);
      main->ParallelRunsEdit->setValue(runs);
      RunRegression("200");
      Outcome& outcome = outcomes[runs - 1];
      outcome.messages = boxes.Texts();
      boxes.ClearTexts();
      for (int r = 0; r < ws.BatchGrid.RowCount(); ++r)
        outcome.rows.push_back(ws.BatchGrid.Row(r));
    }
  }
  // `boxes` is gone at the end of the block, so the fixture's own dialogs must be put back in its
  // place.
  SetDialogs(&dialogs);
  // Titles plus five files, the refused one included.
  EXPECT_EQ(outcomes[0].rows.size(), 6u);
  EXPECT_FALSE(outcomes[0].messages.isEmpty());
  EXPECT_EQ(outcomes[1], outcomes[0]);
}

TEST_F(ParallelBatchTest, InputTheWorkersCannotBeGivenIsAnalysedOneFileAtATime) {
  const QString range = folder.File("data/Clumped.txt");
  ASSERT_TRUE(QFile::copy(kSource + "/examples/spatial/ranges/Clumped.txt", range));
  ASSERT_TRUE(QFile::copy(kSource + "/examples/spatial/areamap.txt", folder.File("data/map.dat")));
  main->Batch1Click();
  main->Memo1->setPlainText(range);
  TSpatialPatternOpts* options = app->SpatialPatternOpts;
  dialogs.openAnswers.push_back(folder.File("data/map.dat"));
  const Outcome outcome = RunBatch(2, [&] {
    WhenModal([=, this](QWidget* modal) {
      ASSERT_EQ(modal, options);
      options->Button2->click();
      options->BatchFilesGroup->SetItemIndex(1);
      options->IterationsEdit->setText("10");
      // The edit must follow the click on Button2, since loading the map afterwards would replace
      // it. From here the map in memory no longer matches map.dat, the file named in the message.
      sessions.spatial.MapGrid.SetCell(4, 4, "77"); // an edit on the map page
      options->RunButton->click();
    });
    main->SpatialPattern1->trigger();
  });
  ASSERT_EQ(outcome.messages.size(), 1);
  EXPECT_EQ(outcome.messages[0], "The files are analysed one at a time: the area map differs "
                                 "from its file " +
                                     folder.File("data/map.dat") + ".");
  // The fallback still analyses the file: titles and one row.
  EXPECT_EQ(outcome.rows.size(), 2u);
}

TEST_F(ParallelBatchTest, WithoutTessalyCliTheBatchSaysSoAndRunsOneFileAtATime) {
  main->Launcher->WorkerProgram = folder.File("no-such-dir/tessaly-cli");
  const QStringList files = MakeRegressionFiles(3);
  StartBatchWithRegressionColumns();
  main->Memo1->setPlainText(files.join('\n'));
  const Outcome outcome = RunBatch(2, [&] { RunRegression("50"); });
  ASSERT_EQ(outcome.messages.size(), 1);
  EXPECT_TRUE(outcome.messages[0].contains("tessaly-cli")) << outcome.messages[0].toStdString();
  EXPECT_TRUE(outcome.messages[0].contains(main->Launcher->WorkerProgram));
  // All three files are analysed in spite of the message: 1 + 3 rows.
  EXPECT_EQ(outcome.rows.size(), 4u);
}

TEST_F(ParallelBatchTest, AbortKillsTheWorkersAndEndsTheBatchAtOnce) {
  const QStringList files = MakeRegressionFiles(4, 400); // long enough to be running
  StartBatchWithRegressionColumns();
  main->Memo1->setPlainText(files.join('\n'));
  QStringList running;
  // The timer fires inside the event loop that runs during the batch. The batch must still be busy
  // after 800 ms, hence the 400 copies of the data and the 50000 iterations. `running` is read
  // before the click, while the label still names the files at work.
  QTimer::singleShot(800, [&] {
    running = main->Launcher->ParallelProgress->RunningLabel->text().split('\n');
    main->Launcher->ParallelProgress->InterruptButton->click();
  });
  QElapsedTimer clock;
  clock.start();
  const Outcome outcome = RunBatch(2, [&] { RunRegression("50000"); });
  // The limit includes the 800 ms before the click, so it shows that the batch did not wait for
  // the analyses to finish.
  EXPECT_LT(clock.elapsed(), 5000);
  // Two runs take the first two files of the list, shown one per line in list order.
  EXPECT_EQ(running, (QStringList{"site1.txt", "site2.txt"}));
  EXPECT_TRUE(ws.AbortRequested);
  EXPECT_EQ(outcome.rows.size(), 1u); // the files running got no row
  EXPECT_TRUE(outcome.files.empty());
  EXPECT_TRUE(outcome.messages.isEmpty()) << outcome.messages.join("|").toStdString();
  EXPECT_EQ(outcome.end, "Batch stopped: 0 files analysed. No batch summary was written.");
  EXPECT_FALSE(main->Launcher->ParallelProgress->isVisible());
  EXPECT_FALSE(app->Progress->isVisible());
  EXPECT_TRUE(main->Regression1->isEnabled());
}

TEST_F(ParallelBatchTest, TheNumberOfRunsIsKeptBetweenSessions) {
  main->ParallelRunsEdit->setValue(2);
  Start(); // a restart of the program
  EXPECT_EQ(QSettings().value("ParallelRuns").toInt(), 2);
  // The restarted window does not get the maximum of 4 set in SetUp. On a machine whose maximum is
  // 1 the box shows 1, while the setting checked above must still hold 2.
  EXPECT_EQ(main->ParallelRunsEdit->value(), std::min(2, main->ParallelRunsEdit->maximum()));
  EXPECT_EQ(main->ParallelRunsEdit->minimum(), 1);
}

} // namespace
