#pragma once
// TPlotXYFrm: the X versus Y plot dialog; the plot is drawn on TBlankFrm and, on request,
// on the printer.
#include "core/stats/XYPlot.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPrinter;
class QPushButton;

namespace tessaly::gui {

class TBlankFrm;
class TMerrowMainFrm;
class TOutputFrm;

class TPlotXYFrm : public QDialog {
  Q_OBJECT
public:
  TPlotXYFrm(TMerrowMainFrm& package, TOutputFrm& output, TBlankFrm& blank,
             QWidget* parent = nullptr);

  void ResetClick();
  void XInClick();
  void XOutClick();
  void YInClick();
  void YOutClick();
  // "Compute": the descriptive lines (when asked), the plot window, the printer (when asked).
  bool ComputeClick();
  // The plot on a landscape page of `printer`.
  void PrintPlot(QPrinter& printer, const tessaly::XYPlotData& data);

  QListWidget* VarList;
  QLineEdit* XEdit;
  QLineEdit* YEdit;
  QPushButton* XInBtn;
  QPushButton* XOutBtn;
  QPushButton* YInBtn;
  QPushButton* YOutBtn;
  QCheckBox* DescChk;
  QCheckBox* LineChk;
  QCheckBox* MeansChk;
  QCheckBox* ConfChk;
  QLineEdit* ConfEdit;
  QCheckBox* PrintChk;
  QPushButton* ResetButton;
  QPushButton* CancelButton;
  QPushButton* ReturnButton;
  QPushButton* ComputeButton;

protected:
  void showEvent(QShowEvent* event) override;

private:
  tessaly::XYPlotSettings Settings() const;
  void MoveIn(QLineEdit* edit, QPushButton* in, QPushButton* out);
  void MoveOut(QLineEdit* edit, QPushButton* in, QPushButton* out);
  TMerrowMainFrm& package_;
  TOutputFrm& output_;
  TBlankFrm& blank_;
};

} // namespace tessaly::gui
