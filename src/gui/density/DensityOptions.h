#pragma once
// The options dialog of the density-dependence analysis: the abundance column, the null
// hypothesis and the alternative, the iteration count, the seed and whether every simulated
// series is saved. Run writes what the controls show into the session's settings; nothing
// else does.
#include "core/density/DensityRun.h"
#include "gui/toolkit/RandomizationOptionsDialog.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;

namespace tessaly::gui {

class TDensityOpts : public RandomizationOptionsDialog {
  Q_OBJECT
public:
  explicit TDensityOpts(tessaly::DensitySession& session, QWidget* parent = nullptr);

  // The settings as the controls show them now (Run stores them in the session), and the
  // controls set from settings (the box takes the index when next filled): the one reading
  // and the one writing of the dialog's settings.
  tessaly::DensitySettings Settings() const;
  void ShowSettings(const tessaly::DensitySettings& settings);

  // Lists the titles of main-grid columns 1 ... last and selects item 0.
  void ColumnTitlesToList();
  // "reset &Defaults".
  void ResetDefaults() override;

  QComboBox* XvariableCList;
  QGroupBox* NullHypothesisGroup;
  QGroupBox* AlternativeGroup;
  QButtonGroup* NullButtons;
  QButtonGroup* AlternativeButtons;
  QLabel* NestingLabel; // shown when the null model is not nested in the alternative

protected:
  void showEvent(QShowEvent* event) override;
  // On close the X index is remembered.
  void done(int result) override;
  void BeforeRun() override;
  bool IterationsAccepted(const std::string& text, tessaly::Messages& messages,
                          std::int32_t& iterations) const override;

private:
  void ShowNesting();

  tessaly::DensitySession& session_;
  int rememberedX_ = 0;
};

} // namespace tessaly::gui
