/*
 * Runs the help command, the about boxes, the abundance levels and the change-directory dialog
 * through the fixture's main window, using real files in its folder. A modal dialog blocks the
 * call that opens it, so each test hands WhenModal its clicks first and makes the blocking call
 * afterwards. Messages are gathered in dialogs, whose texts add up over a test, so an expectation
 * of no message has to stand before the step that provokes one. The process's current folder is
 * shared state that several tests move on purpose and then compare.
 */
#include "MainWindowFixture.h"

#include "gui/convert/WendleAbout.h"
#include "gui/convert/WendleForm.h"
#include "gui/rangesim/BiogeographyOptions.h"
#include "gui/toolkit/JpegImage.h"
#include "gui/workspace/ChangeDirectoryDialog.h"
#include "gui/workspace/OrvaneAbout.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QWindow>

#include <filesystem>

using namespace tessaly::gui;
using namespace tessaly::gui::testing;

TEST_F(MainWindowTest, HelpFindsThePageBesideTheProgramThenInstalledThenStartUpFolder) {
  QStringList opened;
  QString section;
  // Returning true reports the page as opened, so no help window of the program's own is needed;
  // the path and the fragment are kept apart because they are checked separately.
  main->Help->OpenDocument = [&](const QUrl& page) {
    opened << page.toLocalFile();
    section = page.fragment();
    return true;
  };
  QDir(folder.Path()).mkdir("bin");
  main->Help->ExecutableFolder = folder.File("bin");
  // The list is built from names alone: share/tessaly is in it although it is created only further
  // down. From bin it is reached as ../share/tessaly.
  const QStringList folders = main->Help->HelpFolders();
  ASSERT_EQ(folders.size(), 3);
  EXPECT_EQ(folders[0], folder.File("bin"));
  // The installed data folder, found from the program's own folder whatever the prefix.
  EXPECT_EQ(folders[1], folder.File("share/tessaly"));
  EXPECT_EQ(folders[2], folder.Path());

  // Only in the start-up folder, called from elsewhere: found there.
  WriteFile(folder.File("MainFrame.htm"), "<html></html>");
  QDir(folder.Path()).mkdir("elsewhere");
  // The current folder moves away before F1, so the page is found only if the start-up folder was
  // remembered and not read again from QDir::currentPath().
  QDir::setCurrent(folder.File("elsewhere"));
  Press(Qt::Key_F1, Qt::NoModifier);
  EXPECT_EQ(opened, QStringList{folder.File("MainFrame.htm")});
  EXPECT_EQ(section, "workspace"); // the main window's section
  EXPECT_EQ(QDir::currentPath(), folder.File("elsewhere"));
  // Installed, as the package lays it out beside bin/: before the start-up folder.
  QDir(folder.Path()).mkpath("share/tessaly");
  WriteFile(folder.File("share/tessaly/MainFrame.htm"), "<html></html>");
  // The page now lies in two folders, so the search order decides. The folders are searched again
  // on each call; a remembered first hit would still give the start-up folder's page.
  main->Help->RunHelp();
  EXPECT_EQ(opened.back(), folder.File("share/tessaly/MainFrame.htm"));
  // Beside the program it comes first.
  WriteFile(folder.File("bin/MainFrame.htm"), "<html></html>");
  main->Help->RunHelp();
  EXPECT_EQ(opened.back(), folder.File("bin/MainFrame.htm"));
  EXPECT_TRUE(dialogs.Texts().isEmpty());

  // Nowhere: a message, whatever the folders.
  QFile::remove(folder.File("bin/MainFrame.htm"));
  QFile::remove(folder.File("share/tessaly/MainFrame.htm"));
  QFile::remove(folder.File("MainFrame.htm"));
  // OpenDocument would still answer true here, so the error can only come from the search finding
  // no file.
  main->Help->RunHelp();
  EXPECT_EQ(dialogs.Texts(), QStringList{"Could not execute MainFrame.htm"});
  EXPECT_EQ(dialogs.shown.back().kind, ScriptedDialogs::Kind::Error);
}

TEST_F(MainWindowTest, HelpWithoutABrowserOpensThePageInTheProgram) {
  QDir(folder.Path()).mkdir("bin");
  main->Help->ExecutableFolder = folder.File("bin");
  WriteFile(folder.File("bin/MainFrame.htm"),
            "<html><body><h1>Tessaly help page</h1></body></html>");
  // False stands for a desktop that has nothing to open the page with; RunHelp then has to show it
  // in HelpWindow, without an error message.
  main->Help->OpenDocument = [](const QUrl&) { return false; };
  main->Help->RunHelp();
  EXPECT_TRUE(dialogs.Texts().isEmpty());
  ASSERT_NE(main->Help->HelpWindow, nullptr);
  EXPECT_TRUE(main->Help->HelpWindow->isVisible());
  EXPECT_TRUE(main->Help->HelpBrowser->toPlainText().contains("Tessaly help page"));
  main->Help->HelpWindow->close();
}

TEST_F(MainWindowTest, HelpStandsOverAModalDialogAtItsSectionAndTakesTheKeys) {
  // The guide itself, so that its sections are where the windows point.
  QDir(folder.Path()).mkdir("bin");
  main->Help->ExecutableFolder = folder.File("bin");
  ASSERT_TRUE(QFile::copy(QString(TESSALY_SOURCE_DIR) + "/MainFrame.htm",
                          folder.File("bin/MainFrame.htm")));
  main->Help->OpenDocument = [](const QUrl&) { return false; };
  TBiogeographyOpts* options = app->BiogeographyOpts;
  // The findings are stored here and checked after the dialog has closed. They start as false and
  // 0, so a handler that leaves early at an ASSERT, which ends only the lambda, still fails the
  // test.
  bool onTop = false, takesKeys = false, atSection = false, modalAgain = false;
  int scrolled = 0;
  WhenModal([&](QWidget* modal) {
    ASSERT_EQ(modal, options);
    options->HelpButton->click();
    // The options dialog is modal and blocks input to other windows, so the help window must
    // become the active modal widget itself to receive keys.
    QDialog* help = main->Help->HelpWindow;
    ASSERT_NE(help, nullptr);
    // The window system tells of the activation on a later turn.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == help; }));
    // The transient parent tells the window system which window help belongs above; being visible
    // alone would not show that.
    onTop = help->isVisible() && help->windowHandle()->transientParent() == options->windowHandle();
    takesKeys = QApplication::activeModalWidget() == help && QApplication::activeWindow() == help;
    atSection = main->Help->HelpBrowser->source().fragment() == "biogeography-options";
    // The fragment in the source address would read the same for a section that does not exist. A
    // scroll value above 0 shows that the browser really moved to it.
    scrolled = main->Help->HelpBrowser->verticalScrollBar()->value();
    // Keys typed reach the help window, not the dialog under it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // Escape closes a QDialog. Only the help window may go, and the options dialog must be modal
    // again, or the Cancel click below would not follow the user's real path.
    modalAgain = !help->isVisible() && QApplication::activeModalWidget() == options;
    options->CancelButton->click();
  });
  main->Analyze1->trigger();
  EXPECT_TRUE(onTop);
  EXPECT_TRUE(takesKeys);
  EXPECT_TRUE(atSection);
  EXPECT_GT(scrolled, 0);
  EXPECT_TRUE(modalAgain);
  EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join('|').toStdString();

  // The conversion utility's "Help Topics" opens its own section.
  app->WendleForm->Help();
  EXPECT_EQ(main->Help->HelpBrowser->source().fragment(), "convert");
  main->Help->HelpWindow->close();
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
    // Ends the modal loop; About1Click returns only after this.
    about->OKButton->click();
  });
  main->About1Click();
  EXPECT_FALSE(app->TessalyAbout->isVisible());
}

TEST_F(MainWindowTest, AboutBoxWithoutAReadablePictureLeavesItOut) {
  // The first four bytes are those of a JPEG file and the text after them is no picture, 4 + 7 =
  // 11 bytes in all. This covers a file that opens but cannot be decoded, beside one that is
  // missing.
  WriteFile(folder.File("broken.jpg"), QByteArray("\xFF\xD8\xFF\xE0 broken", 11));
  for (const QString& path : {folder.File("missing.jpg"), folder.File("broken.jpg")}) {
    TTessalyAbout about(path);
    EXPECT_TRUE(about.ProgramIcon->pixmap().isNull());
    // isHidden is asked because the box is never shown: isVisible would be false for the label
    // even if nobody had hidden it.
    EXPECT_TRUE(about.ProgramIcon->isHidden());
  }
  // The conversion utility's picture is bundled too.
  EXPECT_FALSE(LoadJpeg(":/pictures/wendle_about.jpg").isNull());
}

TEST_F(MainWindowTest, AbundanceLevelsRejectANegativeLineAndCancelRestores) {
  TAbundanceLevelsOpts* levels = app->AbundanceLevelsOpts;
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
  // Cancel brings back the text from before the dialog opened, not the last text typed.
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
  // Batch mode comes first, since the caption and the list in Memo1 checked below belong to it.
  main->Batch1Click();
  WhenModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<TChangeDirectory*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Orvane -- Change Directory");
    EXPECT_EQ(dialog->Folder(), folder.Path());
    EXPECT_GE(dialog->DriveComboBox->count(), 1);
    ASSERT_TRUE(dialog->ChooseFolder("maps"));
    // The ending is matched whatever its case, so A.TXT is listed and skip.csv is not; subfolders
    // go to their own list.
    EXPECT_EQ(dialog->Files(), (QStringList{"A.TXT", "b.txt"}));
    EXPECT_FALSE(dialog->DirectoryListBox->findItems("inner", Qt::MatchExactly).isEmpty());
    // A failed choice returns false and keeps the folder chosen before, so OK still applies maps.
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
    // Choosing a folder takes effect at once, so reject does not undo it: the current folder and
    // the caption both follow to the parent.
    ASSERT_TRUE(dialog->ChooseFolder(".."));
    dialog->reject();
  });
  main->ChangeDirectory1Click();
  EXPECT_EQ(QDir::currentPath(), folder.Path());
  EXPECT_EQ(Caption(), "Tessaly: Batch processing..." + folder.Path());
}

// The batch folder and the species folder are separate choices: the dialog run by another
// window (the biogeography options choosing the species) leaves the batch list alone, and the
// listed names are still found in the batch folder although the current folder moved.
TEST_F(MainWindowTest, ChangeDirectoryRunByAnotherWindowLeavesTheBatchListAlone) {
  QDir(folder.Path()).mkdir("species");
  WriteFile(folder.File("species/sp1.txt"), "x");
  WriteFile(folder.File("map.txt"), "c s1 s2\r\nr1 1 0\r\nr2 0 1\r\n");
  // The list is filled here from the current folder, so map.txt has to be written before; sp1.txt
  // lies one level down and is not listed.
  main->Batch1Click();
  ASSERT_EQ(main->Memo1->toPlainText(), "map.txt");
  TChangeDirectory* dialog = app->ChangeDirectory;
  WhenModal([&](QWidget*) {
    dialog->ChooseFolder("species");
    dialog->OKButton->click();
  });
  // RunModal is called directly, without ChangeDirectory1Click, so only the dialog's own effects
  // may appear: true for OK, and a moved current folder.
  EXPECT_TRUE(dialog->RunModal());
  EXPECT_EQ(dialog->Folder(), folder.File("species"));
  EXPECT_EQ(QDir::currentPath(), folder.File("species"));
  EXPECT_EQ(main->Memo1->toPlainText(), "map.txt");
  EXPECT_EQ(ws.BatchList, std::vector<std::string>{"map.txt"});
  // The path is built from the batch folder; joined to the current folder it would point into
  // species, where there is no map.txt.
  EXPECT_EQ(tessaly::BatchFilePath(ws, "map.txt"), folder.File("map.txt").toStdString());
  WhenModal([&](QWidget*) { dialog->reject(); });
  EXPECT_FALSE(dialog->RunModal());
}
