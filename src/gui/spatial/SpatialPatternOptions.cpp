#include "gui/spatial/SpatialPatternOptions.h"

#include "core/spatial/SpatialSettings.h"
#include "gui/toolkit/AnalysisWidgets.h"
#include "gui/toolkit/BusyCursor.h"
#include "gui/toolkit/FileDialogs.h"
#include "gui/toolkit/LocalText.h"
#include "gui/toolkit/MapGridView.h"
#include "gui/toolkit/RadioGroup.h"
#include "gui/toolkit/UserDialogs.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <string>

namespace tessaly::gui {

TSpatialPatternOpts::TSpatialPatternOpts(tessaly::SpatialSession& session, QWidget* parent)
    : QDialog(parent), session_(session), ws_(session.workspace) {
  setWindowTitle(QStringLiteral("Orvane -- Spatial Pattern Options"));
  resize(760, 560);

  auto* layout = new QVBoxLayout(this);
  auto* bar = new QWidget(this);
  BuildTopBar(bar);
  layout->addWidget(bar);

  PageControl1 = new QTabWidget(this);
  layout->addWidget(PageControl1, 1);
  PreferencesPages = new QTabWidget;
  PreferencesPages->addTab(BuildGeneralPage(), QStringLiteral("General"));
  PreferencesPages->addTab(BuildSimulationPage(), QStringLiteral("Simulation options"));
  PreferencesPages->setCurrentIndex(1);
  PageControl1->addTab(PreferencesPages, QStringLiteral("Preferences"));
  BuildDataPages();
  PageControl1->setCurrentWidget(NumberOfOccurrencesTab);

  ConnectSettings();
  DispersalGroupClick();
  // The clumping pattern waits for a statistic that forms clumps.
  ClumpingGroup->setEnabled(false);
}

void TSpatialPatternOpts::BuildTopBar(QWidget* bar) {
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  Button2 = new QPushButton(QStringLiteral("load &Area map"), bar);
  Button3 = new QPushButton(QStringLiteral("load &Species range "), bar);
  RunButton = new QPushButton(QStringLiteral("&Run"), bar);
  CancelButton = new QPushButton(QStringLiteral("&Cancel"), bar);
  HelpButton = new QPushButton(QStringLiteral("&Help"), bar);
  ResetDefaultsButton = new QPushButton(QStringLiteral("reset &Defaults"), bar);
  for (QPushButton* button :
       {Button2, Button3, RunButton, CancelButton, HelpButton, ResetDefaultsButton}) {
    button->setAutoDefault(false);
    row->addWidget(button);
  }
  // Enter runs from any field of any tab.
  RunButton->setDefault(true);
  row->addStretch();
  connect(Button2, &QPushButton::clicked, this, &TSpatialPatternOpts::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TSpatialPatternOpts::Button3Click);
  connect(RunButton, &QPushButton::clicked, this, &TSpatialPatternOpts::RunButtonClick);
  connect(CancelButton, &QPushButton::clicked, this, &TSpatialPatternOpts::CancelButtonClick);
  connect(HelpButton, &QPushButton::clicked, this, &TSpatialPatternOpts::HelpButtonClick);
  connect(ResetDefaultsButton, &QPushButton::clicked, this,
          &TSpatialPatternOpts::ResetDefaultsButtonClick);
}

QWidget* TSpatialPatternOpts::BuildGeneralPage() {
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  FileEdit = new QLineEdit(QStringLiteral("Untitled.txt"));
  FileEdit->setReadOnly(true);
  IterationsEdit = MaskedEdit("1000 ", "Iterations: 1 to 50000");
  RandomSeedEdit = new QLineEdit(QStringLiteral("0"));
  RandomSeedEdit->setMaximumWidth(
      RandomSeedEdit->fontMetrics().horizontalAdvance(QStringLiteral("-00000000000000")));
  RandomSeedEdit->setToolTip(
      QStringLiteral("0 = system clock. Enter a positive integer to set a random seed. "));
  SaveMatrixCheckBox = new QCheckBox(QStringLiteral("&Save simulated matrices"));
  form->addRow(QStringLiteral("Data file:"), FileEdit);
  form->addRow(QStringLiteral("Number of iterations:"), IterationsEdit);
  form->addRow(QStringLiteral("Random number seed:"), RandomSeedEdit);
  form->addRow(SaveMatrixCheckBox);
  return page;
}

QWidget* TSpatialPatternOpts::BuildSimulationPage() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  SimulationGroup = new RadioGroup(QStringLiteral("S&eeding algorithm (first cell)"),
                                   {QStringLiteral("equiprobable "),
                                    QStringLiteral("proportional to area map values"),
                                    QStringLiteral("proportional to reciprocal (1/x)")},
                                   0, page);
  ColonizationGroup =
      new RadioGroup(QStringLiteral("&Colonization algorithm"),
                     {QStringLiteral("equiprobable"), QStringLiteral("proportional"),
                      QStringLiteral("reciprocal (1/x)")},
                     0, page);
  DispersalGroup =
      new RadioGroup(QStringLiteral("&Dispersal algorithm"),
                     {QStringLiteral("propagule rain"), QStringLiteral("contiguous dispersal"),
                      QStringLiteral("stepping stone model")},
                     0, page);
  ContiguousGroup = new RadioGroup(
      QStringLiteral("Co&ntiguous pattern"),
      {QStringLiteral("4 cells (rook's move)"), QStringLiteral("8 cells (queen's move)")}, 0, page);
  SteppingStoneGroup = new RadioGroup(
      QStringLiteral("S&tepping stone pattern"),
      {QStringLiteral("lost colonists"), QStringLiteral("paratrooper model")}, 0, page);
  PoissonBox = new QGroupBox(QStringLiteral("&Poisson input value"), page);
  PoissonEdit = new QLineEdit(QStringLiteral("1.0"), PoissonBox);
  PoissonEdit->setMaximumWidth(
      PoissonEdit->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
  (new QVBoxLayout(PoissonBox))->addWidget(PoissonEdit);
  QStringList statistics;
  for (const char* label : tessaly::kSpatialStatisticLabels)
    statistics << QString::fromLatin1(label);
  IndexGroup = new RadioGroup(QStringLiteral("Spatial statisti&c"), statistics, 0, page);
  ClumpingGroup = new RadioGroup(
      QStringLiteral("Clumpin&g pattern "),
      {QStringLiteral("4 cells (rook's move)"), QStringLiteral("8 cells (queen's move)")}, 1, page);

  grid->addWidget(SimulationGroup, 0, 0);
  grid->addWidget(ColonizationGroup, 0, 1);
  grid->addWidget(DispersalGroup, 1, 0);
  grid->addWidget(ContiguousGroup, 1, 1);
  grid->addWidget(SteppingStoneGroup, 2, 0);
  grid->addWidget(PoissonBox, 2, 1);
  grid->addWidget(IndexGroup, 0, 2, 2, 1);
  grid->addWidget(ClumpingGroup, 2, 2);
  grid->setRowStretch(3, 1);
  return page;
}

void TSpatialPatternOpts::BuildDataPages() {
  MapGrid = new MapGridView(&session_.MapGrid, 48, true, this);
  PageControl1->addTab(MapGrid, QStringLiteral("Area"));
  SpeciesRichnessGrid = new MapGridView(&session_.SpeciesRichnessGrid, 22, true, this);
  PageControl1->addTab(SpeciesRichnessGrid, QStringLiteral("Species range"));

  NumberOfOccurrencesTab = new QWidget;
  auto* occurrences = new QVBoxLayout(NumberOfOccurrencesTab);
  SpeciesRangeInfoGrid =
      new MapGridView(&session_.SpeciesRangeInfoGrid, 110, true, NumberOfOccurrencesTab);
  Button1 = new QPushButton(QStringLiteral("&Update count"), NumberOfOccurrencesTab);
  Button1->setAutoDefault(false);
  connect(Button1, &QPushButton::clicked, this, &TSpatialPatternOpts::Button1Click);
  occurrences->addWidget(SpeciesRangeInfoGrid, 1);
  occurrences->addWidget(Button1, 0, Qt::AlignLeft);
  PageControl1->addTab(NumberOfOccurrencesTab, QStringLiteral("Number of occurrences"));

  DebugTab = new QWidget;
  auto* debug = new QHBoxLayout(DebugTab);
  DebugMemo = new QPlainTextEdit(DebugTab);
  DebugMemo->setReadOnly(true);
  temporaryspeciesGrid = new MapGridView(&session_.TemporarySpeciesGrid, 22, false, DebugTab);
  debug->addWidget(DebugMemo);
  debug->addWidget(temporaryspeciesGrid, 1);
  PageControl1->setTabVisible(PageControl1->addTab(DebugTab, QStringLiteral("Debug")), false);
}

void TSpatialPatternOpts::ConnectSettings() {
  // The controls are the user's view of the settings; every change goes straight through,
  // so a run reads exactly what is shown.
  tessaly::SpatialSettings* settings = &session_.settings;
  auto text = [this, settings](QLineEdit* edit, std::string tessaly::SpatialSettings::*field) {
    connect(edit, &QLineEdit::textChanged, this,
            [settings, field](const QString& value) { settings->*field = ToLocal(value); });
  };
  text(IterationsEdit, &tessaly::SpatialSettings::IterationsText);
  text(RandomSeedEdit, &tessaly::SpatialSettings::RandomSeedText);
  text(PoissonEdit, &tessaly::SpatialSettings::PoissonText);
  connect(SaveMatrixCheckBox, &QCheckBox::toggled, this,
          [settings](bool checked) { settings->SaveMatrices = checked; });
  auto group = [this, settings]<class Choice>(RadioGroup* radio,
                                              Choice tessaly::SpatialSettings::*field) {
    connect(radio, &RadioGroup::Clicked, this,
            [settings, field](int index) { settings->*field = static_cast<Choice>(index); });
  };
  group(SimulationGroup, &tessaly::SpatialSettings::Seeding);
  group(ColonizationGroup, &tessaly::SpatialSettings::Colonization);
  group(DispersalGroup, &tessaly::SpatialSettings::DispersalAlgorithm);
  group(ContiguousGroup, &tessaly::SpatialSettings::Contiguous);
  group(SteppingStoneGroup, &tessaly::SpatialSettings::SteppingStone);
  group(IndexGroup, &tessaly::SpatialSettings::Statistic);
  group(ClumpingGroup, &tessaly::SpatialSettings::Clumping);
  connect(DispersalGroup, &RadioGroup::Clicked, this, &TSpatialPatternOpts::DispersalGroupClick);
  connect(IndexGroup, &RadioGroup::Clicked, this, &TSpatialPatternOpts::IndexGroupClick);
  SettingsToControls();
}

void TSpatialPatternOpts::SettingsToControls() {
  // Copy first: each control writes its value back as it changes.
  const tessaly::SpatialSettings s = session_.settings;
  SetTextIfChanged(IterationsEdit, s.IterationsText);
  SetTextIfChanged(RandomSeedEdit, s.RandomSeedText);
  SetTextIfChanged(PoissonEdit, s.PoissonText);
  SaveMatrixCheckBox->setChecked(s.SaveMatrices);
  SimulationGroup->SetItemIndex(static_cast<int>(s.Seeding));
  ColonizationGroup->SetItemIndex(static_cast<int>(s.Colonization));
  DispersalGroup->SetItemIndex(static_cast<int>(s.DispersalAlgorithm));
  ContiguousGroup->SetItemIndex(static_cast<int>(s.Contiguous));
  SteppingStoneGroup->SetItemIndex(static_cast<int>(s.SteppingStone));
  IndexGroup->SetItemIndex(static_cast<int>(s.Statistic));
  ClumpingGroup->SetItemIndex(static_cast<int>(s.Clumping));
  session_.settings = s;
}

void TSpatialPatternOpts::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void TSpatialPatternOpts::FormShow() {
  // Each show picks up the main window's matrix as the area map.
  session_.TakeMainGrid();
  FileEdit->setText(FromLocal(ws_.CurrentFileName));
  RefreshFromSession();
  RunButton->setFocus();
}

void TSpatialPatternOpts::Button2Click() {
  CommitEdits();
  if (OpenMainFile)
    OpenMainFile();
  FormShow();
}

void TSpatialPatternOpts::Button3Click() {
  CommitEdits();
  // The range is cleared first; a cancelled choice leaves it cleared.
  session_.ClearRange();
  const QString path = AskOpenFile(this);
  if (!path.isEmpty()) {
    BusyCursor busy;
    BoxMessages messages(this);
    session_.ReadRangeFile(ToPath(path), messages);
  }
  RefreshFromSession();
}

void TSpatialPatternOpts::Button1Click() {
  CommitEdits();
  session_.UpdateCount();
  RefreshFromSession();
}

void TSpatialPatternOpts::RunButtonClick() {
  CommitEdits();
  session_.PrepareRun();
  ws_.RunRequested = true;
  RefreshFromSession();
  accept();
}

void TSpatialPatternOpts::CancelButtonClick() {
  ws_.RunRequested = false;
  reject();
}

void TSpatialPatternOpts::HelpButtonClick() {
  if (Help)
    Help();
}

void TSpatialPatternOpts::ResetDefaultsButtonClick() {
  session_.settings.ResetDefaults();
  SettingsToControls();
  RunButton->setFocus();
}

tessaly::SpatialEnabling TSpatialPatternOpts::EnablingOfControls() const {
  return tessaly::SpatialEnablingFor(
      static_cast<tessaly::Dispersal>(DispersalGroup->ItemIndex()),
      static_cast<tessaly::SpatialStatistic>(IndexGroup->ItemIndex()));
}

void TSpatialPatternOpts::DispersalGroupClick() {
  const tessaly::SpatialEnabling enabling = EnablingOfControls();
  ContiguousGroup->setEnabled(enabling.contiguousGroup);
  SteppingStoneGroup->setEnabled(enabling.steppingStoneGroup);
  PoissonBox->setEnabled(enabling.poisson);
  PoissonEdit->setEnabled(enabling.poisson);
}

void TSpatialPatternOpts::IndexGroupClick() {
  ClumpingGroup->setEnabled(EnablingOfControls().clumpingGroup);
}

void TSpatialPatternOpts::RefreshFromSession() {
  for (MapGridView* view :
       {MapGrid, SpeciesRichnessGrid, SpeciesRangeInfoGrid, temporaryspeciesGrid})
    view->Refresh();
  DebugMemo->setPlainText(JoinLines(session_.DebugLines));
  PageControl1->setTabVisible(PageControl1->indexOf(DebugTab), !session_.DebugLines.empty());
}

void TSpatialPatternOpts::CommitEdits() {
  for (MapGridView* view : {MapGrid, SpeciesRichnessGrid, SpeciesRangeInfoGrid})
    view->CommitEdits();
}

} // namespace tessaly::gui
