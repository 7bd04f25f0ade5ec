#include "gui/regression/RegressionOptions.h"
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

const char* const kIterationsDefault = "1000 ";

QComboBox* TitleBox(QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->setEditable(false);
  box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  return box;
}

} // namespace

TRegressionOpts::TRegressionOpts(tessaly::RegressionSession& session, QWidget* parent)
    : QDialog(parent, Qt::Tool), session_(session), ws_(session.workspace) {
  setWindowTitle("Orvane -- Regression Options");

  RunButton = new QPushButton("&Run", this);
  CancelButton = new QPushButton("&Cancel", this);
  HelpButton = new QPushButton("&Help", this);
  Button2 = new QPushButton("reset &Defaults", this);
  auto* top = new QHBoxLayout;
  // Enter runs from any field of any tab; a button that had the focus never takes it over.
  for (QPushButton* button : {RunButton, CancelButton, HelpButton, Button2}) {
    button->setAutoDefault(false);
    top->addWidget(button);
  }
  RunButton->setDefault(true);
  top->addStretch();

  PageControl1 = new QTabWidget(this);
  auto* preferences = new QWidget;
  auto* prefLayout = new QFormLayout(preferences);
  XvariableCList = TitleBox(preferences);
  YvariableCList = TitleBox(preferences);
  auto* xLabel = new QLabel("&X variable:", preferences);
  xLabel->setBuddy(XvariableCList);
  auto* yLabel = new QLabel("&Y variable:", preferences);
  yLabel->setBuddy(YvariableCList);
  prefLayout->addRow(xLabel, XvariableCList);
  prefLayout->addRow(yLabel, YvariableCList);
  PageControl1->addTab(preferences, "Preferences");

  auto* general = new QWidget;
  auto* genLayout = new QFormLayout(general);
  FileEdit = new QLineEdit("Untitled.txt", general);
  FileEdit->setReadOnly(true);
  IterationsEdit = new QLineEdit(kIterationsDefault, general);
  // At most five digits; blanks stand for empty places as in the other dialogs' fields.
  IterationsEdit->setMaxLength(5);
  IterationsEdit->setValidator(
      new QRegularExpressionValidator(QRegularExpression("[0-9 ]{0,5}"), IterationsEdit));
  IterationsEdit->setToolTip("Iterations must be >0 and < 30,000");
  RandomSeedEdit = new QLineEdit("0", general);
  RandomSeedEdit->setToolTip("0 = system clock. Enter a positive integer to set a random seed. ");
  SaveMatrixCheckBox = new QCheckBox("&Save simulated matrices", general);
  genLayout->addRow("Data file:", FileEdit);
  genLayout->addRow("Number of iterations:", IterationsEdit);
  genLayout->addRow("Random number seed:", RandomSeedEdit);
  genLayout->addRow(SaveMatrixCheckBox);
  PageControl1->addTab(general, "General");
  PageControl1->setCurrentIndex(0);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(PageControl1);

  connect(RunButton, &QPushButton::clicked, this, [this] {
    session_.settings = ShownSettings();
    ws_.RunRequested = true;
    accept();
  });
  connect(CancelButton, &QPushButton::clicked, this, [this] {
    ws_.RunRequested = false;
    reject();
  });
  connect(HelpButton, &QPushButton::clicked, this, &TRegressionOpts::HelpRequested);
  connect(Button2, &QPushButton::clicked, this, &TRegressionOpts::ResetDefaults);
}

int TRegressionOpts::exec() {
  if (!FormShow())
    return QDialog::Rejected;
  shown_ = true;
  const int result = QDialog::exec();
  shown_ = false;
  return result;
}

void TRegressionOpts::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_)
    return;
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

void TRegressionOpts::ResetDefaults() {
  RandomSeedEdit->setText("0");
  SaveMatrixCheckBox->setChecked(false);
  IterationsEdit->setText(kIterationsDefault);
  XvariableCList->setCurrentIndex(XvariableCList->count() > 0 ? 0 : -1);
  YvariableCList->setCurrentIndex(YvariableCList->count() > 1 ? 1 : -1);
  RunButton->setFocus();
}

tessaly::RegressionSettings TRegressionOpts::ShownSettings() const {
  tessaly::RegressionSettings s;
  s.xIndex = XvariableCList->currentIndex();
  s.yIndex = YvariableCList->currentIndex();
  s.xTitle = ToLocal(XvariableCList->currentText());
  s.yTitle = ToLocal(YvariableCList->currentText());
  s.iterationsText = ToLocal(IterationsEdit->text());
  s.randomSeedText = ToLocal(RandomSeedEdit->text());
  s.saveSimulated = SaveMatrixCheckBox->isChecked();
  return s;
}

} // namespace tessaly::gui
