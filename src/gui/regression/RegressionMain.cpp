#include "gui/regression/RegressionMain.h"
#include "gui/toolkit/LocalText.h"

#include "core/toolkit/DataMatrixFile.h"
#include "core/toolkit/ReportBlocks.h"
#include "gui/regression/RegressionOptions.h"
#include "gui/toolkit/StringGridModel.h"
#include "gui/toolkit/UserDialogs.h"

#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScatterSeries>
#include <QTabWidget>
#include <QTableView>
#include <QTime>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace tessaly::gui {

namespace {

QString Lines(const std::vector<std::string>& lines) {
  QString text;
  for (const auto& line : lines)
    text += FromLocal(line) + '\n';
  return text;
}

QPlainTextEdit* Memo(QWidget* parent, bool readOnly = true) {
  auto* memo = new QPlainTextEdit(parent);
  memo->setReadOnly(readOnly);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  return memo;
}

QTableView* GridView(QWidget* parent, StringGridModel* model) {
  auto* view = new QTableView(parent);
  view->setModel(model);
  view->verticalHeader()->hide();
  view->horizontalHeader()->hide();
  return view;
}

// A chart as the results show it: two-dimensional, no legend, white back wall; a point
// series of small circles and a dotted line through small square points.
QChart* ScatterChart(const QString& title, QScatterSeries*& points, QLineSeries*& line) {
  auto* chart = new QChart;
  chart->setTitle(title);
  chart->legend()->hide();
  chart->setBackgroundBrush(Qt::white);
  chart->setPlotAreaBackgroundBrush(Qt::white);
  chart->setPlotAreaBackgroundVisible(true);
  points = new QScatterSeries;
  points->setMarkerShape(QScatterSeries::MarkerShapeCircle);
  points->setMarkerSize(5);
  points->setColor(Qt::blue);
  points->setBorderColor(Qt::blue);
  line = new QLineSeries;
  QPen pen(Qt::red);
  pen.setStyle(Qt::DotLine);
  line->setPen(pen);
  QImage square(5, 5, QImage::Format_ARGB32);
  square.fill(Qt::red);
  line->setLightMarker(square);
  line->setMarkerSize(5);
  chart->addSeries(points);
  chart->addSeries(line);
  auto* axisX = new QValueAxis;
  auto* axisY = new QValueAxis;
  chart->addAxis(axisX, Qt::AlignBottom);
  chart->addAxis(axisY, Qt::AlignLeft);
  for (QXYSeries* series : {static_cast<QXYSeries*>(points), static_cast<QXYSeries*>(line)}) {
    series->attachAxis(axisX);
    series->attachAxis(axisY);
  }
  return chart;
}

// The chart series keep their points in ascending X, so the line runs left to right.
QList<QPointF> OrderedByX(const std::vector<tessaly::ChartPoint>& points) {
  QList<QPointF> list;
  list.reserve(static_cast<qsizetype>(points.size()));
  for (const auto& p : points)
    list.append(QPointF(p.x, p.y));
  std::stable_sort(list.begin(), list.end(),
                   [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
  return list;
}

void Draw(QChart* chart, QScatterSeries* points, QLineSeries* line,
          const tessaly::RegressionChart& data) {
  const QList<QPointF> pointList = OrderedByX(data.points);
  const QList<QPointF> lineList = OrderedByX(data.line);
  points->replace(pointList);
  line->replace(lineList);
  // Both axes span every point of both series, on round numbers.
  double minX = 0, maxX = 1, minY = 0, maxY = 1;
  bool first = true;
  for (const QList<QPointF>* list : {&pointList, &lineList})
    for (const QPointF& p : *list) {
      if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
        continue;
      minX = first ? p.x() : std::min(minX, p.x());
      maxX = first ? p.x() : std::max(maxX, p.x());
      minY = first ? p.y() : std::min(minY, p.y());
      maxY = first ? p.y() : std::max(maxY, p.y());
      first = false;
    }
  // A single value still gets a visible span.
  const auto span = [](double& low, double& high) {
    if (high <= low) {
      low -= 1;
      high += 1;
    }
  };
  span(minX, maxX);
  span(minY, maxY);
  const auto axes = chart->axes();
  for (QAbstractAxis* axis : axes) {
    auto* values = qobject_cast<QValueAxis*>(axis);
    if (!values)
      continue;
    if (values->orientation() == Qt::Horizontal)
      values->setRange(minX, maxX);
    else
      values->setRange(minY, maxY);
    values->applyNiceNumbers();
  }
}

} // namespace

TRegressionShell::TRegressionShell(tessaly::RegressionSession& session, QWidget* parent)
    : QDialog(parent), session_(session) {
  setWindowTitle("Orvane -- Regression Results");
  resize(760, 560);

  SaveSummaryButton = new QPushButton("&Save summary to file", this);
  CloseButton = new QPushButton("&Close", this);
  HelpButton = new QPushButton("&Help", this);
  TimeMemo = Memo(this);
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
  InputGrid = GridView(InputSheet, inputModel_);
  (new QVBoxLayout(InputSheet))->addWidget(InputGrid);
  PageControl1->addTab(InputSheet, "Input matrix");

  SimulationSheet = new QWidget;
  SimulationGrid = GridView(SimulationSheet, simulationModel_);
  (new QVBoxLayout(SimulationSheet))->addWidget(SimulationGrid);
  PageControl1->addTab(SimulationSheet, "Simulation");

  ChartsSheet = new QWidget;
  Chart3 = ScatterChart("Observed", Series5, Series6);
  Chart4 = ScatterChart("Simulated", Series7, Series8);
  auto* charts = new QVBoxLayout(ChartsSheet);
  for (QChart* chart : {Chart3, Chart4}) {
    auto* view = new QChartView(chart, ChartsSheet);
    view->setRenderHint(QPainter::Antialiasing);
    charts->addWidget(view);
  }
  PageControl1->addTab(ChartsSheet, "Charts");

  InterceptSheet = StatisticSheet("Intercept", ObservedInterceptMemo, InterceptHistogramMemo,
                                  InterceptHistogramMemo2, InterceptMemo);
  SlopeSheet = StatisticSheet("Slope", ObservedSlopeMemo, SlopeHistogramMemo, SlopeHistogramMemo2,
                              SlopeMemo);
  RSheet = StatisticSheet("r", ObservedRMemo, RHistogramMemo, RHistogramMemo2, RMemo);

  SummarySheet = new QWidget;
  Memo1 = Memo(SummarySheet, false);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setToolTip("You can annotate and edit this output.");
  (new QVBoxLayout(SummarySheet))->addWidget(Memo1);
  PageControl1->addTab(SummarySheet, "Summary");

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(PageControl1, 1);

  connect(SaveSummaryButton, &QPushButton::clicked, this,
          &TRegressionShell::SaveSummaryButtonClick);
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
  connect(HelpButton, &QPushButton::clicked, this, &TRegressionShell::HelpRequested);
}

QWidget* TRegressionShell::StatisticSheet(const QString& title, QPlainTextEdit*& observed,
                                          QPlainTextEdit*& ranges, QPlainTextEdit*& counts,
                                          QPlainTextEdit*& statistics) {
  auto* sheet = new QWidget;
  auto* observedBox = new QGroupBox("Observed mean", sheet);
  observed = Memo(observedBox);
  (new QVBoxLayout(observedBox))->addWidget(observed);
  auto* histogramBox =
      new QGroupBox("Histogram.....................................    # Simulations ", sheet);
  ranges = Memo(histogramBox);
  counts = Memo(histogramBox);
  auto* histogramLayout = new QHBoxLayout(histogramBox);
  histogramLayout->addWidget(ranges, 3);
  histogramLayout->addWidget(counts, 1);
  auto* row = new QHBoxLayout;
  row->addWidget(observedBox, 1);
  row->addWidget(histogramBox, 2);
  statistics = Memo(sheet);
  auto* layout = new QVBoxLayout(sheet);
  layout->addLayout(row, 2);
  layout->addWidget(statistics, 1);
  PageControl1->addTab(sheet, title);
  return sheet;
}

void TRegressionShell::SetTimeLine(int line, const QString& text) {
  timeLines_[line] = text;
  TimeMemo->setPlainText(timeLines_.join('\n'));
}

void TRegressionShell::Run(tessaly::RunControl& control) {
  session_.outputFolder = ToPath(QDir::currentPath());

  BoxMessages messages(this);
  const auto now = [] {
    return QLocale::system().toString(QTime::currentTime(), QLocale::LongFormat);
  };
  const tessaly::RegressionOutcome outcome = tessaly::Run(
      session_, control, messages, results_, [&] { SetTimeLine(0, "Start time = " + now()); });
  if (outcome != tessaly::RegressionOutcome::Completed &&
      outcome != tessaly::RegressionOutcome::CompletedInBatch)
    return;
  ShowResults(results_);
  SetTimeLine(1, "Stop time = " + now());
  PageControl1->setCurrentWidget(InputSheet);
  if (outcome == tessaly::RegressionOutcome::Completed)
    ShowResultsModally();
}

void TRegressionShell::ShowResults(const tessaly::RegressionResults& r) {
  inputGrid_ = r.inputGrid;
  simulationGrid_ = r.simulationGrid;
  inputModel_->Refresh();
  simulationModel_->Refresh();

  const struct {
    const tessaly::RegressionStatistic& statistic;
    std::vector<std::string> display;
    QPlainTextEdit* observed;
    QPlainTextEdit* ranges;
    QPlainTextEdit* counts;
    QPlainTextEdit* memo;
  } pages[] = {
      {r.slope, tessaly::SlopeDisplay(r), ObservedSlopeMemo, SlopeHistogramMemo,
       SlopeHistogramMemo2, SlopeMemo},
      {r.intercept, tessaly::InterceptDisplay(r), ObservedInterceptMemo, InterceptHistogramMemo,
       InterceptHistogramMemo2, InterceptMemo},
      {r.r, tessaly::rDisplay(r), ObservedRMemo, RHistogramMemo, RHistogramMemo2, RMemo},
  };
  for (const auto& page : pages) {
    page.observed->setPlainText(FromLocal(tessaly::ObservedMarkerText(page.statistic)));
    page.ranges->setPlainText(FromLocal(page.statistic.ranges));
    page.counts->setPlainText(FromLocal(page.statistic.counts));
    page.memo->setPlainText(Lines(page.display));
  }
  Memo1->setPlainText(Lines(r.summary));

  Draw(Chart3, Series5, Series6, r.observedChart);
  Draw(Chart4, Series7, Series8, r.simulatedChart);
}

void TRegressionShell::ShowResultsModally() { exec(); }

void TRegressionShell::SaveSummaryButtonClick() {
  FileDialogRequest request;
  request.title = "Select a file name.";
  request.filter = "Text files(*.txt)|*.txt|All files(*.*)|*.*";
  request.proposedName = "summary.txt";
  const QString path = Dialogs().SaveFile(this, request);
  if (path.isEmpty())
    return;
  const auto lines = tessaly::SplitLines(ToLocal(Memo1->toPlainText()));
  if (!tessaly::SaveLinesToFile(lines, ToLocal(path)))
    Dialogs().Message(this, "Error writing file.");
}

} // namespace tessaly::gui
