/*
 * Builds the widgets that both range-growing dialogs share and carries values between them and the
 * growth settings. The builders hand their widgets back through a returned struct or reference
 * parameters, and the dialog gathers them into a GrowthControls. Placing, reading, showing and
 * enabling work from that bundle and keep no state of their own, so it has to be complete before
 * they are called.
 */
#include "gui/rangesim/GrowthOptionControls.h"

#include "gui/toolkit/AnalysisWidgets.h"
#include "gui/toolkit/LocalText.h"
#include "gui/toolkit/RadioGroup.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>

namespace tessaly::gui {

OptionsBar BuildOptionsBar(QWidget* bar, QPushButton* first, QPushButton* second) {
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  OptionsBar buttons;
  buttons.run = new QPushButton(QStringLiteral("&Run"), bar);
  buttons.cancel = new QPushButton(QStringLiteral("&Cancel"), bar);
  buttons.help = new QPushButton(QStringLiteral("&Help"), bar);
  buttons.resetDefaults = new QPushButton(QStringLiteral("reset &Defaults"), bar);
  for (QPushButton* button :
       {first, second, buttons.run, buttons.cancel, buttons.help, buttons.resetDefaults}) {
    // Qt makes push buttons in a dialog auto-default, so a focused one would take Enter for
    // itself. Turning that off leaves Enter to Run, set as the default below.
    button->setAutoDefault(false);
    row->addWidget(button);
  }
  // Enter runs from any field of any tab.
  buttons.run->setDefault(true);
  row->addStretch();
  return buttons;
}

// The page has no parent until the caller adds it to a tab widget, which then owns it. The
// reference parameters are outputs only: whatever they held before is overwritten.
QWidget* BuildGeneralPage(const char* iterationsText, QLineEdit*& fileEdit,
                          QLineEdit*& iterationsEdit, AutoIterationsChoice& autoIterations,
                          QLineEdit*& seedEdit, QCheckBox*& saveMatrixBox) {
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  fileEdit = new QLineEdit(QStringLiteral("Untitled.txt"));
  fileEdit->setReadOnly(true);
  iterationsEdit = MaskedEdit(iterationsText, "Iterations: 1 to 50000");
  seedEdit = new QLineEdit(QStringLiteral("0"));
  // This limits the visible width in the current font, not the number of characters that can be
  // typed.
  seedEdit->setMaximumWidth(
      seedEdit->fontMetrics().horizontalAdvance(QStringLiteral("-00000000000000")));
  seedEdit->setToolTip(
      QStringLiteral("0 = system clock. Enter a positive integer to set a random seed. "));
  // "create &Species richness map" and "load &Species range " keep Alt+S.
  saveMatrixBox = new QCheckBox(QStringLiteral("Sa&ve simulated matrices"));
  form->addRow(QStringLiteral("Data file:"), fileEdit);
  // Needs the iterations edit made above, and is called between the two addRow calls so that its
  // rows land between the file and the seed.
  autoIterations = AddIterationRows(form, iterationsEdit);
  form->addRow(QStringLiteral("Random number seed:"), seedEdit);
  form->addRow(saveMatrixBox);
  return page;
}

// The item order matters beyond the display, because ReadGrowthSettings casts the index to
// Dispersal: checking "stepping stone model", index 2, stores the enum value 2.
RadioGroup* BuildDispersalGroup(int itemIndex, QWidget* parent) {
  return new RadioGroup(QStringLiteral("D&ispersal algorithm"),
                        {QStringLiteral("propagule rain"), QStringLiteral("contiguous dispersal"),
                         QStringLiteral("stepping stone model")},
                        itemIndex, parent);
}

QGroupBox* BuildPoissonBox(QWidget* parent, QLineEdit*& edit) {
  auto* box = new QGroupBox(QStringLiteral("&Poisson input value"), parent);
  edit = new QLineEdit(QStringLiteral("1.0"), box);
  edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
  (new QVBoxLayout(box))->addWidget(edit);
  return box;
}

// Fills rows 0 to 2 of a two-column grid, which leaves row 3 onward for groups of the dialog's
// own.
void PlaceGrowthGroups(QGridLayout* grid, const GrowthControls& c) {
  grid->addWidget(c.seeding, 0, 0);
  grid->addWidget(c.colonization, 0, 1);
  grid->addWidget(c.dispersal, 1, 0);
  grid->addWidget(c.contiguous, 1, 1);
  grid->addWidget(c.steppingStone, 2, 0);
  grid->addWidget(c.poissonBox, 2, 1);
}

// Numbers are copied as typed, without checking. The casts have no range check either, so a
// group's items must match its enum in number and order.
void ReadGrowthSettings(const GrowthControls& c, tessaly::GrowthSettings& s) {
  ReadIterationTexts(c.autoIterations, c.iterations, s.IterationsText, s.PPrecisionText);
  s.RandomSeedText = ToLocal(c.seed->text());
  s.PoissonText = ToLocal(c.poisson->text());
  s.SaveMatrices = c.saveMatrices->isChecked();
  s.Seeding = static_cast<tessaly::PlacementRule>(c.seeding->ItemIndex());
  s.Colonization = static_cast<tessaly::PlacementRule>(c.colonization->ItemIndex());
  s.DispersalAlgorithm = static_cast<tessaly::Dispersal>(c.dispersal->ItemIndex());
  s.Contiguous = static_cast<tessaly::ContiguousPattern>(c.contiguous->ItemIndex());
  s.SteppingStone = static_cast<tessaly::SteppingStoneEdges>(c.steppingStone->ItemIndex());
}

// The mirror of ReadGrowthSettings: a setting added to one belongs in the other too, or it is lost
// between the controls and the settings.
void ShowGrowthSettings(const GrowthControls& c, const tessaly::GrowthSettings& s) {
  ShowIterationTexts(c.autoIterations, c.iterations, s.IterationsText, s.PPrecisionText);
  SetTextIfChanged(c.seed, s.RandomSeedText);
  SetTextIfChanged(c.poisson, s.PoissonText);
  c.saveMatrices->setChecked(s.SaveMatrices);
  c.seeding->SetItemIndex(static_cast<int>(s.Seeding));
  c.colonization->SetItemIndex(static_cast<int>(s.Colonization));
  c.dispersal->SetItemIndex(static_cast<int>(s.DispersalAlgorithm));
  c.contiguous->SetItemIndex(static_cast<int>(s.Contiguous));
  c.steppingStone->SetItemIndex(static_cast<int>(s.SteppingStone));
}

// Disabling does not clear a choice. ReadGrowthSettings still reads the disabled controls, so
// their values return when the dispersal item is changed back.
void EnableForDispersal(const GrowthControls& c) {
  const tessaly::DispersalEnabling enabling =
      tessaly::EnablingFor(static_cast<tessaly::Dispersal>(c.dispersal->ItemIndex()));
  c.contiguous->setEnabled(enabling.contiguousGroup);
  c.steppingStone->setEnabled(enabling.steppingStoneGroup);
  c.poissonBox->setEnabled(enabling.poisson);
  // The edit has an enabled flag of its own: once disabled by itself it would stay so when its box
  // is enabled, so both are set together.
  c.poisson->setEnabled(enabling.poisson);
}

} // namespace tessaly::gui
