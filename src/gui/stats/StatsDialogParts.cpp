/*
 * Turns list boxes and check boxes into the plain values the regression procedures take, and back,
 * and moves variable names between the dialogs' boxes. Between lists a name travels as its list
 * entry. On its way through a line edit it is written with SetLocalText and read back with
 * LocalText, and a new entry is built from it. Taking a dependent removes its name from the list
 * and returning it adds it again, so a name sits in one place at a time.
 */
#include "gui/stats/StatsDialogParts.h"

#include "gui/toolkit/LocalText.h"
#include "gui/toolkit/UserDialogs.h"

#include <QVBoxLayout>

namespace tessaly::gui {

std::string ToStd(const QString& text) { return ToLocal(text); }
QString FromStd(const std::string& text) { return FromLocal(text); }

StrDyneVec ListItems(const QListWidget* list) {
  StrDyneVec items;
  for (int i = 0; i < list->count(); ++i)
    items.push_back(ItemBytes(list->item(i)));
  return items;
}

void SetListItems(QListWidget* list, const StrDyneVec& items) {
  list->clear();
  for (const auto& item : items)
    list->addItem(LocalItem(item));
}

// The entry itself moves, so the name keeps its bytes.
void MoveItem(QListWidget* from, int row, QListWidget* to) {
  // takeItem hands the entry to this function and addItem hands it on to `to`. `row` must exist in
  // `from`, because takeItem gives null for a row out of range.
  QListWidgetItem* item = from->takeItem(row);
  item->setSelected(false);
  to->addItem(item);
}

int MoveSelected(QListWidget* from, QListWidget* to) {
  int moved = 0;
  // The index advances just past entries that stay. With A and B selected in A, B, C, taking A
  // puts B at row 0, where it is tested next; stepping on would skip it.
  for (int i = 0; i < from->count();) {
    if (from->item(i)->isSelected()) {
      MoveItem(from, i, to);
      ++moved;
    } else {
      ++i;
    }
  }
  return moved;
}

void MoveAll(QListWidget* from, QListWidget* to) {
  // Ends because each pass shortens `from`, so the two lists must be different ones.
  while (from->count() > 0)
    MoveItem(from, 0, to);
}

void ReturnVariable(QLineEdit* box, QListWidget* to) {
  if (!box->text().isEmpty())
    to->addItem(LocalItem(LocalText(box)));
  SetLocalText(box, "");
}

void TakeDependent(QWidget* dialog, QListWidget* from, QLineEdit* box, QPushButton* in,
                   QPushButton* out) {
  const auto selected = from->selectedItems();
  if (selected.isEmpty()) {
    Dialogs().Message(dialog, "Error: incorrect variable.");
    return;
  }
  // The name is copied before the entry is deleted. takeItem gives up the list's ownership, so the
  // delete is needed to free the entry.
  SetLocalText(box, ItemBytes(selected.front()));
  delete from->takeItem(from->row(selected.front()));
  in->setEnabled(false);
  out->setEnabled(true);
}

void ReturnDependent(QLineEdit* box, QListWidget* to, QPushButton* in, QPushButton* out) {
  ReturnVariable(box, to);
  in->setEnabled(true);
  out->setEnabled(false);
}

ReportBoxGroup::ReportBoxGroup(QWidget* parent) : QGroupBox("Options:", parent) {
  auto* layout = new QVBoxLayout(this);
  CPChkBox = new QCheckBox("Show Cross-Products Matrix");
  CovChkBox = new QCheckBox("Show Variance-Covariance Matrix");
  CorrsChkBox = new QCheckBox("Show Intercorrelations Matrix");
  MeansChkBox = new QCheckBox("Show Means");
  VarChkBox = new QCheckBox("Show Variances");
  SDChkBox = new QCheckBox("Show Standard Deviations");
  for (QCheckBox* box : {CPChkBox, CovChkBox, CorrsChkBox, MeansChkBox, VarChkBox, SDChkBox})
    layout->addWidget(box);
  // The boxes start from the defaults of ReportBoxes, so a new group agrees with fresh settings.
  Set(ReportBoxes{});
}

// Fills six fields and leaves saveMatrix and predictions as they were; ReadReportBoxes sets those
// two.
void ReportBoxGroup::Read(ReportBoxes& b) const {
  b.crossProducts = CPChkBox->isChecked();
  b.covariances = CovChkBox->isChecked();
  b.correlations = CorrsChkBox->isChecked();
  b.means = MeansChkBox->isChecked();
  b.variances = VarChkBox->isChecked();
  b.standardDeviations = SDChkBox->isChecked();
}

void AddSaveAndPredictionBoxes(QLayout* layout, QCheckBox*& save, QCheckBox*& predictions) {
  save = new QCheckBox("Save Correlation Matrix");
  predictions = new QCheckBox("Predictions,residuals,C.I.'s to grid");
  layout->addWidget(save);
  layout->addWidget(predictions);
}

void ReadReportBoxes(const ReportBoxGroup* group, const QCheckBox* save,
                     const QCheckBox* predictions, ReportBoxes& boxes) {
  group->Read(boxes);
  boxes.saveMatrix = save->isChecked();
  boxes.predictions = predictions->isChecked();
}

void ReportBoxGroup::Set(const ReportBoxes& b) {
  CPChkBox->setChecked(b.crossProducts);
  CovChkBox->setChecked(b.covariances);
  CorrsChkBox->setChecked(b.correlations);
  MeansChkBox->setChecked(b.means);
  VarChkBox->setChecked(b.variances);
  SDChkBox->setChecked(b.standardDeviations);
}

} // namespace tessaly::gui
