/*
 * Builds the option controls and translates between them and DensitySettings. Settings reads the
 * controls and ShowSettings writes them; ResetDefaults goes through both, and BeforeRun stores the
 * reading in the session. The chosen column also travels through rememberedX_, because showEvent
 * refills the column box and so loses its selection. Toggling a model re-reads the settings to
 * refresh the nesting warning.
 */
#include "gui/density/DensityOptions.h"

#include "core/density/DensityModelNames.h"
#include "gui/toolkit/LocalText.h"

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

// A radio group of the given items, item 0 checked.
QGroupBox* RadioGroup(const QString& title, const QStringList& items, QButtonGroup*& buttons,
                      QWidget* parent) {
  // Each button's id is its position in items, and Settings casts that id to a model enum. The
  // list must not be empty, since button 0 is dereferenced.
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

TDensityOpts::TDensityOpts(tessaly::DensitySession& session, QWidget* parent)
    : RandomizationOptionsDialog(session.workspace, "Orvane -- Density Dependence Options",
                                 // The run only asks for more than 0; the field holds five digits.
                                 "Iterations: 1 to 99999", parent),
      session_(session) {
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
  // The texts must stay in the order of the enum values. The two groups number the models
  // differently: id 1 is "Exponential growth" here but "Density dependence (no lag)" in the
  // alternative group.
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
  NestingLabel = new QLabel(preferences);
  NestingLabel->setWordWrap(true);
  QPalette warning = NestingLabel->palette();
  warning.setColor(QPalette::WindowText, QColor(0xA0, 0x30, 0x00));
  NestingLabel->setPalette(warning);
  prefLayout->addWidget(NestingLabel);
  // One click toggles two buttons, the old one off and the new one on, so ShowNesting runs twice.
  // It reads both groups and writes NestingLabel, so all three exist before this connection.
  for (QButtonGroup* buttons : {NullButtons, AlternativeButtons})
    connect(buttons, &QButtonGroup::idToggled, this, [this] { ShowNesting(); });
  prefLayout->addStretch();
  PageControl1->addTab(preferences, "Preferences");
  AddGeneralPage();
  ShowSettings(session_.settings);
}

void TDensityOpts::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Refilling selects item 0, so the remembered index has to be applied afterwards. With index 4
  // remembered and only 3 items listed, item 0 stays selected.
  ColumnTitlesToList();
  // A newly loaded matrix may have fewer columns than the one picked last time.
  if (rememberedX_ >= 0 && rememberedX_ < XvariableCList->count())
    XvariableCList->setCurrentIndex(rememberedX_);
  FileEdit->setText(FromLocal(ws_.CurrentFileName));
  RunButton->setFocus();
}

// Both accepting and rejecting a QDialog end here, so the column picked is remembered after Cancel
// too, although the session's settings are not touched then.
void TDensityOpts::done(int result) {
  rememberedX_ = XvariableCList->currentIndex();
  QDialog::done(result);
}

void TDensityOpts::BeforeRun() { session_.settings = Settings(); }

bool TDensityOpts::IterationsAccepted(const std::string& text, tessaly::Messages& messages,
                                      std::int32_t& iterations) const {
  return tessaly::ReadDensityIterations(text, messages, iterations);
}

void TDensityOpts::ColumnTitlesToList() {
  XvariableCList->clear();
  // Column 0 is skipped, so item i stands for grid column i + 1: a grid of 5 columns gives items 0
  // to 3. The title is the cell in row 0.
  for (int c = 1; c < ws_.MainGrid.ColCount(); ++c)
    XvariableCList->addItem(FromLocal(ws_.MainGrid.Cell(c, 0)));
  XvariableCList->setCurrentIndex(XvariableCList->count() > 0 ? 0 : -1);
}

void TDensityOpts::ResetDefaults() {
  // Starting from the current reading keeps the chosen models; ShowSettings then also sets
  // rememberedX_ to 0, so the next show selects the first column.
  tessaly::DensitySettings s = Settings();
  ResetGeneral(s.iterationsText, s.pPrecisionText, s.randomSeedText, s.saveSimulated);
  s.xIndex = 0; // the models are not part of the reset
  ShowSettings(s);
  if (XvariableCList->count() == 0)
    XvariableCList->setCurrentIndex(-1);
  RunButton->setFocus();
}

tessaly::DensitySettings TDensityOpts::Settings() const {
  tessaly::DensitySettings s;
  // An empty box reports index -1 and a group with nothing checked reports id -1; both become 0.
  s.xIndex = std::max(XvariableCList->currentIndex(), 0);
  s.nullModel = tessaly::DensityNullModel(std::max(NullButtons->checkedId(), 0));
  s.alternativeModel =
      tessaly::DensityAlternativeModel(std::max(AlternativeButtons->checkedId(), 0));
  ReadGeneral(s.iterationsText, s.pPrecisionText, s.randomSeedText, s.saveSimulated);
  return s;
}

void TDensityOpts::ShowSettings(const tessaly::DensitySettings& s) {
  ShowGeneral(s.iterationsText, s.pPrecisionText, s.randomSeedText, s.saveSimulated);
  // An id without a button gives null, and the group then keeps its current choice.
  if (QAbstractButton* item = NullButtons->button(static_cast<int>(s.nullModel)))
    item->setChecked(true);
  if (QAbstractButton* item = AlternativeButtons->button(static_cast<int>(s.alternativeModel)))
    item->setChecked(true);
  // A box not filled yet selects this item when it is.
  rememberedX_ = s.xIndex;
  if (XvariableCList->count() > 0)
    XvariableCList->setCurrentIndex(s.xIndex);
  // Checking a button that is already checked emits no toggle, so the warning is refreshed
  // explicitly.
  ShowNesting();
}

void TDensityOpts::ShowNesting() {
  const std::string warning = tessaly::DensityNestingWarning(Settings());
  NestingLabel->setText(FromLocal(warning));
  NestingLabel->setVisible(!warning.empty());
  // The lines the warning takes come on top of the groups, which keep their room.
  if (layout()) {
    // Activating the layout first makes the minimum size count the label's new state. The window
    // only grows: it keeps its height when the warning disappears.
    layout()->activate();
    resize(size().expandedTo(minimumSizeHint()));
  }
}

} // namespace tessaly::gui
