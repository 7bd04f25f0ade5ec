#pragma once
// The options dialog of the regression randomization test: the X and Y columns, the
// iteration count, the seed and whether every shuffled data set is saved. Run writes what
// the controls show into the session's settings; nothing else does.
#include "core/regression/RegressionRun.h"
#include "gui/toolkit/RandomizationOptionsDialog.h"

class QComboBox;

namespace tessaly::gui {

class TRegressionOpts : public RandomizationOptionsDialog {
  Q_OBJECT
public:
  explicit TRegressionOpts(tessaly::RegressionSession& session, QWidget* parent = nullptr);

  // Fills the boxes first; when the grid has fewer than two data columns the dialog is not
  // shown, RunRequested is cleared and Rejected returned.
  int exec() override;

  // The settings as the controls show them now (Run stores them in the session), and the
  // controls set from settings (the boxes take the indexes when next filled): the one
  // reading and the one writing of the dialog's settings.
  tessaly::RegressionSettings Settings() const;
  void ShowSettings(const tessaly::RegressionSettings& settings);

  // Lists the titles of columns 1 ... last in both boxes and selects items 0 and 1; with
  // fewer than two titles shows "At least two columns required." and returns false.
  bool ColumnTitlesToList();
  // "reset &Defaults".
  void ResetDefaults() override;

  QComboBox* XvariableCList;
  QComboBox* YvariableCList;

protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  void BeforeRun() override;
  bool IterationsAccepted(const std::string& text, tessaly::Messages& messages,
                          std::int32_t& iterations) const override;

private:
  bool FormShow();

  tessaly::RegressionSession& session_;
  int rememberedX_ = 0;
  int rememberedY_ = 1;
  bool shown_ = false; // FormShow already ran for this opening
};

} // namespace tessaly::gui
