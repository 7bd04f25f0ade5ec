/*
 * Shows the outcome of a randomization test in a tabbed dialog and saves its summary as text. The
 * constructor builds the top row and two read-only grid tabs; a derived window then calls
 * AddStatisticPage for its statistics and AddSummarySheet last, since tabs stand in the order they
 * are added. The Show methods fill those controls afterwards, so each page must exist before it is
 * filled. The grid tabs display two member grids through models, while the summary lives in its
 * memo, from which saving reads it back.
 */
#include "gui/toolkit/RandomizationResultsWindow.h"

#include "core/toolkit/DataMatrixFile.h"
#include "gui/toolkit/AnalysisWidgets.h"
#include "gui/toolkit/ConvergenceChart.h"
#include "gui/toolkit/ExtraStatisticsTable.h"
#include "gui/toolkit/FileDialogs.h"
#include "gui/toolkit/LocalText.h"
#include "gui/toolkit/NullDistributionChart.h"
#include "gui/toolkit/StringGridModel.h"
#include "gui/toolkit/UserDialogs.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTime>
#include <QVBoxLayout>

namespace tessaly::gui {

namespace {

// The view is read-only because its model was set so, not through a setting made here. Both
// headers are hidden because the row and column titles are ordinary cells of the grid.
QTableView* ReadOnlyGrid(QWidget* parent, StringGridModel* model, const QString& hint) {
  auto* view = new QTableView(parent);
  view->setModel(model);
  view->verticalHeader()->hide();
  view->horizontalHeader()->hide();
  if (!hint.isEmpty())
    view->setToolTip(hint);
  return view;
}

// A tab holding only the grid over `model`.
QWidget* GridSheet(QTabWidget* tabs, const QString& title, StringGridModel* model,
                   const QString& hint, QTableView*& view) {
  // Made without a parent: addTab below gives it to the tab widget, which then owns it along with
  // the view and layout inside.
  auto* sheet = new QWidget;
  view = ReadOnlyGrid(sheet, model, hint);
  (new QVBoxLayout(sheet))->addWidget(view);
  tabs->addTab(sheet, title);
  return sheet;
}

} // namespace

// The models keep pointers to inputGrid_ and simulationGrid_, so these stay the same objects for
// the window's whole life and only their contents change. Both start with a single row until
// ShowGrids fills them.
RandomizationResultsWindow::RandomizationResultsWindow(tessaly::Workspace& ws, const QString& title,
                                                       int gridColumns, const GridHints& hints,
                                                       const PictureList& pictures, QWidget* parent)
    : QDialog(parent), ws_(ws), inputGrid_(gridColumns, 1), simulationGrid_(gridColumns, 1) {
  setWindowTitle(title);
  ResizeWithinScreen(this, 1200, 900);

  SaveSummaryButton = new QPushButton("&Save summary to file", this);
  CloseButton = new QPushButton("&Close", this);
  HelpButton = new QPushButton("&Help", this);
  TimeMemo = Memo(this, true);
  // Two lines, one for the start and one for the stop time, matching the two entries of
  // timeLines_.
  FitMemoToLines(TimeMemo, 2);
  auto* top = new QHBoxLayout;
  top->addWidget(SaveSummaryButton);
  top->addWidget(CloseButton);
  top->addWidget(HelpButton);
  AddSavePictureButtons(this, top, pictures, SavePngButton, SaveSvgButton);
  top->addWidget(TimeMemo, 1);

  PageControl1 = new QTabWidget(this);
  inputModel_ = new StringGridModel(&inputGrid_, this);
  inputModel_->SetEditable(false);
  simulationModel_ = new StringGridModel(&simulationGrid_, this);
  simulationModel_->SetEditable(false);
  InputSheet = GridSheet(PageControl1, "Input matrix", inputModel_, hints.input, InputGrid);
  SimulationSheet =
      GridSheet(PageControl1, "Simulation", simulationModel_, hints.simulation, SimulationGrid);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(PageControl1, 1);

  // The handler reads Memo1, which is null until AddSummarySheet has run, so the derived window
  // has to add that sheet before the user can click.
  connect(SaveSummaryButton, &QPushButton::clicked, this,
          &RandomizationResultsWindow::SaveSummaryButtonClick);
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
  connect(HelpButton, &QPushButton::clicked, this, &RandomizationResultsWindow::HelpRequested);
}

// Returns the tab's controls as plain pointers; the widgets themselves belong to the tab. With an
// empty `chartTitle` the table and both charts stay null, and ShowStatistic relies on that.
StatisticPage RandomizationResultsWindow::AddStatisticPage(const QString& tabTitle,
                                                           const QString& chartTitle,
                                                           bool navyLines) {
  StatisticPage page;
  page.sheet = new QWidget;
  auto* observedBox = new QGroupBox("Observed mean", page.sheet);
  page.observed = Memo(observedBox, true);
  (new QVBoxLayout(observedBox))->addWidget(page.observed);
  auto* histogramBox =
      new QGroupBox("Histogram.....................................    # Simulations ", page.sheet);
  page.ranges = Memo(histogramBox, true);
  page.counts = Memo(histogramBox, true);
  // The observed marker stands on its bin's line: it scrolls with the bins too.
  ScrollTogether(page.ranges, page.counts);
  ScrollTogether(page.observed, page.ranges);
  auto* histogramLayout = new QHBoxLayout(histogramBox);
  histogramLayout->addWidget(page.ranges, 3);
  histogramLayout->addWidget(page.counts, 1);
  auto* row = new QHBoxLayout;
  // The stretches multiply: the histogram box gets 2 of 3 parts and splits them 3 to 1. Before
  // margins, the observed memo has about a third of the width, the ranges half and the counts a
  // sixth.
  row->addWidget(observedBox, 1);
  row->addWidget(histogramBox, 2);
  page.lines = Memo(page.sheet, true);
  if (navyLines) {
    // palette() gives a reference to the widget's current palette, so a copy is changed and set
    // back; only the text colour differs from the other memos.
    QPalette navy = page.lines->palette();
    navy.setColor(QPalette::Text, QColor(0, 0, 128));
    page.lines->setPalette(navy);
  }
  auto* numbers = new QVBoxLayout;
  numbers->addLayout(row, 2);
  numbers->addWidget(page.lines, 1);
  auto* layout = new QHBoxLayout(page.sheet);
  layout->addLayout(numbers, 1);
  if (!chartTitle.isEmpty()) {
    page.table = new ExtraStatisticsTable(page.sheet);
    // Added without a stretch, so the table takes the height it asks for, and the memos above
    // share the rest 2 to 1.
    numbers->addWidget(page.table);
    page.chart = new NullDistributionChart(chartTitle);
    page.convergence = new ConvergenceChart(chartTitle);
    layout->addWidget(StatisticCharts(page.chart, page.convergence), 1);
  }
  PageControl1->addTab(page.sheet, tabTitle);
  return page;
}

// The one memo here created with false as its second argument: the user may edit it, and
// SaveSummaryButtonClick writes what it then holds.
void RandomizationResultsWindow::AddSummarySheet() {
  SummarySheet = new QWidget;
  Memo1 = Memo(SummarySheet, false);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setToolTip("You can annotate and edit this output.");
  (new QVBoxLayout(SummarySheet))->addWidget(Memo1);
  PageControl1->addTab(SummarySheet, "Summary");
}

// `line` must be 0 or 1, since the list holds exactly two strings and the index is not checked.
// The memo is rewritten from both entries, so setting the stop time keeps the start time, and a
// line not yet set shows as blank.
void RandomizationResultsWindow::SetTimeLine(int line, const QString& text) {
  timeLines_[line] = text;
  TimeMemo->setPlainText(timeLines_.join('\n'));
}

QString RandomizationResultsWindow::Now() {
  return QLocale::system().toString(QTime::currentTime(), QLocale::LongFormat);
}

// Assigns into the grids that the models already watch instead of giving the models other ones.
// The window therefore has its own contents, and the caller's grids need not outlive this call.
void RandomizationResultsWindow::ShowGrids(const tessaly::StringGrid& input,
                                           const tessaly::StringGrid& simulation) {
  inputGrid_ = input;
  simulationGrid_ = simulation;
}

// Static: everything it writes to comes in through `page`, so one window can fill several
// statistic tabs with separate calls.
void RandomizationResultsWindow::ShowStatistic(const StatisticPage& page,
                                               const tessaly::SimulatedStatistic& statistic,
                                               const std::vector<std::string>& lines,
                                               const render::NullDistribution& distribution,
                                               double elapsedSeconds) {
  page.observed->setPlainText(FromLocal(tessaly::ObservedMarkerText(statistic)));
  page.ranges->setPlainText(FromLocal(statistic.ranges));
  page.counts->setPlainText(FromLocal(statistic.counts));
  page.lines->setPlainText(MemoOfLines(lines));
  // Testing one pointer is enough, because AddStatisticPage sets the chart, the convergence chart
  // and the table together or leaves all three null.
  if (page.chart) {
    page.chart->SetData(distribution);
    page.convergence->SetData(render::ConvergenceBeside(distribution, statistic));
    page.table->SetFigures(statistic.extra, elapsedSeconds);
  }
}

// Needs the memo that AddSummarySheet creates, so it may only be called after it.
void RandomizationResultsWindow::ShowSummary(const std::vector<std::string>& summary) {
  ShowMemoLines(Memo1, summary);
}

// exec runs its own event loop and returns once the window is closed, so whatever follows this
// call waits for the user.
void RandomizationResultsWindow::ShowResultsModally() { exec(); }

void RandomizationResultsWindow::SaveSummaryButtonClick() {
  FileDialogRequest request;
  request.title = "Select a file name.";
  request.filter = "Text files(*.txt)|*.txt|All files(*.*)|*.*";
  request.proposedName = "summary.txt";
  // The proposed folder follows the analysed data file, so the summary lands beside its data
  // unless the user goes elsewhere.
  request.directory = AnalysedFileFolder(ws_.CurrentFileName);
  const QString path = Dialogs().SaveFile(this, request);
  if (path.isEmpty())
    return;
  // The report as shown, the user's notes included; unedited lines keep their bytes.
  const auto lines = MemoLines(Memo1);
  // Only a failure is reported; after a successful save, as after a cancelled dialog, the window
  // simply stays open.
  if (!tessaly::SaveLinesToFile(lines, ToPath(path)))
    Dialogs().Message(this, "Error writing file.");
}

} // namespace tessaly::gui
