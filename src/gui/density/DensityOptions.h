#pragma once
// The options dialog of the density-dependence analysis: the abundance column, the null
// hypothesis and the alternative, the iteration count, the seed and whether every simulated
// series is saved. It edits the analysis session's settings.
#include "core/density/DensityRun.h"
#include "gui/toolkit/RandomizationOptionsDialog.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;

namespace tessaly::gui {

class TDensityOpts : public RandomizationOptionsDialog {
  Q_OBJECT
public:
  explicit TDensityOpts(tessaly::DensitySession& session, QWidget* parent = nullptr);

  QString IterationsText() const;
  QString RandomSeedText() const;
  bool SaveMatrixChecked() const;
  // The settings as the dialog holds them now.
  tessaly::DensitySettings Settings() const;

  // Lists the titles of main-grid columns 1 ... last and selects item 0.
  void ColumnTitlesToList();
  // "reset &Defaults".
  void ResetDefaults() override;

  QComboBox* XvariableCList;
  QGroupBox* NullHypothesisGroup;
  QGroupBox* AlternativeGroup;
  QButtonGroup* NullButtons;
  QButtonGroup* AlternativeButtons;

protected:
  void showEvent(QShowEvent* event) override;
  // On close the X index is remembered and the settings go to the session.
  void done(int result) override;

private:
  tessaly::DensitySession& session_;
  int rememberedX_ = 0;
};

} // namespace tessaly::gui
