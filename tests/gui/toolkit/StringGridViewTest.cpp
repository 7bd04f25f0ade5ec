// The grid's own commands: copy and paste of ranges as tab-separated text, undo of the last
// edit, and renaming a title while the titles are fixed; and the grid document the view
// follows.
#include "../ScriptedDialogs.h"

#include "gui/toolkit/StringGridView.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace tessaly::gui;
using namespace tessaly::gui::testing;

namespace {

// Each cell's text is its column followed by its row, so Cell(2, 3) is "23" and a misplaced cell
// shows where it came from. Row 0 and column 0 are the titles.
tessaly::StringGrid Numbered(int cols, int rows) {
  tessaly::StringGrid grid(cols, rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      grid.SetCell(c, r, std::to_string(c) + std::to_string(r));
  grid.FixedRows = 1;
  grid.FixedCols = 1;
  return grid;
}

QString Shown(const StringGridView& view, int col, int row) {
  return view.Model()->data(view.Model()->index(row, col)).toString();
}

class GridViewTest : public ::testing::Test {
protected:
  void Select(int left, int top, int right, int bottom) {
    QItemSelectionModel* selection = view.selectionModel();
    selection->select(
        QItemSelection(view.Model()->index(top, left), view.Model()->index(bottom, right)),
        QItemSelectionModel::ClearAndSelect);
    // NoUpdate moves the current cell to the top left corner without disturbing the range just
    // selected.
    selection->setCurrentIndex(view.Model()->index(top, left), QItemSelectionModel::NoUpdate);
  }

  ScriptedDialogs dialogs;
  // Declared before the view, which keeps a pointer to it: members are built in this order and
  // destroyed in reverse, so the grid outlives the view.
  tessaly::StringGrid grid = Numbered(5, 5);
  StringGridView view{&grid};
  QStringList edits;
  // Collects the text of every Edited signal in order, so a test can also see that an action
  // reported nothing.
  QMetaObject::Connection watch = QObject::connect(&view, &StringGridView::Edited,
                                                   [this](const QString& what) { edits << what; });
};

} // namespace

TEST_F(GridViewTest, CopyAndPasteA3By2RangeAsTabSeparatedText) {
  Select(1, 2, 3, 3); // columns 1..3, rows 2..3
  view.CopyAction->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "12\t22\t32\n13\t23\t33\n");
  EXPECT_EQ(edits.back(), QString::fromUtf8("Copied 2 rows \u00d7 3 columns"));

  // A spreadsheet's text (CR LF rows) pasted at the current cell, growing the grid.
  QGuiApplication::clipboard()->setText("a\tb\tc\r\nd\te\tf\r\n");
  view.clearSelection();
  // Row 4, column 3. The three columns reach 3 + 3 = 6 and the two rows 4 + 2 = 6, so the 5 by 5
  // grid has to grow by one each way.
  view.setCurrentIndex(view.Model()->index(4, 3));
  const tessaly::StringGrid before = grid;
  view.PasteAction->trigger();
  EXPECT_EQ(grid.ColCount(), 6);
  EXPECT_EQ(grid.RowCount(), 6);
  EXPECT_EQ(grid.Row(4), (std::vector<std::string>{"04", "14", "24", "a", "b", "c"}));
  // The cells of the new row that the paste did not cover are empty. The final CR LF ends this row
  // and does not start another.
  EXPECT_EQ(grid.Row(5), (std::vector<std::string>{"", "", "", "d", "e", "f"}));
  EXPECT_EQ(view.Model()->rowCount(), 6);
  EXPECT_EQ(edits.back(), QString::fromUtf8("Pasted 2 rows \u00d7 3 columns"));

  // Undo takes the whole paste back, size included.
  ASSERT_TRUE(view.UndoAction->isEnabled());
  view.UndoAction->trigger();
  EXPECT_EQ(grid, before);
  // There is a single step of undo, and it has been used.
  EXPECT_FALSE(view.UndoAction->isEnabled());
}

TEST_F(GridViewTest, UndoTakesBackTheLastCellEdit) {
  EXPECT_FALSE(view.UndoAction->isEnabled());
  view.Model()->setData(view.Model()->index(2, 2), "first");
  view.Model()->setData(view.Model()->index(3, 3), "second");
  EXPECT_EQ(edits, (QStringList{"Edited a cell", "Edited a cell"}));
  view.UndoAction->trigger();
  EXPECT_EQ(grid.Cell(3, 3), "33");
  EXPECT_EQ(grid.Cell(2, 2), "first"); // only the last edit
  // A grid restructured since is left alone.
  view.Model()->setData(view.Model()->index(1, 1), "x");
  // The grid is changed behind the view's back, from five columns to three. The stored edit no
  // longer fits its shape, so undo does nothing and the x stays.
  grid.SetColCount(3);
  view.UndoAction->trigger();
  EXPECT_EQ(grid.Cell(1, 1), "x");
}

// A Latin-1 cell committed as shown is no edit and keeps its bytes; typed over, Undo gives
// its bytes back; a title confirmed unchanged in the rename box stays as it was.
TEST_F(GridViewTest, EightBitCellsKeepTheirBytesUnlessTypedOver) {
  grid.SetCell(2, 2, "H\xF6he");
  grid.SetCell(3, 0,
               "Fl\xE4"
               "che");
  const QModelIndex cell = view.Model()->index(2, 2);
  EXPECT_EQ(view.Model()->data(cell).toString(), QString::fromUtf8("H\xC3\xB6he"));
  view.Model()->setData(cell, view.Model()->data(cell, Qt::EditRole));
  EXPECT_EQ(grid.Cell(2, 2), "H\xF6he");
  EXPECT_TRUE(edits.isEmpty());
  view.Model()->setData(cell, QString::fromUtf8("H\xC3\xB6hen"));
  EXPECT_EQ(grid.Cell(2, 2), "H\xC3\xB6hen");
  view.UndoAction->trigger();
  EXPECT_EQ(grid.Cell(2, 2), "H\xF6he");
  dialogs.textAnswers = {QString::fromUtf8("Fl\xC3\xA4"
                                           "che")};
  view.RenameTitle(Qt::Horizontal, 3);
  EXPECT_EQ(grid.Cell(3, 0), "Fl\xE4"
                             "che");
  EXPECT_EQ(edits, (QStringList{"Edited a cell", "Undid the last edit"}));
}

TEST_F(GridViewTest, TitlesAreRenamedWhileFixed) {
  EXPECT_FALSE(view.Model()->flags(view.Model()->index(0, 2)) & Qt::ItemIsEditable);
  // The answers are used in order; the null string in the middle stands for a cancelled prompt.
  dialogs.textAnswers = {"plot B", QString(), "sp. 3"};
  view.RenameTitle(Qt::Horizontal, 2);
  EXPECT_EQ(grid.Cell(2, 0), "plot B");
  EXPECT_EQ(view.Model()->headerData(2, Qt::Horizontal).toString(), "plot B");
  view.RenameTitle(Qt::Horizontal, 3); // cancelled
  EXPECT_EQ(grid.Cell(3, 0), "30");
  view.setCurrentIndex(view.Model()->index(3, 1));
  view.RenameRowTitleAction->trigger();
  EXPECT_EQ(grid.Cell(0, 3), "sp. 3");
  // Two entries for three prompts: the cancelled rename reports no edit.
  EXPECT_EQ(edits, (QStringList{"Renamed a column title", "Renamed a row title"}));
  view.UndoAction->trigger();
  EXPECT_EQ(grid.Cell(0, 3), "03");
  // A read-only grid offers none of it.
  view.Model()->SetEditable(false);
  view.RenameTitle(Qt::Horizontal, 1);
  // The title keeps its text from Numbered, column 1 and row 0.
  EXPECT_EQ(grid.Cell(1, 0), "10");
}

// The grid document: whatever changes a core grid, the Qt model says so with the model
// signals and its views follow; nobody refreshes a grid by hand.

TEST(GridDocument, CoreChangesReachTheViewThroughTheModelSignals) {
  ScriptedDialogs dialogs;
  tessaly::StringGrid grid = Numbered(5, 5);
  StringGridView view(&grid);
  TitledGridModel* model = view.Model();
  QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
  QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
  QSignalSpy removed(model, &QAbstractItemModel::columnsRemoved);
  QSignalSpy reset(model, &QAbstractItemModel::modelReset);

  // Cells written by core code are sent once the waiting events are handled, as one range.
  for (int r = 1; r <= 3; ++r)
    grid.SetCell(2, r, "x" + std::to_string(r));
  grid.SetCell(4, 2, "y");
  EXPECT_EQ(changed.count(), 0);
  QCoreApplication::sendPostedEvents(model);
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed[0][0].toModelIndex(), model->index(1, 2));
  EXPECT_EQ(changed[0][1].toModelIndex(), model->index(3, 4));
  EXPECT_EQ(Shown(view, 2, 3), "x3");

  // A title cell is also its header's text.
  QSignalSpy headers(model, &QAbstractItemModel::headerDataChanged);
  grid.SetCell(3, 0, "area");
  QCoreApplication::sendPostedEvents(model);
  EXPECT_GE(headers.count(), 1);
  EXPECT_EQ(model->headerData(3, Qt::Horizontal).toString(), "area");

  // Sizes at once: rows added at the end, columns taken from the end, a grid replaced.
  grid.SetRowCount(7);
  ASSERT_EQ(inserted.count(), 1);
  EXPECT_EQ(inserted[0][1].toInt(), 5);
  EXPECT_EQ(inserted[0][2].toInt(), 6);
  EXPECT_EQ(model->rowCount(), 7);
  grid.SetColCount(3);
  ASSERT_EQ(removed.count(), 1);
  EXPECT_EQ(model->columnCount(), 3);
  grid = Numbered(2, 4);
  EXPECT_EQ(reset.count(), 1);
  EXPECT_EQ(model->columnCount(), 2);
  EXPECT_EQ(Shown(view, 1, 3), "13");

  // The fixed titles follow, whether told at once or written while the grid was built.
  EXPECT_TRUE(view.isRowHidden(0));
  grid.SetFixedTitles(0, 1);
  EXPECT_FALSE(view.isRowHidden(0));
  EXPECT_TRUE(view.isColumnHidden(0));
  grid.SetCell(1, 1, "z");
  grid.FixedRows = 1;
  QCoreApplication::sendPostedEvents(model);
  EXPECT_TRUE(view.isRowHidden(0));
  EXPECT_TRUE(dialogs.Texts().isEmpty());
}

TEST(GridDocument, AModelWhoseGridGoesShowsNothing) {
  auto grid = std::make_unique<tessaly::StringGrid>(Numbered(3, 3));
  StringGridModel model(grid.get());
  EXPECT_EQ(model.rowCount(), 3);
  grid.reset();
  EXPECT_EQ(model.Grid(), nullptr);
  EXPECT_EQ(model.rowCount(), 0);
}

TEST(GridDocument, ACellBeingTypedIsTakenBeforeOtherHandsChangeTheGrid) {
  ScriptedDialogs dialogs;
  tessaly::StringGrid grid = Numbered(5, 5);
  StringGridView view(&grid);
  view.show();
  view.Model()->setData(view.Model()->index(1, 1), "edited");
  ASSERT_TRUE(view.UndoAction->isEnabled());

  const QModelIndex cell = view.Model()->index(2, 2);
  view.setCurrentIndex(cell);
  view.edit(cell);
  auto* editor = qobject_cast<QLineEdit*>(view.indexWidget(cell));
  ASSERT_NE(editor, nullptr);
  editor->setText("typed");
  // Core code grows the grid: the typed text is in the grid first, and the undo, which would
  // put back cells that other hands changed since, is forgotten.
  grid.SetRowCount(6);
  EXPECT_EQ(grid.Cell(2, 2), "typed");
  EXPECT_EQ(view.indexWidget(cell), nullptr); // the editor is closed
  EXPECT_FALSE(view.UndoAction->isEnabled());
  EXPECT_EQ(view.Model()->rowCount(), 6);
}
