#pragma once
// The options dialog of the density-dependence analysis: the abundance column, the null
// hypothesis and the alternative, the iteration count, the seed and whether every simulated
// series is saved. It edits the analysis session's settings.
#include "core/density/DensityRun.h"
#include "core/workspace/Workspace.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tessaly::gui {

class TDensityOpts : public QDialog {
  Q_OBJECT
public:
  TDensityOpts(tessaly::Workspace& ws, tessaly::DensitySession& session, QWidget* parent = nullptr);

  QString IterationsText() const;
  QString RandomSeedText() const;
  bool SaveMatrixChecked() const;
  // The settings as the dialog holds them now (the folder: the current directory).
  tessaly::DensitySettings Settings() const;

  // Lists the titles of main-grid columns 1 ... last and selects item 0.
  void ColumnTitlesToList();
  // "reset &Defaults".
  void ResetDefaults();

  QPushButton* RunButton;
  QPushButton* CancelButton;
  QPushButton* HelpButton;
  QPushButton* Button2;
  QTabWidget* PageControl1;
  QComboBox* XvariableCList;
  QGroupBox* NullHypothesisGroup;
  QGroupBox* AlternativeGroup;
  QButtonGroup* NullButtons;
  QButtonGroup* AlternativeButtons;
  QLineEdit* FileEdit;
  QLineEdit* IterationsEdit;
  QLineEdit* RandomSeedEdit;
  QCheckBox* SaveMatrixCheckBox;

signals:
  // The Help button: the main window opens its help page.
  void HelpRequested();

protected:
  void showEvent(QShowEvent* event) override;
  // On close the X index is remembered and the settings go to the session.
  void done(int result) override;

private:
  tessaly::Workspace& ws_;
  tessaly::DensitySession& session_;
  int rememberedX_ = 0;
};

} // namespace tessaly::gui
