#pragma once
// The spatial pattern options dialog: the area map, the observed range of one species and its
// table, and the simulation settings. It edits the program's spatial session, which keeps
// the observed input and the settings between runs; TSpatialPattern runs that session.
#include "core/spatial/SpatialSession.h"
#include "gui/rangesim/GrowthOptionsDialog.h"

namespace tessaly::gui {

class TSpatialPatternOpts : public GrowthOptionsDialog {
  Q_OBJECT
public:
  explicit TSpatialPatternOpts(tessaly::SpatialSession& session, QWidget* parent = nullptr);

  tessaly::SpatialSession& Session() { return session_; }
  // The settings as the controls show them now, and the controls set from settings: the one
  // reading and the one writing of the dialog's settings. Run stores Settings() in the
  // session (nothing else does); the controls keep what the user chose between shows.
  tessaly::SpatialSettings Settings() const;
  void ShowSettings(const tessaly::SpatialSettings& settings);

  // Top bar: "load &Species range ".
  QPushButton* Button3;

  // "Preferences", "Simulation options", beside the growth groups.
  RadioGroup* IndexGroup;
  RadioGroup* ClumpingGroup;
  // "&Batch files": what each file of a batch is, an area map analysed with this range or a
  // range analysed on this area map (the settings' SpatialBatchFiles).
  RadioGroup* BatchFilesGroup;
  // "Number of occurrences" and the debug page's grid.
  QPushButton* Button1; // "&Update count"
  QWidget* NumberOfOccurrencesTab;
  MapGridView* temporaryspeciesGrid;

  // Events.
  void FormShow() override;
  void Button2Click();
  void Button3Click();
  void Button1Click();
  void RunButtonClick() override;
  void ResetDefaultsButtonClick() override;
  void IndexGroupClick();

  // Shows the session's debug list again (after a run or a command changed it); the grids
  // follow the session by themselves.
  void ShowDebugPage();

private:
  QWidget* BuildSimulationPage();
  void BuildDataPages();

  tessaly::SpatialSession& session_;
};

} // namespace tessaly::gui
