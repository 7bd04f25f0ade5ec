#pragma once
// TOptionsFrm: the statistics settings (decimal separator, default missing value and
// justification, default directory, the precise fit) kept in "Options.txt".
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

  // On show: the settings read from "Options.txt" in the package's home directory.
  void InitOptions();
  // "Use": the settings written to "Options.txt"; the dialog closes with OK.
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
};

} // namespace tessaly::gui
