/*
 * Lays out the frame common to the range-growing dialogs and routes button clicks so that cells
 * being typed are taken before a command runs. The constructor makes only the top bar and the
 * "General" page. The derived dialog must create the growth groups and the three map grids before
 * a button can be clicked or Growth() is used, since those paths read the pointers.
 */
#include "gui/rangesim/GrowthOptionsDialog.h"

#include "core/rangesim/GrowthRun.h"
#include "gui/toolkit/AnalysisWidgets.h"
#include "gui/toolkit/MapGridView.h"
#include "gui/toolkit/UserDialogs.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tessaly::gui {

GrowthOptionsDialog::GrowthOptionsDialog(tessaly::Workspace& ws, const QString& secondCaption,
                                         const char* iterationsText, QWidget* parent)
    : QDialog(parent), ws_(ws) {
  resize(760, 560);

  frame_ = new QVBoxLayout(this);
  auto* bar = new QWidget(this);
  // This button and the second one get no command here; the derived dialog attaches theirs with
  // OnClick.
  Button2 = new QPushButton(QStringLiteral("load &Area map"), bar);
  second_ = new QPushButton(secondCaption, bar);
  const OptionsBar buttons = BuildOptionsBar(bar, Button2, second_);
  RunButton = buttons.run;
  CancelButton = buttons.cancel;
  HelpButton = buttons.help;
  ResetDefaultsButton = buttons.resetDefaults;
  // The virtual handlers are called from lambdas at click time, when the derived dialog is fully
  // built, so its overrides run.
  OnClick(RunButton, [this] { RunButtonClick(); });
  OnClick(CancelButton, [this] { CancelButtonClick(); });
  OnClick(HelpButton, [this] { HelpButtonClick(); });
  OnClick(ResetDefaultsButton, [this] { ResetDefaultsButtonClick(); });
  frame_->addWidget(bar);

  PageControl1 = new QTabWidget(this);
  frame_->addWidget(PageControl1, 1);
  PreferencesPages = new QTabWidget;
  AutoIterationsChoice autoIterations;
  PreferencesPages->addTab(BuildGeneralPage(iterationsText, FileEdit, IterationsEdit,
                                            autoIterations, RandomSeedEdit, SaveMatrixCheckBox),
                           QStringLiteral("General"));
  AutoIterationsBox = autoIterations.box;
  PPrecisionEdit = autoIterations.precision;
  PageControl1->addTab(PreferencesPages, QStringLiteral("Preferences"));
}

// The values are matched to GrowthControls by position. Several neighbours share a type, so a
// swapped pair would still compile and mix up two settings.
GrowthControls GrowthOptionsDialog::Growth() const {
  return {IterationsEdit,
          RandomSeedEdit,
          SaveMatrixCheckBox,
          SimulationGroup,
          ColonizationGroup,
          DispersalGroup,
          ContiguousGroup,
          SteppingStoneGroup,
          PoissonBox,
          PoissonEdit,
          {AutoIterationsBox, PPrecisionEdit}};
}

// FormShow runs at each show, not just the first, and before the base class handles the event.
void GrowthOptionsDialog::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void GrowthOptionsDialog::CancelButtonClick() {
  // Cleared before reject() closes the dialog, so that code reacting to the close already sees
  // that no run is wanted.
  ws_.RunRequested = false;
  reject();
}

void GrowthOptionsDialog::HelpButtonClick() {
  if (Help)
    Help();
}

void GrowthOptionsDialog::DispersalGroupClick() { EnableForDispersal(Growth()); }

// The command is captured by value because it is called long after this function returns.
void GrowthOptionsDialog::OnClick(QPushButton* button, const std::function<void()>& command) {
  // A button pressed by its shortcut leaves the focus in the grid: every command takes the
  // cell being typed first, so that it reads what the user sees.
  connect(button, &QPushButton::clicked, this, [this, command] {
    CommitEdits();
    command();
  });
}

void GrowthOptionsDialog::CommitEdits() {
  for (MapGridView* view : {MapGrid, SpeciesRichnessGrid, SpeciesRangeInfoGrid})
    view->CommitEdits();
}

bool GrowthOptionsDialog::IterationsAccepted(const std::string& typed) {
  BoxMessages messages(this);
  // With Auto the run chooses its count, and the p precision is what it must be able to read.
  if (AutoIterationsBox->isChecked())
    return PPrecisionAccepted({AutoIterationsBox, PPrecisionEdit}, messages);
  // Only the returned bool decides here. The parsed count is dropped, since the settings carry the
  // iterations as text.
  bool refused = false;
  std::int32_t iterations = 0;
  if (tessaly::ReadIterations(typed, messages, refused, iterations))
    return true;
  SelectRefusedField(IterationsEdit);
  return false;
}

} // namespace tessaly::gui
