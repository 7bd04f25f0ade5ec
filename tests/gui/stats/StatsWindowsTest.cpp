// The statistics package's windows: the output window's files and printing, the options and
// the dictionary, the three dialogs reached from the menu, and the plot drawn offscreen.
#include "../workspace/MainWindowFixture.h"

#include "core/stats/PreciseFit.h"
#include "core/stats/RichText.h"
#include "core/stats/StatsSession.h"
#include "core/toolkit/NumberText.h"
#include "core/workspace/Workspace.h"
#include "gui/stats/BlankFrmUnit.h"
#include "gui/stats/BlkMRegUnit.h"
#include "gui/stats/DictionaryUnit.h"
#include "gui/stats/MerrowMainUnit.h"
#include "gui/stats/OptionsUnit.h"
#include "gui/stats/OutPutUnit.h"
#include "gui/stats/PlotXYUnit.h"
#include "gui/stats/StatsDialogParts.h"
#include "gui/stats/StepFwdMR.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace tessaly::gui::testing {
namespace {

// Fixture for tests that mostly drive a window and then compare its report with a headless session
// run over the same file. Modal windows block their caller, so a test arms WhenModal before the
// call that opens the window. Where a dialog opens the output window in turn, a second WhenModal
// is armed inside the first, just before the click that runs the procedure.
class StatsWindows : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // Work on a copy in the test's own folder, so the options, reports and pictures written beside
    // it never touch the example data.
    const QString source = QString(TESSALY_SOURCE_DIR) + "/examples/stats/islands.txt";
    QFile::copy(source, folder.File("islands.txt"));
    CollectedMessages messages;
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with an empty
    // grid.
    ASSERT_EQ(OpenDataFile(ws, folder.File("islands.txt").toStdString(), messages),
              OpenResult::Opened);
    // Tests pass this name on to LoadFromMainGrid, and the plot window's title is expected to show
    // the same path.
    ws.CurrentFileName = folder.File("islands.txt").toStdString();
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    // The separator is shared by the whole process. The options test leaves it at the comma, which
    // would change the figures printed by any test that runs after it.
    tessaly::SetDecimalSeparator('.');
  }
  // The same run headless, as the command line runs it.
  StatsSession Headless() {
    // Each call loads the file afresh, so nothing chosen in the windows carries over. The load is
    // checked with EXPECT because a fatal ASSERT cannot be used in a function that returns a
    // value.
    StatsSession session;
    CollectedMessages messages;
    EXPECT_TRUE(session.LoadInput(folder.File("islands.txt").toStdString(), messages));
    return session;
  }
  // The block-entry report of richness on area, then elevation and rainfall, as the command
  // line prints it.
  std::vector<std::string> HeadlessBlockEntry() {
    // Apart from the file, the result depends on the decimal separator in force at the time of the
    // call. The options test relies on that by calling this once under the point and once under
    // the comma.
    StatsSession session = Headless();
    session.blockEntry.dependent = "richness";
    session.blockEntry.blocks = {{"area"}, {"elevation", "rainfall"}};
    bool abort = false;
    RunControl control(abort);
    CollectedMessages messages;
    return RunBlockEntry(session, control, messages).lines;
  }
  // The match is on the full action text, including the "&" of the mnemonic and the trailing dots.
  // A text that is not in the menu gives nullptr.
  QAction* StatisticsItem(const QString& text) {
    for (QAction* action : main->Statistics1->actions())
      if (action->text() == text)
        return action;
    return nullptr;
  }
  // Replaces the selection with every item whose text is in names. Names that are not in the list
  // are passed over silently, and two items showing the same text are both selected, so lists with
  // look-alike names need selection by row.
  static void Select(QListWidget* list, const QStringList& names) {
    list->clearSelection();
    for (int i = 0; i < list->count(); ++i)
      if (names.contains(list->item(i)->text())) {
        list->item(i)->setSelected(true);
        // The current row moves along too, for code that reads it instead of the selection. The
        // Select flag matters: it adds to the selection, where the plain call could drop the items
        // selected before.
        list->setCurrentItem(list->item(i), QItemSelectionModel::Select);
      }
  }
};

// Takes text through a full round trip: into the window, out to a rich text file, and back after
// the window has been given other contents.
TEST_F(StatsWindows, OutputWindowSavesReopensAndPrints) {
  TOutputFrm& out = *app->OutputFrm;
  EXPECT_EQ(out.windowTitle(), "Output File");
  EXPECT_TRUE(QFontInfo(out.RichEdit->font()).fixedPitch());
  out.Clear();
  // Braces and the backslash are control characters in rich text, so this line comes back intact
  // only if they are escaped on saving and unescaped on reading.
  out.AddLine("first {line} \\ here");
  out.AddLine("");
  // Two UTF-8 characters, the second of them outside Latin-1, so a one-byte character escape alone
  // could not carry this line.
  out.AddLine("caf\xC3\xA9 \xCE\xB2");
  const std::vector<std::string> lines{"first {line} \\ here", "", "caf\xC3\xA9 \xCE\xB2"};
  EXPECT_EQ(out.Lines(), lines);
  // The answer is queued before the click because the save asks for its file name while the click
  // is being handled.
  dialogs.saveAnswers.push_back(folder.File("report.rtf"));
  ASSERT_TRUE(out.SaveFileClick());
  ASSERT_EQ(dialogs.fileRequests.size(), 1u);
  EXPECT_EQ(dialogs.fileRequests[0].title, "Print to File: ");
  EXPECT_EQ(dialogs.fileRequests[0].filter, "Merrow rich text files (*.rtf)|*.RTF");
  EXPECT_TRUE(ReadFile(folder.File("report.rtf")).startsWith("{\\rtf1"));
  // Different contents first, so that the old lines can only come back from the file.
  out.SetLines({"something else"});
  dialogs.openAnswers.push_back(folder.File("report.rtf"));
  ASSERT_TRUE(out.OpenFileClick());
  EXPECT_EQ(out.Lines(), lines);
  // A file that is not rich text leaves the window as it was.
  WriteFile(folder.File("plain.rtf"), "not rtf");
  dialogs.openAnswers.push_back(folder.File("plain.rtf"));
  EXPECT_FALSE(out.OpenFileClick());
  EXPECT_EQ(out.Lines(), lines);

  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(folder.File("report.pdf"));
  out.PrintTo(printer);
  EXPECT_EQ(printer.docName(), "Rich Text Output");
  EXPECT_TRUE(ReadFile(folder.File("report.pdf")).startsWith("%PDF"));
}

// The dialog shows the separator in force (not the saved file's), a choice takes effect only
// with "Use", Cancel changes nothing, and the comma changes how reports print, never how the
// grid's numbers read.
TEST_F(StatsWindows, OptionsShowTheSettingInForceAndOnlyUseChangesIt) {
  TOptionsFrm& options = *app->OptionsFrm;
  tessaly::StatsPackage& package = app->MerrowMainFrm->Package();
  // The two 1s stand for the decimal comma and the missing-value choice, and the 2 for the
  // justification. The sixth line is the recent file that the menu is expected to show even after
  // the dialog is cancelled.
  WriteFile(folder.File("Options.txt"), "0\r\n1\r\n1\r\n2\r\n\r\nrecent.txt\r\n");
  package.HomeDirectory = folder.Path().toStdString();
  // Taken while the point is still in force, as the baseline for the comma report at the end.
  const std::vector<std::string> withPoint = HeadlessBlockEntry();

  // Shows the dialog, checks which separator button is marked, picks the other one and cancels.
  // With decimal 0 it clicks button 1, and with decimal 1 it clicks button 0, so there is a
  // pending change to discard each time.
  auto cancelled = [&](int decimal) {
    WhenModal([&](QWidget*) {
      EXPECT_EQ(options.DecimalGroup->checkedId(), decimal);
      options.DecimalGroup->button(1 - decimal)->click();
      options.MissingGroup->button(2)->click();
      options.CancelButton->click();
    });
    options.exec();
  };
  cancelled(0); // the file says comma, the point is in force
  EXPECT_EQ(tessaly::DecimalSeparator(), '.');
  // Still 0 although the file holds 1 and the dialog had 2 clicked: neither showing the dialog nor
  // cancelling it reaches the package's options.
  EXPECT_EQ(package.Options.missingOption, 0);
  EXPECT_EQ(app->MerrowMainFrm->ReOpen[0]->text(), "recent.txt");

  WhenModal([&](QWidget*) {
    // The file's 1, not the 2 clicked in the cancelled dialog, so each showing starts from the
    // settings again.
    EXPECT_EQ(options.MissingGroup->checkedId(), 1);
    EXPECT_EQ(options.JustifyGroup->checkedId(), 2);
    EXPECT_EQ(options.FilePathEdit->text(), folder.Path());
    options.DecimalGroup->button(1)->click();
    // Clicking the button alone leaves the separator as it was; the change comes with the next
    // click, on "Use".
    EXPECT_EQ(tessaly::DecimalSeparator(), '.');
    options.UseButton->click();
  });
  options.exec();
  EXPECT_EQ(tessaly::DecimalSeparator(), ',');
  EXPECT_EQ(package.Options.decimalOption, 1);
  // Four lines of one digit plus carriage return and line feed make 4 x 3 = 12 bytes. The comma is
  // now the user's choice, while the missing-value and justification settings pass through
  // unchanged.
  EXPECT_EQ(ReadFile(folder.File("Options.txt")).left(12), QByteArray("0\r\n1\r\n1\r\n2\r\n"));
  cancelled(1);
  EXPECT_EQ(tessaly::DecimalSeparator(), ',');

  // The same fit, its figures printed with the comma.
  std::vector<std::string> expected = withPoint;
  // Turns a point into a comma only where it belongs to a number: a digit follows, and a digit, a
  // space or a minus sign comes before. So "0.93" becomes "0,93" and " .05" becomes " ,05", while
  // the point in a file name such as "a.txt" stays. The bounds keep both neighbours inside the
  // line, and writing the limit as i + 1 < size avoids an unsigned wrap on empty lines.
  for (std::string& line : expected)
    for (std::size_t i = 1; i + 1 < line.size(); ++i)
      if (line[i] == '.' && std::isdigit(static_cast<unsigned char>(line[i + 1])) &&
          (std::isdigit(static_cast<unsigned char>(line[i - 1])) || line[i - 1] == ' ' ||
           line[i - 1] == '-'))
        line[i] = ',';
  // The data file still writes its numbers with points, so equal figures also show that reading
  // ignores the separator.
  EXPECT_EQ(HeadlessBlockEntry(), expected);
  // Guards against a report without a single decimal point, for which the comparison above would
  // prove nothing.
  EXPECT_NE(expected, withPoint);
}

TEST_F(StatsWindows, DictionaryChecksInsertsAndDeletes) {
  TMerrowMainFrm& package = *app->MerrowMainFrm;
  package.LoadFromMainGrid(ws.MainGrid, ws.CurrentFileName);
  TDictionaryFrm& dictionary = *app->DictionaryFrm;
  dictionary.Prepare();
  // One title row plus the four variables of the islands file.
  EXPECT_EQ(dictionary.DictGrid->model()->rowCount(), 5);
  // The model is addressed by row then column, and the package's grid by column then row. The
  // insert at model index (2, 1) is therefore checked below as Cell(1, 2), where the new entry
  // takes the default name for its row.
  dictionary.DictGrid->setCurrentIndex(dictionary.DictGrid->model()->index(2, 1));
  dictionary.InsertClick();
  EXPECT_EQ(dictionary.DictGrid->model()->rowCount(), 6);
  EXPECT_EQ(package.Package().DictGrid.Cell(1, 2), "VAR.2");
  dictionary.DeleteClick();
  EXPECT_EQ(dictionary.DictGrid->model()->rowCount(), 5);
  package.Package().DictGrid.SetCell(3, 4, "");
  // One emptied definition cell is enough to refuse the dictionary. Accepting would have set the
  // result to 1, so 0 shows that the dialog did not accept.
  dictionary.OkClick();
  EXPECT_EQ(dialogs.Texts(),
            QStringList{"Error! A definition entry for one or more variables missing!"});
  EXPECT_EQ(dictionary.result(), 0);
}

TEST_F(StatsWindows, BlockEntryFromTheMenuShowsWhatTheCommandLinePrints) {
  QAction* item = StatisticsItem("&Block entry regression...");
  ASSERT_NE(item, nullptr);
  std::vector<std::string> shown;
  WhenModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<TBlkMRegFrm*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ListItems(dialog->VarList),
              (StrDyneVec{"richness", "area", "elevation", "rainfall"}));
    // The dependent goes first, then the blocks in the order HeadlessBlockEntry lists them: area
    // alone, then elevation with rainfall. A variable's block is the one that is current when
    // InClick runs.
    Select(dialog->VarList, {"richness"});
    dialog->DepInClick();
    Select(dialog->VarList, {"area"});
    dialog->InClick();
    dialog->NextBlockClick();
    EXPECT_EQ(dialog->BlockNoEdit->text(), "2");
    Select(dialog->VarList, {"elevation", "rainfall"});
    dialog->InClick();
    // Armed before the Run click, since the output window opens and blocks inside that click. The
    // lines are copied while it is showing, and accepting it lets the click return.
    WhenModal([&](QWidget* output) {
      shown = app->OutputFrm->Lines();
      static_cast<QDialog*>(output)->accept();
    });
    dialog->RunButton->click();
  });
  // Returns only after the dialog has closed, so the lines are in place for the comparison below.
  item->trigger();
  EXPECT_EQ(shown, HeadlessBlockEntry());
  EXPECT_EQ(shown.front(), "Block Entry Multiple Regression by Hollis");
}

TEST_F(StatsWindows, PreciseFitChosenInTheOptionsFitsTheRegressionDialogs) {
  TOptionsFrm& options = *app->OptionsFrm;
  app->MerrowMainFrm->Package().HomeDirectory = folder.Path().toStdString();
  // This test has written no options file yet, so the box shows the setting the package starts
  // with, which is off.
  options.InitOptions();
  EXPECT_FALSE(options.PreciseFitCheckBox->isChecked());
  options.PreciseFitCheckBox->setChecked(true);
  options.UseClick();
  // The precise fit is the last line of the options file, written as 1 when the box is checked.
  EXPECT_TRUE(ReadFile(folder.File("Options.txt")).endsWith("\r\n1\r\n"));
  std::vector<std::string> shown;
  WhenModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<TBlkMRegFrm*>(modal);
    ASSERT_NE(dialog, nullptr);
    Select(dialog->VarList, {"richness"});
    dialog->DepInClick();
    Select(dialog->VarList, {"area", "elevation"});
    dialog->InClick();
    WhenModal([&](QWidget* output) {
      shown = app->OutputFrm->Lines();
      static_cast<QDialog*>(output)->accept();
    });
    dialog->RunButton->click();
  });
  StatisticsItem("&Block entry regression...")->trigger();
  StatsSession session = Headless();
  session.blockEntry.dependent = "richness";
  session.blockEntry.blocks = {{"area", "elevation"}};
  // Set explicitly, because a headless session takes nothing from the options chosen in the
  // window.
  session.blockEntry.precise = true;
  bool abort = false;
  RunControl control(abort);
  CollectedMessages messages;
  EXPECT_EQ(shown, RunBlockEntry(session, control, messages).lines);
  // Needed before reading the second line, where a precise fit names its method.
  ASSERT_GT(shown.size(), 1u);
  EXPECT_EQ(shown[1], kPreciseMethodLine);
  // Showing the dialog again shows the fit in force, whatever a file says; only Use changes it.
  WriteFile(folder.File("Options.txt"), "0\r\n0\r\n0\r\n0\r\n\r\n");
  options.InitOptions();
  EXPECT_TRUE(options.PreciseFitCheckBox->isChecked());
  EXPECT_TRUE(app->MerrowMainFrm->Package().Options.preciseFit);
}

TEST_F(StatsWindows, BlockEntryListMessages) {
  TMerrowMainFrm& package = *app->MerrowMainFrm;
  package.LoadFromMainGrid(ws.MainGrid, ws.CurrentFileName);
  TBlkMRegFrm& dialog = *app->BlkMRegFrm;
  dialog.ResetClick();
  // With nothing selected there is no variable to take as the dependent, which gives the first of
  // the two messages expected below.
  dialog.VarList->clearSelection();
  dialog.DepInClick();
  Select(dialog.VarList, {"area", "elevation", "rainfall"});
  dialog.InClick();
  // Richness is the last variable left in the list. Moving it too would leave none for the
  // dependent, so the click is refused with the second message and the block keeps its three
  // entries.
  Select(dialog.VarList, {"richness"});
  dialog.InClick();
  EXPECT_EQ(dialogs.Texts(),
            (QStringList{"Error: incorrect variable.", "Error: at least two variables required."}));
  EXPECT_TRUE(dialog.OutBtn->isEnabled());
  // Row 0 is area. Taking it out leaves elevation and rainfall in order, which also confirms that
  // richness never got in.
  dialog.BlockList->setCurrentRow(0);
  dialog.OutClick();
  EXPECT_EQ(ListItems(dialog.BlockList), (StrDyneVec{"elevation", "rainfall"}));
}

// Both regression dialogs: the dependent's "<-" puts it back at the end of the available
// list and only the button that can act next stays enabled.
TEST_F(StatsWindows, DependentVariableGoesBackToTheAvailableList) {
  app->MerrowMainFrm->LoadFromMainGrid(ws.MainGrid, ws.CurrentFileName);
  // Generic over the dialog type, so one body serves both windows. The source is the list the
  // dependent is picked from: the available list in block entry, and the chosen list in stepwise,
  // which has to be filled with AllClick first.
  const auto check = [](auto& dialog, QListWidget* source) {
    dialog.ResetClick();
    if (source != dialog.VarList)
      dialog.AllClick();
    Select(source, {"richness"});
    dialog.DepInClick();
    EXPECT_EQ(dialog.DepVar->text(), "richness");
    EXPECT_FALSE(dialog.DepInBtn->isEnabled());
    EXPECT_TRUE(dialog.DepOutBtn->isEnabled());
    dialog.DepOutClick();
    EXPECT_TRUE(dialog.DepVar->text().isEmpty());
    // Protects the lookup of the last item. A fatal failure here leaves only the lambda, so the
    // other dialog is still checked.
    ASSERT_GT(dialog.VarList->count(), 0);
    // The name returns to the available list in both dialogs, even though stepwise took it from
    // the chosen list.
    EXPECT_EQ(dialog.VarList->item(dialog.VarList->count() - 1)->text(), "richness");
    EXPECT_TRUE(dialog.DepInBtn->isEnabled());
    EXPECT_FALSE(dialog.DepOutBtn->isEnabled());
  };
  check(*app->BlkMRegFrm, app->BlkMRegFrm->VarList);
  check(*app->StepFwdFrm, app->StepFwdFrm->ListBox1);
  EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join("|").toStdString();
}

TEST_F(StatsWindows, StepwiseFromTheMenuWritesPredictionsToTheGrid) {
  QAction* item = StatisticsItem("&Forward stepwise regression...");
  ASSERT_NE(item, nullptr);
  // A typed edit the undo would take back (a row label, which the procedure does not read).
  QAbstractItemModel& model = *main->MainGrid->model();
  ASSERT_TRUE(model.setData(model.index(1, 0), "first", Qt::EditRole));
  // Checked now so that finding undo disabled at the end means the predictions did it, not that
  // there was never anything to undo.
  ASSERT_TRUE(main->MainGrid->UndoAction->isEnabled());
  std::vector<std::string> shown;
  WhenModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<TStepFwdFrm*>(modal);
    ASSERT_NE(dialog, nullptr);
    // All four variables move to the chosen list, and taking richness out as the dependent leaves
    // the same three predictors, in the same order, as the headless run below.
    dialog->AllClick();
    Select(dialog->ListBox1, {"richness"});
    dialog->DepInClick();
    EXPECT_EQ(dialog->DepVar->text(), "richness");
    dialog->PredictChkBox->setChecked(true);
    WhenModal([&](QWidget* output) {
      shown = app->OutputFrm->Lines();
      static_cast<QDialog*>(output)->accept();
    });
    dialog->OKButton->click();
  });
  item->trigger();
  StatsSession session = Headless();
  session.stepwise.dependent = "richness";
  session.stepwise.variables = {"area", "elevation", "rainfall"};
  session.stepwise.boxes.predictions = true;
  bool abort = false;
  RunControl control(abort);
  CollectedMessages messages;
  EXPECT_EQ(shown, RunStepwise(session, control, messages).lines);
  const StatsPackage& package = app->MerrowMainFrm->Package();
  // Four variables from the file plus seven prediction columns make 11.
  EXPECT_EQ(package.GridVariableCount, 11);
  EXPECT_EQ(package.DataGrid.Cell(5, 0), "Pred.z");
  EXPECT_EQ(package.DataGrid.Cell(7, 1), session.package.DataGrid.Cell(7, 1));
  // The main grid holds them as new titled columns, marked modified so they can be saved.
  ASSERT_EQ(ws.MainGrid.ColCount(), 12);
  const char* const names[7] = {"Pred.z",     "z Resid.", "Pred.Raw", "Raw Resid.",
                                "StdErrPred", "Low 95%",  "Top 95%"};
  // The new columns run from 5 (c = 0) to 11 (c = 6). Row 0 holds the titles and rows 1 to 20 the
  // islands, and each cell must equal the text the headless run produced.
  for (int c = 0; c < 7; ++c) {
    EXPECT_EQ(Cell(5 + c, 0), names[c]);
    for (int r = 1; r <= 20; ++r)
      EXPECT_EQ(Cell(5 + c, r), session.package.DataGrid.Cell(5 + c, r));
  }
  EXPECT_EQ(Cell(1, 0), "richness"); // the data stay
  EXPECT_TRUE(main->Modified());
  EXPECT_TRUE(main->isWindowModified());
  EXPECT_EQ(main->MainGrid->model()->columnCount(), 12);
  // The view follows the grid by itself, and its undo no longer applies to the grid it shows.
  EXPECT_EQ(model.data(model.index(3, 6)).toString().toStdString(), Cell(6, 3));
  EXPECT_FALSE(main->MainGrid->UndoAction->isEnabled());
}

// Without the predictions box nothing reaches the main grid and nothing is marked.
TEST_F(StatsWindows, StepwiseWithoutPredictionsLeavesTheMainGrid) {
  // The baseline for the check after the run. No prediction column and no other change may show up
  // against it.
  const StringGrid before = ws.MainGrid;
  WhenModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<TStepFwdFrm*>(modal);
    ASSERT_NE(dialog, nullptr);
    dialog->AllClick();
    Select(dialog->ListBox1, {"richness"});
    dialog->DepInClick();
    WhenModal([](QWidget* output) { static_cast<QDialog*>(output)->accept(); });
    dialog->OKButton->click();
  });
  StatisticsItem("&Forward stepwise regression...")->trigger();
  EXPECT_EQ(ws.MainGrid, before);
  EXPECT_FALSE(main->Modified());
}

TEST_F(StatsWindows, StepwiseShowsTheReportBeforeSayingAVariableHasNoVariability) {
  // Starts below the title row, so the column keeps its name. Only the grid in memory changes, not
  // the file, so a headless run over the file would not show this case.
  for (int row = 1; row < ws.MainGrid.RowCount(); ++row)
    ws.MainGrid.SetCell(4, row, "7"); // rainfall: the same on every island
  // A count no passing run can give: if the output window never opens, the value stays 99 and the
  // check against 0 fails.
  std::size_t boxesWhileTheReportShowed = 99;
  std::vector<std::string> report;
  WhenModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<TStepFwdFrm*>(modal);
    ASSERT_NE(dialog, nullptr);
    dialog->AllClick();
    Select(dialog->ListBox1, {"richness"});
    dialog->DepInClick();
    WhenModal([&](QWidget* output) {
      // Counts the message boxes at the moment the report is on screen. It must be none by then
      // and exactly one after the dialog has finished.
      boxesWhileTheReportShowed = static_cast<std::size_t>(dialogs.Texts().size());
      report = app->OutputFrm->Lines();
      static_cast<QDialog*>(output)->accept();
    });
    dialog->OKButton->click();
  });
  StatisticsItem("&Forward stepwise regression...")->trigger();
  EXPECT_EQ(boxesWhileTheReportShowed, 0u);
  EXPECT_EQ(dialogs.Texts(),
            QStringList{"ERROR! A selected variable has no variability-run aborted."});
  bool zeroVarianceLine = false;
  for (const std::string& line : report)
    zeroVarianceLine = zeroVarianceLine || line.find("zero variance") != std::string::npos;
  EXPECT_TRUE(zeroVarianceLine);
}

// Names of a Latin-1 file show as their characters in every statistics dialog, and the name
// chosen reaches the procedure and its report byte for byte, also beside a UTF-8 name that
// looks the same ("H\xF6he" and "H\xC3\xB6he" both show as "Höhe").
TEST_F(StatsWindows, EightBitNamesRoundTripThroughTheDialogs) {
  // The split literal is needed because a hex escape takes in every hex digit that follows.
  // Written in one piece, "\xE4c" would read the c as part of the number.
  const std::string hoehe = "H\xF6he",
                    flaeche = "Fl\xE4"
                              "che",
                    twin = "H\xC3\xB6he";
  // Six cases and three variables, in the order Latin-1 "Höhe", "Fläche", UTF-8 "Höhe". The rows
  // used below, 0, 1 and 2, follow this order.
  const std::string text = "site " + hoehe + " " + flaeche + " " + twin +
                           "\r\ns1 3 1 7\r\ns2 5 2 1\r\ns3 4 3 9\r\ns4 8 4 2\r\ns5 9 5 6\r\n"
                           "s6 7 6 3\r\n";
  WriteFile(folder.File("latin1.txt"), QByteArray::fromStdString(text));
  CollectedMessages messages;
  ASSERT_EQ(OpenDataFile(ws, folder.File("latin1.txt").toStdString(), messages),
            OpenResult::Opened);
  const QString shown = QString::fromUtf8("H\xC3\xB6he");
  StatsSession headless;
  ASSERT_TRUE(headless.LoadInput(folder.File("latin1.txt").toStdString(), messages));
  bool abort = false;
  RunControl control(abort);

  // Forward stepwise: the Latin-1 "Höhe" is the dependent, both others the variables.
  std::vector<std::string> shownReport;
  WhenModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<TStepFwdFrm*>(modal);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->VarList->count(), 3);
    EXPECT_EQ(dialog->VarList->item(0)->text(), shown);
    EXPECT_EQ(dialog->VarList->item(2)->text(), shown);
    dialog->AllClick();
    // Chosen by row, because selecting by the text shown would pick both look-alike names at once.
    dialog->ListBox1->setCurrentRow(0);
    dialog->ListBox1->item(0)->setSelected(true);
    dialog->DepInClick();
    EXPECT_EQ(dialog->DepVar->text(), shown);
    WhenModal([&](QWidget* output) {
      shownReport = app->OutputFrm->Lines();
      static_cast<QDialog*>(output)->accept();
    });
    dialog->OKButton->click();
  });
  StatisticsItem("&Forward stepwise regression...")->trigger();
  // The session must hold the file's own bytes. The text shown could not tell which of the two
  // names was chosen.
  EXPECT_EQ(app->MerrowMainFrm->Session().stepwise.dependent, hoehe);
  EXPECT_EQ(app->MerrowMainFrm->Session().stepwise.variables, (StrDyneVec{flaeche, twin}));
  EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join("|").toStdString();
  headless.stepwise.dependent = hoehe;
  headless.stepwise.variables = {flaeche, twin};
  const std::vector<std::string> stepwise = RunStepwise(headless, control, messages).lines;
  EXPECT_EQ(shownReport, stepwise);
  // Right-aligns a name in 13 columns, counted in bytes: the 4-byte Latin-1 name gets 9 spaces and
  // its 5-byte twin gets 8. Names must not exceed 13 bytes, or the unsigned subtraction would
  // wrap.
  const auto label = [](const std::string& name) {
    return std::string(13 - name.size(), ' ') + name;
  };
  EXPECT_NE(std::find(stepwise.begin(), stepwise.end(),
                      "Variables" + label(flaeche) + label(twin) + label(hoehe)),
            stepwise.end());

  // Block entry: the UTF-8 twin is the dependent, the block the two Latin-1 names.
  WhenModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<TBlkMRegFrm*>(modal);
    ASSERT_NE(dialog, nullptr);
    dialog->VarList->clearSelection();
    dialog->VarList->item(2)->setSelected(true);
    dialog->DepInClick();
    // Text is enough to select by here, since the twin has already left the list as the dependent
    // and only one "Höhe" remains.
    Select(dialog->VarList, {shown, QString::fromUtf8("Fl\xC3\xA4"
                                                      "che")});
    dialog->InClick();
    EXPECT_EQ(ListItems(dialog->BlockList), (StrDyneVec{hoehe, flaeche}));
    // Out and in again, the dependent too: each entry keeps its bytes.
    dialog->BlockList->setCurrentRow(0);
    // Row 0 of the block is the Latin-1 name. It goes back first and the dependent after it, which
    // gives the order checked below.
    dialog->OutClick();
    dialog->DepOutClick();
    EXPECT_EQ(ListItems(dialog->VarList), (StrDyneVec{hoehe, twin}));
    dialog->VarList->clearSelection();
    dialog->VarList->item(0)->setSelected(true);
    // The name joins at the end of the block, so the order turns from "Höhe", "Fläche" to
    // "Fläche", "Höhe". The headless blocks below follow that order.
    dialog->InClick();
    EXPECT_EQ(ListItems(dialog->BlockList), (StrDyneVec{flaeche, hoehe}));
    // Only the twin is left in the available list, so row 0 is now the UTF-8 name.
    dialog->VarList->item(0)->setSelected(true);
    dialog->DepInClick();
    WhenModal([&](QWidget* output) {
      shownReport = app->OutputFrm->Lines();
      static_cast<QDialog*>(output)->accept();
    });
    dialog->RunButton->click();
  });
  StatisticsItem("&Block entry regression...")->trigger();
  EXPECT_EQ(app->MerrowMainFrm->Session().blockEntry.dependent, twin);
  headless.blockEntry.dependent = twin;
  headless.blockEntry.blocks = {{flaeche, hoehe}};
  EXPECT_EQ(shownReport, RunBlockEntry(headless, control, messages).lines);

  // The X versus Y plot names both axes in its report as the file does.
  WhenModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<TPlotXYFrm*>(modal);
    ASSERT_NE(dialog, nullptr);
    // X is taken from row 1 before Y from row 0, so row 0 means the same variable whether or not
    // the chosen entry leaves the list.
    dialog->VarList->setCurrentRow(1);
    dialog->XInClick();
    dialog->VarList->setCurrentRow(0);
    dialog->YInClick();
    EXPECT_EQ(dialog->YEdit->text(), shown);
    dialog->DescChk->setChecked(true);
    WhenModal([&](QWidget* output) {
      shownReport = app->OutputFrm->Lines();
      static_cast<QDialog*>(output)->accept();
    });
    dialog->ComputeClick();
    dialog->accept();
  });
  StatisticsItem("&X versus Y plot...")->trigger();
  EXPECT_EQ(app->MerrowMainFrm->Session().xyPlot.yName, hoehe);
  EXPECT_NE(std::find_if(shownReport.begin(), shownReport.end(),
                         [&](const std::string& line) {
                           // A search that may only match at position 0 is a prefix test. What
                           // follows "from" in the line is left open.
                           return line.rfind("X = " + flaeche + ", Y = " + hoehe + " from", 0) == 0;
                         }),
            shownReport.end());

  // The output window gives an edited line as typed and every other line as it came.
  TOutputFrm& out = *app->OutputFrm;
  out.SetLines({"Y = " + hoehe, "note"});
  // The first line looks the same as before, so its Latin-1 bytes must come back. The second
  // really changed, so it comes back as UTF-8.
  out.RichEdit->setPlainText(QString::fromUtf8("Y = H\xC3\xB6he\nnote \xC3\xA4"));
  EXPECT_EQ(out.Lines(), (std::vector<std::string>{"Y = " + hoehe, "note \xC3\xA4"}));
}

TEST_F(StatsWindows, DictionaryKeysMoveAlongARowAndDownArrowAddsAVariable) {
  TMerrowMainFrm& package = *app->MerrowMainFrm;
  package.LoadFromMainGrid(ws.MainGrid, ws.CurrentFileName);
  TDictionaryFrm& dictionary = *app->DictionaryFrm;
  dictionary.Prepare();
  QAbstractItemModel* model = dictionary.DictGrid->model();
  const int rows = model->rowCount();
  // Delivers the key straight to the grid and returns once it has been handled, so the dictionary
  // window needs neither to be shown nor to have the focus.
  auto press = [&](Qt::Key key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(dictionary.DictGrid, &event);
  };
  // Enter moves to the next definition column and wraps from the last to the first.
  dictionary.DictGrid->setCurrentIndex(model->index(2, 3));
  press(Qt::Key_Return);
  EXPECT_EQ(dictionary.DictGrid->currentIndex(), model->index(2, 4));
  dictionary.DictGrid->setCurrentIndex(model->index(2, 7));
  press(Qt::Key_Enter);
  // The wrap goes to column 1, not 0, and stays on the same row.
  EXPECT_EQ(dictionary.DictGrid->currentIndex(), model->index(2, 1));
  // Down on the last row appends a default variable and moves onto it; elsewhere it moves.
  dictionary.DictGrid->setCurrentIndex(model->index(rows - 1, 2));
  // With the islands file rows is 5, so the last row is 4 and the appended variable lands on row
  // 5. The package's grid must grow along with the view.
  press(Qt::Key_Down);
  EXPECT_EQ(model->rowCount(), rows + 1);
  EXPECT_EQ(dictionary.DictGrid->currentIndex(), model->index(rows, 2));
  EXPECT_EQ(package.Package().DictGrid.RowCount(), rows + 1);
  dictionary.DictGrid->setCurrentIndex(model->index(1, 2));
  press(Qt::Key_Down);
  EXPECT_EQ(model->rowCount(), rows + 1);
}

TEST_F(StatsWindows, XYPlotFromTheMenuDrawsTheBlankWindow) {
  QAction* item = StatisticsItem("&X versus Y plot...");
  ASSERT_NE(item, nullptr);
  std::vector<std::string> shown;
  WhenModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<TPlotXYFrm*>(modal);
    ASSERT_NE(dialog, nullptr);
    // Asks whether the button would show within its dialog, which is separate from whether the
    // dialog itself is on screen. The button appears once X has a variable to give back.
    EXPECT_FALSE(dialog->XOutBtn->isVisibleTo(dialog));
    dialog->VarList->setCurrentRow(1); // area
    dialog->XInClick();
    EXPECT_TRUE(dialog->XOutBtn->isVisibleTo(dialog));
    dialog->VarList->setCurrentRow(0); // richness
    dialog->YInClick();
    dialog->DescChk->setChecked(true);
    dialog->ConfChk->setChecked(true);
    WhenModal([&](QWidget* output) {
      shown = app->OutputFrm->Lines();
      static_cast<QDialog*>(output)->accept();
    });
    // Computing opens the report but leaves the dialog open. It has to be accepted as well, or the
    // menu trigger would not return.
    dialog->ComputeClick();
    dialog->accept();
  });
  item->trigger();
  // Keeps the index of the tenth line from the end from wrapping below zero.
  ASSERT_GE(shown.size(), 10u);
  EXPECT_EQ(shown[shown.size() - 10], "X versus Y Plot");
  EXPECT_EQ(shown.back(), "Number of good cases = 20");
  TBlankFrm& blank = *app->BlankFrm;
  EXPECT_TRUE(blank.HasPlot());
  EXPECT_EQ(blank.windowTitle(), "X versus Y PLOT Using File: " + folder.File("islands.txt"));
}

// The picture's pixels at the mapped positions: navy dots, the black axes, the red band.
TEST_F(StatsWindows, PlotPixelsSitAtTheirMappedPositions) {
  StatsPackage package = Headless().package;
  XYPlotSettings settings;
  settings.xName = "area";
  settings.yName = "richness";
  // Asks for the confidence band, whose upper limits are read further down.
  settings.band = true;
  XYPlotData data;
  CollectedMessages messages;
  ASSERT_TRUE(ComputeXYPlot(package, settings, data, messages));
  TBlankFrm& blank = *app->BlankFrm;
  blank.SetPlot(data, settings);
  const QImage image = blank.Picture(); // the white area under the window's menu
  ASSERT_EQ(image.size(), blank.Canvas->size());
  // The layout is computed from the picture's own size, so the expected positions follow the
  // canvas instead of relying on one fixed window size.
  const PlotLayout layout = WindowLayout(image.width(), image.height());
  for (std::size_t i = 0; i < data.x.size(); ++i) {
    const PlotPoint p = MapPoint(data, layout, data.x[i], data.y[i]);
    // The dot's centre has to stay navy, so nothing drawn after it, such as the red band, may
    // cover it.
    EXPECT_EQ(image.pixelColor(p.x, p.y), QColor(0, 0, 128)) << i;
  }
  EXPECT_EQ(image.pixelColor(100, 150), QColor(Qt::black));           // the Y axis
  EXPECT_EQ(image.pixelColor(300, layout.bottom), QColor(Qt::black)); // the X axis
  EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black));               // the frame
  EXPECT_EQ(image.pixelColor(image.width() - 24, 10), QColor(Qt::white));
  const PlotPoint upperStart = MapPoint(data, layout, data.x[0], data.upper[0]);
  EXPECT_EQ(image.pixelColor(upperStart.x, upperStart.y), QColor(Qt::red));

  // On the printer: a landscape page in a PDF file.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(folder.File("plot.pdf"));
  // PrintPlot receives only the printer and the data, so the variable names and the band setting
  // are put into the session first.
  app->MerrowMainFrm->Session().xyPlot = settings;
  app->PlotXYFrm->PrintPlot(printer, data);
  // Nothing here sets an orientation, so landscape has to come from PrintPlot.
  EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
  EXPECT_TRUE(ReadFile(folder.File("plot.pdf")).startsWith("%PDF"));
}

TEST_F(StatsWindows, DictionaryOpensFromTheStatisticsMenu) {
  QAction* item = StatisticsItem("Variable &dictionary...");
  ASSERT_NE(item, nullptr);
  // Starts at 0 so that the final check fails if the dialog never opens.
  int rows = 0;
  WhenModal([&](QWidget* modal) {
    ASSERT_EQ(modal, app->DictionaryFrm);
    rows = app->DictionaryFrm->DictGrid->model()->rowCount();
    app->DictionaryFrm->CancelButton->click();
  });
  item->trigger();
  EXPECT_EQ(rows, 5); // the title row and one row for each of the main grid's four variables
}

TEST_F(StatsWindows, OutputSavesRichTextWithItsSuffixAndTheUsersFonts) {
  TOutputFrm& out = *app->OutputFrm;
  out.SetLines({"Block entry report", "R = 0.93"});
  // The user picks a font for the first line, as the Font button does with a selection.
  QTextCursor cursor(out.RichEdit->document()->firstBlock());
  cursor.select(QTextCursor::LineUnderCursor);
  QTextCharFormat format;
  QFont serif("DejaVu Serif", 14);
  serif.setBold(true);
  format.setFont(serif);
  cursor.mergeCharFormat(format);

  dialogs.saveAnswers.push_back(folder.File("report"));
  ASSERT_TRUE(out.SaveFileClick());
  // The suffix is added to the name typed, and no file may be left under the bare name.
  EXPECT_FALSE(QFile::exists(folder.File("report")));
  const QByteArray rtf = ReadFile(folder.File("report.rtf"));
  EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
  EXPECT_TRUE(rtf.contains(" DejaVu Serif;}")) << rtf.toStdString();
  // Rich text gives font sizes in half points, so 14 points is written as fs28, and the fs20 of
  // the untouched line below is 10 points.
  EXPECT_TRUE(rtf.contains("\\fs28\\b Block entry report}")) << rtf.toStdString();
  EXPECT_TRUE(rtf.contains("\\fs20 R = 0.93}")) << rtf.toStdString();
  std::vector<std::string> lines;
  ASSERT_TRUE(RtfToLines(rtf.toStdString(), lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"Block entry report", "R = 0.93"}));

  // The same bare name again: the file under the longer name is asked about first.
  dialogs.saveAnswers.push_back(folder.File("report"));
  // The name answered was "report", but the file at risk is "report.rtf", so the window has to ask
  // about it itself. Answering no must leave that file byte for byte as it was.
  dialogs.confirmAnswers.push_back(false);
  EXPECT_FALSE(out.SaveFileClick());
  EXPECT_EQ(dialogs.Texts().back(), "report.rtf already exists. Replace it?");
  EXPECT_EQ(ReadFile(folder.File("report.rtf")), rtf);
}

TEST_F(StatsWindows, XYPlotOpensOnTheScreenAndSavesAsPngOrSvg) {
  StatsPackage package = Headless().package;
  XYPlotSettings settings;
  settings.xName = "area";
  settings.yName = "richness";
  XYPlotData data;
  CollectedMessages messages;
  ASSERT_TRUE(ComputeXYPlot(package, settings, data, messages));
  TBlankFrm& blank = *app->BlankFrm;
  blank.SetPlot(data, settings);
  blank.show();
  // Lets the show and layout events run, so that the window's frame and the canvas have their real
  // sizes before they are measured.
  QCoreApplication::processEvents();
  EXPECT_TRUE(blank.screen()->availableGeometry().contains(blank.frameGeometry()));
  EXPECT_GE(blank.Canvas->width(), 700); // the tick labels and names have room
  EXPECT_GE(blank.Canvas->height(), 480);

  dialogs.saveAnswers.push_back(folder.File("plot"));
  // The argument picks the format, false for PNG and true for SVG. The bare name "plot" gains
  // ".png", while the name in the SVG case below already has its suffix.
  ASSERT_TRUE(blank.SavePicture(false));
  EXPECT_TRUE(ReadFile(folder.File("plot.png")).startsWith("\x89PNG"));
  EXPECT_EQ(dialogs.fileRequests.back().proposedName, "xyplot.png");
  dialogs.saveAnswers.push_back(folder.File("plot.svg"));
  ASSERT_TRUE(blank.SavePicture(true));
  EXPECT_TRUE(ReadFile(folder.File("plot.svg")).contains("<svg"));
  EXPECT_TRUE(qobject_cast<QWidget*>(blank.SavePng1->parent()) != nullptr);
  blank.hide();
}

TEST_F(StatsWindows, DensityDialogFitsFromCode) {
  TMerrowMainFrm& package = *app->MerrowMainFrm;
  package.LoadFromMainGrid(ws.MainGrid, ws.CurrentFileName);
  // This dialog is driven entirely from code and never shown. The dependent and its block must be
  // in the procedure before SetUpForLag, and that call comes before the regression.
  TDensityDependenceOpts& density = *app->DensityDependenceOpts;
  EXPECT_FALSE(density.isVisible());
  density.Procedure().DepVar = "richness";
  density.Procedure().BlockList = {"area", "rainfall"};
  density.SetUpForLag();
  bool abort = false;
  ASSERT_TRUE(density.DoRegression(abort));
  EXPECT_FALSE(abort);
  // Read from the package, where the regression leaves its latest fit. The tolerance accepts a
  // first coefficient between 0.63 and 0.73.
  EXPECT_NEAR(package.Package().LastFit.coefficients[0], 0.68, 0.05);
  EXPECT_EQ(density.BlockNoEdit->text(), "2");
}

} // namespace
} // namespace tessaly::gui::testing
