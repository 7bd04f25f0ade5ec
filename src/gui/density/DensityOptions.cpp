#include "gui/density/DensityOptions.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tessaly::gui {

namespace {

const char* const kIterationsDefault = "1000 ";

std::string ToLocal(const QString& text) { return text.toLocal8Bit().toStdString(); }

// A radio group of the given items, item 0 checked.
QGroupBox* RadioGroup(const QString& title, const QStringList& items, QButtonGroup*& buttons,
                      QWidget* parent) {
  auto* box = new QGroupBox(title, parent);
  auto* layout = new QVBoxLayout(box);
  buttons = new QButtonGroup(box);
  for (int i = 0; i < items.size(); ++i) {
    auto* radio = new QRadioButton(items[i], box);
    buttons->addButton(radio, i);
    layout->addWidget(radio);
  }
  buttons->button(0)->setChecked(true);
  return box;
}

} // namespace

TDensityOpts::TDensityOpts(tessaly::Workspace& ws, tessaly::DensitySession& session,
                           QWidget* parent)
    : QDialog(parent, Qt::Tool), ws_(ws), session_(session) {
  setWindowTitle("Orvane -- Density Dependence Options");

  RunButton = new QPushButton("&Run", this);
  CancelButton = new QPushButton("&Cancel", this);
  HelpButton = new QPushButton("&Help", this);
  Button2 = new QPushButton("reset &Defaults", this);
  auto* top = new QHBoxLayout;
  for (QPushButton* button : {RunButton, CancelButton, HelpButton, Button2})
    top->addWidget(button);
  top->addStretch();

  PageControl1 = new QTabWidget(this);
  auto* preferences = new QWidget;
  auto* prefLayout = new QVBoxLayout(preferences);
  XvariableCList = new QComboBox(preferences);
  XvariableCList->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  auto* xLabel = new QLabel("&X variable:", preferences);
  xLabel->setBuddy(XvariableCList);
  auto* xRow = new QHBoxLayout;
  xRow->addWidget(xLabel);
  xRow->addWidget(XvariableCList);
  xRow->addStretch();
  prefLayout->addLayout(xRow);
  NullHypothesisGroup = RadioGroup(
      "&Null Hypothesis", {"Random walk", "Exponential growth", "Density dependence (no lag)"},
      NullButtons, preferences);
  AlternativeGroup = RadioGroup(
      "&Alternative ",
      {"Exponential growth", "Density dependence (no lag)", "Density dependence (one lag)"},
      AlternativeButtons, preferences);
  auto* groups = new QHBoxLayout;
  groups->addWidget(NullHypothesisGroup);
  groups->addWidget(AlternativeGroup);
  prefLayout->addLayout(groups);
  prefLayout->addStretch();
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
    ws_.RunRequested = true;
    accept();
  });
  connect(CancelButton, &QPushButton::clicked, this, [this] {
    ws_.RunRequested = false;
    reject();
  });
  connect(HelpButton, &QPushButton::clicked, this, &TDensityOpts::HelpRequested);
  connect(Button2, &QPushButton::clicked, this, &TDensityOpts::ResetDefaults);
}

void TDensityOpts::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ColumnTitlesToList();
  // A newly loaded matrix may have fewer columns than the one picked last time.
  if (rememberedX_ >= 0 && rememberedX_ < XvariableCList->count())
    XvariableCList->setCurrentIndex(rememberedX_);
  FileEdit->setText(QString::fromLocal8Bit(ws_.CurrentFileName.c_str()));
  RunButton->setFocus();
}

void TDensityOpts::done(int result) {
  rememberedX_ = XvariableCList->currentIndex();
  session_.settings = Settings();
  QDialog::done(result);
}

void TDensityOpts::ColumnTitlesToList() {
  XvariableCList->clear();
  for (int c = 1; c < ws_.MainGrid.ColCount(); ++c)
    XvariableCList->addItem(QString::fromLocal8Bit(ws_.MainGrid.Cell(c, 0).c_str()));
  XvariableCList->setCurrentIndex(XvariableCList->count() > 0 ? 0 : -1);
}

void TDensityOpts::ResetDefaults() {
  RandomSeedEdit->setText("0");
  SaveMatrixCheckBox->setChecked(false);
  IterationsEdit->setText(kIterationsDefault);
  XvariableCList->setCurrentIndex(XvariableCList->count() > 0 ? 0 : -1);
  RunButton->setFocus();
}

QString TDensityOpts::IterationsText() const { return IterationsEdit->text(); }
QString TDensityOpts::RandomSeedText() const { return RandomSeedEdit->text(); }
bool TDensityOpts::SaveMatrixChecked() const { return SaveMatrixCheckBox->isChecked(); }

tessaly::DensitySettings TDensityOpts::Settings() const {
  tessaly::DensitySettings s;
  s.xIndex = std::max(XvariableCList->currentIndex(), 0);
  s.nullModel = tessaly::DensityNullModel(std::max(NullButtons->checkedId(), 0));
  s.alternativeModel =
      tessaly::DensityAlternativeModel(std::max(AlternativeButtons->checkedId(), 0));
  s.iterationsText = ToLocal(IterationsText());
  s.randomSeedText = ToLocal(RandomSeedText());
  s.saveSimulated = SaveMatrixChecked();
  s.folder = ToLocal(QDir::currentPath());
  return s;
}

} // namespace tessaly::gui
