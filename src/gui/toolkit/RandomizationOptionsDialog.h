#pragma once
// The options dialog of a randomization test on the main grid's columns (regression,
// density dependence): the "&Run", "&Cancel", "&Help" and "reset &Defaults" row, the
// analysis's own "Preferences" tab, and the "General" tab with the data file, the iteration
// count with its "Auto" choice and p precision, the seed and whether every simulated data set
// is saved.
#include "core/workspace/Workspace.h"
#include "gui/toolkit/AutoIterationsChoice.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tessaly::gui {

class RandomizationOptionsDialog : public QDialog {
  Q_OBJECT
public:
  // "reset &Defaults": the General tab's fields (ResetGeneral) and the analysis's own choices.
  virtual void ResetDefaults() = 0;

  QPushButton* RunButton;
  QPushButton* CancelButton;
  QPushButton* HelpButton;
  QPushButton* Button2;
  QTabWidget* PageControl1;
  QLineEdit* FileEdit;
  QLineEdit* IterationsEdit;
  QCheckBox* AutoIterationsBox;
  QLineEdit* PPrecisionEdit;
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
  // Run was pressed: the one moment the dialog stores its settings in its session (Cancel
  // and every other close leave the session's settings as they were).
  virtual void BeforeRun() {}
  // The run's own check of a typed iteration count (its message shown when it refuses).
  virtual bool IterationsAccepted(const std::string& text, tessaly::Messages& messages,
                                  std::int32_t& iterations) const = 0;
  // The "General" tab's settings as shown ("auto" as the iterations while Auto is checked),
  // shown from settings, and their defaults ("1000 ", p precision "0.005", "0", not saved):
  // what each dialog's Settings, ShowSettings and ResetDefaults use for their part of the tab.
  void ReadGeneral(std::string& iterationsText, std::string& pPrecisionText,
                   std::string& randomSeedText, bool& saveSimulated) const;
  void ShowGeneral(const std::string& iterationsText, const std::string& pPrecisionText,
                   const std::string& randomSeedText, bool saveSimulated);
  static void ResetGeneral(std::string& iterationsText, std::string& pPrecisionText,
                           std::string& randomSeedText, bool& saveSimulated);

  tessaly::Workspace& ws_;

private:
  QString iterationsHint_;
  AutoIterationsChoice autoIterations_;
};

} // namespace tessaly::gui
