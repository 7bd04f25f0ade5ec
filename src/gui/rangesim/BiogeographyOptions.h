#pragma once
// The biogeography options dialog: the area map, the species ranges and the richness map
// built from them, and the simulation settings. It edits the program's biogeography session,
// which keeps the observed data and the settings between runs; the run reads the session.
#include "core/rangesim/BiogeographySession.h"
#include "core/toolkit/StringGrid.h"
#include "gui/rangesim/GrowthOptionsDialog.h"
#include "gui/toolkit/FileDialogs.h"

#include <filesystem>
#include <optional>

class QLabel;

namespace tessaly::gui {

class TAddSpeciesDialog;

class TBiogeographyOpts : public GrowthOptionsDialog {
  Q_OBJECT
public:
  explicit TBiogeographyOpts(tessaly::BiogeographySession& session, QWidget* parent = nullptr);

  tessaly::BiogeographyData& Data() { return data_; }
  // The settings as the controls show them now, and the controls set from settings: the one
  // reading and the one writing of the dialog's settings. Run stores Settings() in the
  // session (nothing else does); the controls keep what the user chose between shows.
  tessaly::BiogeographySettings Settings() const;
  void ShowSettings(const tessaly::BiogeographySettings& settings);

  // The species-count dialog (the program's one); a private one is made on first use when
  // none was given.
  void SetAddSpeciesDialog(TAddSpeciesDialog* dialog) { addSpecies_ = dialog; }

  // Asks for the folder of species range files; empty when the user cancelled. By default
  // a folder chooser of the program's dialogs.
  std::function<QString()> ChooseSpeciesFolder;
  // Asks for one file of species ranges (range polygons with their layer, field and rule, or
  // a multi-band raster); nothing when the user cancelled. By default AskSpeciesFile.
  std::function<std::optional<tessaly::SpeciesFileSource>()> ChooseSpeciesFile;
  // What shows the main window again when this dialog closes; nothing while unset.
  std::function<void()> ShowMainWindow;
  // Asked before "load &Area map" replaces the main window's grid: the main window's question
  // for changes not saved (false: cancelled, nothing is loaded). Unset, nothing is asked.
  std::function<bool()> AskToSaveMainGrid;

  // Top bar: "create &Species richness map" (from a folder of range files) and, beside it,
  // "species from a fi&le..." (range polygons or a multi-band raster).
  QPushButton* SpeciesButton;
  QPushButton* SpeciesFileButton;

  // What the last area map or richness map brought in ("12 × 10 map", "15 species").
  QLabel* StatusLine;

  // "Preferences", "Simulation options", beside the growth groups.
  RadioGroup* MapLimitsGroup;
  RadioGroup* RangeQuantileGroup;
  QGroupBox* GroupBox6;
  QLineEdit* ExpectedReplications;
  // "Species file list": the files beside the species table.
  QPlainTextEdit* Memo1;
  // Hidden pages.
  MapGridView* temporaryspeciesgrid;
  MapGridView* StringGrid1;
  MapGridView* ProportionalDataGrid;
  MapGridView* NumberedGrid;

  // Events.
  void FormShow() override;
  void RunButtonClick() override;
  void ResetDefaultsButtonClick() override;
  void Button2Click();
  void SpeciesButtonClick();
  void SpeciesFileButtonClick();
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

  // Shows the data object's file list, debug page and caption again (after a run or a command
  // changed them); its grids follow the data by themselves.
  void ShowDataTexts();

  void done(int result) override;

private:
  QWidget* BuildSimulationPage();
  void BuildDataPages();
  void SizeScratchGrids();
  void CreateFromChosenFolder(bool removeExtraRow);
  // Asks for a file to open and reads it into the data with `read`.
  void
  OpenIntoData(const std::function<void(const std::filesystem::path&, tessaly::Messages&)>& read,
               const char* filter = kTextFileFilter);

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
