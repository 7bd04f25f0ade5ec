/*
 * Lets the user pick the X and Y columns and the general settings of a regression run. FormShow
 * prepares each opening: it lists the grid's column titles and selects the remembered pair,
 * whether the dialog is opened by exec or by a plain show. Settings reads the controls and
 * ShowSettings writes them; the session's settings change only in BeforeRun. The remembered
 * indexes carry a choice across openings, because the boxes are emptied and refilled each time.
 */
#include "gui/regression/RegressionOptions.h"

#include "core/toolkit/Limits.h"
#include "gui/toolkit/LocalText.h"

#include "core/regression/RegressionRun.h"
#include "gui/toolkit/UserDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace tessaly::gui {

namespace {

QComboBox* TitleBox(QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->setEditable(false);
  box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  return box;
}

} // namespace

TRegressionOpts::TRegressionOpts(tessaly::RegressionSession& session, QWidget* parent)
    : RandomizationOptionsDialog(session.workspace, "Orvane -- Regression Options",
                                 // The limit the run enforces.
                                 QStringLiteral("Iterations: 1 to %1").arg(tessaly::kMaxIterations),
                                 parent),
      session_(session) {
  auto* preferences = new QWidget;
  auto* prefLayout = new QFormLayout(preferences);
  XvariableCList = TitleBox(preferences);
  YvariableCList = TitleBox(preferences);
  // The & shortcut of a label works only through its buddy: Alt+X moves the focus to the X box.
  // addRow with a ready-made label does not set the buddy itself.
  auto* xLabel = new QLabel("&X variable:", preferences);
  xLabel->setBuddy(XvariableCList);
  auto* yLabel = new QLabel("&Y variable:", preferences);
  yLabel->setBuddy(YvariableCList);
  prefLayout->addRow(xLabel, XvariableCList);
  prefLayout->addRow(yLabel, YvariableCList);
  PageControl1->addTab(preferences, "Preferences");
  AddGeneralPage();
  // Comes after AddGeneralPage, whose controls it fills. The column boxes are still empty, so for
  // them only the remembered indexes are set, and FormShow applies those later.
  ShowSettings(session_.settings);
}

void TRegressionOpts::BeforeRun() { session_.settings = Settings(); }

bool TRegressionOpts::IterationsAccepted(const std::string& text, tessaly::Messages& messages,
                                         std::int32_t& iterations) const {
  return tessaly::ReadRegressionIterations(text, messages, iterations);
}

int TRegressionOpts::exec() {
  if (!FormShow())
    return QDialog::Rejected;
  // QDialog::exec triggers showEvent, which would fill the boxes a second time; the flag stays set
  // for as long as the dialog is open.
  shown_ = true;
  const int result = QDialog::exec();
  shown_ = false;
  return result;
}

void TRegressionOpts::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_)
    return;
  // The dialog is still being shown at this point, so the rejection is put off until control
  // returns to the event loop.
  if (!FormShow())
    QTimer::singleShot(0, this, &QDialog::reject);
}

bool TRegressionOpts::FormShow() {
  if (!ColumnTitlesToList()) {
    ws_.RunRequested = false;
    return false;
  }
  // A newly loaded matrix may have fewer columns than the ones picked last time.
  const int count = XvariableCList->count();
  // One index out of range resets both. With 3 columns and a remembered pair of 2 and 4, the 4
  // fails and the pair becomes 0 and 1, which exist because ColumnTitlesToList demands two titles.
  if (rememberedX_ < 0 || rememberedX_ >= count || rememberedY_ < 0 || rememberedY_ >= count) {
    rememberedX_ = 0;
    rememberedY_ = 1;
  }
  XvariableCList->setCurrentIndex(rememberedX_);
  YvariableCList->setCurrentIndex(rememberedY_);
  FileEdit->setText(FromLocal(ws_.CurrentFileName));
  RunButton->setFocus();
  return true;
}

// QDialog's accept and reject both end here, so the chosen columns are remembered after a cancel
// too, although the session's settings are not touched.
void TRegressionOpts::done(int result) {
  rememberedX_ = XvariableCList->currentIndex();
  rememberedY_ = YvariableCList->currentIndex();
  QDialog::done(result);
}

bool TRegressionOpts::ColumnTitlesToList() {
  XvariableCList->clear();
  YvariableCList->clear();
  QStringList titles;
  for (const std::string& title : tessaly::ColumnTitles(ws_.MainGrid))
    titles.append(FromLocal(title));
  XvariableCList->addItems(titles);
  YvariableCList->addItems(titles);
  if (XvariableCList->count() < 2) {
    Dialogs().Message(this, "At least two columns required.");
    return false;
  }
  XvariableCList->setCurrentIndex(0);
  YvariableCList->setCurrentIndex(1);
  return true;
}

// Changes only what the controls show; the session keeps its settings until Run. With one column
// the indexes become 0 and -1, with none both are -1, and FormShow later turns such a pair into 0
// and 1.
void TRegressionOpts::ResetDefaults() {
  tessaly::RegressionSettings s = Settings();
  ResetGeneral(s.iterationsText, s.pPrecisionText, s.randomSeedText, s.saveSimulated);
  s.xIndex = XvariableCList->count() > 0 ? 0 : -1;
  s.yIndex = YvariableCList->count() > 1 ? 1 : -1;
  ShowSettings(s);
  RunButton->setFocus();
}

tessaly::RegressionSettings TRegressionOpts::Settings() const {
  // Starts from a default object, so a field that neither SelectColumns nor ReadGeneral sets has
  // its default value, not the session's.
  tessaly::RegressionSettings s;
  // The titles as the grid holds them (any 8-bit encoding), not as the boxes show them; a
  // box without a selection names nothing.
  const int x = XvariableCList->currentIndex(), y = YvariableCList->currentIndex();
  tessaly::SelectColumns(s, ws_.MainGrid, x, y);
  if (x < 0)
    s.xTitle.clear();
  if (y < 0)
    s.yTitle.clear();
  ReadGeneral(s.iterationsText, s.pPrecisionText, s.randomSeedText, s.saveSimulated);
  return s;
}

void TRegressionOpts::ShowSettings(const tessaly::RegressionSettings& s) {
  ShowGeneral(s.iterationsText, s.pPrecisionText, s.randomSeedText, s.saveSimulated);
  // Boxes not filled yet select these items when they are.
  rememberedX_ = s.xIndex;
  rememberedY_ = s.yIndex;
  if (XvariableCList->count() > 0) {
    XvariableCList->setCurrentIndex(s.xIndex);
    YvariableCList->setCurrentIndex(s.yIndex);
  }
}

} // namespace tessaly::gui
