/*
 * Edits the package's variable dictionary through a table whose model points straight at
 * package_.DictGrid, so inserted or deleted rows and the letters picked in the two combos go into
 * the package's own grid. Every show event prepares that grid again. The description works
 * differently: it stays in its text box until OK copies it to the package, after which
 * ApplyDictionary decides whether the dialog may close. The row operations share CurrentRow, which
 * keeps them off row 0.
 */
#include "gui/stats/DictionaryUnit.h"

#include "core/stats/VariableDictionary.h"
#include "gui/stats/StatsDialogParts.h"
#include "gui/toolkit/StringGridModel.h"
#include "gui/toolkit/UserDialogs.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tessaly::gui {

TDictionaryFrm::TDictionaryFrm(tessaly::StatsPackage& package, QWidget* parent)
    : QDialog(parent), package_(package) {
  setWindowTitle("Variable Dictionary");
  auto* layout = new QVBoxLayout(this);
  model_ = new StringGridModel(&package_.DictGrid, this);
  DictGrid = new QTableView;
  DictGrid->setModel(model_);
  // The filter sees key presses before the table does, which lets eventFilter replace the table's
  // own handling of Enter and Down.
  DictGrid->installEventFilter(this);
  connect(model_, &StringGridModel::ShapeChanged, this, &TDictionaryFrm::SetColumnWidths);
  layout->addWidget(DictGrid);
  auto* combos = new QHBoxLayout;
  TypeCombo = new QComboBox;
  TypeCombo->setEditable(true);
  JustifyCombo = new QComboBox;
  JustifyCombo->setEditable(true);
  for (const auto& item : tessaly::TypeItems())
    TypeCombo->addItem(FromStd(item));
  for (const auto& item : tessaly::JustifyItems())
    JustifyCombo->addItem(FromStd(item));
  // Adding items to an editable combo puts the first one in its edit field, so the captions have
  // to be set after the loops.
  TypeCombo->setEditText("Type");
  JustifyCombo->setEditText("Justification");
  combos->addWidget(TypeCombo);
  combos->addWidget(JustifyCombo);
  layout->addLayout(combos);
  layout->addWidget(new QLabel("Note: Pressing the down arrow key will add a new row (variable)"));
  layout->addWidget(new QLabel("Note: Do NOT delete a row if the data column exists!"));
  DescMemo = new QPlainTextEdit(FromStd(package_.DescMemo));
  layout->addWidget(DescMemo);
  auto* buttons = new QHBoxLayout;
  InsertButton = new QPushButton("Insert row before");
  DeleteButton = new QPushButton("Delete row");
  OkButton = new QPushButton("OK");
  CancelButton = new QPushButton("Cancel");
  for (QPushButton* b : {InsertButton, DeleteButton, OkButton, CancelButton})
    buttons->addWidget(b);
  layout->addLayout(buttons);

  // The handler outlives the constructor, so it captures the pointer, column and caption by value.
  // Putting the caption back after each pick makes the combo act as a menu: it names the column it
  // fills, not the current row's value.
  const auto letterInto = [this](QComboBox* combo, int column, const QString& caption) {
    connect(combo, &QComboBox::activated, this, [this, combo, column, caption](int index) {
      package_.DictGrid.SetCell(column, CurrentRow(),
                                tessaly::ItemLetter(ToStd(combo->itemText(index))));
      combo->setEditText(caption);
    });
  };
  letterInto(TypeCombo, tessaly::kDictType, "Type");
  letterInto(JustifyCombo, tessaly::kDictJustify, "Justification");
  connect(InsertButton, &QPushButton::clicked, this, [this] { InsertClick(); });
  connect(DeleteButton, &QPushButton::clicked, this, [this] { DeleteClick(); });
  connect(OkButton, &QPushButton::clicked, this, [this] { OkClick(); });
  OkButton->setDefault(true); // Enter in the grid moves to the next cell instead
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TDictionaryFrm::SetColumnWidths() {
  DictGrid->setColumnWidth(1, 100);
  DictGrid->setColumnWidth(2, 200);
  for (int c = 3; c <= 7; ++c)
    DictGrid->setColumnWidth(c, 50);
}

void TDictionaryFrm::Prepare() {
  // The widths come second so that they apply to the grid as prepared.
  tessaly::PrepareDictionary(package_);
  SetColumnWidths();
}

void TDictionaryFrm::showEvent(QShowEvent* event) {
  Prepare();
  QDialog::showEvent(event);
}

int TDictionaryFrm::CurrentRow() const {
  // With no current cell the answer is 1, and a current row 0 is raised to 1 as well; row 4 stays
  // 4.
  const int row = DictGrid->currentIndex().isValid() ? DictGrid->currentIndex().row() : 1;
  return std::max(row, 1);
}

void TDictionaryFrm::InsertClick() { tessaly::InsertRowBefore(package_, CurrentRow()); }

void TDictionaryFrm::DeleteClick() { tessaly::DeleteRow(package_, CurrentRow()); }

void TDictionaryFrm::OkClick() {
  // The text is stored before the rows are checked, so the package keeps it even when
  // ApplyDictionary returns false and the dialog stays open.
  package_.DescMemo = ToStd(DescMemo->toPlainText());
  BoxMessages messages(this);
  if (tessaly::ApplyDictionary(package_, messages)) {
    accept();
    return;
  }
  DictGrid->setFocus();
}

bool TDictionaryFrm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DictGrid && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const QModelIndex current = DictGrid->currentIndex();
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // Enter cycles through columns 1 to 7 of the same row: 3 goes to 4, 7 goes back to 1, and
      // column 0 or no current cell (-1) also gives 1.
      const int column = current.column() >= 7 || current.column() < 1 ? 1 : current.column() + 1;
      DictGrid->setCurrentIndex(model_->index(std::max(current.row(), 1), column));
      return true;
    }
    // With 5 rows the last index is 4, so Down on row 4 appends a row and moves to row 5. On
    // higher rows the key falls through to the table's normal handling.
    if (key->key() == Qt::Key_Down && current.row() == package_.DictGrid.RowCount() - 1) {
      tessaly::AppendDefaultRow(package_);
      DictGrid->setCurrentIndex(model_->index(current.row() + 1, std::max(current.column(), 1)));
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

} // namespace tessaly::gui
