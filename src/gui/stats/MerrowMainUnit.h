#pragma once
// TMerrowMainFrm: the statistics package's main window. Never shown; its grid is the
// package's data grid, the scratch table through which the dialogs and the density analysis
// hand columns to the statistics library.
#include "core/stats/StatsSession.h"

#include <QMainWindow>

class QLineEdit;
class QTableView;
class QAction;

namespace tessaly::gui {

class StringGridModel;

class TMerrowMainFrm : public QMainWindow {
  Q_OBJECT
public:
  // The package and the dialogs' settings live in `session`, owned beside the other
  // analyses' sessions.
  explicit TMerrowMainFrm(tessaly::StatsSession& session, QWidget* parent = nullptr);

  tessaly::StatsSession& Session() { return session_; }
  tessaly::StatsPackage& Package() { return session_.package; }

  // Before a dialog is shown: the main window's matrix becomes the package's data (row 0 the
  // names, column 0 the row labels), with a default dictionary row per variable.
  void LoadFromMainGrid(const tessaly::StringGrid& mainGrid, const std::string& fileName);
  // The eight "ReOpen" entries take the captions of the package's options.
  void ShowReopenCaptions();

  QLineEdit* FileNameEdit;
  QLineEdit* NoCasesEdit;
  QLineEdit* NoVarsEdit;
  QLineEdit* RowEdit;
  QLineEdit* ColEdit;
  QLineEdit* FilterEdit;
  QTableView* DataGrid;
  QAction* ReOpen[8];

private:
  tessaly::StatsSession& session_;
  StringGridModel* model_;
};

} // namespace tessaly::gui
