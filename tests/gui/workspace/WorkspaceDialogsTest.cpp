#include "MainWindowFixture.h"

#include "gui/toolkit/JpegImage.h"
#include "gui/workspace/ChangeDirectoryDialog.h"
#include "gui/workspace/OrvaneAbout.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <filesystem>

using namespace tessaly::gui;
using namespace tessaly::gui::testing;

TEST_F(MainWindowTest, HelpOpensThePageOfTheStartUpFolderWhereverWeAre) {
  QStringList opened;
  main->OpenDocument = [&](const QString& path) {
    opened << path;
    return true;
  };
  WriteFile(folder.File("MainFrame.htm"), "<html></html>");
  QDir(folder.Path()).mkdir("elsewhere");
  QDir::setCurrent(folder.File("elsewhere"));
  Press(Qt::Key_F1, Qt::NoModifier);
  EXPECT_EQ(opened, QStringList{folder.File("MainFrame.htm")});
  EXPECT_EQ(QDir::currentPath(), folder.File("elsewhere"));
  EXPECT_TRUE(dialogs.Texts().isEmpty());

  // The desktop cannot open it.
  main->OpenDocument = [](const QString&) { return false; };
  main->RunHelp();
  EXPECT_EQ(dialogs.Texts(), QStringList{"Could not execute MainFrame.htm"});
  EXPECT_EQ(dialogs.shown.back().kind, ScriptedDialogs::Kind::Error);
}

TEST_F(MainWindowTest, HelpTellsEachFolderFault) {
  main->OpenDocument = [](const QString&) { return true; };
  // No page in the start-up folder.
  main->RunHelp();
  EXPECT_EQ(dialogs.Texts(), QStringList{"Could not execute MainFrame.htm"});

  // The start-up folder is gone.
  dialogs.Clear();
  ws.HomeDirectory = folder.File("gone").toStdString();
  main->RunHelp();
  EXPECT_EQ(dialogs.Texts(), QStringList{"Unable to load Help. Directory error."});

  // The folder we came from vanished while the page was being opened.
  dialogs.Clear();
  ws.HomeDirectory = folder.Path().toStdString();
  WriteFile(folder.File("MainFrame.htm"), "<html></html>");
  QDir(folder.Path()).mkdir("work");
  QDir::setCurrent(folder.File("work"));
  main->OpenDocument = [&](const QString&) {
    return QDir(folder.File("work")).removeRecursively();
  };
  main->RunHelp();
  EXPECT_EQ(dialogs.Texts(), QStringList{"Unable to reset Home directory. Directory error."});
}

TEST_F(MainWindowTest, AboutBoxShowsVersionNameLabelAndPicture) {
  WhenModal([](QWidget* modal) {
    auto* about = qobject_cast<TTessalyAbout*>(modal);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->windowTitle(), "Version 1.00");
    EXPECT_EQ(about->ProductName->text(), "Tessaly");
    EXPECT_TRUE(about->ProductName->font().bold());
    EXPECT_TRUE(about->ProductName->font().italic());
    EXPECT_EQ(about->Version->text(), "010207");
    EXPECT_FALSE(about->ProgramIcon->pixmap().isNull());
    EXPECT_GT(about->ProgramIcon->pixmap().width(), 50);
    about->OKButton->click();
  });
  main->About1Click();
  EXPECT_FALSE(Windows().TessalyAbout->isVisible());
}

TEST_F(MainWindowTest, AboutBoxWithoutAReadablePictureLeavesItOut) {
  WriteFile(folder.File("broken.jpg"), QByteArray("\xFF\xD8\xFF\xE0 broken", 11));
  for (const QString& path : {folder.File("missing.jpg"), folder.File("broken.jpg")}) {
    TTessalyAbout about(path);
    EXPECT_TRUE(about.ProgramIcon->pixmap().isNull());
    EXPECT_TRUE(about.ProgramIcon->isHidden());
  }
  // The conversion utility's picture is bundled too.
  EXPECT_FALSE(LoadJpeg(":/pictures/wendle_about.jpg").isNull());
}

TEST_F(MainWindowTest, AbundanceLevelsRejectANegativeLineAndCancelRestores) {
  TAbundanceLevelsOpts* levels = Windows().AbundanceLevelsOpts;
  EXPECT_EQ(levels->windowTitle(), "Abundance Levels");
  EXPECT_EQ(levels->LevelsMemo->toPlainText(), "10\n20");
  WhenModal([&](QWidget*) {
    levels->LevelsMemo->setPlainText("10\n0\n-3");
    levels->OKButton->click();
    EXPECT_TRUE(levels->isVisible());
    levels->CancelButton->click();
  });
  levels->exec();
  EXPECT_EQ(dialogs.Texts(), QStringList{"Abundance levels must be > 0 \nerror line: 3"});
  EXPECT_EQ(levels->LevelsMemo->toPlainText(), "10\n20");
  WhenModal([&](QWidget*) {
    levels->LevelsMemo->setPlainText("5\n0");
    levels->OKButton->click();
  });
  EXPECT_EQ(levels->exec(), QDialog::Accepted);
}

TEST_F(MainWindowTest, ChangeDirectoryListsTheChosenFolderIntoTheBatchList) {
  QDir(folder.Path()).mkpath("maps/inner");
  WriteFile(folder.File("maps/b.txt"), "x");
  WriteFile(folder.File("maps/A.TXT"), "x");
  WriteFile(folder.File("maps/skip.csv"), "x");
  main->Batch1Click();
  WhenModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<TChangeDirectory*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Orvane -- Change Directory");
    EXPECT_EQ(dialog->Folder(), folder.Path());
    EXPECT_GE(dialog->DriveComboBox->count(), 1);
    ASSERT_TRUE(dialog->ChooseFolder("maps"));
    EXPECT_EQ(dialog->Files(), (QStringList{"A.TXT", "b.txt"}));
    EXPECT_FALSE(dialog->DirectoryListBox->findItems("inner", Qt::MatchExactly).isEmpty());
    EXPECT_FALSE(dialog->ChooseFolder("no-such-folder"));
    dialog->OKButton->click();
  });
  main->ChangeDirectory1Click();
  EXPECT_EQ(QDir::currentPath(), folder.File("maps"));
  EXPECT_EQ(Caption(), "Tessaly: Batch processing..." + folder.File("maps"));
  EXPECT_EQ(main->Memo1->toPlainText(), "A.TXT\nb.txt");
  EXPECT_EQ(ws.WorkDirectory, folder.File("maps").toStdString());

  // Closing the dialog keeps nothing of it but the folder it moved to.
  WhenModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<TChangeDirectory*>(modal);
    ASSERT_TRUE(dialog->ChooseFolder(".."));
    dialog->reject();
  });
  main->ChangeDirectory1Click();
  EXPECT_EQ(QDir::currentPath(), folder.Path());
  EXPECT_EQ(Caption(), "Tessaly: Batch processing..." + folder.Path());
}

TEST_F(MainWindowTest, ChangeDirectoryRunByAnotherWindowAlsoReplacesTheBatchList) {
  QDir(folder.Path()).mkdir("ranges");
  WriteFile(folder.File("ranges/sp1.txt"), "x");
  TChangeDirectory* dialog = Windows().ChangeDirectory;
  WhenModal([&](QWidget*) {
    dialog->ChooseFolder("ranges");
    dialog->OKButton->click();
  });
  EXPECT_TRUE(dialog->RunModal());
  EXPECT_EQ(dialog->Folder(), folder.File("ranges"));
  EXPECT_EQ(main->Memo1->toPlainText(), "sp1.txt");
  EXPECT_EQ(ws.BatchList, std::vector<std::string>{"sp1.txt"});
  WhenModal([&](QWidget*) { dialog->reject(); });
  EXPECT_FALSE(dialog->RunModal());
}
