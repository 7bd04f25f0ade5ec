#pragma once
// Pieces the statistics package's dialogs share: variable lists moved between list boxes and
// the group of report check boxes.
#include "core/stats/BlockEntry.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QString>

namespace tessaly::gui {

// A list's names, each with the bytes of the file it came from (see LocalItem).
StrDyneVec ListItems(const QListWidget* list);
void SetListItems(QListWidget* list, const StrDyneVec& items);
// Moves entry `row` of `from` to the end of `to`.
void MoveItem(QListWidget* from, int row, QListWidget* to);
// Moves the selected entries of `from` to the end of `to`, in list order; their count.
int MoveSelected(QListWidget* from, QListWidget* to);
// Moves every entry of `from` to the end of `to`.
void MoveAll(QListWidget* from, QListWidget* to);
// "<-" of a one-variable box: its variable, if any, goes back to the end of `to` and the
// box is emptied.
void ReturnVariable(QLineEdit* box, QListWidget* to);
// The regression dialogs' dependent variable box and its "->" (`in`) and "<-" (`out`)
// buttons. TakeDependent moves the first selected entry of `from` into the box, or shows
// "Error: incorrect variable." over `dialog` when nothing is selected; ReturnDependent
// puts it back at the end of `to`. Only the button that can act next stays enabled.
void TakeDependent(QWidget* dialog, QListWidget* from, QLineEdit* box, QPushButton* in,
                   QPushButton* out);
void ReturnDependent(QLineEdit* box, QListWidget* to, QPushButton* in, QPushButton* out);

// Connects a regression dialog's variable buttons to its handlers: "->" InClick, "ALL"
// AllClick, "<-" OutClick, and the dependent's DepInClick and DepOutClick.
template <typename Dialog> void ConnectVariableButtons(Dialog* dialog) {
  const auto on = [dialog](QPushButton* button, void (Dialog::*handler)()) {
    QObject::connect(button, &QPushButton::clicked, dialog,
                     [dialog, handler] { (dialog->*handler)(); });
  };
  on(dialog->InBtn, &Dialog::InClick);
  on(dialog->AllBtn, &Dialog::AllClick);
  on(dialog->OutBtn, &Dialog::OutClick);
  on(dialog->DepInBtn, &Dialog::DepInClick);
  on(dialog->DepOutBtn, &Dialog::DepOutClick);
}
// A regression dialog's report, save and prediction boxes unticked, and its variable
// buttons as on a fresh dialog: only the two "->" enabled.
template <typename Dialog> void ResetBoxesAndVariableButtons(Dialog* dialog) {
  dialog->Boxes->Set(ReportBoxes{});
  dialog->MatSaveChkBox->setChecked(false);
  dialog->PredictChkBox->setChecked(false);
  dialog->InBtn->setEnabled(true);
  dialog->DepInBtn->setEnabled(true);
  dialog->OutBtn->setEnabled(false);
  dialog->DepOutBtn->setEnabled(false);
}
// ToLocal and FromLocal (typed texts, texts shown).
std::string ToStd(const QString& text);
QString FromStd(const std::string& text);

// The "Options:" group of report boxes (the first six; the save and prediction boxes are
// added by the dialogs that have them).
class ReportBoxGroup : public QGroupBox {
public:
  explicit ReportBoxGroup(QWidget* parent = nullptr);
  QCheckBox* CPChkBox;
  QCheckBox* CovChkBox;
  QCheckBox* CorrsChkBox;
  QCheckBox* MeansChkBox;
  QCheckBox* VarChkBox;
  QCheckBox* SDChkBox;
  // Reads and sets the six boxes of `boxes`.
  void Read(ReportBoxes& boxes) const;
  void Set(const ReportBoxes& boxes);
};

// The regression dialogs' "Save Correlation Matrix" and "Predictions,residuals,C.I.'s to
// grid" boxes, added to `layout` in that order.
void AddSaveAndPredictionBoxes(QLayout* layout, QCheckBox*& save, QCheckBox*& predictions);
// The six report boxes of `group` and the save and prediction boxes, as the procedure reads
// them.
void ReadReportBoxes(const ReportBoxGroup* group, const QCheckBox* save,
                     const QCheckBox* predictions, ReportBoxes& boxes);

} // namespace tessaly::gui
