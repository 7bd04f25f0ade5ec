/*
 * Drives the biogeography options dialog through its widgets and command methods, then checks the
 * controls, the settings a run reads and the grids behind them. The shared fixture supplies the
 * dialog as `options`, the application state as `ws`, a scratch folder, and `dialogs`, which
 * stands in for file, folder and confirmation prompts. Answers are queued in `dialogs` before the
 * click that uses them; afterwards the tests read back the requests and message texts it recorded.
 * A prompt with no queued answer counts as cancelled. Many tests begin with Prepare, which loads
 * an area map and then a species folder, so the later steps start from known grids.
 */
#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/NumberText.h"
#include "gui/rangesim/AddSpecies.h"
#include "gui/rangesim/BiogeoGuiTestSupport.h"
#include "gui/toolkit/RadioGroup.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

namespace tessaly::gui::biogeo_test {
namespace {

// Adds nothing to the shared fixture and only gives these cases a suite name of their own.
// GoogleTest constructs a new fixture object for each test.
class BiogeographyOptionsTest : public BiogeoWindowsTest {};

// Checks the dialog as constructed, before it is shown or any data is loaded, so the values here
// come from its own setup.
TEST_F(BiogeographyOptionsTest, StartsWithItsCaptionsPagesAndInitialValues) {
  EXPECT_EQ(options.windowTitle(), "Biogeography Options");
  const QStringList buttons{options.Button2->text(),    options.SpeciesButton->text(),
                            options.RunButton->text(),  options.CancelButton->text(),
                            options.HelpButton->text(), options.ResetDefaultsButton->text()};
  EXPECT_EQ(buttons, (QStringList{"load &Area map", "create &Species richness map", "&Run",
                                  "&Cancel", "&Help", "reset &Defaults"}));
  // The flag splits the pages into two separate lists, four for true and three for false. A page
  // that moves from one to the other fails both checks.
  EXPECT_EQ(TabTexts(options.PageControl1, true),
            (QStringList{"Preferences", "Area map", "Species richness", "Species file list"}));
  EXPECT_EQ(TabTexts(options.PageControl1, false),
            (QStringList{"Create species maps", "Imported proportional area", "Debug info"}));
  EXPECT_EQ(TabTexts(options.PreferencesPages, true),
            (QStringList{"General", "Simulation options"}));

  EXPECT_EQ(options.FileEdit->text(), "Untitled.txt");
  EXPECT_TRUE(options.FileEdit->isReadOnly());
  // The leading blanks are part of the expected text. They pad the number to five characters, the
  // most the count fields take.
  EXPECT_EQ(options.IterationsEdit->text(), "   10");
  EXPECT_EQ(options.IterationsEdit->toolTip(), "Iterations: 1 to 50000");
  EXPECT_EQ(options.RandomSeedEdit->text(), "0");
  EXPECT_EQ(options.RandomSeedEdit->toolTip(),
            "0 = system clock. Enter a positive integer to set a random seed. ");
  EXPECT_EQ(options.ExpectedReplications->text(), "   30");
  EXPECT_EQ(options.ExpectedReplications->toolTip(), "Replications: 1 to 99999");
  // The captions keep their words; a letter two controls shared moved (KeyboardTest).
  EXPECT_EQ(options.SaveMatrixCheckBox->text(), "Sa&ve simulated matrices");
  EXPECT_FALSE(options.SaveMatrixCheckBox->isChecked());
  EXPECT_EQ(options.PoissonBox->title(), "&Poisson input value");
  EXPECT_EQ(options.PoissonEdit->text(), "1.0");
  EXPECT_EQ(options.GroupBox6->title(), "N&umber of replications");

  // Expected state of one radio group, so that all seven groups go through the same checks.
  struct Group {
    RadioGroup* group;
    const char* caption;
    QStringList items;
    int index;
    bool enabled;
  };
  // The enabled flags follow from the dispersal row: it starts at item 1, contiguous dispersal, so
  // the contiguous pattern is enabled and the stepping stone pattern is not.
  const Group groups[] = {
      {options.SimulationGroup,
       "S&eeding algorithm (first cell)",
       {"equiprobable ", "proportional to area map values"},
       0,
       true},
      {options.ColonizationGroup,
       "Coloni&zation algorithm",
       {"equiprobable", "proportional to area map values"},
       0,
       true},
      {options.DispersalGroup,
       "D&ispersal algorithm",
       {"propagule rain", "contiguous dispersal", "stepping stone model"},
       1,
       true},
      {options.ContiguousGroup,
       "Co&ntiguous pattern",
       {"4 cells (Rook's move)", "8 cells (Queen's move)"},
       0,
       true},
      {options.SteppingStoneGroup,
       "S&tepping Stone pattern",
       {"lost colonists", "paratrooper model"},
       0,
       false},
      {options.MapLimitsGroup,
       "Do&main",
       {"full map", "occupied cells", "latitude", "longitude"},
       0,
       true},
      {options.RangeQuantileGroup,
       "Range &quantile",
       {"full data set", "upper 50%", "lower 50%", "1-25%", "26-50%", "51-75%", "76%-100%"},
       0,
       true},
  };
  for (const Group& g : groups) {
    // Adds the caption to failure messages, since the checks below are the same lines for every
    // group.
    SCOPED_TRACE(g.caption);
    EXPECT_EQ(g.group->title(), g.caption);
    QStringList items;
    // Collects as many items as the group reports, so a missing, extra or reordered item makes the
    // list comparison fail.
    for (int i = 0; i < g.group->Count(); ++i)
      items << g.group->ItemText(i);
    EXPECT_EQ(items, g.items);
    EXPECT_EQ(g.group->ItemIndex(), g.index);
    EXPECT_EQ(g.group->isEnabled(), g.enabled);
  }
  // The group is enabled, as its row above says, yet hidden. isHidden() is the right question
  // here: isVisible() is false for every child of a window that has not been shown.
  EXPECT_TRUE(options.RangeQuantileGroup->isHidden());
  EXPECT_FALSE(options.PoissonBox->isEnabled());
  EXPECT_FALSE(options.PoissonEdit->isEnabled());

  // The settings the run reads are the controls' values.
  const BiogeographySettings& s = options.Settings();
  // The settings hold the field's text with its blanks, not a parsed number.
  EXPECT_EQ(s.IterationsText, "   10");
  EXPECT_EQ(s.ReplicationsText, "   30");
  EXPECT_EQ(s.DispersalAlgorithm, Dispersal::Contiguous);
}

// The dispersal choice decides which pattern controls can be used: item 0 none, item 1 the
// contiguous pattern, item 2 the stepping stone pattern together with the Poisson box and its edit
// field.
TEST_F(BiogeographyOptionsTest, DispersalItemEnablesItsPatternGroups) {
  struct Case {
    int item;
    bool contiguous, stepping, poisson;
  };
  // Item 1 comes last because the dialog starts with it selected. Clicking it first would change
  // nothing and so would not exercise the switch.
  const Case cases[] = {{0, false, false, false}, {2, false, true, true}, {1, true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    // As the user clicks it, and as code sets it.
    options.DispersalGroup->findChildren<QRadioButton*>()[c.item]->click();
    EXPECT_EQ(options.ContiguousGroup->isEnabled(), c.contiguous);
    EXPECT_EQ(options.SteppingStoneGroup->isEnabled(), c.stepping);
    EXPECT_EQ(options.PoissonBox->isEnabled(), c.poisson);
    EXPECT_EQ(options.PoissonEdit->isEnabled(), c.poisson);
    // The cast ties the order of the radio items to the values of Dispersal. Reordering either one
    // alone breaks this check.
    EXPECT_EQ(options.Settings().DispersalAlgorithm, static_cast<Dispersal>(c.item));
    // Goes to another item first, so that setting c.item is a real change. The detour also flips
    // the stepping stone state: item 2 goes by way of 0, which disables the group, and items 0 and
    // 1 go by way of 2, which enables it. The last check therefore passes only if the second call
    // updated the group again.
    options.DispersalGroup->SetItemIndex(c.item == 2 ? 0 : 2);
    options.DispersalGroup->SetItemIndex(c.item);
    EXPECT_EQ(options.SteppingStoneGroup->isEnabled(), c.stepping);
  }
}

// Moves the controls away from their defaults, presses the reset button, and separates the
// controls it restores from those it leaves alone.
TEST_F(BiogeographyOptionsTest, ResetDefaultsSetsItsListAndLeavesTheRest) {
  // These values differ both from the initial ones and from those the reset writes, so afterwards
  // each control shows whether it was touched.
  Type(options.IterationsEdit, "  250");
  Type(options.RandomSeedEdit, "77");
  Type(options.ExpectedReplications, "   12");
  Type(options.PoissonEdit, "2.5");
  options.SaveMatrixCheckBox->setChecked(true);
  for (RadioGroup* g : {options.SimulationGroup, options.ColonizationGroup, options.ContiguousGroup,
                        options.SteppingStoneGroup})
    g->SetItemIndex(1);
  // Item 2 disables the contiguous pattern and enables the Poisson box, the opposite of what is
  // expected after the reset.
  options.DispersalGroup->SetItemIndex(2);
  options.MapLimitsGroup->SetItemIndex(3);
  options.RangeQuantileGroup->SetItemIndex(4);

  options.ResetDefaultsButton->click();

  // The reset writes 1000, not the initial 10, and with a trailing blank. The next check shows
  // that ReadInteger still reads that text as 1000.
  EXPECT_EQ(options.IterationsEdit->text(), "1000 ");
  EXPECT_EQ(ReadInteger(options.IterationsEdit->text().toStdString()), 1000);
  EXPECT_EQ(options.RandomSeedEdit->text(), "0");
  EXPECT_FALSE(options.SaveMatrixCheckBox->isChecked());
  EXPECT_EQ(options.PoissonEdit->text(), "1.0");
  EXPECT_EQ(options.SimulationGroup->ItemIndex(), 0);
  EXPECT_EQ(options.ColonizationGroup->ItemIndex(), 0);
  // The default is item 1, contiguous dispersal, where the other groups in the reset go back to
  // item 0.
  EXPECT_EQ(options.DispersalGroup->ItemIndex(), 1);
  EXPECT_EQ(options.SteppingStoneGroup->ItemIndex(), 0);
  EXPECT_EQ(options.MapLimitsGroup->ItemIndex(), 0);
  // Not part of the reset.
  EXPECT_EQ(options.ExpectedReplications->text(), "   12");
  EXPECT_EQ(options.ContiguousGroup->ItemIndex(), 1);
  EXPECT_EQ(options.RangeQuantileGroup->ItemIndex(), 4);
  // The enabling follows the reset dispersal item.
  EXPECT_TRUE(options.ContiguousGroup->isEnabled());
  EXPECT_FALSE(options.PoissonBox->isEnabled());

  const BiogeographySettings& s = options.Settings();
  EXPECT_EQ(s.IterationsText, "1000 ");
  EXPECT_EQ(s.ReplicationsText, "   12");
  EXPECT_EQ(s.DispersalAlgorithm, Dispersal::Contiguous);
  // The settings mix reset and kept values. Contiguous item 1 is still the queen's move, and
  // quantile item 4, counted from "full data set" as 0, is "26-50%".
  EXPECT_EQ(s.Contiguous, ContiguousPattern::Queen);
  EXPECT_EQ(s.Quantile, RangeQuantile::Percent26To50);
  EXPECT_FALSE(s.SaveMatrices);
}

// The edit fields filter what is typed, so the settings receive text of at most five characters
// made of digits and blanks.
TEST_F(BiogeographyOptionsTest, CountFieldsTakeFiveDigitsAndBlanksOnly) {
  // A letter spoils the whole entry: the field ends up empty and does not keep "12".
  Type(options.IterationsEdit, "12a");
  EXPECT_EQ(options.IterationsEdit->text(), "");
  // An entry that is too long is cut rather than refused; the sixth digit is dropped.
  Type(options.IterationsEdit, "123456");
  EXPECT_EQ(options.IterationsEdit->text(), "12345");
  // A blank counts towards the limit, so " 5000" just fits with its five characters and reaches
  // the settings unchanged.
  Type(options.IterationsEdit, " 5000");
  EXPECT_EQ(options.IterationsEdit->text(), " 5000");
  EXPECT_EQ(options.Settings().IterationsText, " 5000");
}

// Showing the dialog pulls the main grid and the current file name from the application state, so
// both are set before show().
TEST_F(BiogeographyOptionsTest, ShowCopiesTheMainGridAndTheFileName) {
  ws.CurrentFileName = "/data/island.txt";
  // SetCell takes the column first, then the row. Shown() is indexed by row first, so this cell is
  // read back below as [1][2].
  ws.MainGrid.SetCell(2, 1, "7.5");
  options.show();
  EXPECT_EQ(options.FileEdit->text(), "/data/island.txt");
  EXPECT_EQ(options.Data().MapGrid, ws.MainGrid);
  EXPECT_EQ(Shown(options.MapGrid)[1][2], "7.5");
  // The first show starts an empty species list and a richness grid of zeros.
  EXPECT_EQ(Shown(options.SpeciesRangeInfoGrid), (Grid{{"", ""}}));
  EXPECT_EQ(Shown(options.SpeciesRichnessGrid)[5][5], "0");
  options.hide();
}

// A loaded map reaches two places in different forms: the dialog's grid keeps the text as read,
// while the main grid takes cleaned values.
TEST_F(BiogeographyOptionsTest, LoadAreaMapReplacesTheMainGrid) {
  // Runs the dialog's show step without opening a window, so the grids are set up before the load.
  options.FormShow();
  const auto map = scratch.Write("map.txt", tessaly::test::MapText({"1 -5 abc", "2.5 0 3"}));
  // The button's handler asks for the file while click() is still running, so the answer has to be
  // queued first.
  dialogs.fileAnswers.push_back(Q(map));
  options.Button2->click();

  ASSERT_EQ(dialogs.fileRequests.size(), 1u);
  EXPECT_EQ(dialogs.fileRequests[0].title, "Select an ASCII file to open.");
  EXPECT_EQ(dialogs.fileRequests[0].proposedName, "");
  EXPECT_TRUE(dialogs.Texts().isEmpty());
  EXPECT_EQ(options.windowTitle(), "Orvane : " + Q(map));
  EXPECT_EQ(Shown(options.MapGrid), (Grid{{"1", "-5", "abc"}, {"2.5", "0", "3"}}));
  // In the main grid the negative "-5" and the non-numeric "abc" have both become "0", though the
  // dialog's grid above still shows them.
  EXPECT_EQ(ws.MainGrid.Row(0), (std::vector<std::string>{"1", "0", "0"}));
  EXPECT_EQ(ws.MainGrid.Row(1), (std::vector<std::string>{"2.5", "0", "3"}));
  // The richness grid is resized to the new map, two rows by three columns, and filled with zeros.
  EXPECT_EQ(Shown(options.SpeciesRichnessGrid), (Grid{{"0", "0", "0"}, {"0", "0", "0"}}));
  // The folder of the chosen file is now the current one.
  EXPECT_EQ(std::filesystem::current_path(), scratch.Path());
}

// Takes three ways a load can fail, in order: a cancelled prompt, a file that does not exist, and
// a file with too few rows. Only the last one changes the main grid.
TEST_F(BiogeographyOptionsTest, LoadAreaMapFailures) {
  options.FormShow();
  // A copy, so the comparisons below notice any later change to the main grid.
  const StringGrid before = ws.MainGrid;
  options.Button2->click(); // cancelled
  EXPECT_EQ(ws.MainGrid, before);

  dialogs.fileAnswers.push_back(Q(scratch.Path() / "none.txt"));
  options.Button2->click();
  EXPECT_EQ(dialogs.Texts(), QStringList{"Error opening file."});
  EXPECT_EQ(ws.MainGrid, before);

  // One line: refused, but the grid as read still becomes the main grid.
  dialogs.ClearTexts();
  dialogs.fileAnswers.push_back(Q(scratch.Write("line.txt", "4 5 6\r\n")));
  options.Button2->click();
  EXPECT_EQ(dialogs.Texts(), QStringList{"Row and Column counts incorrect."});
  EXPECT_EQ(options.windowTitle(), "Biogeography Options");
  EXPECT_EQ(ws.MainGrid.RowCount(), 1);
  EXPECT_EQ(ws.MainGrid.Row(0), (std::vector<std::string>{"4", "5", "6"}));
}

// Choosing a species folder fills the memo with file names, the list with one row per species, and
// the richness grid with counts per cell.
TEST_F(BiogeographyOptionsTest, SpeciesButtonBuildsTheListFromTheChosenFolder) {
  Prepare(kHand / "areamap.txt", kHand / "species");
  EXPECT_TRUE(dialogs.Texts().isEmpty());
  EXPECT_EQ(options.Memo1->toPlainText(), "a.txt\nb.txt");
  // The range sizes 1 and 2 add up to 3, as do the richness cells 2 + 1 + 0 + 0 below. Both
  // species occupy the first cell, and b.txt alone the second.
  EXPECT_EQ(Shown(options.SpeciesRangeInfoGrid), (Grid{{"a.txt", "1"}, {"b.txt", "2"}}));
  EXPECT_EQ(Shown(options.SpeciesRichnessGrid), (Grid{{"2", "1"}, {"0", "0"}}));
  EXPECT_EQ(std::filesystem::current_path(), kHand / "species");

  // A cancelled folder choice keeps what was built.
  options.SpeciesButton->click();
  EXPECT_EQ(Shown(options.SpeciesRangeInfoGrid), (Grid{{"a.txt", "1"}, {"b.txt", "2"}}));
  EXPECT_EQ(options.Memo1->toPlainText(), "a.txt\nb.txt");
}

// Each load replaces the line's text, so after the second map load the species count is gone.
TEST_F(BiogeographyOptionsTest, StatusLineSaysWhatWasLoaded) {
  Prepare(kHand / "areamap.txt", kHand / "species");
  EXPECT_EQ(options.StatusLine->text(), "2 species");
  dialogs.fileAnswers.push_back(Q(kHand / "areamap.txt"));
  options.Button2->click();
  EXPECT_EQ(options.StatusLine->text(), "Loaded an area map of 2 rows × 2 columns");
}

// The scratch folder holds two fitting range maps and three files that each fail for a reason of
// their own. The warning must name just those three, in one message.
TEST_F(BiogeographyOptionsTest, RichnessMapWarnsOnceAboutFilesThatAreNoRangeMaps) {
  // A report saved into the species folder, a map of another size, two true range maps.
  for (const char* name : {"a.txt", "b.txt"})
    scratch.Write(name, ReadAll(kHand / "species" / name));
  // Plain report text, so its cells are words and not the numbers of a 2 × 2 map.
  scratch.Write("summary.txt", "Input file = areamap.txt\r\nIterations = 3\r\n");
  // All numbers, but three columns wide where the area map has two.
  scratch.Write("wide.txt", tessaly::test::MapText({"1 0 0", "0 0 0"}));
  // The right size, but its first cell is not a number.
  scratch.Write("notes.txt", tessaly::test::MapText({"x 1", "0 0"}));
  // The names are expected in alphabetical order, not in the order the files were written above.
  const std::string warning =
      "These files do not look like range maps of the area map of 2 rows × 2 columns (another "
      "size, or cells that "
      "are not numbers):\n    notes.txt\n    summary.txt\n    wide.txt\nEvery \".txt\" file of the "
      "folder is "
      "read as one species. Go on?";

  // Cancelled: nothing is read, the current folder stays.
  Prepare(kHand / "areamap.txt", scratch.Path());
  // No confirmation answer was queued, so the question counts as declined. The map load before it
  // did go through, which is why the current folder is the map's.
  EXPECT_EQ(dialogs.Texts(), QStringList{QString::fromStdString(warning)});
  EXPECT_EQ(options.Memo1->toPlainText(), "");
  EXPECT_EQ(std::filesystem::current_path(), kHand);

  // Confirmed: every ".txt" file is still read, as before.
  dialogs.ClearTexts();
  // Accepts the warning this time, so the read goes ahead with the unsuitable files included.
  dialogs.confirmAnswers.push_back(true);
  dialogs.directoryAnswers.push_back(Q(scratch.Path()));
  options.SpeciesButton->click();
  EXPECT_EQ(dialogs.Texts(), QStringList{QString::fromStdString(warning)});
  EXPECT_EQ(options.Memo1->toPlainText(), "a.txt\nb.txt\nnotes.txt\nsummary.txt\nwide.txt");
  // Two range maps and three unsuitable files make five species.
  EXPECT_EQ(options.StatusLine->text(), "5 species");

  // A folder of range maps only asks nothing.
  dialogs.ClearTexts();
  dialogs.directoryAnswers.push_back(Q(kHand / "species"));
  options.SpeciesButton->click();
  EXPECT_TRUE(dialogs.Texts().isEmpty());
}

// Run and Cancel report through ws.RunRequested and the dialog result. Run must also hand over the
// current choices and the edited map.
TEST_F(BiogeographyOptionsTest, RunAndCancelSetTheRunRequest) {
  Prepare(kHand / "areamap.txt", kHand / "species");
  options.ColonizationGroup->SetItemIndex(1);
  // A cell still being typed into the map grid is taken when Run is pressed.
  options.show();
  // Brings the map page to the front, so that the cell is edited on the page the user would see.
  options.PageControl1->setCurrentWidget(options.MapGrid);
  // A model index takes row, then column. This is the bottom right cell of the map 1 2 / 3 4, the
  // one holding 4.
  const QModelIndex cell = options.MapGrid->model()->index(1, 1);
  options.MapGrid->setCurrentIndex(cell);
  options.MapGrid->edit(cell);
  // While a cell is being edited, indexWidget() returns its open editor. A null result would mean
  // that editing never began, hence the ASSERT before the pointer is used.
  auto* editor = qobject_cast<QLineEdit*>(options.MapGrid->indexWidget(cell));
  ASSERT_NE(editor, nullptr);
  // This changes only the editor's text; the model still holds 4 until the edit is committed. The
  // 9 found in the main grid below shows that pressing Run committed it.
  editor->setText("9");
  options.RunButton->click();
  EXPECT_FALSE(options.isVisible());
  EXPECT_TRUE(ws.RunRequested);
  EXPECT_EQ(options.result(), QDialog::Accepted);
  // Colonization item 1, proportional to area map values, is what counts as weighted.
  EXPECT_TRUE(UsesWeightedColonization(options.Settings()));
  EXPECT_EQ(ws.MainGrid.Row(1), (std::vector<std::string>{"3", "9"}));

  // Cancel has to clear the request left by the Run above, or an old request would outlive the
  // cancelled dialog.
  options.CancelButton->click();
  EXPECT_FALSE(ws.RunRequested);
  EXPECT_EQ(options.result(), QDialog::Rejected);
}

// Both ways of leaving a modal dialog, the Cancel button and closing the window, must call
// ShowMainWindow exactly once.
TEST_F(BiogeographyOptionsTest, ClosingShowsTheMainWindowAgain) {
  int shown = 0;
  options.ShowMainWindow = [&] { ++shown; };
  // exec() blocks until the dialog closes, so the click is queued beforehand. The zero timer fires
  // once the dialog's own event loop is running.
  QTimer::singleShot(0, &options, [&] { options.CancelButton->click(); });
  options.exec();
  EXPECT_EQ(shown, 1);
  // Closes the window without any button. The counter goes from 1 to 2, so this way out also calls
  // back once.
  QTimer::singleShot(0, &options, [&] { options.close(); });
  options.exec();
  EXPECT_EQ(shown, 2);
}

TEST_F(BiogeographyOptionsTest, SaveCommandsWriteTheirGridsUnderTheirDefaultNames) {
  Prepare(kHand / "areamap.txt", kHand / "species");
  // Holds a pointer to a member function, so one loop can run commands that have no button in this
  // test.
  struct Case {
    void (TBiogeographyOpts::*command)();
    const char* defaultName;
    std::string bytes;
  };
  // Cells are separated by one blank and every row, the last included, ends in CR LF. The second
  // and fourth commands write the same richness values and differ only in the name they propose.
  const Case cases[] = {
      {&TBiogeographyOpts::SaveMapClick, "Map.txt", "1 2\r\n3 4\r\n"},
      {&TBiogeographyOpts::SaveRichnessClick, "speciesRange.txt", "2 1\r\n0 0\r\n"},
      {&TBiogeographyOpts::SaveRangeClick, "speciesLimits.txt", "a.txt 1\r\nb.txt 2\r\n"},
      {&TBiogeographyOpts::saVespeciesrangeinformation1Click, "rangeInfo.txt", "2 1\r\n0 0\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.defaultName);
    // Forgets the requests of earlier rounds, so the size check below counts only this command's
    // prompt.
    dialogs.fileRequests.clear();
    // The prefix makes the chosen path differ from the proposed name, so the file read back proves
    // that the answer was used.
    const auto path = scratch.Path() / ("out-" + std::string(c.defaultName));
    dialogs.fileAnswers.push_back(Q(path));
    (options.*c.command)();
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].title, "Select a file name.");
    EXPECT_EQ(dialogs.fileRequests[0].proposedName, c.defaultName);
    EXPECT_EQ(ReadAll(path), c.bytes);
  }
  // A cancelled save writes nothing.
  options.SaveMapClick();
  EXPECT_TRUE(dialogs.Texts().isEmpty());
}

// Opening replaces a grid with the file's contents, even with a different number of rows; clearing
// keeps the size and resets the cells.
TEST_F(BiogeographyOptionsTest, OpenAndClearCommands) {
  Prepare(kHand / "areamap.txt", kHand / "species");
  dialogs.fileAnswers.push_back(Q(scratch.Write("rich.txt", "1 1\r\n1 0\r\n")));
  options.OpenRichnessClick();
  EXPECT_EQ(Shown(options.SpeciesRichnessGrid), (Grid{{"1", "1"}, {"1", "0"}}));
  // Three rows against the two that Prepare left, so the list has to grow to fit the file.
  dialogs.fileAnswers.push_back(Q(scratch.Write("range.txt", "x.txt 2\r\ny.txt 1\r\nz.txt 0\r\n")));
  options.OpenRangeClick();
  EXPECT_EQ(Shown(options.SpeciesRangeInfoGrid),
            (Grid{{"x.txt", "2"}, {"y.txt", "1"}, {"z.txt", "0"}}));
  // A failed open reports the error and leaves the three rows from the previous file in place.
  dialogs.fileAnswers.push_back(Q(scratch.Path() / "gone.txt"));
  options.OpenRangeClick();
  EXPECT_EQ(dialogs.Texts(), QStringList{"Error opening file."});
  EXPECT_EQ(Shown(options.SpeciesRangeInfoGrid).size(), 3u);

  // Clearing differs by grid: richness cells become "0", while list and map cells become empty.
  // The list keeps its three rows.
  options.ClearRichnessClick();
  EXPECT_EQ(Shown(options.SpeciesRichnessGrid), (Grid{{"0", "0"}, {"0", "0"}}));
  options.ClearRangeClick();
  EXPECT_EQ(Shown(options.SpeciesRangeInfoGrid), (Grid{{"", ""}, {"", ""}, {"", ""}}));
  options.ClearMapClick();
  EXPECT_EQ(Shown(options.MapGrid), (Grid{{"", ""}, {"", ""}}));

  // OpenMapClick runs the main window's Open, then shows the dialog's data again.
  options.OpenMainFile = [&] { ws.MainGrid.SetCell(0, 0, "8"); };
  options.OpenMapClick();
  // The map grid was blank after ClearMapClick, so the 8 can only have come from the main grid
  // that the callback changed.
  EXPECT_EQ(Shown(options.MapGrid)[0][0], "8");
}

// The count dialog works in species while the list works in rows, and the list has one row more
// than the count that was entered.
TEST_F(BiogeographyOptionsTest, SpeciesCountDialogSizesTheSpeciesList) {
  Prepare(kHand / "areamap.txt", kHand / "species");
  TAddSpeciesDialog count;
  options.SetAddSpeciesDialog(&count);
  EXPECT_EQ(count.windowTitle(), "Orvane -- Edit species number");
  EXPECT_EQ(count.Label1->text(), "Number of Species:");

  struct Case {
    const char* typed;
    int rows;
    QStringList messages;
  };
  // The cases build on each other. A count of 4 gives 5 rows, the two refused entries leave those
  // 5 rows as they are, and 1 shrinks the list to 2.
  const Case cases[] = {
      {"4", 5, {}},
      {"30000", 5, {"Species count must be between 1 and 30,000"}},
      {"0", 5, {"Species count must be between 1 and 30,000"}},
      {"1", 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    dialogs.ClearTexts();
    QString shownCount;
    // Button1Click opens the count dialog modally and returns only after it closes, so this
    // callback runs inside that call. It notes the proposed count before typing over it.
    QTimer::singleShot(0, &count, [&] {
      shownCount = count.Edit1->text();
      count.Edit1->setText(QString::fromLatin1(c.typed));
      count.OKButton->click();
    });
    const int before = options.Data().SpeciesRangeInfoGrid.RowCount();
    options.Button1Click();
    // Opening through the command has replaced the longer title that the dialog was constructed
    // with.
    EXPECT_EQ(count.windowTitle(), "Edit species number");
    EXPECT_EQ(shownCount, QString::number(before - 1));
    EXPECT_EQ(options.Data().SpeciesRangeInfoGrid.RowCount(), c.rows);
    EXPECT_EQ(dialogs.Texts(), c.messages);
  }
  // The first two species came through growing to 5 rows and shrinking back to 2 with their names
  // and range sizes unchanged.
  const Grid rows = Shown(options.SpeciesRangeInfoGrid);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"a.txt", "1"}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"b.txt", "2"}));

  // Growing the list names the new rows "species" + a random real with 7 decimals.
  QTimer::singleShot(0, &count, [&] {
    count.Edit1->setText("3");
    count.OKButton->click();
  });
  options.Speciescount1Click();
  const Grid grown = Shown(options.SpeciesRangeInfoGrid);
  // A count of 3 gives 4 rows. The first two are the old species, so rows 2 and 3 are new; the
  // ASSERT guards the access to grown[3] below.
  ASSERT_EQ(grown.size(), 4u);
  EXPECT_TRUE(
      QString::fromStdString(grown[3][0]).contains(QRegularExpression("^species0\\.\\d{7}$")))
      << grown[3][0];
  // A newly added species starts with a range size of 0.
  EXPECT_EQ(grown[3][1], "0");

  // Cancel keeps the count.
  QTimer::singleShot(0, &count, [&] {
    count.Edit1->setText("9");
    count.CancelButton->click();
  });
  options.Speciescount1Click();
  // The 9 that was typed would have given 10 rows.
  EXPECT_EQ(options.Data().SpeciesRangeInfoGrid.RowCount(), 4);
}

// Each line of the imported file pairs a cell number with a value. Cells are numbered from 1, row
// by row, as the numbered grid shows.
TEST_F(BiogeographyOptionsTest, WorldMapImportPutsValuesIntoNumberedCells) {
  Prepare(kHand / "areamap.txt", kHand / "species");
  // With four cells, line "1 9" sets the first and "4 7.5" the last. The later "04 6" leaves the
  // 7.5 standing, and cell 5 does not exist and is passed over without a message. Cells 2 and 3
  // keep their area map values.
  dialogs.fileAnswers.push_back(Q(scratch.Write("world.txt", "1 9\r\n4 7.5\r\n04 6\r\n5 1\r\n")));
  options.ImportWorldMapAreaClick();
  EXPECT_TRUE(dialogs.Texts().isEmpty());
  EXPECT_EQ(Shown(options.MapGrid), (Grid{{"9", "2"}, {"3", "7.5"}}));
  EXPECT_EQ(Shown(options.NumberedGrid), (Grid{{"1", "2"}, {"3", "4"}}));

  dialogs.fileAnswers.push_back(Q(scratch.Path() / "gone.txt"));
  options.LoadAreaMapClick();
  EXPECT_EQ(dialogs.Texts(), QStringList{"Error opening file."});
}

// Createmaps1Click reads the same folder as the species button, but its list ends with one more,
// empty row.
TEST_F(BiogeographyOptionsTest, CreateMapsKeepsTheExtraSpeciesRow) {
  // The map is loaded step by step here because the folder has to be chosen through
  // Createmaps1Click, not through the species button.
  options.FormShow();
  dialogs.fileAnswers.push_back(Q(kHand / "areamap.txt"));
  options.Button2->click();
  dialogs.directoryAnswers.push_back(Q(kHand / "species"));
  options.Createmaps1Click();
  EXPECT_EQ(Shown(options.SpeciesRangeInfoGrid), (Grid{{"a.txt", "1"}, {"b.txt", "2"}, {"", ""}}));
}

} // namespace
} // namespace tessaly::gui::biogeo_test
