// The statistics package's windows: the output window's files and printing, the options and
// the dictionary, the three dialogs reached from the menu, and the plot drawn offscreen.
#include "../workspace/MainWindowFixture.h"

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
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTextEdit>

namespace tessaly::gui::testing {
namespace {

class StatsWindows : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    const QString source = QString(TESSALY_SOURCE_DIR) + "/examples/stats/islands.txt";
    QFile::copy(source, folder.File("islands.txt"));
    CollectedMessages messages;
    ASSERT_EQ(OpenDataFile(ws, folder.File("islands.txt").toStdString(), messages),
              OpenResult::Opened);
    ws.CurrentFileName = folder.File("islands.txt").toStdString();
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    tessaly::SetDecimalSeparator('.');
  }
  // The same run headless, as the command line runs it.
  StatsSession Headless() {
    StatsSession session;
    CollectedMessages messages;
    EXPECT_TRUE(session.LoadInput(folder.File("islands.txt").toStdString(), messages));
    return session;
  }
  // The block-entry report of richness on area, then elevation and rainfall, as the command
  // line prints it.
  std::vector<std::string> HeadlessBlockEntry() {
    StatsSession session = Headless();
    session.blockEntry.dependent = "richness";
    session.blockEntry.blocks = {{"area"}, {"elevation", "rainfall"}};
    bool abort = false;
    RunControl control(abort);
    CollectedMessages messages;
    return RunBlockEntry(session, control, messages).lines;
  }
  QAction* StatisticsItem(const QString& text) {
    for (QAction* action : main->Statistics1->actions())
      if (action->text() == text)
        return action;
    return nullptr;
  }
  static void Select(QListWidget* list, const QStringList& names) {
    list->clearSelection();
    for (int i = 0; i < list->count(); ++i)
      if (names.contains(list->item(i)->text())) {
        list->item(i)->setSelected(true);
        list->setCurrentItem(list->item(i), QItemSelectionModel::Select);
      }
  }
};

TEST_F(StatsWindows, OutputWindowSavesReopensAndPrints) {
  TOutputFrm& out = *app->OutputFrm;
  EXPECT_EQ(out.windowTitle(), "Output File");
  EXPECT_TRUE(QFontInfo(out.RichEdit->font()).fixedPitch());
  out.Clear();
  out.AddLine("first {line} \\ here");
  out.AddLine("");
  out.AddLine("caf\xC3\xA9 \xCE\xB2");
  const std::vector<std::string> lines{"first {line} \\ here", "", "caf\xC3\xA9 \xCE\xB2"};
  EXPECT_EQ(out.Lines(), lines);
  dialogs.saveAnswers.push_back(folder.File("report.rtf"));
  ASSERT_TRUE(out.SaveFileClick());
  ASSERT_EQ(dialogs.fileRequests.size(), 1u);
  EXPECT_EQ(dialogs.fileRequests[0].title, "Print to File: ");
  EXPECT_EQ(dialogs.fileRequests[0].filter, "Merrow rich text files (*.rtf)|*.RTF");
  EXPECT_TRUE(ReadFile(folder.File("report.rtf")).startsWith("{\\rtf1"));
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
  WriteFile(folder.File("Options.txt"), "0\r\n1\r\n1\r\n2\r\n\r\nrecent.txt\r\n");
  package.HomeDirectory = folder.Path().toStdString();
  const std::vector<std::string> withPoint = HeadlessBlockEntry();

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
  EXPECT_EQ(package.Options.missingOption, 0);
  EXPECT_EQ(app->MerrowMainFrm->ReOpen[0]->text(), "recent.txt");

  WhenModal([&](QWidget*) {
    EXPECT_EQ(options.MissingGroup->checkedId(), 1);
    EXPECT_EQ(options.JustifyGroup->checkedId(), 2);
    EXPECT_EQ(options.FilePathEdit->text(), folder.Path());
    options.DecimalGroup->button(1)->click();
    EXPECT_EQ(tessaly::DecimalSeparator(), '.');
    options.UseButton->click();
  });
  options.exec();
  EXPECT_EQ(tessaly::DecimalSeparator(), ',');
  EXPECT_EQ(package.Options.decimalOption, 1);
  EXPECT_EQ(ReadFile(folder.File("Options.txt")).left(12), QByteArray("0\r\n1\r\n1\r\n2\r\n"));
  cancelled(1);
  EXPECT_EQ(tessaly::DecimalSeparator(), ',');

  // The same fit, its figures printed with the comma.
  std::vector<std::string> expected = withPoint;
  for (std::string& line : expected)
    for (std::size_t i = 1; i + 1 < line.size(); ++i)
      if (line[i] == '.' && std::isdigit(static_cast<unsigned char>(line[i + 1])) &&
          (std::isdigit(static_cast<unsigned char>(line[i - 1])) || line[i - 1] == ' ' ||
           line[i - 1] == '-'))
        line[i] = ',';
  EXPECT_EQ(HeadlessBlockEntry(), expected);
  EXPECT_NE(expected, withPoint);
}

TEST_F(StatsWindows, DictionaryChecksInsertsAndDeletes) {
  TMerrowMainFrm& package = *app->MerrowMainFrm;
  package.LoadFromMainGrid(ws.MainGrid, ws.CurrentFileName);
  TDictionaryFrm& dictionary = *app->DictionaryFrm;
  dictionary.Prepare();
  EXPECT_EQ(dictionary.DictGrid->model()->rowCount(), 5);
  dictionary.DictGrid->setCurrentIndex(dictionary.DictGrid->model()->index(2, 1));
  dictionary.InsertClick();
  EXPECT_EQ(dictionary.DictGrid->model()->rowCount(), 6);
  EXPECT_EQ(package.Package().DictGrid.Cell(1, 2), "VAR.2");
  dictionary.DeleteClick();
  EXPECT_EQ(dictionary.DictGrid->model()->rowCount(), 5);
  package.Package().DictGrid.SetCell(3, 4, "");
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
    Select(dialog->VarList, {"richness"});
    dialog->DepInClick();
    Select(dialog->VarList, {"area"});
    dialog->InClick();
    dialog->NextBlockClick();
    EXPECT_EQ(dialog->BlockNoEdit->text(), "2");
    Select(dialog->VarList, {"elevation", "rainfall"});
    dialog->InClick();
    WhenModal([&](QWidget* output) {
      shown = app->OutputFrm->Lines();
      static_cast<QDialog*>(output)->accept();
    });
    dialog->RunButton->click();
  });
  item->trigger();
  EXPECT_EQ(shown, HeadlessBlockEntry());
  EXPECT_EQ(shown.front(), "Block Entry Multiple Regression by Hollis");
}

TEST_F(StatsWindows, BlockEntryListMessages) {
  TMerrowMainFrm& package = *app->MerrowMainFrm;
  package.LoadFromMainGrid(ws.MainGrid, ws.CurrentFileName);
  TBlkMRegFrm& dialog = *app->BlkMRegFrm;
  dialog.ResetClick();
  dialog.VarList->clearSelection();
  dialog.DepInClick();
  Select(dialog.VarList, {"area", "elevation", "rainfall"});
  dialog.InClick();
  Select(dialog.VarList, {"richness"});
  dialog.InClick();
  EXPECT_EQ(dialogs.Texts(),
            (QStringList{"Error: incorrect variable.", "Error: at least two variables required."}));
  EXPECT_TRUE(dialog.OutBtn->isEnabled());
  dialog.BlockList->setCurrentRow(0);
  dialog.OutClick();
  EXPECT_EQ(ListItems(dialog.BlockList), (StrDyneVec{"elevation", "rainfall"}));
}

// Both regression dialogs: the dependent's "<-" puts it back at the end of the available
// list and only the button that can act next stays enabled.
TEST_F(StatsWindows, DependentVariableGoesBackToTheAvailableList) {
  app->MerrowMainFrm->LoadFromMainGrid(ws.MainGrid, ws.CurrentFileName);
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
    ASSERT_GT(dialog.VarList->count(), 0);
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
  std::vector<std::string> shown;
  WhenModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<TStepFwdFrm*>(modal);
    ASSERT_NE(dialog, nullptr);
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
  EXPECT_EQ(package.GridVariableCount, 11);
  EXPECT_EQ(package.DataGrid.Cell(5, 0), "Pred.z");
  EXPECT_EQ(package.DataGrid.Cell(7, 1), session.package.DataGrid.Cell(7, 1));
}

TEST_F(StatsWindows, StepwiseShowsTheReportBeforeSayingAVariableHasNoVariability) {
  for (int row = 1; row < ws.MainGrid.RowCount(); ++row)
    ws.MainGrid.SetCell(4, row, "7"); // rainfall: the same on every island
  std::size_t boxesWhileTheReportShowed = 99;
  std::vector<std::string> report;
  WhenModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<TStepFwdFrm*>(modal);
    ASSERT_NE(dialog, nullptr);
    dialog->AllClick();
    Select(dialog->ListBox1, {"richness"});
    dialog->DepInClick();
    WhenModal([&](QWidget* output) {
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

TEST_F(StatsWindows, DictionaryKeysMoveAlongARowAndDownArrowAddsAVariable) {
  TMerrowMainFrm& package = *app->MerrowMainFrm;
  package.LoadFromMainGrid(ws.MainGrid, ws.CurrentFileName);
  TDictionaryFrm& dictionary = *app->DictionaryFrm;
  dictionary.Prepare();
  QAbstractItemModel* model = dictionary.DictGrid->model();
  const int rows = model->rowCount();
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
  EXPECT_EQ(dictionary.DictGrid->currentIndex(), model->index(2, 1));
  // Down on the last row appends a default variable and moves onto it; elsewhere it moves.
  dictionary.DictGrid->setCurrentIndex(model->index(rows - 1, 2));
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
    dialog->ComputeClick();
    dialog->accept();
  });
  item->trigger();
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
  settings.band = true;
  XYPlotData data;
  CollectedMessages messages;
  ASSERT_TRUE(ComputeXYPlot(package, settings, data, messages));
  TBlankFrm& blank = *app->BlankFrm;
  blank.resize(544, 375);
  blank.SetPlot(data, settings);
  const QImage image = blank.Picture();
  const PlotLayout layout = WindowLayout(544, 375);
  for (std::size_t i = 0; i < data.x.size(); ++i) {
    const PlotPoint p = MapPoint(data, layout, data.x[i], data.y[i]);
    EXPECT_EQ(image.pixelColor(p.x, p.y), QColor(0, 0, 128)) << i;
  }
  EXPECT_EQ(image.pixelColor(100, 150), QColor(Qt::black)); // the Y axis
  EXPECT_EQ(image.pixelColor(300, 295), QColor(Qt::black)); // the X axis
  EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black));     // the frame
  EXPECT_EQ(image.pixelColor(520, 10), QColor(Qt::white));
  const PlotPoint upperStart = MapPoint(data, layout, data.x[0], data.upper[0]);
  EXPECT_EQ(image.pixelColor(upperStart.x, upperStart.y), QColor(Qt::red));

  // On the printer: a landscape page in a PDF file.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(folder.File("plot.pdf"));
  app->MerrowMainFrm->Session().xyPlot = settings;
  app->PlotXYFrm->PrintPlot(printer, data);
  EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
  EXPECT_TRUE(ReadFile(folder.File("plot.pdf")).startsWith("%PDF"));
}

TEST_F(StatsWindows, DensityDialogFitsFromCode) {
  TMerrowMainFrm& package = *app->MerrowMainFrm;
  package.LoadFromMainGrid(ws.MainGrid, ws.CurrentFileName);
  TDensityDependenceOpts& density = *app->DensityDependenceOpts;
  EXPECT_FALSE(density.isVisible());
  density.Procedure().DepVar = "richness";
  density.Procedure().BlockList = {"area", "rainfall"};
  density.SetUpForLag();
  bool abort = false;
  ASSERT_TRUE(density.DoRegression(abort));
  EXPECT_FALSE(abort);
  EXPECT_NEAR(package.Package().LastFit.coefficients[0], 0.68, 0.05);
  EXPECT_EQ(density.BlockNoEdit->text(), "2");
}

} // namespace
} // namespace tessaly::gui::testing
