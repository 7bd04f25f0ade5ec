/*
 * Collects the choices for an X against Y plot, runs it and shows the results. Variable names move
 * between the list and the two axis fields, so a name sits in one place at a time. ComputeClick
 * stores the controls in the session, runs RunXYPlot, then shows the optional report, the plot
 * window and the optional print dialog in that order. The report and plot windows are borrowed
 * references, so they must outlive this dialog.
 */
#include "gui/stats/PlotXYUnit.h"

#include "core/stats/StatsSession.h"
#include "gui/stats/BlankFrmUnit.h"
#include "gui/stats/MerrowMainUnit.h"
#include "gui/stats/OutPutUnit.h"
#include "gui/stats/StatsDialogParts.h"
#include "gui/toolkit/LocalText.h"
#include "gui/toolkit/UserDialogs.h"
#include "render/PlotPainter.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaly::gui {

TPlotXYFrm::TPlotXYFrm(TMerrowMainFrm& package, TOutputFrm& output, TBlankFrm& blank,
                       QWidget* parent)
    : QDialog(parent), package_(package), output_(output), blank_(blank) {
  setWindowTitle("Plot X Versus Y");
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  VarList = new QListWidget;
  XEdit = new QLineEdit;
  YEdit = new QLineEdit;
  // The axis fields are filled by the arrow buttons alone; typing could name a variable that is
  // still in the list.
  XEdit->setReadOnly(true);
  YEdit->setReadOnly(true);
  XInBtn = new QPushButton("->");
  XOutBtn = new QPushButton("<-");
  YInBtn = new QPushButton("->");
  YOutBtn = new QPushButton("<-");
  grid->addWidget(new QLabel("Variables Available:"), 0, 0);
  grid->addWidget(VarList, 1, 0, 4, 1);
  grid->addWidget(XInBtn, 1, 1);
  grid->addWidget(XOutBtn, 2, 1);
  grid->addWidget(new QLabel("X Axis Variable:"), 1, 2);
  grid->addWidget(XEdit, 2, 2);
  grid->addWidget(YInBtn, 3, 1);
  grid->addWidget(YOutBtn, 4, 1);
  grid->addWidget(new QLabel("Y Axis Variable:"), 3, 2);
  grid->addWidget(YEdit, 4, 2);
  layout->addLayout(grid);
  auto* options = new QGroupBox("Options:");
  auto* optionsLayout = new QGridLayout(options);
  DescChk = new QCheckBox("Print Descriptive Statistics");
  LineChk = new QCheckBox("Plot Regression Line");
  MeansChk = new QCheckBox("Plot Means");
  ConfChk = new QCheckBox("Plot Confidence Band:");
  ConfEdit = new QLineEdit("95.0");
  PrintChk = new QCheckBox("Print Plot on Printer");
  optionsLayout->addWidget(DescChk, 0, 0);
  optionsLayout->addWidget(LineChk, 1, 0);
  optionsLayout->addWidget(MeansChk, 2, 0);
  optionsLayout->addWidget(ConfChk, 3, 0);
  optionsLayout->addWidget(new QLabel("% Confidence:"), 3, 1);
  optionsLayout->addWidget(ConfEdit, 3, 2);
  optionsLayout->addWidget(PrintChk, 4, 0);
  layout->addWidget(options);
  auto* buttons = new QHBoxLayout;
  ResetButton = new QPushButton("Reset");
  CancelButton = new QPushButton("Cancel");
  ReturnButton = new QPushButton("Return");
  ComputeButton = new QPushButton("Compute");
  buttons->addStretch();
  for (QPushButton* b : {ResetButton, CancelButton, ReturnButton, ComputeButton})
    buttons->addWidget(b);
  layout->addLayout(buttons);

  connect(XInBtn, &QPushButton::clicked, this, [this] { XInClick(); });
  connect(XOutBtn, &QPushButton::clicked, this, [this] { XOutClick(); });
  connect(YInBtn, &QPushButton::clicked, this, [this] { YInClick(); });
  connect(YOutBtn, &QPushButton::clicked, this, [this] { YOutClick(); });
  connect(ResetButton, &QPushButton::clicked, this, [this] { ResetClick(); });
  ComputeButton->setDefault(true); // Enter plots
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(ReturnButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(ComputeButton, &QPushButton::clicked, this, [this] { ComputeClick(); });
}

void TPlotXYFrm::showEvent(QShowEvent* event) {
  // Resetting on each show event picks up the package's present variables and drops the previous
  // choices.
  ResetClick();
  QDialog::showEvent(event);
}

void TPlotXYFrm::ResetClick() {
  SetLocalText(XEdit, "");
  SetLocalText(YEdit, "");
  ConfEdit->setText("95.0");
  for (QCheckBox* box : {DescChk, LineChk, MeansChk, ConfChk, PrintChk})
    box->setChecked(false);
  // Of each pair of arrows one is visible: "->" while the field is empty, "<-" once it holds a
  // name.
  XInBtn->setVisible(true);
  YInBtn->setVisible(true);
  XOutBtn->setVisible(false);
  YOutBtn->setVisible(false);
  // The list is refilled from the package, so names still in the axis fields need not be moved
  // back first.
  SetListItems(VarList, tessaly::VariableNames(package_.Package()));
}

void TPlotXYFrm::MoveIn(QLineEdit* edit, QPushButton* in, QPushButton* out) {
  QListWidgetItem* item = VarList->currentItem();
  if (!item)
    return;
  // The name is copied before the item is deleted. takeItem hands ownership to the caller, so
  // without the delete the item would leak.
  SetLocalText(edit, ItemBytes(item));
  delete VarList->takeItem(VarList->row(item));
  // Hiding "->" prevents a second move into a filled field, which would overwrite a name already
  // removed from the list.
  in->setVisible(false);
  out->setVisible(true);
}

void TPlotXYFrm::MoveOut(QLineEdit* edit, QPushButton* in, QPushButton* out) {
  // The list is passed along with the field because the name goes back there, where either axis
  // can pick it again.
  ReturnVariable(edit, VarList);
  in->setVisible(true);
  out->setVisible(false);
}

void TPlotXYFrm::XInClick() { MoveIn(XEdit, XInBtn, XOutBtn); }
void TPlotXYFrm::XOutClick() { MoveOut(XEdit, XInBtn, XOutBtn); }
void TPlotXYFrm::YInClick() { MoveIn(YEdit, YInBtn, YOutBtn); }
void TPlotXYFrm::YOutClick() { MoveOut(YEdit, YInBtn, YOutBtn); }

tessaly::XYPlotSettings TPlotXYFrm::Settings() const {
  tessaly::XYPlotSettings s;
  s.xName = LocalText(XEdit);
  s.yName = LocalText(YEdit);
  s.describe = DescChk->isChecked();
  s.line = LineChk->isChecked();
  s.means = MeansChk->isChecked();
  s.band = ConfChk->isChecked();
  // The confidence level is passed on as typed text, "95.0" by default; no number is parsed here.
  s.confidence = ToStd(ConfEdit->text());
  s.print = PrintChk->isChecked();
  return s;
}

bool TPlotXYFrm::ComputeClick() {
  tessaly::StatsSession& session = package_.Session();
  // RunXYPlot gets its settings through the session, so they must be stored first. The later
  // steps, PrintPlot among them, read the same stored copy instead of the controls.
  session.xyPlot = Settings();
  BoxMessages messages(this);
  bool abort = false;
  tessaly::RunControl control(abort);
  const tessaly::XYPlotResults results = tessaly::RunXYPlot(session, control, messages);
  // An incomplete run shows neither report nor plot, and the dialog stays open for another try.
  if (!results.completed)
    return false;
  // ShowReport is modal, so the plot does not appear until the report has been closed.
  if (session.xyPlot.describe)
    output_.ShowReport(results.lines);
  blank_.setWindowTitle(FromStd(results.caption));
  blank_.SetPlot(results.data, session.xyPlot);
  // show returns at once, so the print dialog can open while the plot is on screen.
  blank_.show();
  if (session.xyPlot.print) {
    QPrinter printer;
    // Set before the dialog is built so that it opens with landscape chosen.
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
      PrintPlot(printer, results.data);
  }
  // Cancelling the print dialog still counts as success, since the plot has been shown.
  return true;
}

void TPlotXYFrm::PrintPlot(QPrinter& printer, const tessaly::XYPlotData& data) {
  // The orientation is set again because the print dialog may have changed it, and before the
  // painter starts, because the page size measured below depends on it.
  printer.setPageOrientation(QPageLayout::Landscape);
  QPainter painter(&printer);
  const QRect page = painter.viewport();
  // The shapes are laid out afresh for the page in printer pixels, not enlarged from the screen,
  // so lines and text keep the printer's resolution.
  const auto layout = tessaly::PrinterLayout(
      page.width(), page.height(), tessaly::XYPlotCaption(package_.Package().FileNameEdit));
  render::PaintPlot(painter, tessaly::XYPlotShapes(data, package_.Session().xyPlot, layout));
  // Ending the painter closes the print job.
  painter.end();
}

} // namespace tessaly::gui
