/*
 * Drives the conversion window as a user would: files are written to a scratch folder, their paths
 * queued as dialog answers, and menu items triggered or click handlers called. The results are
 * then read back from the grids, caption, status line, recorded messages and written files.
 * Conversions read the input matrix, and the map where one is open, and replace the output matrix,
 * so the order of opens and conversions within a test matters.
 */
#include "gui/convert/WendleForm.h"
#include "../ScriptedDialogs.h"
#include "gui/convert/WendleAbout.h"
#include "gui/toolkit/ElidedLabel.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace tessaly::gui {
namespace {

using Rows = QList<QStringList>;

// What the view shows, row by row.
Rows Shown(const QTableView* view) {
  Rows rows;
  const QAbstractItemModel* model = view->model();
  for (int r = 0; r < model->rowCount(); ++r) {
    QStringList row;
    for (int c = 0; c < model->columnCount(); ++c)
      row << model->data(model->index(r, c)).toString();
    rows << row;
  }
  return rows;
}

// Both texts must match exactly, "&" marks included. A missing item is recorded as a failure and
// gives null, which Trigger skips, so the test carries on instead of crashing.
QAction* MenuItem(TWendleForm& form, const QString& menu, const QString& item) {
  for (QAction* top : form.MainMenu1->actions())
    if (top->text() == menu && top->menu())
      for (QAction* action : top->menu()->actions())
        if (action->text() == item)
          return action;
  ADD_FAILURE() << "no menu item " << menu.toStdString() << " / " << item.toStdString();
  return nullptr;
}

void Trigger(TWendleForm& form, const QString& menu, const QString& item) {
  if (QAction* action = MenuItem(form, menu, item))
    action->trigger();
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  return file.readAll();
}

class WendleFormTest : public ::testing::Test {
protected:
  // A question nobody scripted is answered No.
  WendleFormTest() { dialogs_.unscriptedConfirm = false; }
  // The file is closed, and so fully written, when `file` goes out of scope on return; callers can
  // open the path at once.
  QString Write(const QString& name, const QByteArray& bytes) {
    QString path = dir_.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  // Members are destroyed in reverse order, so the form goes first, while the scripted dialogs,
  // the session it was built from and the folder still exist.
  QTemporaryDir dir_;
  testing::ScriptedDialogs dialogs_;
  tessaly::ConversionSession session_;
  TWendleForm form_{session_};
};

TEST_F(WendleFormTest, StartsWithItsCaptionTabsAndPreferences) {
  EXPECT_EQ(form_.windowTitle(), "Wendle... 'Tessaly file conversion tools'");
  EXPECT_EQ(form_.size(), QSize(565, 638));
  QStringList tabs;
  for (int i = 0; i < form_.PageControl1->count(); ++i)
    tabs << form_.PageControl1->tabText(i);
  EXPECT_EQ(tabs,
            (QStringList{"Perferences", "Input Matrix", "Output Matrix", "Map File", "Text"}));
  EXPECT_EQ(form_.RowNumber->text(), "7");
  EXPECT_EQ(form_.ColumnNumber->text(), "5");
  EXPECT_EQ(form_.RowCountInputGrid->text(), "10");
  EXPECT_EQ(form_.ColumnCountInputGrid->text(), "3");
  EXPECT_TRUE(form_.RowCountInputGrid->isReadOnly());
  EXPECT_TRUE(form_.ColumnCountInputGrid->isReadOnly());
}

TEST_F(WendleFormTest, OpenInputConvertEachWayAndSave) {
  const QString input = Write("cells.txt", "cell value\r\n1 a\r\n5 b\r\n6 c\r\n35 d\r\n");
  dialogs_.fileAnswers = {input};
  Trigger(form_, "&File", "&Open input matrix");
  ASSERT_EQ(dialogs_.fileRequests.size(), 1u);
  EXPECT_EQ(dialogs_.fileRequests[0].title, "Select an ASCII file to open.");
  EXPECT_EQ(dialogs_.fileRequests[0].proposedName, "");
  EXPECT_EQ(form_.windowTitle(), "Wendle : " + input);
  // The title line counts as a row: one title and four data lines.
  EXPECT_EQ(form_.RowCountInputGrid->text(), "5");
  EXPECT_EQ(form_.ColumnCountInputGrid->text(), "2");
  EXPECT_EQ(Shown(form_.InGrid).value(2), (QStringList{"5", "b"}));

  Trigger(form_, "&Convert", "&1 two columns -> grid");
  Rows grid = Shown(form_.OutGrid);
  ASSERT_EQ(grid.size(), 7);
  // Cells are numbered from 1 along the rows of the 7 by 5 grid the preferences ask for. Cell 5
  // ends the first row, cell 6 starts the second and cell 35 is the last of the seventh; cells not
  // listed become "0".
  EXPECT_EQ(grid[0], (QStringList{"a", "0", "0", "0", "b"}));
  EXPECT_EQ(grid[6], (QStringList{"0", "0", "0", "0", "d"}));

  // The preferences set the size of the grid conversions produce.
  dialogs_.fileAnswers = {Write("three.txt", "c r v\r\n1 2 a\r\n3 1 b\r\n")};
  form_.OpenInputMatrixClick();
  form_.RowNumber->setText("2");
  form_.ColumnNumber->setText("3");
  Trigger(form_, "&Convert", "&3 three columns -> grid");
  // Each line gives column, row and value, counted from 1: "1 2 a" lands in the second row's first
  // column, "3 1 b" in the first row's third.
  EXPECT_EQ(Shown(form_.OutGrid), (Rows{{"0", "0", "b"}, {"a", "0", "0"}}));

  // Back to lists: title cells are numbered too, and "a", "b" read as 0.
  Trigger(form_, "&Convert", "&2 grid -> two columns");
  // The source is still three.txt, not the grid just produced. Its nine cells are numbered along
  // the rows with the titles as 1 to 3; those, "a" at 6 and "b" at 9 read as 0 and are left out,
  // leaving 4, 5, 7 and 8.
  EXPECT_EQ(Shown(form_.OutGrid),
            (Rows{{"cell", "value"}, {"4", "1"}, {"5", "2"}, {"7", "3"}, {"8", "1"}}));
  Trigger(form_, "&Convert", "&4 grid -> three columns");
  EXPECT_EQ(Shown(form_.OutGrid).value(0), (QStringList{"column", "row", "value"}));
  // A conversion writes no file yet, and the status line says so.
  EXPECT_EQ(form_.StatusLine->FullText(), "Output matrix of 5 rows \u00d7 3 columns, not yet "
                                          "written to a file (File, Save output matrix)");

  const QString saved = dir_.filePath("out.txt");
  dialogs_.fileAnswers = {saved};
  Trigger(form_, "&File", "&Save output matrix");
  EXPECT_EQ(dialogs_.fileRequests.back().title, "Select a file name.");
  EXPECT_EQ(dialogs_.fileRequests.back().proposedName, "converted.txt");
  EXPECT_EQ(form_.windowTitle(), "Wendle : " + saved);
  // Rows are numbered with the title line as row 1, so the first data line appears as row 2.
  EXPECT_EQ(ReadAll(saved), "column row value\r\n1 2 1\r\n2 2 2\r\n1 3 3\r\n2 3 1\r\n");
  EXPECT_EQ(form_.StatusLine->FullText(),
            "Wrote " + QFileInfo(saved).fileName() + " in " + QFileInfo(saved).absolutePath());
  EXPECT_TRUE(dialogs_.Messages().isEmpty()) << dialogs_.Messages().join("|").toStdString();

  // Cancelling the save writes nothing; the caption shows the proposed name.
  Trigger(form_, "&File", "&Save output matrix");
  // The single queued answer was used by the first save, so this dialog finds the queue empty and
  // counts as cancelled.
  EXPECT_EQ(form_.windowTitle(), "Wendle : converted.txt");
  EXPECT_FALSE(QFile::exists(QDir::current().filePath("converted.txt")));
}

TEST_F(WendleFormTest, MessagesOfFailedOpensAndConversions) {
  const QString badCounts = Write("one.txt", "just-one-field\r\n");
  const QString bad = Write("bad.txt", "c r v\r\n0 1 x\r\n");
  // One answer for each of the three opens below, in this order.
  dialogs_.fileAnswers = {dir_.filePath("none.txt"), badCounts, bad};
  form_.OpenInputMatrixClick();
  EXPECT_EQ(form_.RowCountInputGrid->text(), "10"); // untouched by a missing file
  form_.OpenInputMatrixClick();
  EXPECT_EQ(form_.RowCountInputGrid->text(), "1"); // counts of what was read
  EXPECT_EQ(form_.windowTitle(), "Wendle... 'Tessaly file conversion tools'");
  form_.OpenInputMatrixClick();
  // The file just opened names column 0, but columns count from 1, so the conversion reports an
  // error.
  form_.ThreeColumnsToGridClick();
  // No grid can have 0 rows, and the other conversion reports that with the same text, hence the
  // message twice.
  form_.RowNumber->setText("0");
  form_.TwoColumnsToGridClick();
  EXPECT_EQ(dialogs_.Messages(),
            (QStringList{"Error opening file.", "Row and Column counts incorrect.",
                         "Col and row error!", "Col and row error!"}));

  const QString blocked = dir_.filePath("folder.txt");
  // A folder already has the chosen name, so opening it for writing fails whatever the user's
  // rights are.
  QDir().mkpath(blocked);
  dialogs_.fileAnswers = {blocked};
  // Forgets the boxes and requests recorded so far; the answer queued just above stays.
  dialogs_.Clear();
  form_.SaveOutputMatrixClick();
  EXPECT_EQ(dialogs_.Messages(), (QStringList{"Error writing file."}));
}

TEST_F(WendleFormTest, OpenAndClearMap) {
  const QString input = Write("grid.txt", "0 5\r\n3 0\r\n");
  const QString map = Write("map.txt", "1 0 0 0\r\n0 0 0 0\r\n0 0 0 0\r\n");
  dialogs_.fileAnswers = {input, map};
  form_.OpenInputMatrixClick();
  Trigger(form_, "&File", "Open &map file");
  EXPECT_EQ(dialogs_.fileRequests.back().title, "Select an ASCII map file to open.");
  // The map file is 4 columns by 3 rows, but only the part that covers the 2 by 2 input matrix is
  // shown.
  EXPECT_EQ(Shown(form_.MapGrid), (Rows{{"1", "0"}, {"0", "0"}}));
  form_.GridToTwoColumnsClick();
  // Cell 1 holds 0 and is listed because the map has a 1 there. Cell 4 also holds 0 but has no
  // mark, so it is left out. Once the map is cleared, cell 1 drops out as well.
  EXPECT_EQ(Shown(form_.OutGrid), (Rows{{"cell", "value"}, {"1", "0"}, {"2", "5"}, {"3", "3"}}));

  Trigger(form_, "&File", "&Clear map file");
  EXPECT_EQ(Shown(form_.MapGrid), (Rows{{"0", "0"}, {"0", "0"}}));
  form_.GridToTwoColumnsClick();
  EXPECT_EQ(Shown(form_.OutGrid), (Rows{{"cell", "value"}, {"2", "5"}, {"3", "3"}}));

  // Opening a map clears the old one first, even when the dialog is then cancelled.
  dialogs_.fileAnswers = {map};
  form_.OpenMapFileClick();
  form_.OpenMapFileClick();
  EXPECT_EQ(Shown(form_.MapGrid), (Rows{{"0", "0"}, {"0", "0"}}));
}

TEST_F(WendleFormTest, WorldMapWritesSpeciesFilesBesideIt) {
  // Each block is a name, a header line and rows of digits, with an empty line between blocks. The
  // folder part of "../Beta" is dropped, so its file lands beside the world map and not one level
  // up.
  const QString world =
      Write("world.txt", "Alpha\r\nheader\r\n010\r\n111\r\n\r\n../Beta\r\nheader\r\n001\r\n");
  dialogs_.fileAnswers = {world};
  Trigger(form_, "&Convert", "&5 World Map file -> Orvane files");
  EXPECT_EQ(ReadAll(dir_.filePath("Alpha.txt")), "0 1 0\r\n1 1 1\r\n");
  EXPECT_EQ(ReadAll(dir_.filePath("Beta.txt")), "0 0 1\r\n");
  // Caption and text page show the last species written, not the first.
  EXPECT_EQ(form_.windowTitle(), "Wendle... Beta.txt");
  EXPECT_EQ(form_.Memo1->toPlainText(), "0 0 1");
  EXPECT_EQ(form_.StatusLine->FullText(),
            "Wrote 2 species files (Alpha.txt ... Beta.txt) in " + QFileInfo(world).absolutePath());
  EXPECT_TRUE(dialogs_.Messages().isEmpty());

  dialogs_.fileAnswers = {dir_.filePath("missing.txt")};
  form_.WorldMapClick();
  EXPECT_EQ(dialogs_.Messages(), (QStringList{"Error opening file."}));
}

TEST_F(WendleFormTest, ClosingAsksAndGridsStayForTheNextOpening) {
  // Set straight in the form's grids, with no file involved, to see whether it outlasts closing.
  form_.Grids().InGrid.SetCell(1, 1, "kept");
  form_.show();
  dialogs_.confirmAnswers = {false};
  Trigger(form_, "&File", "&Exit");
  EXPECT_TRUE(form_.isVisible());
  // Each attempt gets exactly one answer. The menu item and the window's own close both ask, and
  // three attempts must give three questions, so none of them asks twice.
  dialogs_.confirmAnswers = {false};
  form_.close();
  EXPECT_TRUE(form_.isVisible());
  dialogs_.confirmAnswers = {true};
  form_.close();
  EXPECT_FALSE(form_.isVisible());
  EXPECT_EQ(dialogs_.Questions(), (QStringList{"Close Wendle?", "Close Wendle?", "Close Wendle?"}));

  // The same form object is shown again: closing only hid it, and its grids kept their cells.
  form_.show();
  EXPECT_EQ(Shown(form_.InGrid).value(1).value(1), "kept");
  dialogs_.confirmAnswers = {true};
  form_.ExitClick();
  EXPECT_FALSE(form_.isVisible());
}

TEST_F(WendleFormTest, AboutBoxShowsItsTexts) {
  auto* about = new TWendleAbout(&form_);
  form_.SetAbout(about);
  EXPECT_EQ(about->windowTitle(), "Version 1.16");
  EXPECT_EQ(about->ProgramName->text(), "Wendle");
  EXPECT_TRUE(about->ProgramName->font().bold() && about->ProgramName->font().italic());
  EXPECT_EQ(about->Description->text(), " Tessaly data conversion utilities ");
  EXPECT_EQ(about->VersionDate->text(), "010207");
  // The picture stored with the program, decoded and shown.
  ASSERT_NE(about->Picture->pixmap().width(), 0);
  EXPECT_FALSE(about->Picture->isHidden());
  bool shown = false;
  // The box runs its own event loop inside the Trigger call below, so the timer must be set first.
  // It fires once the box is up, notes that it is visible and accepts it; without that, Trigger
  // would not return.
  QTimer::singleShot(0, about, [&] {
    shown = about->isVisible();
    about->accept();
  });
  Trigger(form_, "&Help", "&About");
  EXPECT_TRUE(shown);
  bool helped = false;
  form_.Help = [&] { helped = true; };
  Trigger(form_, "&Help", "Help &Topics");
  EXPECT_TRUE(helped);
  EXPECT_TRUE(dialogs_.Messages().isEmpty());
}

} // namespace
} // namespace tessaly::gui
