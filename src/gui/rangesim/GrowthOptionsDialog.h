#pragma once
// The base of the options dialogs of the range-growing analyses (TBiogeographyOpts,
// TSpatialPatternOpts): the top bar, the "Preferences" pages with the "General" tab and the
// growth groups of "Simulation options", the editable map grids and the debug page, the
// Cancel and Help buttons, the enabling that follows the dispersal choice and the taking of
// cells still being typed. Each dialog adds its own groups, data pages and commands.
#include "core/workspace/Workspace.h"
#include "gui/rangesim/GrowthOptionControls.h"

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace tessaly::gui {

class MapGridView;
class RadioGroup;

class GrowthOptionsDialog : public QDialog {
  Q_OBJECT
public:
  // Shown again without blocking, keeping its options at hand after a run.
  void ShowModeless() { show(); }

  // The main window's help command and its Open command; each does nothing while unset.
  std::function<void()> Help;
  std::function<void()> OpenMainFile;

  // Top bar: "load &Area map", the dialog's own second button, "&Run", "&Cancel", "&Help",
  // "reset &Defaults".
  QPushButton* Button2;
  QPushButton* RunButton;
  QPushButton* CancelButton;
  QPushButton* HelpButton;
  QPushButton* ResetDefaultsButton;

  QTabWidget* PageControl1;
  QTabWidget* PreferencesPages;
  // "Preferences", "General".
  QLineEdit* FileEdit;
  QLineEdit* IterationsEdit;
  QCheckBox* AutoIterationsBox;
  QLineEdit* PPrecisionEdit;
  QLineEdit* RandomSeedEdit;
  QCheckBox* SaveMatrixCheckBox;
  // "Preferences", "Simulation options": the growth groups.
  RadioGroup* SimulationGroup;
  RadioGroup* ColonizationGroup;
  RadioGroup* DispersalGroup;
  RadioGroup* ContiguousGroup;
  RadioGroup* SteppingStoneGroup;
  QGroupBox* PoissonBox;
  QLineEdit* PoissonEdit;
  // The area map, the species range or richness map and the species table the user may edit.
  MapGridView* MapGrid;
  MapGridView* SpeciesRichnessGrid;
  MapGridView* SpeciesRangeInfoGrid;
  QWidget* DebugTab;
  QPlainTextEdit* DebugMemo;

  // Events.
  virtual void FormShow() = 0;
  virtual void RunButtonClick() = 0;
  void CancelButtonClick();
  void HelpButtonClick();
  virtual void ResetDefaultsButtonClick() = 0;
  void DispersalGroupClick();

  // Takes cells still being typed into the grids (every button of the dialog does so first).
  void CommitEdits();
  // On Run: an iteration count the run would refuse (with Auto checked, a p precision) is
  // refused here, with the run's message, and the field selected to be typed again. False
  // when refused.
  bool IterationsAccepted(const std::string& typed);

protected:
  // The top bar (with the second button captioned `secondCaption`) over the page control,
  // which holds "Preferences" with its "General" tab (iterations starting at
  // `iterationsText`). The dialog then adds "Simulation options" and its data pages.
  GrowthOptionsDialog(tessaly::Workspace& ws, const QString& secondCaption,
                      const char* iterationsText, QWidget* parent);

  QPushButton* SecondButton() const { return second_; }
  QVBoxLayout* Frame() const { return frame_; }
  // The growth controls, once "Simulation options" made them.
  GrowthControls Growth() const;
  // Connects a button of the dialog to its command.
  void OnClick(QPushButton* button, const std::function<void()>& command);
  void showEvent(QShowEvent* event) override;

  tessaly::Workspace& ws_;

private:
  QPushButton* second_;
  QVBoxLayout* frame_;
};

} // namespace tessaly::gui
