#pragma once
// The biogeography options dialog: the area map, the species ranges and the richness map
// built from them, and the simulation settings. It edits the program's biogeography session,
// which keeps the observed data and the settings between runs; the run reads the session.
#include "core/rangesim/BiogeographySession.h"
#include "core/toolkit/StringGrid.h"
#include "core/workspace/Workspace.h"

#include <QDialog>
#include <QString>

#include <filesystem>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace tessaly::gui {

struct GrowthControls;
class MapGridView;
class RadioGroup;
class TAddSpeciesDialog;

class TBiogeographyOpts : public QDialog {
  Q_OBJECT
public:
  explicit TBiogeographyOpts(tessaly::BiogeographySession& session, QWidget* parent = nullptr);

  tessaly::BiogeographyData& Data() { return data_; }
  // The settings as the controls hold them now: every change goes straight into them.
  const tessaly::BiogeographySettings& Settings() const { return settings_; }
  // Shown again without blocking, keeping its options at hand after a run.
  void ShowModeless() { show(); }

  // The species-count dialog (the program's one); a private one is made on first use when
  // none was given.
  void SetAddSpeciesDialog(TAddSpeciesDialog* dialog) { addSpecies_ = dialog; }

  // Asks for the folder of species range files; empty when the user cancelled. By default
  // a folder chooser of the program's dialogs.
  std::function<QString()> ChooseSpeciesFolder;
  // The main window's help command, its Open command (for OpenMapClick) and what shows the
  // main window again when this dialog closes; each does nothing while unset.
  std::function<void()> Help;
  std::function<void()> OpenMainFile;
  std::function<void()> ShowMainWindow;

  // Top bar.
  QPushButton* Button2;
  QPushButton* SpeciesButton;
  QPushButton* RunButton;
  QPushButton* CancelButton;
  QPushButton* HelpButton;
  QPushButton* ResetDefaultsButton;

  // What the last area map or richness map brought in ("12 × 10 map", "15 species").
  QLabel* StatusLine;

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
  RadioGroup* MapLimitsGroup;
  RadioGroup* RangeQuantileGroup;
  QGroupBox* PoissonBox;
  QLineEdit* PoissonEdit;
  QGroupBox* GroupBox6;
  QLineEdit* ExpectedReplications;
  // "Area map", "Species richness", "Species file list".
  MapGridView* MapGrid;
  MapGridView* SpeciesRichnessGrid;
  QPlainTextEdit* Memo1;
  MapGridView* SpeciesRangeInfoGrid;
  // Hidden pages.
  MapGridView* temporaryspeciesgrid;
  MapGridView* StringGrid1;
  MapGridView* ProportionalDataGrid;
  MapGridView* NumberedGrid;
  QWidget* DebugTab;
  QPlainTextEdit* DebugMemo;

  // Events.
  void FormShow();
  void RunButtonClick();
  void CancelButtonClick();
  void HelpButtonClick();
  void ResetDefaultsButtonClick();
  void Button2Click();
  void SpeciesButtonClick();
  void DispersalGroupClick();
  void MainGridUpdate();

  // Commands no control invokes.
  void SaveMapClick();
  void SaveRichnessClick();
  void SaveRangeClick();
  void saVespeciesrangeinformation1Click();
  void OpenRichnessClick();
  void OpenRangeClick();
  void OpenMapClick();
  void ClearMapClick();
  void ClearRangeClick();
  void ClearRichnessClick();
  void Createmaps1Click();
  void CreatespeciesRichnessClick();
  void Speciescount1Click();
  void Button1Click();
  void ImportWorldMapAreaClick();
  void LoadAreaMapClick();

  // Shows the data object's grids, lists, debug page and caption again (after a run or a
  // command changed them).
  void RefreshFromData();
  // Takes cells still being typed into the grids.
  void CommitEdits();

  void done(int result) override;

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
  void SizeScratchGrids();
  void CreateFromChosenFolder(bool removeExtraRow);
  // Asks for a file to open and reads it into the data with `read`.
  void
  OpenIntoData(const std::function<void(const std::filesystem::path&, tessaly::Messages&)>& read);
  void EditData(const std::function<void()>& change);

  tessaly::Workspace& ws_;
  tessaly::BiogeographyData& data_;
  tessaly::BiogeographySettings& settings_;
  TAddSpeciesDialog* addSpecies_ = nullptr;
  // Scratch grids of the hidden pages.
  tessaly::StringGrid temporarySpecies_;
  tessaly::StringGrid scratchSpecies_;
  tessaly::StringGrid proportionalData_;
  tessaly::StringGrid numbered_;
};

} // namespace tessaly::gui
