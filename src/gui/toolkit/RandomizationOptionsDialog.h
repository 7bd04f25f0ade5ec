#pragma once
// The options dialog of a randomization test on the main grid's columns (regression,
// density dependence): the "&Run", "&Cancel", "&Help" and "reset &Defaults" row, the
// analysis's own "Preferences" tab, and the "General" tab with the data file, the iteration
// count, the seed and whether every simulated data set is saved.
#include "core/workspace/Workspace.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tessaly::gui {

class RandomizationOptionsDialog : public QDialog {
  Q_OBJECT
public:
  // "reset &Defaults": the General tab's fields; the analysis resets its own choices too.
  virtual void ResetDefaults();

  QPushButton* RunButton;
  QPushButton* CancelButton;
  QPushButton* HelpButton;
  QPushButton* Button2;
  QTabWidget* PageControl1;
  QLineEdit* FileEdit;
  QLineEdit* IterationsEdit;
  QLineEdit* RandomSeedEdit;
  QCheckBox* SaveMatrixCheckBox;

signals:
  // The Help button: the main window opens its help page.
  void HelpRequested();

protected:
  // The button row and the empty tabs; the analysis adds its "Preferences" tab and then
  // calls AddGeneralPage. `iterationsHint` is the iteration field's tooltip.
  RandomizationOptionsDialog(tessaly::Workspace& ws, const QString& title,
                             const QString& iterationsHint, QWidget* parent);
  void AddGeneralPage();
  // Run was pressed: what the dialog must store before it closes.
  virtual void BeforeRun() {}

  tessaly::Workspace& ws_;

private:
  QString iterationsHint_;
};

} // namespace tessaly::gui
