// The keys users bring from other programs: every Alt+letter of a window belongs to one
// control, the main grid's clipboard keys and Edit menu, Enter and Escape in every dialog.
#include "MainWindowFixture.h"

#include "gui/convert/WendleAbout.h"
#include "gui/convert/WendleForm.h"
#include "gui/density/DensityDependenceMain.h"
#include "gui/density/DensityOptions.h"
#include "gui/rangesim/AddSpecies.h"
#include "gui/rangesim/BiogeographyMain.h"
#include "gui/rangesim/BiogeographyOptions.h"
#include "gui/rangesim/RangePolygonsDialog.h"
#include "gui/regression/RegressionMain.h"
#include "gui/regression/RegressionOptions.h"
#include "gui/spatial/SpatialPatternMain.h"
#include "gui/spatial/SpatialPatternOptions.h"
#include "gui/stats/BlankFrmUnit.h"
#include "gui/stats/BlkMRegUnit.h"
#include "gui/stats/DictionaryUnit.h"
#include "gui/stats/MerrowMainUnit.h"
#include "gui/stats/OptionsUnit.h"
#include "gui/stats/OutPutUnit.h"
#include "gui/stats/PlotXYUnit.h"
#include "gui/stats/StepFwdMR.h"
#include "gui/toolkit/ParallelProgress.h"
#include "gui/toolkit/ProgressSims.h"
#include "gui/workspace/AnalysisLauncher.h"
#include "gui/workspace/ChangeDirectoryDialog.h"
#include "gui/workspace/OrvaneAbout.h"
#include "gui/workspace/OrvaneAdvancedEditor.h"
#include "gui/workspace/OrvaneRestructureMatrix.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

#include <map>

namespace tessaly::gui::testing {
namespace {

// The letter an Alt+letter reaches in a caption ("&&" is a plain ampersand), or none.
QChar MnemonicOf(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&')
      continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return text[i + 1].toLower();
  }
  return {};
}

// Whether `widget` belongs to `window` itself, not to a window of its own inside it (a menu,
// a dialog made with it as parent).
bool InWindow(const QWidget* widget, const QWidget* window) { return widget->window() == window; }

// Every control of `window` that an Alt+letter reaches: buttons, labels with a buddy, group
// boxes, tabs and the menu bar's menus, with the letter each one takes. Controls on every
// tab count, shown or not: a page brought forward must not share a letter with the rest.
std::multimap<QChar, QString> Mnemonics(const QWidget* window) {
  std::multimap<QChar, QString> owners;
  const auto add = [&](const QString& text, const QString& kind) {
    const QChar letter = MnemonicOf(text);
    if (!letter.isNull())
      owners.emplace(letter, kind + " \"" + text + "\"");
  };
  for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
    if (InWindow(button, window))
      add(button->text(), "button");
  for (const QLabel* label : window->findChildren<QLabel*>())
    if (InWindow(label, window) && label->buddy())
      add(label->text(), "label");
  for (const QGroupBox* box : window->findChildren<QGroupBox*>())
    if (InWindow(box, window))
      add(box->title(), "group");
  for (const QTabBar* tabs : window->findChildren<QTabBar*>())
    if (InWindow(tabs, window))
      for (int i = 0; i < tabs->count(); ++i)
        add(tabs->tabText(i), "tab");
  for (const QMenuBar* bar : window->findChildren<QMenuBar*>())
    if (InWindow(bar, window))
      for (const QAction* action : bar->actions())
        add(action->text(), "menu");
  return owners;
}

// "WINDOW: letter x: A, B" for every letter two controls of the window share, and the same
// for the items of each of its menus.
QStringList Clashes(const QWidget* window) {
  QStringList clashes;
  const QString name =
      window->metaObject()->className() + QString(" \"") + window->windowTitle() + "\"";
  const auto report = [&](const std::multimap<QChar, QString>& owners, const QString& where) {
    for (auto it = owners.begin(); it != owners.end();) {
      const auto range = owners.equal_range(it->first);
      if (std::distance(range.first, range.second) > 1) {
        QStringList names;
        for (auto k = range.first; k != range.second; ++k)
          names << k->second;
        clashes << where + ": Alt+" + QString(it->first) + ": " + names.join(", ");
      }
      it = range.second;
    }
  };
  report(Mnemonics(window), name);
  for (const QMenu* menu : window->findChildren<QMenu*>()) {
    std::multimap<QChar, QString> items;
    for (const QAction* action : menu->actions()) {
      const QChar letter = MnemonicOf(action->text());
      if (!letter.isNull() && !action->isSeparator())
        items.emplace(letter, "item \"" + action->text() + "\"");
    }
    report(items, name + " menu \"" + menu->title() + "\"");
  }
  return clashes;
}

class KeyboardTest : public MainWindowTest {
protected:
  // Every window the program makes, the ones made on first use included.
  std::vector<QWidget*> Windows() {
    std::vector<QWidget*> windows{app->Orvane,
                                  app->RegressionOpts,
                                  app->AbundanceLevelsOpts,
                                  app->AddSpeciesDialog,
                                  app->Biogeography,
                                  app->BiogeographyOpts,
                                  app->ChangeDirectory,
                                  app->OrvaneEditor,
                                  app->OrvaneRedoMatrix,
                                  app->Progress,
                                  app->RegressionShell,
                                  app->MerrowMainFrm,
                                  app->OutputFrm,
                                  app->StepFwdFrm,
                                  app->DensityDependenceOpts,
                                  app->OptionsFrm,
                                  app->BlankFrm,
                                  app->PlotXYFrm,
                                  app->DictionaryFrm,
                                  app->DensityOpts,
                                  app->DensityDep,
                                  app->BlkMRegFrm,
                                  app->SpatialPattern,
                                  app->SpatialPatternOpts,
                                  app->WendleForm,
                                  app->WendleAbout,
                                  app->TessalyAbout,
                                  main->Launcher->ParallelProgress};
    polygons_ = std::make_unique<TRangePolygonsDialog>(
        std::filesystem::path("ranges.gpkg"),
        std::vector<tessaly::gis::VectorLayerInfo>{{"ranges", {"species"}, 3}});
    windows.push_back(polygons_.get());
    return windows;
  }

  std::unique_ptr<TRangePolygonsDialog> polygons_;
};

TEST_F(KeyboardTest, EveryAltLetterOfAWindowReachesOneControl) {
  QStringList clashes;
  for (QWidget* window : Windows())
    clashes << Clashes(window);
  EXPECT_TRUE(clashes.isEmpty()) << clashes.join('\n').toStdString();
}

TEST_F(KeyboardTest, TheActionButtonKeepsItsLetter) {
  // Alt+S presses "create &Species richness map" and Alt+R runs: the check box and the
  // replications moved to other letters of their own words.
  TBiogeographyOpts* options = app->BiogeographyOpts;
  EXPECT_EQ(MnemonicOf(options->SpeciesButton->text()), 's');
  EXPECT_EQ(MnemonicOf(options->RunButton->text()), 'r');
  EXPECT_NE(MnemonicOf(options->SaveMatrixCheckBox->text()), 's');
  EXPECT_NE(MnemonicOf(options->GroupBox6->title()), 'r');
  // The Auto box beside the iterations leaves Alt+U to "&Update count" of the spatial options.
  EXPECT_EQ(MnemonicOf(app->SpatialPatternOpts->Button1->text()), 'u');
  EXPECT_EQ(MnemonicOf(options->AutoIterationsBox->text()), 'o');
}

// A key typed into the main grid as the user would, with the grid holding the focus.
void TypeIntoGrid(StringGridView* grid, QKeySequence keys) {
  grid->window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(grid->window()));
  grid->setFocus();
  QTest::keySequence(grid, keys);
}

void SelectCells(StringGridView* grid, int left, int top, int right, int bottom) {
  grid->setCurrentIndex(grid->Model()->index(top, left));
  grid->selectionModel()->select(
      QItemSelection(grid->Model()->index(top, left), grid->Model()->index(bottom, right)),
      QItemSelectionModel::ClearAndSelect);
}

TEST_F(KeyboardTest, GridClipboardKeysAndTheEditMenu) {
  StringGridView* grid = main->MainGrid;
  ws.MainGrid.SetCell(1, 1, "4");
  ws.MainGrid.SetCell(2, 1, "5");
  ws.MainGrid.SetCell(1, 2, "6");
  SelectCells(grid, 1, 1, 2, 2);

  // Copy is Ctrl+Ins: Ctrl+C keeps locking the column titles, as the menu says.
  QApplication::clipboard()->clear();
  TypeIntoGrid(grid, QKeySequence("Ctrl+Ins"));
  EXPECT_EQ(QApplication::clipboard()->text(), "4\t5\n6\t0\n");
  TypeIntoGrid(grid, QKeySequence("Ctrl+C"));
  EXPECT_FALSE(main->LockColumnTitles1->isChecked());
  TypeIntoGrid(grid, QKeySequence("Ctrl+C"));
  EXPECT_TRUE(main->LockColumnTitles1->isChecked());

  // Cut is Shift+Del (Ctrl+X exits): the cells go to the clipboard and are emptied.
  SelectCells(grid, 1, 1, 2, 2);
  QApplication::clipboard()->clear();
  TypeIntoGrid(grid, QKeySequence("Shift+Del"));
  EXPECT_EQ(QApplication::clipboard()->text(), "4\t5\n6\t0\n");
  EXPECT_EQ(Cell(1, 1), "");
  EXPECT_EQ(Cell(2, 2), "");
  EXPECT_TRUE(main->isWindowModified());
  TypeIntoGrid(grid, QKeySequence("Ctrl+Z"));
  EXPECT_EQ(Cell(1, 1), "4");
  EXPECT_EQ(Cell(2, 2), "0");

  // Delete empties the selection and leaves the clipboard alone; Ctrl+V pastes it back.
  SelectCells(grid, 1, 1, 2, 1);
  TypeIntoGrid(grid, QKeySequence(Qt::Key_Delete));
  EXPECT_EQ(Cell(1, 1), "");
  EXPECT_EQ(Cell(2, 1), "");
  EXPECT_EQ(Cell(1, 2), "6");
  EXPECT_EQ(QApplication::clipboard()->text(), "4\t5\n6\t0\n");
  SelectCells(grid, 1, 1, 1, 1);
  TypeIntoGrid(grid, QKeySequence("Ctrl+V"));
  EXPECT_EQ(Cell(1, 1), "4");
  EXPECT_EQ(Cell(2, 1), "5");
  EXPECT_EQ(Cell(1, 2), "6");
  EXPECT_EQ(Cell(2, 2), "0");

  // Delete while a cell is typed in deletes a character, not the cell.
  QCoreApplication::processEvents(); // the view hears of the paste
  grid->setCurrentIndex(grid->Model()->index(1, 1));
  grid->edit(grid->currentIndex());
  QWidget* editor = QApplication::focusWidget();
  ASSERT_TRUE(editor && grid->isAncestorOf(editor));
  QTest::keyClick(editor, Qt::Key_Home);
  QTest::keyClick(editor, Qt::Key_Delete);
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents(); // the delegate takes the text on its next turn
  EXPECT_EQ(Cell(1, 1), "");
  EXPECT_EQ(Cell(2, 1), "5");

  // The Edit menu holds the same commands and shows their keys.
  const QList<QAction*> items = main->Edit1->actions();
  for (QAction* action :
       {grid->UndoAction, grid->CutAction, grid->CopyAction, grid->PasteAction, grid->DeleteAction})
    EXPECT_TRUE(items.contains(action)) << action->text().toStdString();
  EXPECT_EQ(grid->CutAction->shortcut(), QKeySequence("Shift+Del"));
  EXPECT_EQ(grid->CopyAction->shortcut(), QKeySequence("Ctrl+Ins"));
  SelectCells(grid, 2, 1, 2, 1);
  main->Edit1->popup(main->mapToGlobal(QPoint(10, 10)));
  grid->DeleteAction->trigger();
  main->Edit1->hide();
  EXPECT_EQ(Cell(2, 1), "");
}

TEST_F(KeyboardTest, FixedTitlesAreNotClearedWithTheCells) {
  StringGridView* grid = main->MainGrid;
  ASSERT_EQ(ws.MainGrid.FixedRows, 1);
  grid->selectAll();
  TypeIntoGrid(grid, QKeySequence(Qt::Key_Delete));
  EXPECT_EQ(Cell(0, 1), "species1");
  EXPECT_EQ(Cell(1, 0), "site1");
  EXPECT_EQ(Cell(3, 3), "");
}

TEST_F(KeyboardTest, EnterRunsAndEscapeCancelsInEveryDialog) {
  // Windows without one action: the progress windows, the results, the text editor, the
  // output window and the menu-driven conversion utility.
  const std::vector<QWidget*> noAction{
      app->Progress,   app->OrvaneEditor,   app->OutputFrm,
      app->WendleForm, app->Biogeography,   app->RegressionShell,
      app->DensityDep, app->SpatialPattern, main->Launcher->ParallelProgress};
  for (QWidget* window : Windows()) {
    auto* dialog = qobject_cast<QDialog*>(window);
    if (!dialog || std::find(noAction.begin(), noAction.end(), window) != noAction.end())
      continue;
    const std::string name = dialog->metaObject()->className();
    dialog->show();
    bool hasDefault = false;
    for (const QPushButton* button : dialog->findChildren<QPushButton*>())
      hasDefault = hasDefault || (button->isDefault() && InWindow(button, dialog));
    EXPECT_TRUE(hasDefault) << name << " has no button that Enter presses";
    dialog->activateWindow();
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible()) << name << " stays open on Escape";
    dialog->hide();
  }
}

TEST_F(KeyboardTest, EnterInAFieldPressesTheDefaultButton) {
  // The resize dialog: Enter in the row count takes the counts.
  TOrvaneRedoMatrix* resize = app->OrvaneRedoMatrix;
  bool accepted = false;
  QObject::connect(resize, &QDialog::accepted, [&] { accepted = true; });
  resize->show();
  QTest::keyClick(resize->Edit1, Qt::Key_Return);
  EXPECT_TRUE(accepted);
  // The statistics package's X-Y plot: Enter computes.
  TPlotXYFrm* plot = app->PlotXYFrm;
  EXPECT_TRUE(plot->ComputeButton->isDefault());
}

} // namespace
} // namespace tessaly::gui::testing
