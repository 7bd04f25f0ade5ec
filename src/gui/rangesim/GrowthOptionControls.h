#pragma once
// The controls both range-growing options dialogs (biogeography, spatial pattern) share, as
// GrowthOptionsDialog builds them: the top bar's Run, Cancel, Help and reset buttons, the
// "General" tab, the dispersal group and the Poisson box, the place of the growth groups on
// "Simulation options", how they are read into the settings and show them again, and the
// enabling that follows the dispersal choice. Each dialog keeps the groups whose items are
// its own (seeding, colonization, patterns).
#include "core/rangesim/GrowthSettings.h"
#include "gui/toolkit/AutoIterationsChoice.h"

class QPushButton;

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QWidget;

namespace tessaly::gui {

class RadioGroup;

// The growth controls of one dialog.
struct GrowthControls {
  QLineEdit* iterations;
  QLineEdit* seed;
  QCheckBox* saveMatrices;
  RadioGroup* seeding;
  RadioGroup* colonization;
  RadioGroup* dispersal;
  RadioGroup* contiguous;
  RadioGroup* steppingStone;
  QGroupBox* poissonBox;
  QLineEdit* poisson;
  AutoIterationsChoice autoIterations; // beside `iterations`
};

// The top bar: the dialog's two load buttons, then "&Run", "&Cancel", "&Help" and "reset
// &Defaults". Enter runs from any field of any tab.
struct OptionsBar {
  QPushButton* run;
  QPushButton* cancel;
  QPushButton* help;
  QPushButton* resetDefaults;
};
OptionsBar BuildOptionsBar(QWidget* bar, QPushButton* first, QPushButton* second);
// "General": "Data file:" (read only, "Untitled.txt"), "Number of iterations:" (a masked
// edit starting at `iterationsText`, its "Auto" choice beside it and "p precision:" under
// it), "Random number seed:" ("0") and "&Save simulated matrices".
QWidget* BuildGeneralPage(const char* iterationsText, QLineEdit*& fileEdit,
                          QLineEdit*& iterationsEdit, AutoIterationsChoice& autoIterations,
                          QLineEdit*& seedEdit, QCheckBox*& saveMatrixBox);
// "&Dispersal algorithm": propagule rain, contiguous dispersal, stepping stone model; item
// `itemIndex` checked.
RadioGroup* BuildDispersalGroup(int itemIndex, QWidget* parent);
// "&Poisson input value" and its edit ("1.0").
QGroupBox* BuildPoissonBox(QWidget* parent, QLineEdit*& edit);
// The first three rows of "Simulation options": seeding and colonization, dispersal and the
// contiguous pattern, the stepping stone pattern and the Poisson box.
void PlaceGrowthGroups(QGridLayout* grid, const GrowthControls& controls);

// The growth settings as the controls show them, and the controls set from settings. Each
// group's items are the enum's values in order.
void ReadGrowthSettings(const GrowthControls& controls, tessaly::GrowthSettings& settings);
void ShowGrowthSettings(const GrowthControls& controls, const tessaly::GrowthSettings& settings);
// The pattern groups and the Poisson box follow the dispersal item shown.
void EnableForDispersal(const GrowthControls& controls);

} // namespace tessaly::gui
