#pragma once
// The conversion utility's window: grids of its own for the input, the output and an
// optional map, the five conversions in its menu, and the world-map splitter. Created once
// and reused, so its grids keep their content from one opening to the next.
#include "core/convert/ConversionSession.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QMenuBar;
class QPlainTextEdit;
class QTabWidget;
class QTableView;

namespace tessaly::gui {

class StringGridModel;
class ElidedLabel;
class TWendleAbout;

class TWendleForm : public QDialog {
  Q_OBJECT
public:
  // The window edits and converts the program's conversion session.
  explicit TWendleForm(tessaly::ConversionSession& session, QWidget* parent = nullptr);

  // The About box the "&About" command shows; one is made on first use when none was given.
  TWendleAbout* About() const { return about_; }
  void SetAbout(TWendleAbout* about) { about_ = about; }
  // "Help &Topics": the program's help at the conversion utility's section.
  std::function<void()> Help;

  ConversionGrids& Grids() { return grids_; }
  tessaly::ConversionSession& Session() { return session_; }

  QTabWidget* PageControl1 = nullptr;
  QLineEdit* RowNumber = nullptr;
  QLineEdit* ColumnNumber = nullptr;
  QLineEdit* RowCountInputGrid = nullptr;
  QLineEdit* ColumnCountInputGrid = nullptr;
  QTableView* InGrid = nullptr;
  QTableView* OutGrid = nullptr;
  QTableView* MapGrid = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QMenuBar* MainMenu1 = nullptr;
  // What the last conversion or save wrote, and where.
  ElidedLabel* StatusLine = nullptr;

public slots:
  void OpenInputMatrixClick();
  void SaveOutputMatrixClick();
  void OpenMapFileClick();
  void ClearMapFileClick();
  void ExitClick();
  void TwoColumnsToGridClick();
  void GridToTwoColumnsClick();
  void ThreeColumnsToGridClick();
  void GridToThreeColumnsClick();
  void WorldMapClick();
  void HelpTopicsClick();
  void AboutClick();

  // Every way of closing (the close box, Escape, "&Exit") asks first.
  void reject() override;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void BuildMenus();
  void ShowInputCounts();
  void ShowStatus(const QString& text);

  // The conversion with the grid counts as the fields show them now.
  void RunConversion(tessaly::Conversion conversion);

  tessaly::ConversionSession& session_;
  ConversionGrids& grids_;
  StringGridModel* inModel_ = nullptr;
  StringGridModel* outModel_ = nullptr;
  StringGridModel* mapModel_ = nullptr;
  TWendleAbout* about_ = nullptr;
  QString inputFileName_;
  QString worldMapFileName_;
  QString outputFileName_;
};

} // namespace tessaly::gui
