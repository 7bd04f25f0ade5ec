#pragma once
// The spatial pattern options dialog: the area map, the observed range of one species and its
// table, and the simulation settings. It edits the program's spatial session, which keeps
// the observed input and the settings between runs; TSpatialPattern runs that session.
#include "core/spatial/SpatialSession.h"

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace tessaly::gui {

struct GrowthControls;
class MapGridView;
class RadioGroup;

class TSpatialPatternOpts : public QDialog {
  Q_OBJECT
public:
  explicit TSpatialPatternOpts(tessaly::SpatialSession& session, QWidget* parent = nullptr);

  tessaly::SpatialSession& Session() { return session_; }
  void ShowModeless() { show(); }

  // The main window's help and Open commands; each does nothing while unset.
  std::function<void()> Help;
  std::function<void()> OpenMainFile;

  // Top bar.
  QPushButton* Button2; // "load &Area map"
  QPushButton* Button3; // "load &Species range "
  QPushButton* RunButton;
  QPushButton* CancelButton;
  QPushButton* HelpButton;
  QPushButton* ResetDefaultsButton;

  QTabWidget* PageControl1;
  QTabWidget* PreferencesPages;
  // "Preferences", "General".
  QLineEdit* FileEdit;
  QLineEdit* IterationsEdit;
  QLineEdit* RandomSeedEdit;
  QCheckBox* SaveMatrixCheckBox;
  // "Preferences", "Simulation options".
  RadioGroup* SimulationGroup;
  RadioGroup* ColonizationGroup;
  RadioGroup* DispersalGroup;
  RadioGroup* ContiguousGroup;
  RadioGroup* SteppingStoneGroup;
  QGroupBox* PoissonBox;
  QLineEdit* PoissonEdit;
  RadioGroup* IndexGroup;
  RadioGroup* ClumpingGroup;
  // "Area", "Species range", "Number of occurrences", "Debug".
  MapGridView* MapGrid;
  MapGridView* SpeciesRichnessGrid;
  MapGridView* SpeciesRangeInfoGrid;
  QPushButton* Button1; // "&Update count"
  QWidget* NumberOfOccurrencesTab;
  QWidget* DebugTab;
  QPlainTextEdit* DebugMemo;
  MapGridView* temporaryspeciesGrid;

  // Events.
  void FormShow();
  void Button2Click();
  void Button3Click();
  void Button1Click();
  void RunButtonClick();
  void CancelButtonClick();
  void HelpButtonClick();
  void ResetDefaultsButtonClick();
  void DispersalGroupClick();
  void IndexGroupClick();

  // Shows the session's grids and debug list again (after a run or a command changed them).
  void RefreshFromSession();
  // Takes cells still being typed into the grids.
  void CommitEdits();

protected:
  void showEvent(QShowEvent* event) override;

private:
  void BuildTopBar(QWidget* bar);
  QWidget* BuildGeneralPage();
  QWidget* BuildSimulationPage();
  void BuildDataPages();
  // The controls both range-growing dialogs share.
  GrowthControls Growth() const;
  void ConnectSettings();
  void SettingsToControls();

  tessaly::SpatialSession& session_;
  tessaly::Workspace& ws_;
};

} // namespace tessaly::gui
