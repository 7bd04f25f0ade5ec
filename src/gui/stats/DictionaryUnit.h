#pragma once
// TDictionaryFrm: the variable dictionary, one definition row per data grid variable.
#include "core/stats/StatsPackage.h"

#include <QDialog>

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace tessaly::gui {

class StringGridModel;

class TDictionaryFrm : public QDialog {
  Q_OBJECT
public:
  explicit TDictionaryFrm(tessaly::StatsPackage& package, QWidget* parent = nullptr);

  // On show: the grid as the dictionary opens.
  void Prepare();
  void InsertClick();
  void DeleteClick();
  // "OK": closes only when every row is complete.
  void OkClick();
  // The current grid row (1 when none is current).
  int CurrentRow() const;

  QTableView* DictGrid;
  QComboBox* TypeCombo;
  QComboBox* JustifyCombo;
  QPlainTextEdit* DescMemo;
  QPushButton* InsertButton;
  QPushButton* DeleteButton;
  QPushButton* OkButton;
  QPushButton* CancelButton;

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // The columns' widths, again whenever the grid is replaced or resized.
  void SetColumnWidths();
  tessaly::StatsPackage& package_;
  StringGridModel* model_;
};

} // namespace tessaly::gui
