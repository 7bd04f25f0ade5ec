#include "gui/density/DensityDependenceMain.h"

#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/ReportBlocks.h"
#include "gui/toolkit/StringGridModel.h"
#include "gui/toolkit/UserDialogs.h"

#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTime>
#include <QVBoxLayout>

namespace tessaly::gui {

namespace {

QString FromLocal(const std::string& text) { return QString::fromLocal8Bit(text.c_str()); }

QString Lines(const std::vector<std::string>& lines) {
  QString text;
  for (const auto& line : lines)
    text += FromLocal(line) + '\n';
  return text;
}

QPlainTextEdit* FixedMemo(QWidget* parent, bool readOnly = true) {
  auto* memo = new QPlainTextEdit(parent);
  memo->setReadOnly(readOnly);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  return memo;
}

QTableView* ReadOnlyGrid(QWidget* parent, StringGridModel* model, const QString& hint) {
  auto* view = new QTableView(parent);
  view->setModel(model);
  view->verticalHeader()->hide();
  view->horizontalHeader()->hide();
  view->setToolTip(hint);
  return view;
}

void FillList(QListWidget* list, const std::vector<std::string>& texts) {
  list->clear();
  for (const auto& text : texts)
    list->addItem(FromLocal(text));
}

} // namespace

TDensityDep::TDensityDep(tessaly::Workspace& ws, tessaly::DensitySession& session, QWidget* parent)
    : QDialog(parent), ws_(ws), session_(session) {
  setWindowTitle("Orvane...Density Dependence");
  resize(760, 560);

  SaveSummaryButton = new QPushButton("&Save summary to file", this);
  CloseButton = new QPushButton("&Close", this);
  HelpButton = new QPushButton("&Help", this);
  TimeMemo = FixedMemo(this);
  TimeMemo->setMaximumHeight(TimeMemo->fontMetrics().lineSpacing() * 3);
  auto* top = new QHBoxLayout;
  top->addWidget(SaveSummaryButton);
  top->addWidget(CloseButton);
  top->addWidget(HelpButton);
  top->addWidget(TimeMemo, 1);

  PageControl1 = new QTabWidget(this);
  inputModel_ = new StringGridModel(&inputGrid_, this);
  inputModel_->SetEditable(false);
  simulationModel_ = new StringGridModel(&simulationGrid_, this);
  simulationModel_->SetEditable(false);

  InputSheet = new QWidget;
  InputGrid = ReadOnlyGrid(InputSheet, inputModel_, "Original data matrix");
  (new QVBoxLayout(InputSheet))->addWidget(InputGrid);
  PageControl1->addTab(InputSheet, "Input matrix");

  SimulationSheet = new QWidget;
  SimulationGrid = ReadOnlyGrid(SimulationSheet, simulationModel_, "Most recent simulated matrix");
  (new QVBoxLayout(SimulationSheet))->addWidget(SimulationGrid);
  PageControl1->addTab(SimulationSheet, "Simulation");

  for (int s = 0; s < tessaly::kDensityStatisticCount; ++s)
    StatisticPages[std::size_t(s)] =
        AddStatisticPage(FromLocal(tessaly::DensityTabNames()[std::size_t(s)]));
  ResponseVariablePage = AddStatisticPage("Response Variable");

  MiscellaneousSheet = new QWidget;
  auto* misc = new QHBoxLayout(MiscellaneousSheet);
  for (auto [label, list] :
       {std::pair{"e. variance", &EVarianceList}, std::pair{"observed ln(s)", &ObservedLogList},
        std::pair{"simulated ln(s)", &SimulatedLogList}}) {
    auto* column = new QVBoxLayout;
    column->addWidget(new QLabel(label, MiscellaneousSheet));
    *list = new QListWidget(MiscellaneousSheet);
    column->addWidget(*list);
    misc->addLayout(column);
  }
  PageControl1->addTab(MiscellaneousSheet, "Miscellaneous");

  SummarySheet = new QWidget;
  Memo1 = FixedMemo(SummarySheet, false);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setToolTip("You can annotate and edit this output.");
  (new QVBoxLayout(SummarySheet))->addWidget(Memo1);
  PageControl1->addTab(SummarySheet, "Summary");
  PageControl1->setCurrentWidget(ResponseVariablePage.sheet);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(PageControl1, 1);

  connect(SaveSummaryButton, &QPushButton::clicked, this, &TDensityDep::SaveSummaryButtonClick);
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
  connect(HelpButton, &QPushButton::clicked, this, &TDensityDep::HelpRequested);
}

TDensityDep::StatisticPage TDensityDep::AddStatisticPage(const QString& title) {
  StatisticPage page;
  page.sheet = new QWidget;
  auto* observedBox = new QGroupBox("Observed mean", page.sheet);
  page.observed = FixedMemo(observedBox);
  (new QVBoxLayout(observedBox))->addWidget(page.observed);
  auto* histogramBox =
      new QGroupBox("Histogram.....................................    # Simulations ", page.sheet);
  page.ranges = FixedMemo(histogramBox);
  page.counts = FixedMemo(histogramBox);
  auto* histogramLayout = new QHBoxLayout(histogramBox);
  histogramLayout->addWidget(page.ranges, 3);
  histogramLayout->addWidget(page.counts, 1);
  auto* row = new QHBoxLayout;
  row->addWidget(observedBox, 1);
  row->addWidget(histogramBox, 2);
  page.lines = FixedMemo(page.sheet);
  QPalette navy = page.lines->palette();
  navy.setColor(QPalette::Text, QColor(0, 0, 128));
  page.lines->setPalette(navy);
  auto* layout = new QVBoxLayout(page.sheet);
  layout->addLayout(row, 2);
  layout->addWidget(page.lines, 1);
  PageControl1->addTab(page.sheet, title);
  return page;
}

void TDensityDep::SetTimeLine(int line, const QString& text) {
  timeLines_[line] = text;
  TimeMemo->setPlainText(timeLines_.join('\n'));
}

void TDensityDep::Run(tessaly::RunControl& control) {
  BoxMessages messages(this);
  const auto now = [] {
    return QLocale::system().toString(QTime::currentTime(), QLocale::LongFormat);
  };
  tessaly::DensityResults results;
  const tessaly::DensityOutcome outcome =
      tessaly::Run(ws_, session_, control, messages, results, [&] {
        SetTimeLine(0, "Start time = " + now());
        SetTimeLine(1, QString());
      });
  if (outcome != tessaly::DensityOutcome::Completed)
    return;
  results_ = std::move(results);
  ShowResults(results_);
  SetTimeLine(1, "Stop time = " + now());
  PageControl1->setCurrentWidget(ResponseVariablePage.sheet);
  ShowResultsModally();
}

void TDensityDep::ShowResults(const tessaly::DensityResults& r) {
  inputGrid_ = r.inputGrid;
  simulationGrid_ = r.simulationGrid;
  inputModel_->Refresh();
  simulationModel_->Refresh();
  for (int s = 0; s < tessaly::kDensityStatisticCount; ++s) {
    const StatisticPage& page = StatisticPages[std::size_t(s)];
    const tessaly::DensityStatistic& statistic = r.statistics[std::size_t(s)];
    page.observed->setPlainText(FromLocal(tessaly::ObservedMarkerText(statistic)));
    page.ranges->setPlainText(FromLocal(statistic.ranges));
    page.counts->setPlainText(FromLocal(statistic.counts));
    page.lines->setPlainText(Lines(tessaly::DensityTabLines(r, tessaly::DensityStatisticId(s))));
  }
  FillList(EVarianceList, r.eVariance);
  FillList(ObservedLogList, r.observedLogs);
  FillList(SimulatedLogList, r.simulatedLogs);
  Memo1->setPlainText(Lines(r.summary));
}

void TDensityDep::ShowResultsModally() { exec(); }

void TDensityDep::SaveSummaryButtonClick() {
  FileDialogRequest request;
  request.title = "Select a file name.";
  request.filter = "Text files(*.txt)|*.txt|All files(*.*)|*.*";
  request.proposedName = "summary.txt";
  const QString path = Dialogs().SaveFile(this, request);
  if (path.isEmpty())
    return;
  const auto lines = tessaly::SplitLines(Memo1->toPlainText().toLocal8Bit().toStdString());
  if (!tessaly::SaveLinesToFile(lines, path.toLocal8Bit().toStdString()))
    Dialogs().Message(this, "Error writing file.");
}

} // namespace tessaly::gui
