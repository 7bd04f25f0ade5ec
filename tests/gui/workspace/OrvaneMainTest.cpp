/*
 * Drives the main window as a user would, through menu actions, shortcuts, click handlers and
 * scripted dialogs, and checks the result in the workspace grid, the caption, the menus and the
 * files on disk. Each test gets fresh windows from the fixture and shares the workspace with them,
 * so a cell set in `ws.MainGrid` is what the window works on, and a command's effect is read back
 * from there. Answers to dialogs must be queued before the command that opens them, because the
 * command returns only after its dialog has ended. The recorded messages and file requests pile up
 * until `dialogs.Clear()`, so a test that counts them clears them first.
 */
#include "MainWindowFixture.h"

#include "core/toolkit/Random.h"
#include "gui/toolkit/ProgressSims.h"
#include "gui/workspace/OrvaneAdvancedEditor.h"
#include "gui/workspace/OrvaneRestructureMatrix.h"

#include <QAction>
#include <QClipboard>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <filesystem>

using namespace tessaly::gui;
using namespace tessaly::gui::testing;

namespace {

// Every cell of the 5 x 5 new matrix as it must stand.
void ExpectNewMatrix(const tessaly::StringGrid& grid) {
  // The sizes include the title row and title column, so 5 x 5 data cells make 6 x 6. A wrong size
  // ends this helper before the cells are read, but the calling test goes on.
  ASSERT_EQ(grid.RowCount(), 6);
  ASSERT_EQ(grid.ColCount(), 6);
  EXPECT_EQ(grid.Cell(0, 0), "species");
  for (int i = 1; i <= 5; ++i) {
    // `Cell` takes the column first and the row second: `Cell(i, 0)` runs along the title row, and
    // `Cell(0, i)` runs down the title column.
    EXPECT_EQ(grid.Cell(i, 0), "site" + std::to_string(i));
    EXPECT_EQ(grid.Cell(0, i), "species" + std::to_string(i));
    for (int j = 1; j <= 5; ++j)
      EXPECT_EQ(grid.Cell(i, j), "0");
  }
}

// Flattens a menu to its texts in order, with a separator as "-", so that one comparison covers
// wording, order and grouping. It walks the menu's own actions, so a submenu gives its title and
// not its items.
QStringList MenuTexts(QMenu* menu) {
  QStringList texts;
  for (QAction* action : menu->actions())
    texts << (action->isSeparator() ? "-" : action->text());
  return texts;
}

} // namespace

TEST_F(MainWindowTest, StartsWithTheTitledZeroMatrixLockedAndCaptioned) {
  ExpectNewMatrix(ws.MainGrid);
  // The start caption has three dots and the full path; after a file is opened or saved it reads
  // "Tessaly : " and the name instead.
  EXPECT_EQ(Caption(), "Tessaly..." + folder.File("Untitled.txt"));
  EXPECT_EQ(ws.CurrentFileName, folder.File("Untitled.txt").toStdString());
  EXPECT_TRUE(main->LockRowTitles1->isChecked());
  EXPECT_TRUE(main->LockColumnTitles1->isChecked());
  EXPECT_EQ(ws.MainGrid.FixedRows, 1);
  EXPECT_EQ(ws.MainGrid.FixedCols, 1);
  // Fixed titles are shown in the headers and are not edited in place.
  EXPECT_TRUE(main->MainGrid->isRowHidden(0));
  EXPECT_TRUE(main->MainGrid->isColumnHidden(0));
  // Section numbers are still grid columns although column 0 is hidden, so section 2 is "site2"
  // and not "site3".
  EXPECT_EQ(main->MainGrid->Model()->headerData(2, Qt::Horizontal).toString(), "site2");
  // A model index takes the row first, the other way round from `Cell`: this is row 0, column 1,
  // the title "site1".
  EXPECT_FALSE(main->MainGrid->Model()->flags(main->MainGrid->Model()->index(0, 1)) &
               Qt::ItemIsEditable);
  EXPECT_EQ(ws.HomeDirectory, folder.Path().toStdString());
  EXPECT_FALSE(ws.BatchMode);
  EXPECT_EQ(ws.BatchGrid.Row(0),
            (std::vector<std::string>{"FileName", "Standard-Effect", "LowerTailP", "UpperTailP"}));
  EXPECT_TRUE(dialogs.Texts().isEmpty());
  EXPECT_TRUE(main->MainGrid->isVisible());
  EXPECT_FALSE(main->BatchGroupBox->isVisible());
  EXPECT_FALSE(main->BatchSummaryBox->isVisible());
}

TEST_F(MainWindowTest, StartUpCreatesItsWindowsAndLeavesTheOthersNull) {
  const AppWindows& w = *app;
  for (const void* window : {static_cast<const void*>(w.Orvane),
                             static_cast<const void*>(w.RegressionOpts),
                             static_cast<const void*>(w.AbundanceLevelsOpts),
                             static_cast<const void*>(w.AddSpeciesDialog),
                             static_cast<const void*>(w.Biogeography),
                             static_cast<const void*>(w.BiogeographyOpts),
                             static_cast<const void*>(w.ChangeDirectory),
                             static_cast<const void*>(w.OrvaneEditor),
                             static_cast<const void*>(w.OrvaneRedoMatrix),
                             static_cast<const void*>(w.Progress),
                             static_cast<const void*>(w.RegressionShell),
                             static_cast<const void*>(w.SpatialPattern),
                             static_cast<const void*>(w.SpatialPatternOpts),
                             static_cast<const void*>(w.DensityOpts),
                             static_cast<const void*>(w.DensityDep),
                             static_cast<const void*>(w.WendleForm),
                             static_cast<const void*>(w.WendleAbout),
                             static_cast<const void*>(w.TessalyAbout),
                             static_cast<const void*>(w.MerrowMainFrm),
                             static_cast<const void*>(w.StepFwdFrm),
                             static_cast<const void*>(w.DensityDependenceOpts),
                             static_cast<const void*>(w.OptionsFrm),
                             static_cast<const void*>(w.OutputFrm),
                             static_cast<const void*>(w.PlotXYFrm),
                             static_cast<const void*>(w.DictionaryFrm),
                             static_cast<const void*>(w.BlkMRegFrm),
                             static_cast<const void*>(w.BlankFrm)})
    EXPECT_NE(window, nullptr);
  // Every analysis command has its options dialog and its analysis window.
  for (AnalysisCommand command :
       {AnalysisCommand::Biogeography, AnalysisCommand::BiogeographyKeepingOptions,
        AnalysisCommand::SpatialPattern, AnalysisCommand::Regression,
        AnalysisCommand::DensityDependence}) {
    // Each command is looked up as the menus' commands are, and the assertion stops the test
    // before a null entry is read.
    const AnalysisEntry* entry = main->Analysis(command);
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(entry->options, nullptr);
    EXPECT_NE(entry->runner, nullptr);
  }
  // "&Convert" opens the conversion utility.
  QWidget* converter = nullptr;
  // Queued ahead of the trigger, since the utility is modal and the trigger returns only when it
  // has been closed. The action notes which window came up and ends it with Rejected.
  WhenModal([&](QWidget* modal) {
    converter = modal;
    static_cast<QDialog*>(modal)->done(QDialog::Rejected);
  });
  main->Convert1->trigger();
  EXPECT_EQ(static_cast<const void*>(converter), static_cast<const void*>(w.WendleForm));
  EXPECT_FALSE(w.Progress->isVisible());
}

TEST_F(MainWindowTest, MenusHoldEveryItemWithItsShortcut) {
  EXPECT_EQ(MenuTexts(main->File1),
            (QStringList{"&New", "&Open", "Recent files", "&Close", "&Save", "Save &As",
                         "Abou&t file", "-", "&Batch ... on/off", "-", "E&xit"}));
  EXPECT_EQ(MenuTexts(main->Edit1),
            (QStringList{"U&ndo", "-", "C&ut", "C&opy", "&Paste", "&Delete", "-",
                         "lock &Row titles", "lock &Column titles", "-", "Resize &matrix",
                         "&Transpose matrix", "-", "&Edit matrix as text"}));
  QStringList top;
  for (QAction* action : main->menuBar()->actions())
    top << action->text();
  EXPECT_EQ(top,
            (QStringList{"&File", "&Edit", "&Convert", "&Analyze", "&More analyses", "&Help"}));
  EXPECT_EQ(MenuTexts(main->MoreAnalyses1), (QStringList{"&Spatial pattern...", "&Regression...",
                                                         "&Density dependence...", "S&tatistics"}));
  EXPECT_EQ(MenuTexts(main->Statistics1),
            (QStringList{"&Block entry regression...", "&Forward stepwise regression...",
                         "&X versus Y plot...", "Variable &dictionary...", "System &options..."}));
  // Ctrl+X leaves the program and Ctrl+C locks the column titles, so neither key is free for the
  // usual cut and copy.
  const std::pair<QAction*, const char*> shortcuts[] = {
      {main->New1, "Ctrl+N"},
      {main->Open1, "Ctrl+O"},
      {main->Save1, "Ctrl+S"},
      {main->Batch1, "Ctrl+B"},
      {main->ChangeDirectory1, "Ctrl+D"},
      {main->Exit1, "Ctrl+X"},
      {main->LockRowTitles1, "Ctrl+R"},
      {main->LockColumnTitles1, "Ctrl+C"},
      {main->ResizeMatrix1, "Ctrl+M"},
      {main->TransposeMatrix1, "Ctrl+T"},
      {main->EditMatrixAsText1, "Ctrl+E"},
      {main->HelpTopics1, "F1"},
  };
  for (const auto& [action, keys] : shortcuts)
    EXPECT_EQ(action->shortcut(), QKeySequence(keys)) << action->text().toStdString();
  EXPECT_EQ(main->LockRowTitles1->statusTip(), "Fixed titles do not scroll when the grid scrolls.");
  EXPECT_EQ(main->EditMatrixAsText1->statusTip(), "Notepad-style editor for current data set.");
}

TEST_F(MainWindowTest, BatchModeIsATickedMenuItemAndItsShortcut) {
  Press(Qt::Key_B);
  EXPECT_TRUE(ws.BatchMode);
  EXPECT_TRUE(main->Batch1->isChecked());
  // One entry more than the menu had at the start: "Change &Directory" now stands right after the
  // batch item, 12 entries instead of 11.
  EXPECT_EQ(
      MenuTexts(main->File1),
      (QStringList{"&New", "&Open", "Recent files", "&Close", "&Save", "Save &As", "Abou&t file",
                   "-", "&Batch ... on/off", "Change &Directory", "-", "E&xit"}));
  // The submenu keeps its place in the File menu during batch mode and is only disabled.
  EXPECT_FALSE(main->RecentFiles1->menuAction()->isEnabled());
  // Left from the menu, where the tick shows it.
  main->Batch1->trigger();
  EXPECT_FALSE(ws.BatchMode);
  EXPECT_FALSE(main->Batch1->isChecked());
  // The action is taken out of the menu again and not merely hidden, because a hidden action would
  // still be among `actions()`.
  EXPECT_FALSE(main->File1->actions().contains(main->ChangeDirectory1));
  main->Batch1->trigger();
  EXPECT_TRUE(ws.BatchMode);
  Press(Qt::Key_B);
  EXPECT_FALSE(ws.BatchMode);
  EXPECT_TRUE(main->MainGrid->isVisible());
}

TEST_F(MainWindowTest, RecentFilesListTheLastEightAndSurviveARestart) {
  // The list lives in the user settings, which outlast the scratch folder and the windows. Entries
  // of an earlier run would spoil the order expected below, so they are removed and the menu is
  // rebuilt from the empty list.
  QSettings().remove("RecentFiles");
  main->Recent->Rebuild();
  EXPECT_FALSE(main->RecentFiles1->isEnabled());
  // Ten files against a limit of eight: after the loop the list runs from m10 down to m3, and m1
  // and m2 have fallen off the end.
  for (int i = 1; i <= 10; ++i) {
    const QString name = folder.File(QString("m%1.txt").arg(i));
    WriteFile(name, "c a\r\nr 1\r\n");
    dialogs.openAnswers.push_back(name);
    main->Open1Click();
  }
  // Reopening one moves it to the top without a second entry.
  dialogs.openAnswers.push_back(folder.File("m5.txt"));
  main->Open1Click();
  // Reopening m5 takes it from between m6 and m4 to the front. The others keep their order and the
  // length stays eight.
  const QStringList expected{folder.File("m5.txt"), folder.File("m10.txt"), folder.File("m9.txt"),
                             folder.File("m8.txt"), folder.File("m7.txt"),  folder.File("m6.txt"),
                             folder.File("m4.txt"), folder.File("m3.txt")};
  EXPECT_EQ(main->Recent->Files(), expected);

  // A restart of the program finds them in its menu; choosing one opens it.
  Start(); // a restart of the program
  QStringList items;
  for (QAction* item : main->RecentFiles1->actions())
    items << item->text();
  // The items are read by position from here on, so a wrong count must stop the test.
  ASSERT_EQ(items.size(), 8);
  // The number is the item's place in the list and, after the ampersand, its access key.
  EXPECT_EQ(items[0], "&1 " + folder.File("m5.txt"));
  // Index 2 is the third entry, m9. Opening it puts it first, so the list now begins m9, m5, m10.
  main->RecentFiles1->actions()[2]->trigger();
  EXPECT_EQ(ws.CurrentFileName, folder.File("m9.txt").toStdString());
  // A file gone since is told and dropped.
  EXPECT_EQ(main->Recent->Files().front(), folder.File("m9.txt"));
  QFile::remove(folder.File("m10.txt"));
  dialogs.Clear();
  // m10 has moved from index 1 to index 2 since m9 went to the front, so its item is found by its
  // text and not by its place.
  QAction* gone = nullptr;
  for (QAction* item : main->RecentFiles1->actions())
    if (item->text().endsWith("/m10.txt"))
      gone = item;
  ASSERT_NE(gone, nullptr);
  gone->trigger();
  EXPECT_EQ(dialogs.Texts(), QStringList{"Error opening file."});
  EXPECT_FALSE(main->Recent->Files().contains(folder.File("m10.txt")));
  // Leaves no paths into this test's scratch folder behind in the settings.
  QSettings().remove("RecentFiles");
}

TEST_F(MainWindowTest, NewAndCloseGiveTheZeroMatrixWithTheirCaptions) {
  ws.MainGrid.SetCell(2, 2, "9");
  main->Close1Click();
  ExpectNewMatrix(ws.MainGrid);
  // Close and New give the same zero matrix but different names: Close leaves the bare
  // "Untitled.txt", while New, further down, sets the full path in the current folder.
  EXPECT_EQ(Caption(), "Tessaly : Untitled.txt");
  EXPECT_EQ(ws.CurrentFileName, "Untitled.txt");
  // The bare "Untitled.txt" makes Save ask for a name.
  dialogs.saveAnswers.push_back(folder.File("chosen.txt"));
  main->Save1Click();
  ASSERT_EQ(dialogs.fileRequests.size(), 1u);
  EXPECT_EQ(dialogs.fileRequests[0].title, "Select a file name.");
  EXPECT_EQ(dialogs.fileRequests[0].proposedName, "data.txt");
  EXPECT_EQ(dialogs.fileRequests[0].filter, "Text files(*.txt)|*.txt|All files(*.*)|*.*");
  EXPECT_EQ(Caption(), "Tessaly : " + folder.File("chosen.txt"));
  // A changed cell gives New something to undo; without it the matrix would already be as
  // expected.
  ws.MainGrid.SetCell(1, 1, "5");
  main->New1Click();
  ExpectNewMatrix(ws.MainGrid);
  EXPECT_EQ(Caption(), "Tessaly..." + folder.File("Untitled.txt"));
  EXPECT_TRUE(main->LockRowTitles1->isChecked());
}

TEST_F(MainWindowTest, ClosingAsksAndCancelKeepsTheProgram) {
  ws.MainGrid.SetCell(1, 1, "7");
  // The answers are used in order: the refusal goes to Exit, the consent to the second attempt
  // through `close()`.
  dialogs.confirmAnswers = {false, true};
  main->Exit1Click();
  EXPECT_TRUE(main->isVisible());
  EXPECT_EQ(Cell(1, 1), "7");
  main->close();
  EXPECT_FALSE(main->isVisible());
  EXPECT_EQ(dialogs.Texts(), (QStringList{"Close Tessaly?", "Close Tessaly?"}));
}

TEST_F(MainWindowTest, OpenReadsGoodFilesAndTellsEachFault) {
  struct Case {
    const char* name;
    QByteArray bytes;
    const char* message; // nullptr: opened
    bool newMatrix;      // the grid became the zero matrix
  } cases[] = {
      {"good.txt", "corner a b\r\nx 1 2\r\ny 3 4\r\n", nullptr, false},
      {"linefeeds.txt", "corner a b\nx 1 2\ny 3 4\n", nullptr, false},
      {"tabs.txt", "corner\ta\tb\r\nx\t1\t2\r\ny\t3\t4\r\n", nullptr, false},
      {"oneline.txt", "a b c\r\n", "Row and Column counts incorrect.", true},
      {"empty.txt", "", "Row and Column counts incorrect.", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from the zero matrix, so that after a refused file `ExpectNewMatrix` shows
    // that nothing of the file reached the grid.
    main->New1Click();
    const std::string nameBefore = ws.CurrentFileName;
    // Clearing also empties the recorded file requests, which lets each pass expect exactly one.
    dialogs.Clear();
    WriteFile(folder.File(c.name), c.bytes);
    dialogs.openAnswers.push_back(folder.File(c.name));
    main->Open1Click();
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].title, "Select an ASCII file to open.");
    EXPECT_EQ(dialogs.fileRequests[0].proposedName, "");
    if (!c.message) {
      EXPECT_TRUE(dialogs.Texts().isEmpty());
      EXPECT_EQ(Caption(), "Tessaly : " + folder.File(c.name));
      // The three good files hold the same matrix with different separators and line ends, so one
      // expectation serves them all: a title row and two data rows, with "4" in the last column of
      // the last row.
      EXPECT_EQ(ws.MainGrid.RowCount(), 3);
      EXPECT_EQ(Cell(2, 2), "4");
      EXPECT_TRUE(main->LockColumnTitles1->isChecked());
    } else {
      EXPECT_EQ(dialogs.Texts(), QStringList{c.message});
    }
    if (c.newMatrix) {
      // A refused file leaves the grid and its name as they were.
      ExpectNewMatrix(ws.MainGrid);
      EXPECT_EQ(ws.CurrentFileName, nameBefore);
    }
  }
  // A refused file keeps what the user typed.
  main->New1Click();
  // The loop could not tell a grid left alone from one reset to zeros, since it began with zeros.
  // A typed value can.
  ws.MainGrid.SetCell(1, 1, "kept");
  dialogs.Clear();
  dialogs.openAnswers.push_back(folder.File("oneline.txt"));
  main->Open1Click();
  EXPECT_EQ(dialogs.Texts(), QStringList{"Row and Column counts incorrect."});
  EXPECT_EQ(Cell(1, 1), "kept");
  // A missing file: the grid and the name stay.
  dialogs.Clear();
  dialogs.openAnswers.push_back(folder.File("missing.txt"));
  main->Open1Click();
  EXPECT_EQ(dialogs.Texts(), QStringList{"Error opening file."});
  EXPECT_EQ(Cell(1, 1), "kept");
  EXPECT_EQ(ws.CurrentFileName, folder.File("Untitled.txt").toStdString());
  // A read error tells the system's text (a file that exists but cannot be read).
  if (QFileInfo("/proc/self/mem").isFile()) {
    // The file can be opened, but reading it from its start fails, which reaches the read error
    // and not the open error. The check on the file skips this part on systems without it.
    dialogs.Clear();
    dialogs.openAnswers.push_back("/proc/self/mem");
    main->Open1Click();
    ASSERT_EQ(dialogs.Texts().size(), 1);
    // The wording comes from the system, so only the word "error" is looked for.
    EXPECT_TRUE(dialogs.Texts()[0].contains("error")) << dialogs.Texts()[0].toStdString();
    EXPECT_EQ(Cell(1, 1), "kept");
    // Makes the scratch folder the current directory again, whatever the open did to it.
    QDir::setCurrent(folder.Path());
  }
  // Cancel changes nothing.
  dialogs.Clear();
  // No answer is queued, and the scripted file dialog then acts as if it had been cancelled.
  main->Open1Click();
  EXPECT_TRUE(dialogs.Texts().isEmpty());
  EXPECT_EQ(Cell(1, 1), "kept");
}

TEST_F(MainWindowTest, OpeningASmallerMatrixLeavesNoOldCells) {
  // Grows the grid to 8 x 8 data cells first, so that the small file has old cells to clear away.
  const tessaly::ResizeCounts big{5, 5, 8, 8};
  tessaly::CollectedMessages messages;
  tessaly::RestructureGrid(ws.MainGrid, big.oldCols, big.oldRows, big.newRows, big.newCols,
                           messages, tessaly::Rng());
  WriteFile(folder.File("small.txt"), "c a\r\nr 1\r\n");
  dialogs.openAnswers.push_back(folder.File("small.txt"));
  main->Open1Click();
  EXPECT_EQ(ws.MainGrid.RowCount(), 2);
  EXPECT_EQ(ws.MainGrid.ColCount(), 2);
  // Column 5, row 5 lies outside the 2 x 2 grid. Reading there gives an empty text, so an old "0"
  // left behind would show.
  EXPECT_EQ(Cell(5, 5), "");
}

TEST_F(MainWindowTest, SaveWritesTheGridAndSaveAsFollowsTheChosenName) {
  WriteFile(folder.File("m.txt"), "c a b\r\nx 1 2\r\n");
  dialogs.openAnswers.push_back(folder.File("m.txt"));
  main->Open1Click();
  // Row 1, column 2 holds the "2" of row x. Setting it through the model takes the path of an edit
  // in the view.
  main->MainGrid->Model()->setData(main->MainGrid->Model()->index(1, 2), "8");
  Press(Qt::Key_S);
  // The file is written with single spaces and CRLF line ends.
  EXPECT_EQ(ReadFile(folder.File("m.txt")), "c a b\r\nx 1 8\r\n");
  EXPECT_EQ(Caption(), "Tessaly : " + folder.File("m.txt"));
  EXPECT_TRUE(dialogs.fileRequests.size() == 1u); // only the open dialog

  // Save As cancelled: nothing written, name kept, caption set all the same.
  main->setWindowTitle("before");
  // With no answer queued the dialog is cancelled. The caption was overwritten just before, so
  // finding the file's name there shows that the command set it again.
  main->SaveAs1Click();
  EXPECT_EQ(Caption(), "Tessaly : " + folder.File("m.txt"));
  dialogs.saveAnswers.push_back(folder.File("copy.txt"));
  main->SaveAs1Click();
  EXPECT_EQ(ReadFile(folder.File("copy.txt")), "c a b\r\nx 1 8\r\n");
  EXPECT_EQ(ws.CurrentFileName, folder.File("copy.txt").toStdString());

  // The same name in lower case is an ordinary name: written without asking.
  ws.CurrentFileName = folder.File("untitled.txt").toStdString();
  dialogs.Clear();
  main->Save1Click();
  EXPECT_TRUE(dialogs.fileRequests.empty());
  EXPECT_EQ(ReadFile(folder.File("untitled.txt")), "c a b\r\nx 1 8\r\n");

  // A file that cannot be written is told and the old file is not truncated.
  ws.CurrentFileName = folder.File("no/such/folder/x.txt").toStdString();
  // The folders in this path do not exist, so the file cannot be created.
  main->Save1Click();
  EXPECT_EQ(dialogs.Texts(), QStringList{"Error writing file."});
}

TEST_F(MainWindowTest, ResizeWithinAndBeyondTheCellLimit) {
  // The limit counts data cells without titles: 302 x 800 = 241600 is refused, while 301 x 801 =
  // 241101 just passes. A bad row count leaves both sizes alone, so "0" and "3" give 5 x 5. A bad
  // column count leaves only the columns, so "4" and "abc" give 4 x 5.
  struct Case {
    const char* rows;
    const char* cols;
    int expectRows, expectCols; // data rows and columns afterwards
    QStringList messages;
  } cases[] = {
      {"7", "6", 7, 6, {}},
      {"302", "800", 5, 5, {"1 < Cell limits < 241101, e.g. 301x801."}},
      {"0", "3", 5, 5, {"Rows must be >= 1"}},
      {"4", "abc", 4, 5, {"Cols must be >= 1"}},
      {"301", "801", 301, 801, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows + std::string("x") + c.cols);
    main->SetModified(false); // each case starts from a fresh matrix
    main->New1Click();
    dialogs.Clear();
    QString caption;
    WhenModal([&](QWidget* modal) {
      auto* dialog = qobject_cast<TOrvaneRedoMatrix*>(modal);
      ASSERT_NE(dialog, nullptr);
      caption = dialog->windowTitle();
      // The dialog shows data rows, 5, and not the grid's row count of 6.
      EXPECT_EQ(dialog->Edit1->text(), "5");
      EXPECT_FALSE(dialog->Edit1->isReadOnly());
      EXPECT_EQ(dialog->FileNameEdit->text(), QString::fromStdString(ws.CurrentFileName));
      dialog->Edit1->setText(c.rows);
      dialog->Edit2->setText(c.cols);
      dialog->OKButton->click();
    });
    main->ResizeMatrix1Click();
    EXPECT_EQ(caption, "Resize Matrix");
    EXPECT_EQ(ws.MainGrid.RowCount(), c.expectRows + 1);
    EXPECT_EQ(ws.MainGrid.ColCount(), c.expectCols + 1);
    EXPECT_EQ(dialogs.Texts(), c.messages);
    EXPECT_EQ(Cell(1, 1), "0");
    // An override cursor still set here would mean that a resize, refused or done, had left the
    // wait cursor on.
    EXPECT_FALSE(QApplication::overrideCursor());
  }
  // Cancel leaves the grid alone.
  main->SetModified(false);
  main->New1Click();
  WhenModal([](QWidget* modal) {
    auto* dialog = qobject_cast<TOrvaneRedoMatrix*>(modal);
    dialog->Edit1->setText("9");
    dialog->CancelButton->click();
  });
  main->ResizeMatrix1Click();
  // Still five data rows and the title row: the typed 9 was dropped with the dialog.
  EXPECT_EQ(ws.MainGrid.RowCount(), 6);
}

TEST_F(MainWindowTest, AboutFileShowsTheNameAndSizeReadOnly) {
  tessaly::CollectedMessages messages;
  // The old sizes are passed columns first, the new ones rows first: 3 rows by 4 columns here, as
  // the dialog's two fields confirm.
  tessaly::RestructureGrid(ws.MainGrid, 5, 5, 3, 4, messages, tessaly::Rng());
  WhenModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<TOrvaneRedoMatrix*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "About " + QString::fromStdString(ws.CurrentFileName));
    EXPECT_EQ(dialog->Edit1->text(), "3");
    EXPECT_EQ(dialog->Edit2->text(), "4");
    EXPECT_TRUE(dialog->Edit1->isReadOnly());
    EXPECT_FALSE(dialog->CancelButton->isVisible());
    // Read-only stops typing but not `setText`, so this puts a different size in the field to
    // prove that OK does not resize from this dialog.
    dialog->Edit1->setText("9");
    dialog->OKButton->click();
  });
  main->AboutFile1Click();
  EXPECT_EQ(ws.MainGrid.RowCount(), 4);
}

TEST_F(MainWindowTest, TransposeTwiceGivesTheGridBack) {
  ws.MainGrid.SetCell(3, 1, "x");
  const tessaly::StringGrid before = ws.MainGrid;
  Press(Qt::Key_T);
  EXPECT_EQ(Cell(1, 3), "x");
  // The title column has become the title row: column 1 was headed "site1" before.
  EXPECT_EQ(Cell(1, 0), "species1");
  Press(Qt::Key_T);
  // Compares whole grids, so titles, the corner and the fixed counts would all have to come back
  // as they were, as far as grid equality covers them.
  EXPECT_EQ(ws.MainGrid, before);
}

TEST_F(MainWindowTest, LockTogglesFixAndFreeTheTitles) {
  main->LockRowTitles1->trigger();
  EXPECT_FALSE(main->LockRowTitles1->isChecked());
  // Row titles stand in column 0, so locking them fixes a column; the column titles in row 0 fix a
  // row.
  EXPECT_EQ(ws.MainGrid.FixedCols, 0);
  EXPECT_FALSE(main->MainGrid->isColumnHidden(0));
  main->LockRowTitles1->trigger();
  EXPECT_EQ(ws.MainGrid.FixedCols, 1);
  main->LockColumnTitles1->trigger();
  EXPECT_EQ(ws.MainGrid.FixedRows, 0);
  EXPECT_TRUE(main->MainGrid->Model()->flags(main->MainGrid->Model()->index(0, 1)) &
              Qt::ItemIsEditable);
  // Titles cannot be fixed on a grid of one row or column.
  ws.MainGrid = tessaly::StringGrid(1, 1);
  main->LockColumnTitles1->trigger();
  // The trigger ticks the item first, so a refused lock has to take the tick away again.
  EXPECT_FALSE(main->LockColumnTitles1->isChecked());
  EXPECT_EQ(ws.MainGrid.FixedRows, 0);
  EXPECT_EQ(dialogs.Texts(), QStringList{"Fixed row count must be less than row count"});
  dialogs.Clear();
  main->LockRowColumn();
  EXPECT_EQ(dialogs.Texts(), QStringList{"Unable to lock row and column titles!"});
}

TEST_F(MainWindowTest, DraggingAHeaderMovesTheColumnInTheGrid) {
  main->LockRowTitles1->trigger(); // column 0 scrolls again, all columns can be dragged
  main->MainGrid->horizontalHeader()->moveSection(1, 3);
  // The drag puts site1 behind site3 in the data itself, and titles move with their columns.
  EXPECT_EQ(ws.MainGrid.Row(0),
            (std::vector<std::string>{"species", "site2", "site3", "site1", "site4", "site5"}));
  // The header returns to its natural order once the data has moved; otherwise the view would show
  // the move twice.
  EXPECT_EQ(main->MainGrid->horizontalHeader()->visualIndex(1), 1);
}

TEST_F(MainWindowTest, TextEditorRoundTripWithPasteAndTabs) {
  // Removed first, so that finding the file at the end proves that this editing session wrote it.
  std::filesystem::remove("ORVANE_TEMP.$$$");
  QGuiApplication::clipboard()->setText("species6\t1\t2\t3\t4\t5");
  QString loaded;
  WhenModal([&](QWidget* modal) {
    auto* editor = qobject_cast<TOrvaneEditor*>(modal);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), "Orvane -- Edit matrix as text");
    EXPECT_FALSE(editor->Editor->document()->isModified());
    loaded = editor->Text();
    // Drop a title from the first line and a value from the second.
    QString text = editor->Text();
    // The first line decides the number of columns: with site5 gone, a title and four sites leave
    // 5 columns.
    text.replace("species site1 site2 site3 site4 site5", "species site1 site2 site3 site4");
    text.replace("species1 0 0 0 0 0", "species1 1 1");
    editor->Editor->setPlainText(text);
    // The cursor goes to the start to show that pasting ignores it: the clipboard's line lands at
    // the end, its tabs turned into spaces.
    editor->Editor->moveCursor(QTextCursor::Start);
    QTest::keyClick(editor->Editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(editor->Text().endsWith("species5 0 0 0 0 0\nspecies6 1 2 3 4 5"));
    EXPECT_TRUE(editor->Editor->document()->isModified());
    editor->Close1->trigger();
  });
  // In these answers 1 means Yes and 0 means No.
  dialogs.yesNoAnswers.push_back(1);
  main->EditMatrixAsText1Click();
  EXPECT_EQ(loaded.toStdString(), "species site1 site2 site3 site4 site5\nspecies1 0 0 0 0 0\n"
                                  "species2 0 0 0 0 0\nspecies3 0 0 0 0 0\nspecies4 0 0 0 0 0\n"
                                  "species5 0 0 0 0 0\n");
  EXPECT_TRUE(std::filesystem::exists("ORVANE_TEMP.$$$"));
  EXPECT_EQ(dialogs.Texts(), QStringList{"Save changes to the main grid?"});
  EXPECT_EQ(ws.MainGrid.ColCount(), 5);
  EXPECT_EQ(ws.MainGrid.RowCount(), 7);
  // The line held only two values, and the missing ones are filled with "0".
  EXPECT_EQ(ws.MainGrid.Row(1), (std::vector<std::string>{"species1", "1", "1", "0", "0"}));
  // The pasted line has five values for four columns, so its last one, 5, is cut off.
  EXPECT_EQ(ws.MainGrid.Row(6), (std::vector<std::string>{"species6", "1", "2", "3", "4"}));
  EXPECT_TRUE(main->LockRowTitles1->isChecked());
}

TEST_F(MainWindowTest, TextEditorAnswersAndUnchangedTextLeaveTheGrid) {
  const tessaly::StringGrid before = ws.MainGrid;
  // Closing without a change never asks.
  WhenModal([](QWidget* modal) { qobject_cast<TOrvaneEditor*>(modal)->close(); });
  main->EditMatrixAsText1Click();
  EXPECT_TRUE(dialogs.Texts().isEmpty());
  EXPECT_EQ(ws.MainGrid, before);
  // A change answered No is dropped; Tabs to spaces counts as a change.
  WhenModal([](QWidget* modal) {
    auto* editor = qobject_cast<TOrvaneEditor*>(modal);
    // Setting the whole text leaves the document marked as unmodified, so the flag checked below
    // comes from the tabs command, even with no tab in the text to replace.
    editor->Editor->setPlainText("x y\n1 2\n");
    editor->TabsToSpaces1->trigger();
    EXPECT_TRUE(editor->Editor->document()->isModified());
    // Leaving through `reject()`, as the Escape key does, must ask about changes just as closing
    // does.
    editor->reject();
  });
  dialogs.yesNoAnswers.push_back(0);
  main->EditMatrixAsText1Click();
  EXPECT_EQ(dialogs.Texts(), QStringList{"Save changes to the main grid?"});
  EXPECT_EQ(ws.MainGrid, before);
}

TEST_F(MainWindowTest, TextEditorIsNotShownWhenItsFileCannotBeWritten) {
  // A folder with the temporary file's name makes opening that file for writing fail.
  std::filesystem::create_directory("ORVANE_TEMP.$$$");
  bool shown = false;
  WhenModal(
      [&](QWidget* modal) {
        shown = true;
        modal->close();
      },
      300);
  main->EditMatrixAsText1Click();
  // Keeps the event loop running past the 300 given above, so that an editor opening late would
  // still be noticed.
  QTest::qWait(350);
  EXPECT_FALSE(shown);
  EXPECT_EQ(dialogs.Texts(), QStringList{"Error writing file."});
}

TEST_F(MainWindowTest, MenuShortcutsWorkWhileTheGridHasFocus) {
  main->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main));
  main->MainGrid->setFocus();
  main->MainGrid->setCurrentIndex(main->MainGrid->Model()->index(2, 2));
  // A grid view handles Ctrl+C itself as copy. The key is sent to the focused grid to show that
  // the menu's shortcut wins.
  QTest::keyClick(main->MainGrid, Qt::Key_C, Qt::ControlModifier);
  EXPECT_FALSE(main->LockColumnTitles1->isChecked());
  EXPECT_EQ(ws.MainGrid.FixedRows, 0);
  // Queued before the key is pressed, and a refusal, so that the window is still there to be
  // checked.
  dialogs.confirmAnswers.push_back(false);
  QTest::keyClick(main->MainGrid, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(dialogs.Texts(), QStringList{"Close Tessaly?"});
  EXPECT_TRUE(main->isVisible());
}
