// The main window never loses the user's data: the modified mark, the save question on every
// path that replaces or closes the grid, and an analysis that writes its map into the grid.
#include "MainWindowFixture.h"

#include "core/toolkit/DataMatrixFile.h"
#include "gui/rangesim/BiogeographyMain.h"
#include "gui/rangesim/BiogeographyOptions.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

using namespace tessaly::gui;
using namespace tessaly::gui::testing;

namespace {

const QByteArray kData = "corner a b\r\nx 1 2\r\ny 3 4\r\n";

class UnsavedChangesTest : public MainWindowTest {
protected:
  // Opens data.txt and types 9 into its first value, as the user would.
  void OpenAndEdit() {
    main->SetModified(false);
    dialogs.openAnswers.clear();
    dialogs.confirmAnswers.clear();
    dialogs.yesNoAnswers.clear();
    WriteFile(folder.File("data.txt"), kData);
    WriteFile(folder.File("other.txt"), "c p\r\nr 5\r\n");
    dialogs.openAnswers.push_back(folder.File("data.txt"));
    main->Open1Click();
    ASSERT_FALSE(main->Modified());
    ASSERT_FALSE(main->isWindowModified());
    StringGridModel* model = main->MainGrid->Model();
    ASSERT_TRUE(model->setData(model->index(1, 1), "9"));
    ASSERT_TRUE(main->Modified());
    dialogs.Clear();
  }
};

} // namespace

TEST_F(UnsavedChangesTest, EveryEditMarksTheGridAndSavingClearsTheMark) {
  OpenAndEdit();
  EXPECT_TRUE(main->isWindowModified());
  EXPECT_EQ(main->windowTitle(), "[*]Tessaly : " + folder.File("data.txt"));
  EXPECT_EQ(main->StatusAction->text(), "Edited a cell");
  EXPECT_TRUE(main->StatusFile->FullText().contains("modified"));
  main->Save1Click();
  EXPECT_FALSE(main->Modified());
  EXPECT_EQ(main->StatusAction->text(), "Saved data.txt");
  EXPECT_EQ(main->StatusSize->text(), QString::fromUtf8("2 rows \u00d7 2 columns"));
  EXPECT_EQ(ReadFile(folder.File("data.txt")), "corner a b\r\nx 9 2\r\ny 3 4\r\n");

  // The same text again is no change; every command that changes the grid marks it.
  StringGridModel* model = main->MainGrid->Model();
  model->setData(model->index(1, 1), "9");
  EXPECT_FALSE(main->Modified());
  const std::pair<const char*, std::function<void()>> commands[] = {
      {"transpose", [&] { main->TransposeMatrix1Click(); }},
      {"move a column", [&] { main->MainGrid->horizontalHeader()->moveSection(1, 2); }},
  };
  for (const auto& [name, command] : commands) {
    main->Save1Click();
    ASSERT_FALSE(main->Modified()) << name;
    command();
    EXPECT_TRUE(main->Modified()) << name;
  }
}

TEST_F(UnsavedChangesTest, NewOpenCloseAndExitAskBeforeTheChangesGo) {
  enum Path { New, Open, Close, Exit };
  const struct {
    Path path;
    int answer; // 1 Yes, 0 No, -1 Cancel
  } cases[] = {{New, 1},   {New, 0},   {New, -1},   {Open, 1}, {Open, 0}, {Open, -1},
               {Close, 1}, {Close, 0}, {Close, -1}, {Exit, 1}, {Exit, 0}, {Exit, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "path " << c.path << " answer " << c.answer);
    main->show();
    OpenAndEdit();
    dialogs.yesNoAnswers.push_back(c.answer);
    dialogs.openAnswers.push_back(folder.File("other.txt"));
    dialogs.confirmAnswers.push_back(true);
    switch (c.path) {
    case New:
      main->New1Click();
      break;
    case Open:
      main->Open1Click();
      break;
    case Close:
      main->Close1Click();
      break;
    case Exit:
      main->Exit1Click();
      break;
    }
    ASSERT_FALSE(dialogs.Texts().isEmpty());
    EXPECT_EQ(dialogs.Texts()[0], "Save changes to data.txt?");
    const QByteArray onDisk = ReadFile(folder.File("data.txt"));
    if (c.answer == 1)
      EXPECT_EQ(onDisk, "corner a b\r\nx 9 2\r\ny 3 4\r\n");
    else
      EXPECT_EQ(onDisk, kData);
    if (c.answer == -1) {
      // Cancel: nothing else is asked and the changes stay on screen.
      EXPECT_EQ(dialogs.Texts().size(), 1);
      EXPECT_TRUE(main->isVisible());
      EXPECT_EQ(Cell(1, 1), "9");
      EXPECT_TRUE(main->Modified());
      EXPECT_TRUE(dialogs.fileRequests.empty());
      continue;
    }
    if (c.path != Exit || c.answer == 1) {
      EXPECT_FALSE(main->Modified());
    }
    if (c.path == Exit) {
      EXPECT_EQ(dialogs.Texts().back(), "Close Tessaly?");
      EXPECT_FALSE(main->isVisible());
    } else if (c.path == Open) {
      EXPECT_EQ(Cell(1, 1), "5");
    } else {
      EXPECT_EQ(Cell(1, 1), "0");
    }
  }
}

TEST_F(UnsavedChangesTest, ASaveThatDoesNotHappenKeepsTheGrid) {
  // An untitled grid: Yes asks for a name; cancelling that keeps everything.
  StringGridModel* model = main->MainGrid->Model();
  model->setData(model->index(1, 1), "typed");
  dialogs.yesNoAnswers.push_back(1);
  main->New1Click();
  EXPECT_EQ(dialogs.Texts(), QStringList{"Save changes to Untitled.txt?"});
  ASSERT_EQ(dialogs.fileRequests.size(), 1u);
  EXPECT_EQ(Cell(1, 1), "typed");
  EXPECT_TRUE(main->Modified());
  // Batch mode loads files into the grid: it asks too.
  dialogs.yesNoAnswers.push_back(-1);
  main->Batch1->trigger();
  EXPECT_FALSE(ws.BatchMode);
  EXPECT_FALSE(main->Batch1->isChecked());
  EXPECT_EQ(Cell(1, 1), "typed");
}

// Loading and analysing an area map is no edit: no modified mark and no save question. The
// report and the caption name the map, and Save asks for a name, so the grid the run read
// (the map's "-1" and "NA" cells "0") is never written over the map's file nor over the data
// file open before; only a file the user chooses in Save As is written.
TEST_F(UnsavedChangesTest, AnalysingAMapIsNoEditAndSaveAsksForAName) {
  const QString hand = QString(TESSALY_SOURCE_DIR) + "/tests/core/rangesim/fixtures/hand";
  const QByteArray mapBytes = "1 2 -1\r\n3 4 NA\r\n";
  WriteFile(folder.File("data.txt"), kData);
  WriteFile(folder.File("areamap.txt"), mapBytes);
  dialogs.openAnswers.push_back(folder.File("data.txt"));
  main->Open1Click();
  ASSERT_EQ(Caption(), "Tessaly : " + folder.File("data.txt"));

  TBiogeographyOpts* options = app->BiogeographyOpts;
  TBiogeography* results = app->Biogeography;
  options->ChooseSpeciesFolder = [&] { return hand + "/species"; };
  const auto analyse = [&] {
    std::vector<std::string> report;
    dialogs.openAnswers.push_back(folder.File("areamap.txt"));
    WhenModal([&](QWidget*) {
      options->Button2->click();
      EXPECT_EQ(options->FileEdit->text(), folder.File("areamap.txt")); // the file reported
      options->SpeciesButton->click();
      options->IterationsEdit->setText("3");
      options->RandomSeedEdit->setText("1");
      options->ExpectedReplications->setText("2");
      WhenModal([&](QWidget*) {
        report = results->Results().SummaryLines;
        results->close();
      });
      options->RunButton->click();
    });
    main->Analyze1->trigger();
    return report;
  };
  const std::vector<std::string> report = analyse();
  const std::string map = folder.File("areamap.txt").toStdString();
  ASSERT_FALSE(report.empty());
  EXPECT_EQ(report[0], "Input file = " + map);
  EXPECT_EQ(ws.CurrentFileName, map);
  EXPECT_EQ(Caption(), "Tessaly : " + QString::fromStdString(map));
  EXPECT_EQ(ws.MainGrid.Cell(2, 1), "0"); // the grid is the map as the run read it
  EXPECT_FALSE(main->Modified());
  EXPECT_FALSE(main->isWindowModified());
  EXPECT_TRUE(main->HoldsAnalysedMap());

  // Ctrl+S asks for a name; cancelled, nothing is written anywhere.
  dialogs.Clear();
  main->Save1Click();
  ASSERT_EQ(dialogs.fileRequests.size(), 1u);
  EXPECT_EQ(dialogs.fileRequests[0].title, "Select a file name.");
  EXPECT_EQ(ReadFile(folder.File("areamap.txt")), mapBytes);
  EXPECT_EQ(ReadFile(folder.File("data.txt")), kData);
  // New, Close and Exit ask nothing: nobody edited the grid.
  main->Close1Click();
  EXPECT_TRUE(dialogs.Questions().isEmpty()) << dialogs.Questions().join("|").toStdString();
  EXPECT_FALSE(main->HoldsAnalysedMap());

  // A real edit after the analysis is asked about, and its save asks for a name as well.
  analyse();
  StringGridModel* model = main->MainGrid->Model();
  ASSERT_TRUE(model->setData(model->index(0, 0), "7"));
  EXPECT_TRUE(main->Modified());
  dialogs.Clear();
  dialogs.yesNoAnswers.push_back(1);
  dialogs.saveAnswers.push_back(folder.File("areamap.txt")); // chosen: written
  main->Close1Click();
  EXPECT_EQ(dialogs.Questions(), QStringList{"Save changes to areamap.txt?"});
  EXPECT_EQ(ReadFile(folder.File("areamap.txt")), "7 2 0\r\n3 4 0\r\n");
  EXPECT_EQ(ReadFile(folder.File("data.txt")), kData);
}

// Loading an area map replaces the grid: changes not saved are asked about first, and a
// Cancel loads nothing.
TEST_F(UnsavedChangesTest, LoadingAnAreaMapAsksAboutChangesNotSaved) {
  OpenAndEdit();
  TBiogeographyOpts* options = app->BiogeographyOpts;
  dialogs.yesNoAnswers.push_back(-1);
  dialogs.openAnswers.push_back(folder.File("other.txt"));
  WhenModal([&](QWidget*) {
    options->Button2->click();
    options->CancelButton->click();
  });
  main->Analyze1->trigger();
  EXPECT_EQ(dialogs.Questions(), QStringList{"Save changes to data.txt?"});
  EXPECT_EQ(dialogs.fileRequests.size(), 0u);
  EXPECT_EQ(Cell(1, 1), "9");
  EXPECT_TRUE(main->Modified());
}
