#pragma once
// TStepFwdFrm: forward stepwise multiple regression on the package's data grid or on a
// correlation matrix file.
#include "core/stats/Stepwise.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tessaly::gui {

class ReportBoxGroup;
class TMerrowMainFrm;
class TOutputFrm;

class TStepFwdFrm : public QDialog {
  Q_OBJECT
public:
  TStepFwdFrm(TMerrowMainFrm& package, TOutputFrm& output, QWidget* parent = nullptr);

  void ResetClick();
  void InClick();
  void AllClick();
  void OutClick();
  void DepInClick();
  void DepOutClick();
  // "OK": the procedure, its report shown modally, then the dialog hides.
  bool OkClick();

  QListWidget* VarList;
  QListWidget* ListBox1;
  QLineEdit* DepVar;
  QPushButton* InBtn;
  QPushButton* OutBtn;
  QPushButton* AllBtn;
  QPushButton* DepInBtn;
  QPushButton* DepOutBtn;
  QLineEdit* InProb;
  QLineEdit* ProbOut;
  ReportBoxGroup* Boxes;
  QCheckBox* MatInChkBox;
  QCheckBox* MatSaveChkBox;
  QCheckBox* PredictChkBox;
  QPushButton* ResetButton;
  QPushButton* CancelButton;
  QPushButton* OKButton;

protected:
  void showEvent(QShowEvent* event) override;

private:
  TMerrowMainFrm& package_;
  TOutputFrm& output_;
};

} // namespace tessaly::gui
