#include "MainWindowFixture.h"

#include "gui/toolkit/JpegImage.h"
#include "gui/workspace/ChangeDirectoryDialog.h"
#include "gui/workspace/OrvaneAbout.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBrowser>

#include <filesystem>

using namespace tessaly::gui;
using namespace tessaly::gui::testing;

TEST_F(MainWindowTest, HelpFindsThePageBesideTheProgramThenInstalledThenStartUpFolder) {
  QStringList opened;
  main->OpenDocument = [&](const QString& path) {
    opened << path;
    return true;
  };
  QDir(folder.Path()).mkdir("bin");
  main->ExecutableFolder = folder.File("bin");
  const QStringList folders = main->HelpFolders();
  ASSERT_EQ(folders.size(), 3);
  EXPECT_EQ(folders[0], folder.File("bin"));
  // The installed data folder, found from the program's own folder whatever the prefix.
  EXPECT_EQ(folders[1], folder.File("share/tessaly"));
  EXPECT_EQ(folders[2], folder.Path());

  // Only in the start-up folder, called from elsewhere: found there.
  WriteFile(folder.File("MainFrame.htm"), "<html></html>");
  QDir(folder.Path()).mkdir("elsewhere");
  QDir::setCurrent(folder.File("elsewhere"));
  Press(Qt::Key_F1, Qt::NoModifier);
  EXPECT_EQ(opened, QStringList{folder.File("MainFrame.htm")});
  EXPECT_EQ(QDir::currentPath(), folder.File("elsewhere"));
  // Installed, as the package lays it out beside bin/: before the start-up folder.
  QDir(folder.Path()).mkpath("share/tessaly");
  WriteFile(folder.File("share/tessaly/MainFrame.htm"), "<html></html>");
  main->RunHelp();
  EXPECT_EQ(opened.back(), folder.File("share/tessaly/MainFrame.htm"));
  // Beside the program it comes first.
  WriteFile(folder.File("bin/MainFrame.htm"), "<html></html>");
  main->RunHelp();
  EXPECT_EQ(opened.back(), folder.File("bin/MainFrame.htm"));
  EXPECT_TRUE(dialogs.Texts().isEmpty());

  // Nowhere: a message, whatever the folders.
  QFile::remove(folder.File("bin/MainFrame.htm"));
  QFile::remove(folder.File("share/tessaly/MainFrame.htm"));
  QFile::remove(folder.File("MainFrame.htm"));
  main->RunHelp();
  EXPECT_EQ(dialogs.Texts(), QStringList{"Could not execute MainFrame.htm"});
  EXPECT_EQ(dialogs.shown.back().kind, ScriptedDialogs::Kind::Error);
}

TEST_F(MainWindowTest, HelpWithoutABrowserOpensThePageInTheProgram) {
  QDir(folder.Path()).mkdir("bin");
  main->ExecutableFolder = folder.File("bin");
  WriteFile(folder.File("bin/MainFrame.htm"),
            "<html><body><h1>Tessaly help page</h1></body></html>");
  main->OpenDocument = [](const QString&) { return false; };
  main->RunHelp();
  EXPECT_TRUE(dialogs.Texts().isEmpty());
  ASSERT_NE(main->HelpWindow, nullptr);
  EXPECT_TRUE(main->HelpWindow->isVisible());
  EXPECT_TRUE(main->HelpBrowser->toPlainText().contains("Tessaly help page"));
  main->HelpWindow->close();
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
