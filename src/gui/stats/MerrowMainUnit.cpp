/*
 * Wraps the session's data grid in a main window and copies another grid into it on request. The
 * table model points at session_.package.DataGrid, so the window holds no data of its own. The
 * file name field and the "ReOpen" entries are plain copies of package values, refreshed by
 * LoadFromMainGrid and ShowReopenCaptions respectively.
 */
#include "gui/stats/MerrowMainUnit.h"

#include "gui/stats/StatsDialogParts.h"
#include "gui/toolkit/StringGridModel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTableView>
#include <QVBoxLayout>

namespace tessaly::gui {

namespace {

// A row of read-out fields, each after its label.
QGridLayout* LabelledFields(std::initializer_list<std::pair<const char*, QLineEdit**>> fields) {
  // Each field is created here and stored through the member address passed in, so those members
  // hold no widget until this has run.
  auto* row = new QGridLayout;
  int column = 0;
  for (const auto& [label, edit] : fields) {
    *edit = new QLineEdit;
    // Field k puts its label in column 2k and its edit in 2k+1, so three fields fill columns 0 to
    // 5.
    row->addWidget(new QLabel(label), 0, column++);
    row->addWidget(*edit, 0, column++);
  }
  return row;
}

} // namespace

TMerrowMainFrm::TMerrowMainFrm(tessaly::StatsSession& session, QWidget* parent)
    : QMainWindow(parent), session_(session) {
  setWindowTitle("Tessaly Statistics 1.00");
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->addLayout(LabelledFields({{"Current File:", &FileNameEdit},
                                    {"NoCases", &NoCasesEdit},
                                    {"No. Variables:", &NoVarsEdit}}));
  model_ = new StringGridModel(&session_.package.DataGrid, this);
  DataGrid = new QTableView;
  DataGrid->setModel(model_);
  layout->addWidget(DataGrid);
  layout->addLayout(
      LabelledFields({{"Row:", &RowEdit}, {"Col.:", &ColEdit}, {"Filter Status:", &FilterEdit}}));
  setCentralWidget(central);
  QMenu* files = menuBar()->addMenu("Files");
  // The eight actions start without text; ShowReopenCaptions fills them once the options have been
  // read.
  QMenu* reopen = files->addMenu("ReOpen");
  for (int k = 0; k < 8; ++k)
    ReOpen[k] = reopen->addAction(QString());
  for (const char* title :
       {"Variables", "Tools", "Edit", "Analyses", "System Options", "Simulations", "Help"})
    menuBar()->addMenu(title);
}

void TMerrowMainFrm::LoadFromMainGrid(const tessaly::StringGrid& mainGrid,
                                      const std::string& fileName) {
  // The grid is loaded first because the field then shows the name held by the package, not the
  // argument.
  tessaly::LoadPackageGrid(session_.package, mainGrid, fileName);
  FileNameEdit->setText(FromStd(session_.package.FileNameEdit));
}

} // namespace tessaly::gui

namespace tessaly::gui {

void TMerrowMainFrm::ShowReopenCaptions() {
  // Indexes 0 to 7 are read without a size check, so the options must hold at least eight
  // captions.
  const auto& captions = session_.package.Options.reopenCaptions;
  for (int k = 0; k < 8; ++k)
    ReOpen[k]->setText(FromStd(captions[std::size_t(k)]));
}

} // namespace tessaly::gui
