#pragma once
// The block-entry multiple regression dialogs: TBlkMRegFrm, which the user runs from the
// menu, and TDensityDependenceOpts, the same controls driven from code by the density
// analysis (created at start-up, never shown).
#include "core/stats/BlockEntry.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace tessaly::gui {

class ReportBoxGroup;
class TMerrowMainFrm;
class TOutputFrm;

class TBlockEntryForm : public QDialog {
  Q_OBJECT
public:
  TBlockEntryForm(TMerrowMainFrm& package, TOutputFrm& output, const QString& caption, bool allTabs,
                  QWidget* parent = nullptr);

  // "Reset" and on show: lists cleared, the available list from the data grid, block 1.
  void ResetClick();
  void InClick();
  void AllClick();
  void OutClick();
  void DepInClick();
  void DepOutClick();
  void NextBlockClick();

  // The dialog's block definitions so far plus the current block list.
  std::vector<StrDyneVec> Blocks() const;

  QTabWidget* Tabs;
  QLineEdit* BlockNoEdit;
  QPushButton* NextBlkBtn;
  QListWidget* VarList;
  QLineEdit* DepVar;
  QListWidget* BlockList;
  QPushButton* DepInBtn;
  QPushButton* DepOutBtn;
  QPushButton* InBtn;
  QPushButton* OutBtn;
  QPushButton* AllBtn;
  QLineEdit* FileEdit;
  QLineEdit* IterationsEdit;
  QLineEdit* RandomSeedEdit;
  QCheckBox* SaveMatrixCheckBox;
  QLineEdit* InProb;
  ReportBoxGroup* Boxes;
  QCheckBox* MatSaveChkBox;
  QCheckBox* PredictChkBox;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
  QPushButton* ResetBtn;
  QPushButton* RunButton;
  QPushButton* CancelButton;
  QPushButton* HelpButton;
  QPushButton* Button2;

signals:
  void HelpRequested();

protected:
  // The report boxes and entry probability as the procedure reads them.
  void ReadBoxes(ReportBoxes& boxes) const;
  void SetDefaultBoxes();
  TMerrowMainFrm& package_;
  TOutputFrm& output_;
  std::vector<StrDyneVec> definedBlocks_;

private:
  // "->" and "&All": `move` takes entries of the available list into the block, which
  // needs at least two variables to be available.
  void MoveIntoBlock(const std::function<void(QListWidget*, QListWidget*)>& move);
};

class TBlkMRegFrm : public TBlockEntryForm {
  Q_OBJECT
public:
  TBlkMRegFrm(TMerrowMainFrm& package, TOutputFrm& output, QWidget* parent = nullptr);
  // "&Run" (closes first) and "OK": every block tried, the report shown modally.
  bool RunClick();
  bool OkClick();

protected:
  void showEvent(QShowEvent* event) override;

private:
  bool Run();
};

class TDensityDependenceOpts : public TBlockEntryForm {
  Q_OBJECT
public:
  TDensityDependenceOpts(TMerrowMainFrm& package, TOutputFrm& output, QWidget* parent = nullptr);
  // The density analysis's calling order: fill the package grid, set DepVar and the block
  // list, SetUpForLag, DoRegression, read the package's LastFit.
  tessaly::BlockEntryProcedure& Procedure() { return procedure_; }
  void SetUpForLag();
  bool DoRegression(bool& abortRequested);

private:
  tessaly::BlockEntryProcedure procedure_;
};

} // namespace tessaly::gui
