#pragma once
// TOptionsFrm: the statistics settings (the decimal separator reports print with, default
// missing value and justification, default directory, the precise fit) kept in "Options.txt". The
// dialog edits a copy: "Use" puts it in force, "Cancel" (or closing) changes nothing.
#include "core/stats/StatsPackage.h"

#include <QDialog>

#include <filesystem>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;

namespace tessaly::gui {

class TOptionsFrm : public QDialog {
  Q_OBJECT
public:
  explicit TOptionsFrm(tessaly::StatsPackage& package, QWidget* parent = nullptr);

  // On show: the settings in force, with the items "Options.txt" in the package's home
  // directory saved (the decimal option is always the one in force).
  void InitOptions();
  // "Use": the settings chosen are put in force and written to "Options.txt"; the dialog
  // closes with OK.
  void UseClick();

  QButtonGroup* DecimalGroup;
  QButtonGroup* MissingGroup;
  QButtonGroup* JustifyGroup;
  QLineEdit* FilePathEdit;
  QCheckBox* PreciseFitCheckBox;
  QPushButton* UseButton;
  QPushButton* CancelButton;

signals:
  // The options were read: the "ReOpen" captions are to be shown.
  void OptionsLoaded();

protected:
  void showEvent(QShowEvent* event) override;

private:
  tessaly::StatsPackage& package_;
  std::filesystem::path startDirectory_;
  // What the dialog shows and edits until "Use".
  tessaly::StatsOptions chosen_;
};

} // namespace tessaly::gui
