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

TMerrowMainFrm::TMerrowMainFrm(tessaly::StatsSession& session, QWidget* parent)
    : QMainWindow(parent), session_(session) {
  setWindowTitle("Tessaly Statistics 1.00");
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  auto* top = new QGridLayout;
  FileNameEdit = new QLineEdit;
  NoCasesEdit = new QLineEdit;
  NoVarsEdit = new QLineEdit;
  top->addWidget(new QLabel("Current File:"), 0, 0);
  top->addWidget(FileNameEdit, 0, 1);
  top->addWidget(new QLabel("NoCases"), 0, 2);
  top->addWidget(NoCasesEdit, 0, 3);
  top->addWidget(new QLabel("No. Variables:"), 0, 4);
  top->addWidget(NoVarsEdit, 0, 5);
  layout->addLayout(top);
  model_ = new StringGridModel(&session_.package.DataGrid, this);
  DataGrid = new QTableView;
  DataGrid->setModel(model_);
  layout->addWidget(DataGrid);
  auto* bottom = new QGridLayout;
  RowEdit = new QLineEdit;
  ColEdit = new QLineEdit;
  FilterEdit = new QLineEdit;
  bottom->addWidget(new QLabel("Row:"), 0, 0);
  bottom->addWidget(RowEdit, 0, 1);
  bottom->addWidget(new QLabel("Col.:"), 0, 2);
  bottom->addWidget(ColEdit, 0, 3);
  bottom->addWidget(new QLabel("Filter Status:"), 0, 4);
  bottom->addWidget(FilterEdit, 0, 5);
  layout->addLayout(bottom);
  setCentralWidget(central);
  QMenu* files = menuBar()->addMenu("Files");
  QMenu* reopen = files->addMenu("ReOpen");
  for (int k = 0; k < 8; ++k)
    ReOpen[k] = reopen->addAction(QString());
  for (const char* title :
       {"Variables", "Tools", "Edit", "Analyses", "System Options", "Simulations", "Help"})
    menuBar()->addMenu(title);
}

void TMerrowMainFrm::LoadFromMainGrid(const tessaly::StringGrid& mainGrid,
                                      const std::string& fileName) {
  tessaly::LoadPackageGrid(session_.package, mainGrid, fileName);
  RefreshGrid();
}

void TMerrowMainFrm::RefreshGrid() {
  model_->Refresh();
  FileNameEdit->setText(FromStd(session_.package.FileNameEdit));
}

} // namespace tessaly::gui

namespace tessaly::gui {

void TMerrowMainFrm::ShowReopenCaptions() {
  const auto& captions = session_.package.Options.reopenCaptions;
  for (int k = 0; k < 8; ++k)
    ReOpen[k]->setText(FromStd(captions[std::size_t(k)]));
}

} // namespace tessaly::gui
